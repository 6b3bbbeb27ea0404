/*
 * Mouse tests for the spectrum view, built on ViewFixture and the Access helpers. They cover the
 * hover readout, left press measuring versus a short click that clears the curves, right-drag
 * audition with Q taken from height, the band strip's pass, reject and keep, Ctrl-wheel level
 * zoom, hover hints and cursor, and the view's destructor ending every audition. MouseFixture
 * appends every onAuditionDrag and onBandListen call in order, so a test reads the latest state
 * from back() and counts calls with size(). The right-button helpers call the component's handlers
 * directly with events built by SyntheticMouse::event.
 */
#include "SpectrumAnalyzerTestSupport.h"

#include "ui/common/HintManager.h"
#include "ui/views/FrequencyGrid.h"

#include <gtest/gtest.h>

namespace SpectrumAnalyzerMouseTests
{
using namespace SpectrumViewTest;

namespace
{
// Right button alone, and right button with the command key, which the band strip treats as keep.
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
const auto rightWithCommand =
    juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::commandModifier);

void rightDown (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = right)
{
    c.mouseDown (SyntheticMouse::event (c, p, mods));
}
void rightDrag (juce::Component& c, juce::Point<float> p)
{
    c.mouseDrag (SyntheticMouse::event (c, p, right));
}
void rightUp (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = right)
{
    c.mouseUp (SyntheticMouse::event (c, p, mods));
}

// One recorded onAuditionDrag call: active, centre frequency, Q.
struct AuditionCall
{
    bool active;
    float hz, q;
};

// One recorded onBandListen call: enabled, centre frequency, Q, and whether the band is rejected
// (notch) rather than passed.
struct BandCall
{
    bool enabled;
    float hz, q;
    bool notch;
};

/** The view with its audition callbacks recorded. */
struct MouseFixture : ViewFixture
{
    std::vector<AuditionCall> auditions;
    std::vector<BandCall> bands;

    // The lambdas capture this, so the recorded calls land in this fixture object's vectors.
    MouseFixture()
    {
        view.onAuditionDrag = [this] (bool a, float hz, float q) { auditions.push_back ({a, hz, q}); };
        view.onBandListen = [this] (bool e, float hz, float q, bool n) { bands.push_back ({e, hz, q, n}); };
    }

    juce::Rectangle<float> plot() const { return SpectrumAnalyzerTestAccess::plotArea (view); }

    // x comes from the view's axis, offset by the plot's left edge. fractionDown runs 0 at the
    // plot top to 1 at its bottom, so 1.5 lies below the plot.
    juce::Point<float> inPlot (float hz, float fractionDown) const
    {
        return {plot().getX() + Access::axis (view).frequencyToX (hz, plot().getWidth()),
                plot().getY() + fractionDown * plot().getHeight()};
    }

    // A point 10 px from the top, in the strip, at the band's geometric centre (e.g. √(600·2000) ≈
    // 1095 Hz for 600..2000 Hz), which stays inside the band on a log axis.
    juce::Point<float> onBand (int band) const
    {
        const auto& b = frequencyBands[(size_t) band];
        const auto hz = std::sqrt (b.lowHz * b.highHz);
        return {plot().getX() + Access::axis (view).frequencyToX (hz, plot().getWidth()), 10.0f};
    }
};
} // namespace

//==============================================================================
TEST (SpectrumAnalyzerMouse, HoverShowsTheReadoutInThePlotOnly)
{
    MouseFixture f;
    const auto p = f.inPlot (1000.0f, 0.25f);
    SyntheticMouse::move (f.view, p);

    const auto& readout = Access::readout (f.view);
    EXPECT_TRUE (readout.active);
    EXPECT_NEAR (readout.hz, 1000.0f, 5.0f);
    // A quarter of the way down the -90..3 dB range.
    EXPECT_NEAR (readout.db, 3.0f - 0.25f * 93.0f, 0.01f);

    // (5, 5) lies outside the plot, so the readout goes inactive.
    SyntheticMouse::move (f.view, {5.0f, 5.0f});
    EXPECT_FALSE (Access::readout (f.view).active);
}

