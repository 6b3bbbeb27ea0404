/*
 * Tests OscilloscopeView through its control interface, its layout and painting, its mouse and
 * hint handling, a two-thread feed and the histories it makes on first show. The fixture builds a
 * visible 800x400 view with its timer stopped, so time moves only when a test calls timerCallback.
 * feed pushes audio through pushAudio in blocks and then ticks once, which is the pass where
 * queued audio reaches the capture. Private state is read through OscilloscopeViewTestAccess, and
 * pictures come from ComponentRender::paint. The fixture's position counter carries the sample
 * index from one feed to the next, so a generated signal continues without a phase jump.
 */
#include "ui/views/OscilloscopeView.h"

#include "ComponentRender.h"
#include "Modifiers.h"
#include "OscilloscopeViewTestAccess.h"
#include "ScopedThemeState.h"
#include "TemporaryHome.h"
#include "TestSignals.h"
#include "core/SettingsKeys.h"
#include "ui/common/HintManager.h"
#include "ui/look/Theme.h"
#include "ui/views/ScopeOverlayPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace
{
// Builds an event from the main mouse source, aimed at target for both the event and original
// component. downPosition defaults to position, so a press reports no drag distance unless a drag
// start is passed in.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                             juce::ModifierKeys mods = {}, int clicks = 1, bool dragged = false,
                             std::optional<juce::Point<float>> downPosition = {})
{
    // One timestamp serves as both the event time and the mouse-down time, so the event carries no
    // press duration.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target,
                             &target, now, downPosition.value_or (position), now, clicks, dragged);
}

// The empty braces value-initialise every other field, so only the two deltas are non-zero.
juce::MouseWheelDetails wheel (float deltaX, float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    return details;
}

/** A visible view with its timer stopped, ticked by hand, in a temporary home. */
class OscilloscopeViewTest : public ::testing::Test
{
protected:
    // With the timer stopped, only the tests' own timerCallback calls advance the display. The
    // 800x400 bounds give the plot (40, 24, 738, 350) that the full-scale and readout tests use.
    void SetUp() override
    {
        view = std::make_unique<OscilloscopeView>();
        view->stopTimer();
        view->setVisible (true); // hidden views analyse nothing
        view->setBounds (0, 0, 800, 400);
    }

    /** Pushes `samples` frames in blocks of 512 from the generator, then ticks once. */
    void feed (int samples, const std::function<std::pair<float, float> (int)>& generator)
    {
        // Allocated at the full block size. The shorter final block is made by setSize with
        // avoidReallocating set, so it reuses this memory.
        juce::AudioBuffer<float> block (2, 512);
        for (int done = 0; done < samples;)
        {
            // For example, 4800 samples become nine blocks of 512 (4608 frames) and a final block
            // of 192.
            const auto n = std::min (512, samples - done);
            block.setSize (2, n, false, false, true);
            for (int i = 0; i < n; ++i)
            {
                // The generator receives the absolute index position + i rather than i, so a
                // second feed continues the first one's signal.
                const auto [l, r] = generator (position + i);
                block.setSample (0, i, l);
                block.setSample (1, i, r);
            }
            view->pushAudio (block);
            position += n;
            done += n;
        }
        // A single tick after all the blocks, so the whole batch is taken in by one display pass.
        view->timerCallback();
    }

    // Both channels carry the same sine at amplitude 0.5. Because i is the absolute index,
    // consecutive calls join without a phase jump.
    void feedSine (int samples, double hz, double rate = 48000.0)
    {
        feed (samples,
              [=] (int i)
              {
                  const auto x =
                      (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * hz * i / rate));
                  return std::pair {x, x};
              });
    }

    // Ticks once after the change, so later reads see the state after a display pass at the new
    // rate.
    void setRate (double rate)
    {
        view->setSampleRate (rate);
        view->timerCallback();
    }

    // Members are built in declaration order and destroyed in reverse. The home and theme state
    // therefore exist before the view is made and are still there when it is destroyed.
    TemporaryHome home;
    ScopedThemeState themeState;
    std::unique_ptr<OscilloscopeView> view;
    // Running sample index across feed calls. Each test gets a fresh fixture, so it starts at 0
    // every time.
    int position = 0;
};
} // namespace

