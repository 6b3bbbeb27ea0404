#include "ui/common/DisplayState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace DisplayStateTests
{

namespace
{
using Value = DisplayState::Value;
using Column = DisplayState::MeterColumn;

/** Every change the model reports, in order. */
struct DisplayStateModelLog : DisplayState::Listener
{
    explicit DisplayStateModelLog (DisplayState& s) : state (s) { state.addListener (this); }
    ~DisplayStateModelLog() override { state.removeListener (this); }
    void displayValueChanged (Value which) override { heard.push_back (which); }

    DisplayState& state;
    std::vector<Value> heard;
};

constexpr float displayStateModelNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (DisplayStateModel, StartsAsTheViewsAndTheFooterStart)
{
    DisplayState s;
    EXPECT_EQ (s.getChannelMode(), 0);
    EXPECT_EQ (s.getViewMode(), 0);
    EXPECT_TRUE (s.isPrimaryVisible() && s.isSecondaryVisible() && s.isGhostVisible());
    EXPECT_FALSE (s.isFrozen() || s.isInfinitePeak() || s.isSpectralColouring());
    EXPECT_EQ (s.getVerticalScaleIndex(), 1);
    EXPECT_EQ (s.getSyncMode(), 0);
    EXPECT_EQ (s.getTimeDivisionIndex(), 2);
    EXPECT_EQ (s.getFreeWindowIndex(), 1);
    EXPECT_EQ (s.getWaterfallFftSizeIndex(), 1);
    EXPECT_EQ (s.getWaterfallScrollSpeedIndex(), 2);
    EXPECT_TRUE (s.isWaterfallSharpen());
    EXPECT_EQ (s.getWaterfallColourSchemeIndex(), 0);
    EXPECT_EQ (s.getFftOrder(), 13);
    EXPECT_EQ (s.getOverlapFactor(), 4);
    EXPECT_EQ (s.getCurveDecay(), 0.95f);
    EXPECT_EQ (s.getSlope(), 0.0f);
    EXPECT_EQ (s.getSmoothingMode(), 0);
    EXPECT_FALSE (s.isReferencePanelShown());
    EXPECT_EQ (s.getMeterColumn(), Column::none);
    EXPECT_FALSE (s.isScopeSplitView() || s.isSpectrumSplit());
    EXPECT_EQ (s.getBrightness(), 1.0f);
    EXPECT_TRUE (s.getBandHints() && s.getHighDpiSpectrum() && s.getScopeDbCursor());
    EXPECT_FALSE (s.getPianoKeyboard() || s.isCompact() || s.isPerformanceShown());
}

TEST (DisplayStateModel, SettersClampAsTheViewsDoAndIgnoreWhatTheViewsIgnore)
{
    struct Case
    {
        const char* what;
        std::function<void (DisplayState&)> set;
        std::function<bool (const DisplayState&)> holds;
    };
    const Case cases[] {
        {"channel mode 7 is M/S", [] (auto& s) { s.setChannelMode (7); },
         [] (auto& s) { return s.getChannelMode() == 0; }},
        {"channel mode -1 is M/S", [] (auto& s) { s.setChannelMode (-1); },
         [] (auto& s) { return s.getChannelMode() == 0; }},
        {"view 5 is the spectrum", [] (auto& s) { s.setViewMode (5); },
         [] (auto& s) { return s.getViewMode() == 0; }},
        {"scale 9 is the last", [] (auto& s) { s.setVerticalScaleIndex (9); },
         [] (auto& s) { return s.getVerticalScaleIndex() == 4; }},
        {"sync -3 is host", [] (auto& s) { s.setSyncMode (-3); },
         [] (auto& s) { return s.getSyncMode() == 0; }},
        {"division 12 is 8 bars", [] (auto& s) { s.setTimeDivisionIndex (12); },
         [] (auto& s) { return s.getTimeDivisionIndex() == 7; }},
        {"window 6 is 10 s", [] (auto& s) { s.setFreeWindowIndex (6); },
         [] (auto& s) { return s.getFreeWindowIndex() == 5; }},
        {"waterfall FFT 9 is 8k", [] (auto& s) { s.setWaterfallFftSizeIndex (9); },
         [] (auto& s) { return s.getWaterfallFftSizeIndex() == 2; }},
        {"speed -1 is 30", [] (auto& s) { s.setWaterfallScrollSpeedIndex (-1); },
         [] (auto& s) { return s.getWaterfallScrollSpeedIndex() == 0; }},
        {"colours 4 is mono", [] (auto& s) { s.setWaterfallColourSchemeIndex (4); },
         [] (auto& s) { return s.getWaterfallColourSchemeIndex() == 3; }},
        {"FFT order 20 is 16", [] (auto& s) { s.setFftOrder (20); },
         [] (auto& s) { return s.getFftOrder() == 16; }},
        {"FFT order 3 is 8", [] (auto& s) { s.setFftOrder (3); },
         [] (auto& s) { return s.getFftOrder() == 8; }},
        {"overlap 1 is 2", [] (auto& s) { s.setOverlapFactor (1); },
         [] (auto& s) { return s.getOverlapFactor() == 2; }},
        {"overlap 12 stays 12", [] (auto& s) { s.setOverlapFactor (12); },
         [] (auto& s) { return s.getOverlapFactor() == 12; }},
        {"decay 1.5 is 1", [] (auto& s) { s.setCurveDecay (1.5f); },
         [] (auto& s) { return s.getCurveDecay() == 1.0f; }},
        {"decay NaN keeps 0.95", [] (auto& s) { s.setCurveDecay (displayStateModelNaN); },
         [] (auto& s) { return s.getCurveDecay() == 0.95f; }},
        {"slope 20 is 9", [] (auto& s) { s.setSlope (20.0f); },
         [] (auto& s) { return s.getSlope() == 9.0f; }},
        {"slope NaN keeps 0", [] (auto& s) { s.setSlope (displayStateModelNaN); },
         [] (auto& s) { return s.getSlope() == 0.0f; }},
        {"smoothing 9 keeps off", [] (auto& s) { s.setSmoothingMode (9); },
         [] (auto& s) { return s.getSmoothingMode() == 0; }},
        {"brightness 3 is 2", [] (auto& s) { s.setBrightness (3.0f); },
         [] (auto& s) { return s.getBrightness() == 2.0f; }},
        {"brightness -1 is 0", [] (auto& s) { s.setBrightness (-1.0f); },
         [] (auto& s) { return s.getBrightness() == 0.0f; }},
        {"brightness infinite keeps 1", [] (auto& s) { s.setBrightness (INFINITY); },
         [] (auto& s) { return s.getBrightness() == 1.0f; }},
    };

    for (const auto& c : cases)
    {
        DisplayState s;
        c.set (s);
        EXPECT_TRUE (c.holds (s)) << c.what;
    }
}

TEST (DisplayStateModel, ListenersHearEachChangeOnceAndNothingElse)
{
    DisplayState s;
    DisplayStateModelLog log (s);

    s.setFrozen (true);
    s.setFrozen (true);
    s.setFftOrder (13); // already
    s.setFftOrder (99); // 16
    s.setFftOrder (17); // still 16
    s.setSmoothingMode (5);
    s.setCurveDecay (0.95f);
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::frozen, Value::fftOrder}));
}

