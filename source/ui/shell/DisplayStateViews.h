#pragma once

#include "ui/common/DisplayState.h"

class OscilloscopeView;
class SpectrumAnalyzer;
class WaterfallView;

/** Keeps the three views in step with the editor's `DisplayState` for what the footer does not
    drive itself: the waterfall's whole share (channel mode, reference trace, freeze and its
    four settings), the spectrum's analysis choices, both split layouts, the brightness and the
    view options read from the settings file. Each value reaches its views from here alone,
    whichever way it changed; a value a view already holds is not set again, so an unchanged
    FFT order keeps the analysis running.

    The model and the views are kept by reference and must outlive this. Message thread.
*/
class DisplayStateViews : private DisplayState::Listener
{
public:
    /** Gives every view the model's values, then follows the model. */
    DisplayStateViews (DisplayState& state, SpectrumAnalyzer& spectrum, OscilloscopeView& scope,
                       WaterfallView& waterfall);
    ~DisplayStateViews() override;

    /** Waterfall FFT order by "wtfFftIndex". */
    static constexpr int waterfallFftOrders[] {11, 12, 13};
    /** Waterfall rows per second by "wtfScrollSpeed". */
    static constexpr int waterfallScrollSpeeds[] {30, 60, 120, 240};

private:
    void displayValueChanged (DisplayState::Value which) override;

    DisplayState& state;
    SpectrumAnalyzer& spectrum;
    OscilloscopeView& scope;
    WaterfallView& waterfall;

    JUCE_DECLARE_NON_COPYABLE (DisplayStateViews)
};