//==============================================================================
TEST_F (OscilloscopeViewTest, ControlsClampAndStoreWhatTheyAreGiven)
{
    // Driven as the footer, the shortcuts and the preferences drive it: through the interface.
    IOscilloscopeControls& controls = *view;

    // The expected clamp ranges are 0.1 to 5 for vertical scale and 0 to 2 for brightness.
    controls.setVerticalScale (10.0f);
    EXPECT_EQ (OscilloscopeViewTestAccess::verticalScale (*view), 5.0f);
    controls.setVerticalScale (0.0f);
    EXPECT_EQ (OscilloscopeViewTestAccess::verticalScale (*view), 0.1f);
    controls.setBrightness (-1.0f);
    EXPECT_EQ (controls.getBrightness(), 0.0f);
    controls.setBrightness (3.0f);
    EXPECT_EQ (controls.getBrightness(), 2.0f);

    // 5 bpm is raised to 20. The default division then gives 60000 / 20 = 3000 ms, which is one
    // beat.
    controls.setTempo (5.0);
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getTempo(), 20.0);
    EXPECT_FLOAT_EQ (controls.getWindowMs(), 3000.0f); // one beat at 20 bpm

    // An out-of-range channel mode falls back to 0 instead of being clamped to the highest mode.
    controls.setChannelMode (7);
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getChannelMode(), 0);
    // The offset wraps instead of clamping: -0.5 + 32 = 31.5.
    controls.setTimeOffset (-0.5);
    EXPECT_EQ (controls.getTimeOffset(), 31.5);

    // Sync mode 1 is the free-running mode that the Alt and hint tests also switch to.
    controls.setSyncMode (1);
    EXPECT_EQ (controls.getSyncMode(), 1);
    // Free-window index 9 is expected to give 10000 ms.
    controls.setFreeWindow (9);
    EXPECT_FLOAT_EQ (controls.getWindowMs(), 10000.0f);
    // The division is clamped to 0 in the capture, yet getWindowMs still reports the free window.
    controls.setTimeDivision (-3); // stored, but the free window stays in charge
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getTimeDivision(), 0);
    EXPECT_FLOAT_EQ (controls.getWindowMs(), 10000.0f);

    controls.setFrozen (true);
    EXPECT_TRUE (OscilloscopeViewTestAccess::frozen (*view));
    controls.setSpectralColouring (true);
    EXPECT_TRUE (OscilloscopeViewTestAccess::spectralColouring (*view));
    controls.setSplitView (true);
    EXPECT_TRUE (controls.getSplitView());
    controls.setDbCursor (false);
    EXPECT_FALSE (controls.getDbCursor());
}

// The table encodes the parsing rules. At most three fields are kept, and fewer than three give
// the default {0, 1, 2}. Empty or non-numeric fields read as 0, duplicates are not rejected, and
// surrounding spaces are ignored.
TEST_F (OscilloscopeViewTest, DrawOrderTextParsing)
{
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1,2,0,3,4", {1, 2, 0}}, {"", {0, 1, 2}},    {"3,4", {0, 1, 2}},   {"1,,2", {1, 0, 2}},
        {"0,0,0", {0, 0, 0}},     {"2,1", {0, 1, 2}}, {"2,x,1", {2, 0, 1}}, {" 2, 1 ,0", {2, 1, 0}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (OscilloscopeView::parseDrawOrder (text), expected) << '"' << text << '"';

    // The text goes into the settings inside the temporary home. The fixture's view was
    // constructed before the save, so a new view is built to read it.
    saveCurveDrawOrderText ("2,1,0,4");
    OscilloscopeView fromSettings;
    EXPECT_EQ (fromSettings.drawOrder, (std::vector<int> {2, 1, 0}));
}

// At 100x60 the plot is (40, 24, 38, 10). That gives a left margin of 40, a right margin of 100 -
// 40 - 38 = 22, a top of 24 and a bottom margin of 26, the same margins as at 800x400.
TEST_F (OscilloscopeViewTest, PlotLayoutAndNarrowViews)
{
    view->setBounds (0, 0, 100, 60);
    EXPECT_EQ (OscilloscopeViewTestAccess::plotBounds (*view),
               juce::Rectangle<float> (40.0f, 24.0f, 38.0f, 10.0f));

    // At width 61, 61 - 40 - 22 = -1, which is expected to become a width of 0 rather than a
    // negative one.
    view->setBounds (0, 0, 61, 40);
    EXPECT_EQ (OscilloscopeViewTestAccess::plotBounds (*view).getWidth(), 0.0f);
    // Free-running with a sine fed in, so there would be a trace to draw if the plot had any
    // width. Every pixel must still be background.
    view->setSyncMode (1);
    feedSine (4800, 440.0);
    const auto image = ComponentRender::paint (*view);
    const auto background = juce::Colour (Theme::background);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), background) << x << "," << y; // no lines, labels or trace
}

