#include "ui/shell/WaterfallBinder.h"

#include "ui/views/IWaterfallControls.h"

// Connects each waterfall-related DisplayState value to a setter on the waterfall view through
// DisplayBindings, which keeps the registrations for the binder's lifetime. The lambdas capture
// the view by reference, which is why the view must outlive the binder. Index-valued pills go
// through the static tables first.
WaterfallBinder::WaterfallBinder (DisplayState& state, IWaterfallControls& waterfall) : bindings (state)
{
    namespace V = DisplayValues;
    auto& w = waterfall;

    // The waterfall restarts its history on a new channel mode only.
    bindings.show (V::channelMode, [&w] (int mode) { w.setChannelMode (mode); });
    bindings.show (V::ghostVisible, [&w] (bool visible) { w.setGhostVisible (visible); });
    bindings.show (V::referenceAvailable, [&w] (bool available) { w.setGhostActive (available); });
    bindings.show (V::frozen, [&w] (bool frozen) { w.setFrozen (frozen); });
    // The pill index picks from fftOrders, so index 1 sets order 12.
    bindings.show (V::waterfallFftSize, [&w] (int index) { w.setFftOrder (fftOrders[index]); });
    bindings.show (V::waterfallScrollSpeed,
                   [&w] (int index)
                   {
                       // Compared with the view's current speed first, so a value that matches
                       // what the view already uses is not set again. Index 2, for example, gives
                       // 120 rows per second.
                       DisplayBindings::setIfDifferent (w.getScrollSpeed(), scrollSpeeds[index],
                                                        [&w] (int r) { w.setScrollSpeed (r); });
                   });
    bindings.show (V::waterfallSharpen, [&w] (bool sharp) { w.setReassign (sharp); });
    bindings.show (V::waterfallColourScheme, [&w] (int index) { w.setColourMap (index); });
    // Brightness is compared against the getter's value in the same way before the setter runs.
    bindings.showWhenDifferent (
        V::brightness, [&w] { return w.getBrightness(); }, [&w] (float b) { w.setBrightness (b); });
}
