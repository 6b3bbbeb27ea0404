/*
 * Connects display values to the oscilloscope's setters through `DisplayBindings`: `show` for the
 * values the view takes at once and on each change, `follow` for the view mode, and
 * `showWhenDifferent` for the split view, brightness and dB cursor, each given a getter of the
 * view's own value alongside its setter.
 */
#include "ui/shell/ScopeBinder.h"

#include "ui/common/DisplayRules.h"
#include "ui/shell/ViewMode.h"
#include "ui/views/IOscilloscopeControls.h"

ScopeBinder::ScopeBinder (DisplayState& state, IOscilloscopeControls& scope) : bindings (state)
{
    namespace V = DisplayValues;
    auto& s = scope;
    // Maps the stored pill index to a factor through `verticalScales`; for example, index 3 gives
    // 2.0.
    const auto applyVerticalScale = [&s, &state]
    { s.setVerticalScale (verticalScales[(size_t) state.get (V::verticalScale)]); };

    bindings.show (V::primaryVisible, [&s] (bool visible) { s.setPrimaryVisible (visible); });
    bindings.show (V::channelMode, [&s] (int mode) { s.setChannelMode (mode); });
    // Bound to two ids, so switching to Mono hides the secondary trace even while its own
    // visibility stays on; `DisplayRules` decides from both values.
    bindings.show ({V::secondaryVisible.id, V::channelMode.id},
                   [&s, &state] { s.setSecondaryVisible (DisplayRules::isSecondaryCurveShown (state)); });
    bindings.show (V::ghostVisible, [&s] (bool visible) { s.setGhostVisible (visible); });
    bindings.show (V::referenceAvailable, [&s] (bool available) { s.setGhostActive (available); });
    bindings.show (V::frozen, [&s] (bool frozen) { s.setFrozen (frozen); });
    bindings.show (V::spectralColouring, [&s] (bool on) { s.setSpectralColouring (on); });

    bindings.show ({V::verticalScale.id}, applyVerticalScale);
    // Reapplies the vertical scale only when the view mode becomes the oscilloscope, not on other
    // mode changes.
    bindings.follow (V::viewMode,
                     [applyVerticalScale] (int mode)
                     {
                         if (mode == oscilloscopeView)
                             applyVerticalScale();
                     });
    bindings.show (V::syncMode, [&s] (int mode) { s.setSyncMode (mode); });
    bindings.show (V::timeDivision, [&s] (int division) { s.setTimeDivision (division); });
    bindings.show (V::freeWindow, [&s] (int index) { s.setFreeWindow (index); });

    bindings.showWhenDifferent (
        V::scopeSplitView, [&s] { return s.getSplitView(); }, [&s] (bool b) { s.setSplitView (b); });
    bindings.showWhenDifferent (
        V::brightness, [&s] { return s.getBrightness(); }, [&s] (float b) { s.setBrightness (b); });
    bindings.showWhenDifferent (
        V::scopeDbCursor, [&s] { return s.getDbCursor(); }, [&s] (bool b) { s.setDbCursor (b); });
}