TEST_F (OscilloscopeViewTest, FullScaleLinesMarkWhereAFullScaleSampleLandsWhenScaledDown)
{
    // Plot (40, 24, 738, 350): centre row 199, half-height 175. Column 51 lies between the
    // time lines; rows 199 -/+ 113.75 lie between the level lines.
    const auto background = juce::Colour (Theme::background);
    // The expected line colour is the grid label colour at this alpha, blended over the
    // background. Near allows a difference of 2 per channel for blending rounding.
    const auto fullScaleLine =
        background.overlaidWith (juce::Colour (Theme::gridLabel).withAlpha ((juce::uint8) 191));
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2 &&
               std::abs (a.getBlue() - b.getBlue()) <= 2;
    };

    struct Case
    {
        float verticalScale;
        bool split, expectLines;
    };
    // Scaled down and unsplit shows the lines. At full scale they coincide with the plot edge and
    // are not expected. Split view shows none at this scale.
    for (const auto& c : {Case {0.65f, false, true}, Case {1.0f, false, false}, Case {0.65f, true, false}})
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.verticalScale << (c.split ? " split" : ""));
        view->setVerticalScale (c.verticalScale);
        view->setSplitView (c.split);
        const auto image = ComponentRender::paint (*view);
        // 199 - 0.65 * 175 = 85.25 and 199 + 113.75 = 312.75, so rows 85 and 312 hold the two
        // full-scale lines.
        for (auto row : {85, 312})
        {
            const auto pixel = image.getPixelAt (51, row);
            EXPECT_TRUE (near (pixel, c.expectLines ? fullScaleLine : background))
                << row << " " << pixel.toString();
        }
    }
}

//==============================================================================
TEST_F (OscilloscopeViewTest, TimeLabelsShowTheWindowThatWasCaptured)
{
    // 2000 ms at zoom 1: every second major line is labelled.
    view->setTempo (120.0);
    // At 120 bpm one beat is 500 ms, so a bar of 4 beats is 2000 ms, and the labels fall every 500
    // ms.
    view->setTimeDivision (4); // one bar = 2000 ms
    std::vector<juce::String> texts;
    for (const auto& label : OscilloscopeViewTestAccess::timeLabels (*view))
        texts.push_back (label.text);
    EXPECT_EQ (texts, (std::vector<juce::String> {"0ms", "500ms", "1.0s", "1.5s", "2.0s"}));

    // At 192 kHz the history holds 5.46 s: a 10 s free window and an 8-bar window at
    // 120 bpm (16 s) both show, and say, what was captured.
    setRate (192000.0);
    // The two windows are longer than the history: a 10 s free window (index 5), and division 7,
    // which is 8 bars at 120 bpm.
    for (const auto& setup : {std::function<void()> (
                                  [&]
                                  {
                                      view->setSyncMode (1);
                                      view->setFreeWindow (5);
                                  }),
                              std::function<void()> (
                                  [&]
                                  {
                                      view->setSyncMode (0);
                                      view->setTimeDivision (7);
                                  })})
    {
        setup();
        // Only 2048 frames arrive, yet the capture length is already the full history. It measures
        // the history's size, not the frames received.
        feedSine (2048, 1000.0, 192000.0);
        const auto captured = OscilloscopeViewTestAccess::capture (*view).getCaptureLength();
        EXPECT_EQ (captured, OscilloscopeView::historyLength);
        // Window ms equals frames divided by frames-per-ms (192 at 192 kHz), so the window shrinks
        // to what the history can hold.
        EXPECT_NEAR (view->getWindowMs(), captured / 192.0, 0.01);

        const auto labels = OscilloscopeViewTestAccess::timeLabels (*view);
        ASSERT_FALSE (labels.empty());
        // The last label sits at the window's end: about 5461 ms, shown to one decimal as 5.5s.
        EXPECT_EQ (labels.back().text, "5.5s");
        EXPECT_NEAR (labels.back().ms, view->getWindowMs(), 0.01);
    }

    // Back at 48 kHz the same 8 bars fit no better than one history either (21.8 s).
    setRate (48000.0);
    // At 20 bpm, 8 bars of 4 beats of 3 s are 96 s, far past the cap of historyLength / 48 ms at
    // 48 kHz.
    view->setTempo (20.0);
    EXPECT_NEAR (view->getWindowMs(), OscilloscopeView::historyLength / 48.0, 0.01);
}

TEST_F (OscilloscopeViewTest, FreezeAndHidingStopTheCaptureButNotTheHistory)
{
    view->setSyncMode (1);
    feedSine (4800, 440.0);
    // In free-running mode the write position counts the frames taken into the capture: all 4800
    // after one feed.
    const auto written = OscilloscopeViewTestAccess::capture (*view).getWritePosition();
    ASSERT_EQ (written, 4800);

    view->setFrozen (true);
    feedSine (4800, 440.0);
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getWritePosition(), written);

    view->setFrozen (false);
    view->setVisible (false);
    feedSine (4800, 440.0);
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getWritePosition(), written);

    view->setVisible (true);
    feedSine (480, 440.0);
    // Only the 480 frames fed after showing are added. Audio pushed while frozen or hidden never
    // reaches the capture.
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getWritePosition(), written + 480);
}