TEST (SpectrumAnalyzerMouse, ShortClickClearsTheCurvesLongerDragMeasures)
{
    MouseFixture f;
    f.view.setInfinitePeak (true);
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);
    // Peak hold must hold something first, or the clear below could not be seen.
    ASSERT_GT (*std::max_element (Access::peakHold (f.view).mainPrimary.begin(),
                                  Access::peakHold (f.view).mainPrimary.end()),
               -10.0f);

    // A vertical drag of any length without 3 px across is a click.
    const auto start = f.inPlot (1000.0f, 0.3f);
    SyntheticMouse::down (f.view, start);
    ASSERT_TRUE (Access::measure (f.view).active);
    // 2.9 px across with 200 px down is still under the 3 px threshold.
    SyntheticMouse::drag (f.view, start + juce::Point<float> (2.9f, 200.0f));
    EXPECT_FALSE (Access::measure (f.view).moved);
    SyntheticMouse::up (f.view, start + juce::Point<float> (2.9f, 200.0f));
    EXPECT_FALSE (Access::measure (f.view).active);
    const auto& held = Access::peakHold (f.view).mainPrimary;
    // A click resets both the held curve and the raw curve to the -90 dB floor.
    EXPECT_TRUE (std::all_of (held.begin(), held.end(), [] (float v) { return v == -90.0f; }));
    EXPECT_TRUE (std::all_of (Access::rawPrimary (f.view).begin(), Access::rawPrimary (f.view).end(),
                              [] (float v) { return v == -90.0f; }));

    // 3 px across makes it a measurement, kept even when the pointer comes back.
    f.feed (f.ticksToSettle(), tone, tone);
    SyntheticMouse::down (f.view, start);
    SyntheticMouse::drag (f.view, start + juce::Point<float> (3.0f, 0.0f));
    EXPECT_TRUE (Access::measure (f.view).moved);
    EXPECT_FALSE (Access::readout (f.view).active);
    SyntheticMouse::drag (f.view, start);
    EXPECT_TRUE (Access::measure (f.view).moved);
    SyntheticMouse::up (f.view, start);
    EXPECT_GT (Access::rawPrimary (f.view)[(size_t) f.binOf (1000.0)], -10.0f)
        << "a measurement clears nothing";
}

TEST (SpectrumAnalyzerMouse, MeasurementTakesTheCurveNearerThePointer)
{
    // Left/Right with a loud left and a quiet right tone: a press near the quiet curve
    // measures the secondary one; with only one trace visible, that one; split by half.
    MouseFixture f;
    f.view.setChannelMode (1);
    f.feed (f.ticksToSettle(), sine (1000.0, 1.0f), sine (1000.0, 0.01f));

    struct Case
    {
        bool primaryVisible, secondaryVisible, split;
        float levelDb;
        bool expectSecondary;
    };
    // Amplitude 1.0 reads about 0 dB and 0.01 about -40 dB, so -1 dB is near the primary and -42
    // dB near the secondary. With one trace visible, that trace wins. Split picks by half.
    const Case cases[] = {
        {true, true, false, -1.0f, false},   {true, true, false, -42.0f, true},
        {true, false, false, -42.0f, false}, {false, true, false, -1.0f, true},
        {true, true, true, 0.0f, false},     {true, true, true, -89.0f, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << c.primaryVisible << c.secondaryVisible << c.split << " at " << c.levelDb);
        f.view.setPrimaryVisible (c.primaryVisible);
        f.view.setSecondaryVisible (c.secondaryVisible);
        f.view.setSplitSpectrum (c.split);
        const auto& axis = Access::axis (f.view);
        // The y from levelToY is used only without split. Split presses go 2 px inside the plot's
        // top or bottom edge.
        const auto y = axis.levelToY (c.levelDb, f.plot().getY(), f.plot().getHeight());
        const auto p = juce::Point<float> (
            f.inPlot (1000.0f, 0.0f).x,
            c.split ? (c.expectSecondary ? f.plot().getBottom() - 2.0f : f.plot().getY() + 2.0f) : y);
        SyntheticMouse::down (f.view, p);
        EXPECT_EQ (Access::measure (f.view).secondary, c.expectSecondary);
        // Dragging 10 px across makes the release a measurement, not a click that would clear the
        // curves for the next case.
        SyntheticMouse::drag (f.view, p + juce::Point<float> (10.0f, 0.0f));
        SyntheticMouse::up (f.view, p + juce::Point<float> (10.0f, 0.0f));
    }

    // Both traces hidden: a press clears at once and measures nothing.
    f.view.setPrimaryVisible (false);
    f.view.setSecondaryVisible (false);
    SyntheticMouse::down (f.view, f.inPlot (1000.0f, 0.5f));
    EXPECT_FALSE (Access::measure (f.view).active);
    EXPECT_EQ (Access::rawPrimary (f.view)[(size_t) f.binOf (1000.0)], -90.0f);
}

