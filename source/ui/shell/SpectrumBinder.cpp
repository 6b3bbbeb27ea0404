/*
 * Connects the editor's display values to the spectrum view, once, in the constructor; the
 * bindings member keeps every connection alive for the binder's life. A show binding passes its
 * value to the view's setter. A showWhenDifferent binding first reads the view's own current value
 * through a getter and calls the setter only when the two differ. One binding depends on two
 * values at once: it decides whether the secondary curve is visible.
 */
#include "ui/shell/SpectrumBinder.h"

#include "ui/common/DisplayRules.h"
#include "ui/views/ISpectrumControls.h"

SpectrumBinder::SpectrumBinder (DisplayState& state, ISpectrumControls& spectrum) : bindings (state)
{
    namespace V = DisplayValues;
    // Every lambda below captures the view, and one also the state, by reference.
    auto& s = spectrum;

    bindings.show (V::primaryVisible, [&s] (bool visible) { s.setPrimaryVisible (visible); });
    bindings.show (V::channelMode, [&s] (int mode) { s.setChannelMode (mode); });
    // Runs when either the secondary flag or the channel mode changes. The visibility comes from
    // DisplayRules applied to the whole state, and the view is set only when its current
    // visibility differs.
    bindings.show ({V::secondaryVisible.id, V::channelMode.id},
                   [&s, &state]
                   {
                       DisplayBindings::setIfDifferent (s.isSecondaryVisible(),
                                                        DisplayRules::isSecondaryCurveShown (state),
                                                        [&s] (bool shown) { s.setSecondaryVisible (shown); });
                   });
    bindings.show (V::ghostVisible, [&s] (bool visible) { s.setGhostVisible (visible); });
    // Whether a reference exists drives setGhostActive, separately from whether the user shows the
    // reference trace.
    bindings.show (V::referenceAvailable, [&s] (bool available) { s.setGhostActive (available); });
    bindings.show (V::frozen, [&s] (bool frozen) { s.setFrozen (frozen); });
    // A change of the hold clears the held curves: the view hears only of a change.
    bindings.showWhenDifferent (
        V::infinitePeak, [&s] { return s.getInfinitePeak(); }, [&s] (bool h) { s.setInfinitePeak (h); });

    // The five analysis choices all use the getter check, so a restored state or a repeated value
    // equal to what the view already holds does not reach its setter.
    bindings.showWhenDifferent (
        V::fftOrder, [&s] { return s.getFftOrder(); }, [&s] (int o) { s.setFftOrder (o); });
    bindings.showWhenDifferent (
        V::overlapFactor, [&s] { return s.getOverlapFactor(); }, [&s] (int f) { s.setOverlapFactor (f); });
    bindings.showWhenDifferent (
        V::curveDecay, [&s] { return s.getCurveDecay(); }, [&s] (float d) { s.setCurveDecay (d); });
    bindings.showWhenDifferent (
        V::slope, [&s] { return s.getSlope(); }, [&s] (float d) { s.setSlope (d); });
    bindings.showWhenDifferent (
        V::smoothingMode, [&s] { return s.getSmoothingMode(); }, [&s] (int m) { s.setSmoothingMode (m); });

    bindings.show (V::spectrumSplit, [&s] (bool split) { s.setSplitSpectrum (split); });
    bindings.showWhenDifferent (
        V::brightness, [&s] { return s.getBrightness(); }, [&s] (float b) { s.setBrightness (b); });
    bindings.showWhenDifferent (
        V::bandHints, [&s] { return s.getBandHints(); }, [&s] (bool b) { s.setBandHints (b); });
    bindings.show (V::pianoKeyboard, [&s] (bool show) { s.setPianoKeyboard (show); });
    bindings.showWhenDifferent (
        V::highDpiSpectrum, [&s] { return s.getHighDpi(); }, [&s] (bool h) { s.setHighDpi (h); });
    // The editor's onFullscreenToggled writes the compact value when the view toggles full-window
    // itself; this binding carries the value back to the view.
    bindings.follow (V::compact, [&s] (bool compact) { s.setFullscreenState (compact); });
}