TEST_F (OscilloscopeViewTest, TransportFromTheAudioThreadPlacesTheWindow)
{
    // At 48 kHz and 120 bpm a beat is 24000 samples. The transport step in the thread test is
    // built on the same figure.
    setRate (48000.0);
    view->setTimeDivision (2); // one beat at 120 bpm = 24000 samples
    feedSine (480, 100.0);     // the host has not played yet: free-running
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getWritePosition(), 480);

    // The second and later arguments are playing and two further values, left at 0 here. Only the
    // position and the playing flag vary in this test.
    view->setTransportInfo (7.5, true, 0.0, 0.0);
    feedSine (480, 100.0);
    EXPECT_TRUE (OscilloscopeViewTestAccess::capture (*view).hasHostPlayed());
    // 480 + 480 = 960: every frame pushed so far is counted on the first host-synced pass.
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getWritePosition(),
               960); // first pass after the reset: what arrived

    // With playing false, the next 480 frames leave the write position unchanged.
    view->setTransportInfo (7.75, false, 0.0, 0.0);
    feedSine (480, 100.0);
    EXPECT_EQ (OscilloscopeViewTestAccess::capture (*view).getWritePosition(), 960); // stopped: held
}

//==============================================================================
TEST_F (OscilloscopeViewTest, LevelReadoutUnderTheMouse)
{
    // At scale 1 the amplitude is (centreY - y) divided by half the plot height. The top edge is
    // 1.0 (0 dB), a quarter down is 0.5 (-6 dB), and the centre is silence (-inf dB).
    view->setVerticalScale (1.0f);
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*view);

    struct Case
    {
        float y;
        const char* levelText;
        float amplitude;
    };
    // The lower quarter gives -0.5. It formats like +0.5, so the readout uses the magnitude.
    const Case cases[] = {
        {plot.getCentreY(), "-inf dB", 0.0f},
        {plot.getY(), "0.0 dB", 1.0f},
        {plot.getY() + plot.getHeight() / 4.0f, "-6.0 dB", 0.5f},
        {plot.getBottom() - plot.getHeight() / 4.0f, "-6.0 dB", -0.5f},
    };
    for (const auto& c : cases)
    {
        const auto a = OscilloscopeViewTestAccess::yToAmplitude (*view, c.y);
        EXPECT_NEAR (a, c.amplitude, 1e-5f);
        EXPECT_EQ (ScopeOverlayPainter::formatDbText (a), c.levelText);
    }
    // 20 * log10 (1.5) is about 3.52, shown with a plus sign and one decimal.
    EXPECT_EQ (ScopeOverlayPainter::formatDbText (1.5f), "+3.5 dB");

    // At scale 0.5 the top edge stands for amplitude 2, and 20 * log10 (2) is about +6.0 dB.
    view->setVerticalScale (0.5f); // above full scale is reachable: positive levels
    EXPECT_EQ (
        ScopeOverlayPainter::formatDbText (OscilloscopeViewTestAccess::yToAmplitude (*view, plot.getY())),
        "+6.0 dB");

    // Split into two lanes of half height, each quarter point of the plot becomes a lane centre
    // and reads 0.
    view->setSplitView (true); // the lower lane has its own centre
    EXPECT_NEAR (OscilloscopeViewTestAccess::yToAmplitude (*view, plot.getBottom() - plot.getHeight() / 4.0f),
                 0.0f, 1e-5f);
    EXPECT_NEAR (OscilloscopeViewTestAccess::yToAmplitude (*view, plot.getY() + plot.getHeight() / 4.0f),
                 0.0f, 1e-5f);

    // Shown while the mouse is inside the plot, gone outside, on exit and when disabled.
    view->mouseEnter (mouseEvent (*view, plot.getCentre()));
    EXPECT_TRUE (OscilloscopeViewTestAccess::cursorVisible (*view));
    view->mouseMove (mouseEvent (*view, {plot.getRight(), plot.getCentreY()})); // right edge is outside
    EXPECT_FALSE (OscilloscopeViewTestAccess::cursorVisible (*view));
    view->mouseMove (mouseEvent (*view, plot.getTopLeft())); // left and top edges are inside
    EXPECT_TRUE (OscilloscopeViewTestAccess::cursorVisible (*view));
    view->mouseExit (mouseEvent (*view, {0.0f, 0.0f}));
    EXPECT_FALSE (OscilloscopeViewTestAccess::cursorVisible (*view));
    // With the dB cursor switched off, even a move to the plot centre leaves it hidden.
    view->setDbCursor (false);
    view->mouseMove (mouseEvent (*view, plot.getCentre()));
    EXPECT_FALSE (OscilloscopeViewTestAccess::cursorVisible (*view));
}