TEST (SpectrumAnalyzerMouse, RightDragAuditionsWithQFromHeight)
{
    MouseFixture f;
    // Q falls linearly with depth: 10 at the top, 10 − 0.5·9.5 = 5.25 halfway down, 0.5 at the
    // bottom.
    rightDown (f.view, f.inPlot (1000.0f, 0.0f));
    ASSERT_EQ (f.auditions.size(), 1u);
    EXPECT_TRUE (f.auditions[0].active);
    EXPECT_NEAR (f.auditions[0].hz, 1000.0f, 5.0f);
    EXPECT_FLOAT_EQ (f.auditions[0].q, 10.0f);
    EXPECT_TRUE (Access::audition (f.view).active);

    rightDrag (f.view, f.inPlot (250.0f, 0.5f));
    EXPECT_NEAR (f.auditions.back().hz, 250.0f, 2.0f);
    EXPECT_FLOAT_EQ (f.auditions.back().q, 5.25f);

    rightDrag (f.view, f.inPlot (250.0f, 1.5f)); // beyond the bottom: held at the limit
    EXPECT_FLOAT_EQ (f.auditions.back().q, 0.5f);

    // The release ends it, even outside the plot.
    rightUp (f.view, {2.0f, 2.0f});
    // The release reports the frequency of the press (1000 Hz), not the 250 Hz of the last drag,
    // with the last Q.
    EXPECT_FALSE (f.auditions.back().active);
    EXPECT_FLOAT_EQ (f.auditions.back().hz, 1000.0f);
    EXPECT_FLOAT_EQ (f.auditions.back().q, 0.5f);
    EXPECT_FALSE (Access::audition (f.view).active);
}

TEST (SpectrumAnalyzerMouse, BandStripPassesRejectsAndKeeps)
{
    MouseFixture f;

    // Left click on "Mid": passes 600..2000 Hz while pressed.
    SyntheticMouse::down (f.view, f.onBand (3));
    ASSERT_EQ (f.bands.size(), 1u);
    EXPECT_TRUE (f.bands[0].enabled);
    // Centre (600 + 2000) / 2 = 1300 Hz, and Q is centre over width, 1300/1400.
    EXPECT_FLOAT_EQ (f.bands[0].hz, 1300.0f);
    EXPECT_FLOAT_EQ (f.bands[0].q, 1300.0f / 1400.0f);
    EXPECT_FALSE (f.bands[0].notch);

    // Dragging along the strip sweeps the audition from band to band.
    SyntheticMouse::drag (f.view, f.onBand (4));
    EXPECT_EQ (Access::listenedBand (f.view), 4);
    EXPECT_FLOAT_EQ (f.bands.back().hz, 4000.0f);
    SyntheticMouse::up (f.view, f.onBand (4));
    EXPECT_FALSE (f.bands.back().enabled);
    EXPECT_EQ (Access::listenedBand (f.view), -1);

    // Right click on "Low" with Ctrl held rejects 80..300 Hz and keeps rejecting after the
    // release, until a left press in the plot.
    f.bands.clear();
    rightDown (f.view, f.onBand (1), rightWithCommand);
    rightUp (f.view, f.onBand (1), rightWithCommand);
    // Only one call: with command held, the release does not switch the band off.
    ASSERT_EQ (f.bands.size(), 1u);
    EXPECT_TRUE (f.bands[0].enabled);
    EXPECT_FLOAT_EQ (f.bands[0].hz, 190.0f);
    EXPECT_FLOAT_EQ (f.bands[0].q, 190.0f / 220.0f);
    EXPECT_TRUE (f.bands[0].notch);
    EXPECT_TRUE (Access::keepListening (f.view));

    // A left press in the plot ends the kept band with a disable call carrying 1000 Hz, Q 1 and no
    // notch.
    SyntheticMouse::down (f.view, f.inPlot (1000.0f, 0.5f));
    ASSERT_EQ (f.bands.size(), 2u);
    EXPECT_FALSE (f.bands[1].enabled);
    EXPECT_FLOAT_EQ (f.bands[1].hz, 1000.0f);
    EXPECT_FLOAT_EQ (f.bands[1].q, 1.0f);
    EXPECT_FALSE (f.bands[1].notch);
    SyntheticMouse::up (f.view, f.inPlot (1000.0f, 0.5f));

    // Without band hints the strip does nothing.
    f.view.setBandHints (false);
    SyntheticMouse::down (f.view, f.onBand (2));
    EXPECT_EQ (f.bands.size(), 2u);
}

