#include "ui/shell/SpectrumBinder.h"

#include "ui/common/DisplayRules.h"
#include "ui/views/SpectrumAnalyzer.h"

SpectrumBinder::SpectrumBinder (DisplayState& state, SpectrumAnalyzer& spectrum) : bindings (state)
{
    namespace V = DisplayValues;
    auto& s = spectrum;

    bindings.show (V::primaryVisible, [&s] (bool visible) { s.setPrimaryVisible (visible); });
    bindings.show (V::channelMode, [&s] (int mode) { s.setChannelMode (mode); });
    bindings.show ({V::secondaryVisible.id, V::channelMode.id},
                   [&s, &state]
                   {
                       DisplayBindings::setIfDifferent (s.isSecondaryVisible(),
                                                        DisplayRules::isSecondaryCurveShown (state),
                                                        [&s] (bool shown) { s.setSecondaryVisible (shown); });
                   });
    bindings.show (V::ghostVisible, [&s] (bool visible) { s.setGhostVisible (visible); });
    bindings.show (V::referenceAvailable, [&s] (bool available) { s.setGhostActive (available); });
    bindings.show (V::frozen, [&s] (bool frozen) { s.setFrozen (frozen); });
    // A change of the hold clears the held curves: the view hears only of a change.
    bindings.show (V::infinitePeak,
                   [&s] (bool hold) {
                       DisplayBindings::setIfDifferent (s.getInfinitePeak(), hold,
                                                        [&s] (bool h) { s.setInfinitePeak (h); });
                   });

    bindings.show (
        V::fftOrder, [&s] (int order)
        { DisplayBindings::setIfDifferent (s.getFftOrder(), order, [&s] (int o) { s.setFftOrder (o); }); });
    bindings.show (V::overlapFactor,
                   [&s] (int factor)
                   {
                       DisplayBindings::setIfDifferent (s.getOverlapFactor(), factor,
                                                        [&s] (int f) { s.setOverlapFactor (f); });
                   });
    bindings.show (V::curveDecay,
                   [&s] (float decay) {
                       DisplayBindings::setIfDifferent (s.getCurveDecay(), decay,
                                                        [&s] (float d) { s.setCurveDecay (d); });
                   });
    bindings.show (
        V::slope, [&s] (float slope)
        { DisplayBindings::setIfDifferent (s.getSlope(), slope, [&s] (float d) { s.setSlope (d); }); });
    bindings.show (V::smoothingMode,
                   [&s] (int mode) {
                       DisplayBindings::setIfDifferent (s.getSmoothingMode(), mode,
                                                        [&s] (int m) { s.setSmoothingMode (m); });
                   });

    bindings.show (V::spectrumSplit, [&s] (bool split) { s.setSplitSpectrum (split); });
    bindings.show (V::brightness,
                   [&s] (float brightness)
                   {
                       DisplayBindings::setIfDifferent (s.getBrightness(), brightness,
                                                        [&s] (float b) { s.setBrightness (b); });
                   });
    bindings.show (
        V::bandHints, [&s] (bool show)
        { DisplayBindings::setIfDifferent (s.getBandHints(), show, [&s] (bool b) { s.setBandHints (b); }); });
    bindings.show (V::pianoKeyboard, [&s] (bool show) { s.setPianoKeyboard (show); });
    bindings.show (V::highDpiSpectrum,
                   [&s] (bool highDpi)
                   {
                       DisplayBindings::setIfDifferent (s.getDisplaySettings().highDpi, highDpi,
                                                        [&s] (bool h) { s.setHighDpi (h); });
                   });
    bindings.follow (V::compact, [&s] (bool compact) { s.setFullscreenState (compact); });
}