TEST_F (OscilloscopeViewTest, ReadoutBoxFlipsNearTheRightEdgeAndStaysInsideThePlot)
{
    // Built by hand to match the fixture's plot at 800x400.
    const juce::Rectangle<float> plot (40.0f, 24.0f, 738.0f, 350.0f);
    const auto inside = [&] (juce::Rectangle<float> box) { return plot.contains (box); };

    // The box starts 12 px right of the point. Its bottom, at 154 + 40 = 194, is 6 px above the
    // given y of 200.
    const auto middle = ScopeOverlayPainter::placeReadoutBox ({400.0f, 200.0f}, 200.0f, 80.0f, 40.0f, plot);
    EXPECT_EQ (middle, juce::Rectangle<float> (412.0f, 154.0f, 80.0f, 40.0f));

    // 760 + 12 + 80 = 852 would pass the plot's right edge of 778, so the box flips to end 12 px
    // left of the point.
    const auto nearRight =
        ScopeOverlayPainter::placeReadoutBox ({760.0f, 200.0f}, 200.0f, 80.0f, 40.0f, plot);
    EXPECT_EQ (nearRight.getRight(), 760.0f - 12.0f);

    // The corners and edges of the plot: wherever the point is, the box is expected to stay fully
    // within the plot.
    for (auto p : {juce::Point<float> (40.0f, 24.0f), {777.0f, 373.0f}, {41.0f, 370.0f}, {777.0f, 30.0f}})
        EXPECT_TRUE (inside (ScopeOverlayPainter::placeReadoutBox (p, p.y, 80.0f, 40.0f, plot)))
            << p.toString();
}

//==============================================================================
TEST_F (OscilloscopeViewTest, WheelZoomsInsideThePlotOnly)
{
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*view);
    // At (10, 10) the point is left of and above the plot, so the wheel has no effect.
    view->mouseWheelMove (mouseEvent (*view, {10.0f, 10.0f}), wheel (0.0f, 0.1f));
    EXPECT_EQ (OscilloscopeViewTestAccess::viewport (*view).getZoom(), 1.0f);

    view->mouseWheelMove (mouseEvent (*view, plot.getCentre()), wheel (0.0f, 0.1f));
    // A vertical delta of 0.1 is expected to give zoom 1.2. The pan test expects 1.5 to give 4.
    EXPECT_FLOAT_EQ (OscilloscopeViewTestAccess::viewport (*view).getZoom(), 1.2f);

    // Fifty large steps must stop at the maximum zoom of 32.
    for (int i = 0; i < 50; ++i)
        view->mouseWheelMove (mouseEvent (*view, plot.getCentre()), wheel (0.0f, 0.5f));
    EXPECT_EQ (OscilloscopeViewTestAccess::viewport (*view).getZoom(), 32.0f);

    const auto scrollBefore = OscilloscopeViewTestAccess::viewport (*view).getScroll();
    // A positive horizontal delta lowers the scroll value.
    view->mouseWheelMove (mouseEvent (*view, plot.getCentre()), wheel (0.05f, 0.0f));
    EXPECT_LT (OscilloscopeViewTestAccess::viewport (*view).getScroll(),
               scrollBefore); // horizontal wheel scrolls
}