TEST (SpectrumAnalyzerMouse, CtrlWheelZoomsTheLevelRange)
{
    struct Case
    {
        float minDb, maxDb, delta;
        bool reversed;
        float expectedMin, expectedMax;
    };
    // A wheel step of 1 scales both bounds by 0.92 (-90 → -82.8, 3 → 2.76), and a reversed wheel
    // by 1.08. -15..-2 would become -13.8..-1.84, 11.96 dB wide and under the 12 dB minimum, so
    // nothing moves.
    const Case cases[] = {
        {-90.0f, 3.0f, 1.0f, false, -82.8f, 2.76f}, // up: toward 0 dB
        {-90.0f, 3.0f, 1.0f, true, -97.2f, 3.24f},  // a reversed wheel turns the other way
        {-90.0f, 3.0f, -20.0f, false, -120.0f, 7.8f},
        {-15.0f, -2.0f, 1.0f, false, -15.0f, -2.0f}, // would be narrower than 12 dB
        {-12.0f, 0.0f, 1.0f, false, -12.0f, 0.0f},   // neither bound can move
        {-90.0f, 3.0f, 0.000001f, false, -90.0f, 3.0f},
    };

    MouseFixture f;
    int saved = 0;
    f.view.onSettingsChanged = [&] { ++saved; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.minDb << ".." << c.maxDb << " by " << c.delta);
        f.view.setLevelRange (c.minDb, c.maxDb);
        const auto savedBefore = saved;
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = c.delta;
        wheel.isReversed = c.reversed;
        const auto e = SyntheticMouse::event (f.view, f.inPlot (1000.0f, 0.5f),
                                              juce::ModifierKeys (juce::ModifierKeys::commandModifier));
        f.view.mouseWheelMove (e, wheel);
        EXPECT_NEAR (f.view.getMinDb(), c.expectedMin, 1e-3);
        EXPECT_NEAR (f.view.getMaxDb(), c.expectedMax, 1e-3);
        // onSettingsChanged fires once, and only when the range actually changed.
        EXPECT_EQ (saved - savedBefore, (c.expectedMin != c.minDb || c.expectedMax != c.maxDb) ? 1 : 0);
    }

    // Without Ctrl the wheel is not the view's.
    f.view.setLevelRange (-90.0f, 3.0f);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    // No command modifier is held here.
    f.view.mouseWheelMove (SyntheticMouse::event (f.view, f.inPlot (1000.0f, 0.5f)), wheel);
    EXPECT_EQ (f.view.getMinDb(), -90.0f);
}

TEST (SpectrumAnalyzerMouse, HoverHintsFollowTheZoneAndTheCursorTheStrip)
{
    MouseFixture f;
    HintManager hints;
    f.view.setHintManager (&hints);

    SyntheticMouse::move (f.view, f.inPlot (1000.0f, 0.5f));
    // The hint text and key labels must match exactly.
    EXPECT_EQ (hints.getTopContent().text, "L drag: measure dB  |  R drag: audition, Q");
    EXPECT_EQ (hints.getTopContent().keys, "CLICK | DRAG");
    EXPECT_EQ (f.view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    SyntheticMouse::move (f.view, f.onBand (5));
    EXPECT_EQ (hints.getTopContent().text, "L: pass  R: reject  |  Cmd: keep");
    // Over the strip the plot's hint is replaced, not stacked.
    EXPECT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (Access::hoveredBand (f.view), 5);
    EXPECT_EQ (f.view.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // Leaving the view removes every hint and resets the hovered band and zone.
    SyntheticMouse::exit (f.view, {-1.0f, -1.0f});
    EXPECT_TRUE (hints.getEntries().empty());
    EXPECT_EQ (Access::hoveredBand (f.view), -1);
    EXPECT_EQ (Access::hoverZone (f.view), 0);
}

TEST (SpectrumAnalyzerMouse, DestroyingTheViewEndsEveryAudition)
{
    // A kept band and a right-drag in progress must not go on filtering the processor's output
    // after the view is gone.
    std::vector<AuditionCall> auditions;
    std::vector<BandCall> bands;
    HintManager hints;
    {
        MouseFixture f;
        f.view.setHintManager (&hints);
        f.view.onAuditionDrag = [&] (bool a, float hz, float q) { auditions.push_back ({a, hz, q}); };
        f.view.onBandListen = [&] (bool e, float hz, float q, bool n) { bands.push_back ({e, hz, q, n}); };

        // A kept band set with command plus right click, then a right-drag audition in the plot,
        // both still active when the scope ends and the fixture is destroyed.
        rightDown (f.view, f.onBand (0), rightWithCommand);
        rightUp (f.view, f.onBand (0), rightWithCommand);
        SyntheticMouse::move (f.view, f.inPlot (500.0f, 0.5f));
        rightDown (f.view, f.inPlot (500.0f, 0.5f));
        ASSERT_TRUE (bands.back().enabled);
        ASSERT_TRUE (auditions.back().active);
    }

    // The destructor's last calls switch the band off without notch, end the audition, and remove
    // the hints.
    ASSERT_FALSE (bands.empty());
    EXPECT_FALSE (bands.back().enabled);
    EXPECT_FALSE (bands.back().notch);
    ASSERT_FALSE (auditions.empty());
    EXPECT_FALSE (auditions.back().active);
    EXPECT_TRUE (hints.getEntries().empty());
}

} // namespace SpectrumAnalyzerMouseTests
