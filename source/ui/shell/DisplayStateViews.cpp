/*
 * Pushes values from the editor's `DisplayState` into the spectrum analyzer, the oscilloscope view
 * and the waterfall view. The constructor feeds every value once through the same handler that
 * later serves change notifications, then registers as a listener, so start-up and later changes
 * take one path. `displayValueChanged` picks the setter for the changed value; most go through
 * `setIfDifferent`, which reads what the view holds first and skips an equal value. Values that
 * other parts drive fall through to a final group that does nothing.
 */
#include "ui/shell/DisplayStateViews.h"

#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/WaterfallView.h"

namespace
{
using Value = DisplayState::Value;

/** Calls the setter only when the view holds another value. */
template <typename T, typename Setter> void setIfDifferent (T held, T wanted, Setter&& setter)
{
    // A plain `!=` test, so float values such as brightness or decay are skipped only when exactly
    // equal.
    if (held != wanted)
        setter (wanted);
}
} // namespace

DisplayStateViews::DisplayStateViews (DisplayState& stateToFollow, SpectrumAnalyzer& spectrumToDrive,
                                      OscilloscopeView& scopeToDrive, WaterfallView& waterfallToDrive)
    : state (stateToFollow), spectrum (spectrumToDrive), scope (scopeToDrive), waterfall (waterfallToDrive)
{
    // Each index from 0 to `numValues - 1` is cast to a `Value` and handled as if it had just
    // changed. This runs before the listener is added, so the views hold the model's values from
    // the start even if nothing changes later.
    for (int i = 0; i < DisplayState::numValues; ++i)
        displayValueChanged (static_cast<Value> (i));

    // From here on every change reaches the views through `displayValueChanged`, whoever made it.
    state.addListener (this);
}

DisplayStateViews::~DisplayStateViews()
{
    // The model outlives this object, so it is unregistered here and never calls into a destroyed
    // listener.
    state.removeListener (this);
}

void DisplayStateViews::displayValueChanged (Value which)
{
    // Every enumerator has its own case and there is no `default`, so an unhandled value shows up
    // as a missing case rather than being silently ignored.
    switch (which)
    {
        // The waterfall's share of the footer's toggles
        case Value::channelMode:
            // The waterfall restarts its history on a change only.
            waterfall.setChannelMode (state.getChannelMode());
            break;
        case Value::ghostVisible:
            waterfall.setGhostVisible (state.isGhostVisible());
            break;
        case Value::frozen:
            waterfall.setFrozen (state.isFrozen());
            break;
        case Value::waterfallFftSize:
            // The model stores an index, and the table turns it into an FFT order. For example,
            // index 1 gives order 12, and index 2 gives order 13.
            waterfall.setFftOrder (waterfallFftOrders[state.getWaterfallFftSizeIndex()]);
            break;
        case Value::waterfallScrollSpeed:
            // The waterfall's public `rowsPerSecond` is compared with the table entry for the
            // model's index. Index 2 gives 120 rows per second, and `setScrollSpeed` runs only
            // when the waterfall shows another rate.
            setIfDifferent (waterfall.rowsPerSecond,
                            waterfallScrollSpeeds[state.getWaterfallScrollSpeedIndex()],
                            [this] (int rows) { waterfall.setScrollSpeed (rows); });
            break;
        case Value::waterfallSharpen:
            waterfall.setReassign (state.isWaterfallSharpen());
            break;
        case Value::waterfallColourScheme:
            waterfall.setColourMap (state.getWaterfallColourSchemeIndex());
            break;

        // The spectrum's analysis
        case Value::fftOrder:
            // The spectrum's FFT order is set only when it differs, so re-sending the same order
            // does not disturb the running analysis.
            setIfDifferent (spectrum.getFftOrder(), state.getFftOrder(),
                            [this] (int order) { spectrum.setFftOrder (order); });
            break;
        case Value::overlapFactor:
            setIfDifferent (spectrum.getOverlapFactor(), state.getOverlapFactor(),
                            [this] (int factor) { spectrum.setOverlapFactor (factor); });
            break;
        case Value::curveDecay:
            setIfDifferent (spectrum.getCurveDecay(), state.getCurveDecay(),
                            [this] (float decay) { spectrum.setCurveDecay (decay); });
            break;
        case Value::slope:
            setIfDifferent (spectrum.getSlope(), state.getSlope(),
                            [this] (float slope) { spectrum.setSlope (slope); });
            break;
        case Value::smoothingMode:
            setIfDifferent (spectrum.getSmoothingMode(), state.getSmoothingMode(),
                            [this] (int mode) { spectrum.setSmoothingMode (mode); });
            break;

        // Layouts, brightness and the view options
        case Value::scopeSplitView:
            setIfDifferent (scope.getSplitView(), state.isScopeSplitView(),
                            [this] (bool split) { scope.setSplitView (split); });
            break;
        case Value::spectrumSplit:
            spectrum.setSplitSpectrum (state.isSpectrumSplit());
            break;
        case Value::brightness:
        {
            // Brightness is read once and compared with each of the three views on its own, so a
            // view already at that brightness is skipped while the others are updated.
            const auto brightness = state.getBrightness();
            setIfDifferent (spectrum.getBrightness(), brightness,
                            [this] (float b) { spectrum.setBrightness (b); });
            setIfDifferent (scope.getBrightness(), brightness, [this] (float b) { scope.setBrightness (b); });
            setIfDifferent (waterfall.brightness, brightness,
                            [this] (float b) { waterfall.setBrightness (b); });
            break;
        }
        case Value::bandHints:
            setIfDifferent (spectrum.getBandHints(), state.getBandHints(),
                            [this] (bool show) { spectrum.setBandHints (show); });
            break;
        case Value::pianoKeyboard:
            spectrum.setPianoKeyboard (state.getPianoKeyboard());
            break;
        case Value::highDpiSpectrum:
            // The held value comes from the spectrum's display settings rather than a dedicated
            // getter.
            setIfDifferent (spectrum.getDisplaySettings().highDpi, state.getHighDpiSpectrum(),
                            [this] (bool highDpi) { spectrum.setHighDpi (highDpi); });
            break;
        case Value::scopeDbCursor:
            setIfDifferent (scope.getDbCursor(), state.getScopeDbCursor(),
                            [this] (bool show) { scope.setDbCursor (show); });
            break;

        // The footer drives the spectrum's and the oscilloscope's share of these, and the editor
        // the layout.
        case Value::viewMode:
        case Value::primaryVisible:
        case Value::secondaryVisible:
        case Value::infinitePeak:
        case Value::spectralColouring:
        case Value::verticalScale:
        case Value::syncMode:
        case Value::timeDivision:
        case Value::freeWindow:
        case Value::referencePanelShown:
        case Value::meterColumn:
        case Value::compact:
        case Value::performanceShown:
        // `count` is listed with the others so that the switch names every enumerator.
        case Value::count:
            // These values produce no view change here.
            break;
    }
}