TEST_F (OscilloscopeViewTest, PanAndScrollBarDragsMoveTheVisiblePart)
{
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*view);

    // At zoom 1 a drag in the plot does nothing.
    view->mouseDown (mouseEvent (*view, plot.getCentre()));
    // At zoom 1 the whole window is visible, so there is nothing to pan and scroll stays at 0.
    view->mouseDrag (
        mouseEvent (*view, plot.getCentre().translated (-200.0f, 0.0f), {}, 1, true, plot.getCentre()));
    view->mouseUp (
        mouseEvent (*view, plot.getCentre().translated (-200.0f, 0.0f), {}, 1, true, plot.getCentre()));
    EXPECT_EQ (OscilloscopeViewTestAccess::viewport (*view).getScroll(), 0.0f);

    // Zooming at the left edge leaves the start of the window in place.
    view->mouseWheelMove (mouseEvent (*view, plot.getTopLeft()),
                          wheel (0.0f, 1.5f)); // zoom 4 at the left edge
    ASSERT_FLOAT_EQ (OscilloscopeViewTestAccess::viewport (*view).getZoom(), 4.0f);

    // Dragging the picture left by one plot width moves a quarter of the window on.
    const auto start = plot.getCentre().translated (0.0f, -50.0f);
    view->mouseDown (mouseEvent (*view, start));
    view->mouseDrag (mouseEvent (*view, start.translated (-plot.getWidth(), 0.0f), {}, 1, true, start));
    view->mouseUp (mouseEvent (*view, start.translated (-plot.getWidth(), 0.0f), {}, 1, true, start));
    // At zoom 4 the plot shows a quarter of the window. One plot width of drag therefore moves
    // scroll, a fraction of the window, by 0.25.
    EXPECT_NEAR (OscilloscopeViewTestAccess::viewport (*view).getScroll(), 0.25f, 1e-5f);

    // A press on the track away from the thumb centres the thumb there; dragging moves it on.
    const auto track = OscilloscopeViewTestAccess::viewport (*view).getTrackBounds (plot);
    const juce::Point<float> onTrack (track.getX() + track.getWidth() * 0.75f, track.getCentreY());
    view->mouseDown (mouseEvent (*view, onTrack));
    // The press jumps the thumb's centre to the pressed x, within 0.01 px.
    EXPECT_NEAR (OscilloscopeViewTestAccess::viewport (*view).getThumbBounds (plot).getCentreX(), onTrack.x,
                 0.01f);
    const auto afterJump = OscilloscopeViewTestAccess::viewport (*view).getScroll();
    view->mouseDrag (mouseEvent (*view, onTrack.translated (-60.0f, 0.0f), {}, 1, true, onTrack));
    EXPECT_LT (OscilloscopeViewTestAccess::viewport (*view).getScroll(), afterJump);
    view->mouseUp (mouseEvent (*view, onTrack.translated (-60.0f, 0.0f), {}, 1, true, onTrack));
    // This drag comes after mouseUp. The scroll must stay below afterJump and not follow the move
    // back.
    view->mouseDrag (mouseEvent (*view, onTrack.translated (-300.0f, 0.0f), {}, 1, true, onTrack));
    EXPECT_LT (OscilloscopeViewTestAccess::viewport (*view).getScroll(),
               afterJump); // no drag after the release
}

TEST_F (OscilloscopeViewTest, AltGesturesSetTheWindowStartInHostSyncOnly)
{
    const auto plot = OscilloscopeViewTestAccess::plotBounds (*view);
    // Division 4 is one bar of 4 beats, the time offset is in beats, and the default sync mode is
    // host sync.
    view->setTimeDivision (4); // one bar

    // An Alt click in the middle of a one-bar window at zoom 1 moves the start by two beats.
    view->mouseDown (mouseEvent (*view, plot.getCentre(), Modifiers::alt));
    view->mouseUp (mouseEvent (*view, plot.getCentre(), Modifiers::alt));
    // The centre is half of a 4-beat window, so the start moves 2 beats.
    EXPECT_DOUBLE_EQ (view->getTimeOffset(), 2.0);

    // An Alt drag slides the start against the mouse: a quarter of the plot is one beat.
    view->mouseDown (mouseEvent (*view, plot.getCentre(), Modifiers::alt));
    // A quarter of the plot is a quarter of 4 beats. Moving the mouse right by that distance takes
    // the offset from 2 down to 1.
    const auto to = plot.getCentre().translated (plot.getWidth() / 4.0f, 0.0f);
    view->mouseDrag (mouseEvent (*view, to, Modifiers::alt, 1, true, plot.getCentre()));
    EXPECT_NEAR (view->getTimeOffset(), 1.0, 1e-5);
    view->mouseUp (mouseEvent (*view, to, Modifiers::alt, 1, true, plot.getCentre()));
    EXPECT_NEAR (view->getTimeOffset(), 1.0, 1e-5); // a drag is not a click

    // An Alt double-click resets the offset to 0.
    view->mouseDoubleClick (mouseEvent (*view, plot.getCentre(), Modifiers::alt, 2));
    EXPECT_EQ (view->getTimeOffset(), 0.0);

    // Free-running: Alt gestures do nothing.
    view->setSyncMode (1);
    view->mouseDown (mouseEvent (*view, plot.getCentre(), Modifiers::alt));
    view->mouseUp (mouseEvent (*view, plot.getCentre(), Modifiers::alt));
    view->mouseDoubleClick (mouseEvent (*view, plot.getCentre(), Modifiers::alt, 2));
    EXPECT_EQ (view->getTimeOffset(), 0.0);
}