TEST (DisplayStateModel, TheMeterColumnShowsAtMostOnePanel)
{
    struct Step
    {
        std::function<void (DisplayState&)> act;
        Column after;
    };
    const Step steps[] {
        {[] (auto& s) { s.setLufsPanelShown (true); }, Column::loudness},
        {[] (auto& s) { s.setStereoPanelShown (true); }, Column::stereo},
        {[] (auto& s) { s.setLufsPanelShown (false); }, Column::stereo}, // not the one shown
        {[] (auto& s) { s.setStereoPanelShown (false); }, Column::none},
        {[] (auto& s) { s.setStereoPanelShown (false); }, Column::none},
        {[] (auto& s) { s.setLufsPanelShown (true); }, Column::loudness},
        {[] (auto& s) { s.setLufsPanelShown (false); }, Column::none},
    };

    DisplayState s;
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        steps[i].act (s);
        EXPECT_EQ (s.getMeterColumn(), steps[i].after) << i;
        EXPECT_EQ (s.isStereoPanelShown(), steps[i].after == Column::stereo);
        EXPECT_EQ (s.isLufsPanelShown(), steps[i].after == Column::loudness);
    }
}

TEST (DisplayStateModel, ARestoredSnapshotTellsOnlyWhatDiffersAndComesBackEqual)
{
    DisplayState s;
    const auto opened = s.createSnapshot();

    s.setViewMode (2);
    s.setChannelMode (3);
    s.setSlope (4.5f);
    s.setMeterColumn (Column::stereo);
    s.setBrightness (0.25f);
    s.setSpectrumSplit (true);
    const auto changed = s.createSnapshot();
    EXPECT_NE (changed, opened);

    DisplayStateModelLog log (s);
    s.restore (opened);
    EXPECT_EQ (s.createSnapshot(), opened);
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::channelMode, Value::viewMode, Value::slope,
                                               Value::meterColumn, Value::spectrumSplit, Value::brightness}));

    log.heard.clear();
    s.restore (opened);
    EXPECT_TRUE (log.heard.empty()) << "an untouched model hears nothing";

    s.restore (changed);
    EXPECT_EQ (s.createSnapshot(), changed);
    EXPECT_EQ (s.getSlope(), 4.5f);
    EXPECT_EQ (s.getBrightness(), 0.25f);
}

TEST (DisplayStateModel, AListenerMayLeaveAndChangeAnotherValueWhileItHears)
{
    DisplayState s;
    struct Leaver : DisplayState::Listener
    {
        explicit Leaver (DisplayState& st) : state (st) { state.addListener (this); }
        ~Leaver() override { state.removeListener (this); }
        void displayValueChanged (Value) override
        {
            ++heard;
            state.removeListener (this);
            state.setFrozen (true);
        }
        DisplayState& state;
        int heard = 0;
    } leaver (s);
    DisplayStateModelLog log (s);

    s.setViewMode (1);
    s.setViewMode (2);
    EXPECT_EQ (leaver.heard, 1);
    EXPECT_TRUE (s.isFrozen());
    // Both changes reach the other listener, whatever order the list calls them in.
    std::sort (log.heard.begin(), log.heard.end());
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::viewMode, Value::viewMode, Value::frozen}));
}

} // namespace DisplayStateTests