TEST_F (OscilloscopeViewTest, HoverHintsFollowModeAndAlt)
{
    HintManager hintManager;
    // The view posts its hints to this registry through the pointer.
    view->hints = &hintManager;
    const auto top = [&] { return hintManager.getTopContent(); };

    view->mouseEnter (mouseEvent (*view, {100.0f, 100.0f}));
    EXPECT_EQ (top().keys, "KEY | SCROLL");
    EXPECT_EQ (top().text, "X: Split  |  Wheel: Zoom  |  Alt: Offset");

    // Pressing Alt swaps in the offset hint. The entry count stays 1, so the new hint replaces the
    // old one.
    view->modifierKeysChanged (Modifiers::alt);
    EXPECT_EQ (top().keys, "CLICK | DRAG");
    EXPECT_EQ (top().text, "Click: Set start  |  Drag: Slide  |  Dbl: Reset");
    EXPECT_EQ (hintManager.getEntries().size(), 1u); // the old hint is replaced, not stacked

    // The hint is rebuilt on the mode change itself, without waiting for a mouse move. Free
    // running drops the Alt part.
    view->setSyncMode (1); // the mouse is over the view: the hint follows at once
    EXPECT_EQ (top().text, "X: Split  |  Wheel: Zoom");
    view->modifierKeysChanged (Modifiers::alt);
    EXPECT_EQ (top().text, "X: Split  |  Wheel: Zoom"); // no Alt variant when free-running

    // Leaving the view removes its hint entirely.
    view->mouseExit (mouseEvent (*view, {0.0f, 0.0f}));
    EXPECT_TRUE (hintManager.getEntries().empty());
}

TEST_F (OscilloscopeViewTest, ViewsOutliveOrPredeceaseTheHintRegistry)
{
    auto hintManager = std::make_unique<HintManager>();
    // A second view shares the same registry, so there are two entries.
    auto second = std::make_unique<OscilloscopeView>();
    view->hints = hintManager.get();
    second->hints = hintManager.get();
    view->mouseEnter (mouseEvent (*view, {100.0f, 100.0f}));
    second->mouseEnter (mouseEvent (*second, {100.0f, 100.0f}));
    EXPECT_EQ (hintManager->getEntries().size(), 2u);

    // Destroying a view removes its entry.
    second.reset(); // its hint goes with it
    EXPECT_EQ (hintManager->getEntries().size(), 1u);
    // Destroying the registry first, then the view, must not crash on the view's stored handle.
    hintManager.reset(); // the editor's registry goes first: the view's handle stays harmless
    view.reset();
}

// Runs on two threads: label it for the ThreadSanitizer stage.
TEST (OscilloscopeViewThreads, AudioThreadFeedsWhileTheDisplayTicks)
{
    TemporaryHome home;
    OscilloscopeView view;
    view.stopTimer();
    view.setVisible (true);
    view.setBounds (0, 0, 400, 200);
    view.setGhostVisible (true);
    view.setGhostActive (true);
    view.setSpectralColouring (true);
    view.setSampleRate (48000.0);

    std::atomic<bool> done {false};
    // 4000 blocks of 256 frames. Each block moves ppq on by 256 / 24000 beats, which is 120 bpm at
    // 48 kHz. Playing is true for blocks 0 to 999 and 2000 to 2999, false otherwise.
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> block (2, 256);
            double ppq = 0.0;
            for (int i = 0; i < 4000; ++i)
            {
                TestSignals::fillSine (block, 220.0, 48000.0, 0.5f, (int64_t) i * 256);
                view.pushAudio (block);
                view.pushGhostAudio (block);
                ppq += 256.0 / 24000.0;
                view.setTransportInfo (ppq, (i / 1000) % 2 == 0, 4.0, (double) (i % 7));
            }
            done = true;
        });

    int ticks = 0;
    // Keeps ticking until the audio thread ends and at least ten ticks have run. Every twentieth
    // tick also paints.
    while (!done || ticks < 10)
    {
        view.timerCallback();
        if (ticks % 20 == 0)
            ComponentRender::paint (view);
        ++ticks;
    }
    // A final tick after join takes in anything still queued, so the check sees the finished
    // capture.
    audio.join();
    view.timerCallback();

    // Every value in the primary capture must be finite after the concurrent run.
    for (auto v : OscilloscopeViewTestAccess::capture (view).getPrimary())
        ASSERT_TRUE (std::isfinite (v));
}

//==============================================================================
// The two histories (16 MB) are made when the view is first shown, not with it: an editor that
// shows another view never pays for them. Until then the timer keeps the queues empty, so
// the view behaves as one whose histories were there all along: compared here with a view
// that was shown (and hidden again) before the same audio arrived, through hidden audio,
// the first show, resizing and switching away and back.
TEST (OscilloscopeViewHistories, MadeOnFirstShowAndTheViewBehavesAsBefore)
{
    struct Case
    {
        const char* name;
        int syncMode;
    };
    for (const auto& c : {Case {"free running", ScopeCapture::freeRunning},
                          Case {"host synced, division set while hidden", ScopeCapture::hostSync}})
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        // The late view is never shown before the audio. The early view is shown once and hidden,
        // so it has its histories from the start.
        OscilloscopeView late, early;
        // Both views get the same setup, so any later difference comes only from when their
        // histories were made.
        for (auto* view : {&late, &early})
        {
            view->stopTimer();
            view->setBounds (0, 0, 800, 400);
            view->setSampleRate (48000.0);
            view->setSyncMode (c.syncMode);
            view->setTimeDivision (2);
            view->timerCallback();
        }
        EXPECT_FALSE (OscilloscopeViewTestAccess::hasHistories (late));
        early.setVisible (true);
        early.setVisible (false);
        ASSERT_TRUE (OscilloscopeViewTestAccess::hasHistories (early));

        // What the window shows is capped by the history's full length, made or not.
        late.setTempo (20.0);
        late.setTimeDivision (7);
        if (c.syncMode == ScopeCapture::hostSync)
        {
            EXPECT_NEAR (late.getWindowMs(), OscilloscopeView::historyLength / 48.0, 0.01);
        }
        // Both views go back to one beat at 120 bpm before the audio starts.
        for (auto* view : {&late, &early})
        {
            view->setTempo (120.0);
            view->setTimeDivision (2);
        }

        juce::AudioBuffer<float> block (2, 768), reference (2, 768);
        // A fixed seed. Each tick pushes the same block to both views, so their inputs match
        // sample for sample.
        juce::Random random (7);
        double ppq = 0.0;
        // Each tick pushes one 768-frame block to both views, plus a constant ghost reference. It
        // then advances the transport by 768 / 24000 beats while playing and ticks each view.
        const auto tick = [&] (int ticks)
        {
            for (int t = 0; t < ticks; ++t)
            {
                for (int i = 0; i < block.getNumSamples(); ++i)
                {
                    block.setSample (0, i, random.nextFloat() - 0.5f);
                    block.setSample (1, i, 0.25f * (random.nextFloat() - 0.5f));
                    reference.setSample (0, i, 0.1f);
                    reference.setSample (1, i, -0.1f);
                }
                ppq += 768.0 / 24000.0;
                for (auto* view : {&late, &early})
                {
                    view->pushAudio (block);
                    view->pushGhostAudio (reference);
                    view->setTransportInfo (ppq, true, 0.0, 0.0);
                    view->timerCallback();
                }
            }
        };
        // Compares write position, primary, secondary and ghost primary between the two views.
        const auto expectSameCapture = [&] (const char* when)
        {
            SCOPED_TRACE (when);
            EXPECT_EQ (OscilloscopeViewTestAccess::capture (late).getWritePosition(),
                       OscilloscopeViewTestAccess::capture (early).getWritePosition());
            EXPECT_TRUE (OscilloscopeViewTestAccess::capture (late).getPrimary() ==
                         OscilloscopeViewTestAccess::capture (early).getPrimary());
            EXPECT_TRUE (OscilloscopeViewTestAccess::capture (late).getSecondary() ==
                         OscilloscopeViewTestAccess::capture (early).getSecondary());
            EXPECT_TRUE (OscilloscopeViewTestAccess::capture (late).getGhostPrimary() ==
                         OscilloscopeViewTestAccess::capture (early).getGhostPrimary());
        };

        // Hidden, both receive three times what their queues hold, one tick at a time; the
        // late view keeps no history of it.
        tick (3 * 65536 / 768);
        EXPECT_FALSE (OscilloscopeViewTestAccess::hasHistories (late));
        EXPECT_EQ (OscilloscopeViewTestAccess::capture (late).getCaptureLength(), 0);

        // The ghost is switched on before showing, so both views build their ghost capture from
        // the same point.
        for (auto* view : {&late, &early})
        {
            view->setGhostActive (true);
            view->setGhostVisible (true);
            view->setVisible (true);
        }
        // The first setVisible (true) is what makes late's histories.
        EXPECT_TRUE (OscilloscopeViewTestAccess::hasHistories (late));
        tick (1);
        EXPECT_GT (OscilloscopeViewTestAccess::capture (late).getWritePosition(), 0);
        expectSameCapture ("first shown tick");
        tick (40);
        expectSameCapture ("playing on");

        // A resize followed by a tick must leave the two captures identical.
        for (auto* view : {&late, &early})
            view->setBounds (0, 0, 640, 300);
        tick (1);
        expectSameCapture ("resized");

        // Hiding both for 20 ticks and showing them again must still leave identical captures.
        for (auto* view : {&late, &early})
            view->setVisible (false);
        tick (20);
        for (auto* view : {&late, &early})
            view->setVisible (true);
        tick (20);
        expectSameCapture ("hidden and shown again");
    }
}
