/*
 * Tests the stereo metering panel by feeding it audio and checking what it reports and draws. Each
 * test uses a ShownPanel whose Feeder generates each tick's block from a SampleAt function indexed
 * by its running position, pushes it with pushAudio and then calls timerCallback. Checks then read
 * the analysis (broadband correlation, per-octave correlation, polar histogram), the goniometer
 * image and rendered pixels. Theme, skin and hint tests restore global state through scoped
 * helpers, so tests keep their order independence.
 */
#include "ComponentRender.h"
#include "RepaintRecorder.h"
#include "PixelProbes.h"
#include "ScopedSkinPicture.h"
#include "ScopedThemeState.h"
#include "StereoPanelFeed.h"
#include "TestSignals.h"
#include "ui/meters/StereoMeteringPanel.h"
#include "ui/common/HintManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace StereoMeteringPanelTests
{
using namespace StereoPanelFeed;

namespace
{
// Checks every reading the panel exposes for NaN or infinity; the non-finite input, silence and
// threaded tests call it after input that could poison the analysis.
void expectFinite (const StereoMeteringPanel& panel)
{
    EXPECT_TRUE (std::isfinite (panel.getCorrelation()));
    for (auto c : panel.getOctaveCorrelation())
        EXPECT_TRUE (std::isfinite (c));
    for (auto p : panel.getPolarHistogram())
        EXPECT_TRUE (std::isfinite (p));
}

/** Where a constant sample pair lands in the trace image. */
juce::Point<int> tracePoint (const juce::Image& image, float l, float r)
{
    // Mirrors the Lissajous mapping: side (l - r) moves right and mid (l + r) moves up from the
    // centre, at 0.88 of half the width. For a 180 px image and l = r = 0.5, scale = 79.2, so x =
    // 90 and y = 90 - 0.5 * 79.2 = 50.4, which rounds to 50.
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    const float scale = w * 0.5f * 0.88f;
    return {juce::roundToInt (w * 0.5f + (l - r) * 0.5f * scale),
            juce::roundToInt (h * 0.5f - (l + r) * 0.5f * scale)};
}
} // namespace

TEST (StereoMeteringPanel, LayoutSplitsTheColumnIntoThreeSections)
{
    // Expected scope, correlation and octave sections plus the goniometer square for one component
    // size.
    struct Case
    {
        int w, h;
        juce::Rectangle<int> scope, correlation, octave, plot;
    };
    // At 200 x 500 the scope is a 200 px square, the correlation bar 62 px, and the octave section
    // takes the rest, 500 - 262 = 238. At 300 x 180 the scope shrinks to 60 px and the 40 px plot
    // is centred, (300 - 40) / 2 = 130. At 160 x 40 the lower sections keep their offsets with
    // zero height.
    const Case cases[] {
        {200, 500, {0, 0, 200, 200}, {0, 200, 200, 62}, {0, 262, 200, 238}, {10, 20, 180, 180}},
        {300, 180, {0, 0, 300, 60}, {0, 60, 300, 62}, {0, 122, 300, 58}, {130, 20, 40, 40}},
        {180, 484, {0, 0, 180, 180}, {0, 180, 180, 62}, {0, 242, 180, 242}, {10, 20, 160, 160}},
        {160, 40, {0, 0, 160, 40}, {0, 60, 160, 0}, {0, 122, 160, 0}, {60, 10, 40, 40}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        StereoMeteringPanel panel;
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.getScopeArea(), c.scope);
        EXPECT_EQ (panel.getCorrelationArea(), c.correlation);
        EXPECT_EQ (panel.getOctaveArea(), c.octave);
        EXPECT_EQ (panel.getGoniometerArea(), c.plot);
        // At scale 1 the trace image has one pixel per plot pixel.
        EXPECT_EQ (panel.getGoniometerImage().getWidth(), c.plot.getWidth());
    }
}

TEST (StereoMeteringPanel, MeasuresTheSignalItIsFed)
{
    struct Case
    {
        const char* name;
        SampleAt signal;
        float correlation;
        int fullestPolarBin;
    };
    // Left is low + high and right is low - high, so the 1 kHz tone is identical in both channels
    // and the 8 kHz tone is inverted. With equal amplitudes the broadband correlation averages to
    // about zero.
    const auto tones = [] (int64_t n)
    {
        const auto t = (double) n / rate;
        const auto low = 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);
        const auto high = 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * 8000.0 * t);
        return std::pair {low + high, low - high};
    };
    // A fullestPolarBin of -1 skips the histogram check. Mono noise peaks at bin 60, left only at
    // 90 and right only at 30. A one-sided signal reads correlation 0 because the other channel is
    // silent.
    const Case cases[] {
        {"identical",
         noise (1,
                [] (float n) {
                    return std::pair {n, n};
                }),
         1.0f, 60},
        {"left only",
         noise (2,
                [] (float n) {
                    return std::pair {n, 0.0f};
                }),
         0.0f, 90},
        {"right only",
         noise (3,
                [] (float n) {
                    return std::pair {0.0f, n};
                }),
         0.0f, 30},
        {"1 kHz in phase, 8 kHz out of phase", tones, 0.0f, -1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShownPanel shown;
        // The polar histogram is filled only in polar mode.
        shown.panel.setGoniometerMode (GoniometerMode::polar);

        // The history (8192 frames) fills in 11 ticks; then the smoothing settles.
        shown.feed.tick (c.signal, 120);

        EXPECT_NEAR (shown.panel.getCorrelation(), c.correlation, 0.01f);
        const auto& polar = shown.panel.getPolarHistogram();
        if (c.fullestPolarBin >= 0)
        {
            EXPECT_EQ (std::distance (polar.begin(), std::max_element (polar.begin(), polar.end())),
                       c.fullestPolarBin);
        }
        // Only the two-tone case matches this condition. The test expects band 5 to hold the
        // in-phase tone at +1 and band 8 the inverted tone at -1.
        if (c.correlation == 0.0f && c.fullestPolarBin < 0)
        {
            EXPECT_NEAR (shown.panel.getOctaveCorrelation()[5], 1.0f, 0.01f);
            EXPECT_NEAR (shown.panel.getOctaveCorrelation()[8], -1.0f, 0.01f);
        }
    }
}

TEST (StereoMeteringPanel, CorrelationMovesFifteenPercentPerTick)
{
    ShownPanel shown;
    const auto mono = noise (4, [] (float n) { return std::pair {n, n}; });
    // One block of historyLength frames fills the whole history in a single tick. The smoothed
    // value then moves 15 % of the way from 0 toward 1, giving 0.15.
    shown.feed.tick (mono, 1, StereoMeteringPanel::historyLength); // fill the history at once
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.15f, 1.0e-4);
    shown.feed.tick (mono);
    // Second step: 0.15 + 0.15 * (1 - 0.15) = 0.2775.
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.2775f, 1.0e-4);

    // A tick that brought nothing analyses nothing.
    shown.panel.timerCallback();
    // The bare timerCallback above pushed no samples, so the smoothed value has not moved.
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.2775f, 1.0e-4);
}

TEST (StereoMeteringPanel, OneNaNAndOneInfinityNeitherStickNorReachTheScreen)
{
    // Both modes are checked, because each draws the history differently.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
    {
        SCOPED_TRACE ((int) mode);
        ShownPanel shown;
        shown.panel.setGoniometerMode (mode);
        const auto mono = noise (5, [] (float n) { return std::pair {0.5f * n, 0.5f * n}; });
        // Twenty warm-up ticks put ordinary samples in the history before the bad block arrives.
        shown.feed.tick (mono, 20);

        // One block holding a NaN and an infinity.
        auto clean = noise (6, [] (float n) { return std::pair {0.5f * n, 0.5f * n}; });
        // Recording the position places the NaN and the infinity at frames 10 and 20 of the next
        // block.
        const auto start = shown.feed.position;
        shown.feed.tick (
            [&] (int64_t n)
            {
                if (n == start + 10)
                    return std::pair {nan, 0.1f};
                if (n == start + 20)
                    return std::pair {0.1f, inf};
                return clean (n);
            });

        // Twelve clean blocks of 768 frames (9216) push the bad block out of the 8192-frame
        // history. Readings are checked before each push, while the bad samples still count.
        for (int t = 0; t < 12; ++t) // while the two samples are in the history
        {
            expectFinite (shown.panel);
            shown.feed.tick (clean);
        }
        ComponentRender::paint (shown.panel); // drawing with them must not fault

        // Once they have left the history, the values are those of the signal.
        const auto inverted = noise (7, [] (float n) { return std::pair {0.5f * n, -0.5f * n}; });
        // A hundred inverted ticks let the smoothing forget the earlier values. Every band
        // reaching -1 shows no NaN stayed stuck in any band's state.
        shown.feed.tick (inverted, 100);
        EXPECT_NEAR (shown.panel.getCorrelation(), -1.0f, 1.0e-3);
        for (auto c : shown.panel.getOctaveCorrelation())
            EXPECT_NEAR (c, -1.0f, 1.0e-3);
    }
}

TEST (StereoMeteringPanel, SilenceReadsZeroCorrelation)
{
    ShownPanel shown;
    // Thirty mono ticks drive the reading close to 1 first, so a later zero reading is a real
    // change.
    shown.feed.tick (noise (8, [] (float n) { return std::pair {n, n}; }), 30);
    ASSERT_GT (shown.panel.getCorrelation(), 0.9f);

    // 150 ticks of digital silence must settle every reading at 0 and produce no NaN from dividing
    // by zero energy.
    shown.feed.tick (constant (0.0f, 0.0f), 150);
    expectFinite (shown.panel);
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.0f, 1.0e-4);
    for (auto c : shown.panel.getOctaveCorrelation())
        EXPECT_NEAR (c, 0.0f, 1.0e-3);
}

TEST (StereoMeteringPanel, HiddenPanelAnalysesNothingAndResumesOnCurrentSamples)
{
    ShownPanel shown;
    // While hidden the panel still takes pushed audio, but the tick analyses nothing, so the
    // reading stays exactly 0.
    shown.panel.setVisible (false);
    shown.feed.tick (noise (9, [] (float n) { return std::pair {n, n}; }), 20);
    EXPECT_EQ (shown.panel.getCorrelation(), 0.0f);

    shown.panel.setVisible (true);
    shown.feed.tick (noise (10, [] (float n) { return std::pair {n, -n}; }));
    // The rings kept filling while hidden: the first visible tick sees 7424 frames of the mono
    // signal and one inverted block, r = (7424 - 768) / 8192, of which the smoothing takes 15 %.
    EXPECT_GT (shown.panel.getCorrelation(), 0.1f);
    // (7424 - 768) / 8192 = 0.8125, and 15 % of the way from 0 is about 0.122, inside both bounds.
    EXPECT_LT (shown.panel.getCorrelation(), 0.15f);
}

TEST (StereoMeteringPanel, TraceSplatsWhereTheSignalPoints)
{
    // Restores the global theme at scope exit, so switching to dark here leaks into no other test.
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);

    // Mid goes up, side to the right: left only runs to the upper right, right only to the
    // upper left, out of phase lies on the horizontal axis.
    const std::pair<float, float> cases[] {
        {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.4f, -0.4f}, {-0.3f, -0.3f}};
    for (auto [l, r] : cases)
    {
        SCOPED_TRACE (juce::String (l) + ", " + juce::String (r));
        ShownPanel shown;
        // One tick splats all 768 frames onto the same point, so that pixel reaches the full trace
        // colour.
        shown.feed.tick (constant (l, r));

        const auto& image = shown.panel.getGoniometerImage();
        const auto p = tracePoint (image, l, r);
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (Theme::primaryTrace));
        // A neighbour gets 45 % of the way, so it is neither background nor trace.
        const auto neighbour = image.getPixelAt (p.x + 1, p.y);
        EXPECT_NE (neighbour, juce::Colour (Theme::primaryTrace));
        EXPECT_NE (neighbour, juce::Colour (Theme::background));
        // A corner far from every splat keeps the background.
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (Theme::background));
    }
}

TEST (StereoMeteringPanel, TraceFadesTowardTheBackgroundEachTick)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);
    ShownPanel shown;
    // One tick of constant mid draws a single full-colour point, above the centre, that the later
    // ticks fade.
    shown.feed.tick (constant (0.5f, 0.5f));
    const auto p = tracePoint (shown.panel.getGoniometerImage(), 0.5f, 0.5f);
    const int traceGreen = juce::Colour (Theme::primaryTrace).getGreen();
    const int backgroundGreen = juce::Colour (Theme::background).getGreen();

    int green = traceGreen;
    for (int t = 0; t < 4; ++t)
    {
        // Elsewhere, and enough frames that the old point leaves the newest 1024.
        shown.feed.tick (constant (-0.4f, 0.4f), 1, 1024);
        const int next = shown.panel.getGoniometerImage().getPixelAt (p.x, p.y).getGreen();
        // 38/256 of the way toward the background per tick, within rounding.
        const float expected = (float) green + (float) (backgroundGreen - green) * 38.0f / 256.0f;
        EXPECT_NEAR ((float) next, expected, 1.5f) << "tick " << t;
        green = next;
    }
}

TEST (StereoMeteringPanel, ModeChangeAndThemeChangeClearTheDisplay)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);
    ShownPanel shown;
    const auto mono = constant (0.5f, 0.5f);
    // Three ticks of constant mid leave a full-colour point above the centre.
    shown.feed.tick (mono, 3);
    const auto p = tracePoint (shown.panel.getGoniometerImage(), 0.5f, 0.5f);
    ASSERT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::primaryTrace));

    shown.panel.setGoniometerMode (GoniometerMode::polar);
    // Switching mode clears the image at once, without waiting for a tick.
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::background));
    shown.feed.tick (mono, 3);
    // Mono lands in bin 60, the same bin as the mono noise case above.
    EXPECT_GT (shown.panel.getPolarHistogram()[60], 0.0f);

    // Leaving polar mode zeroes every histogram bin as well as clearing the image.
    shown.panel.setGoniometerMode (GoniometerMode::lissajous);
    for (auto value : shown.panel.getPolarHistogram())
        EXPECT_EQ (value, 0.0f);
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::background));

    // Setting the same mode again changes nothing.
    shown.feed.tick (mono);
    shown.panel.setGoniometerMode (GoniometerMode::lissajous);
    // The point is still full trace colour after the repeated call, so setting the mode already in
    // use cleared nothing.
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::primaryTrace));

    // A new theme clears the old trace on the next tick with samples.
    Theme::applyTheme (Theme::light);
    // The clear takes effect only on a tick that brings samples, so a new sample block is pushed
    // after the theme switch.
    shown.feed.tick (constant (0.0f, 0.5f));
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (2, 2), juce::Colour (Theme::background));
    EXPECT_NE (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (0xff3dcc6eu));
}

TEST (StereoMeteringPanel, TraceSurvivesResizeAndFollowsThePhysicalScale)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);
    // From the layout cases, 200 x 500 gives a 180 px plot and 300 x 600 a 280 px plot.
    ShownPanel shown (200, 500); // plot square 180
    shown.feed.tick (constant (0.5f, 0.5f));

    shown.panel.setSize (300, 600); // plot square 280
    const auto& image = shown.panel.getGoniometerImage();
    ASSERT_EQ (image.getWidth(), 280);
    const auto p = tracePoint (image, 0.5f, 0.5f);
    // The resize rescales the old trace into the new image instead of clearing it.
    EXPECT_NE (image.getPixelAt (p.x, p.y), juce::Colour (Theme::background)); // stretched, not lost

    // At display scale 2 the image holds physical pixels: 280 * 2 = 560.
    ScaledHost onRetinaDisplay (shown.panel, 2.0f);
    EXPECT_EQ (shown.panel.getGoniometerImage().getWidth(), 560);
}

TEST (StereoMeteringPanel, HoverHintLivesFromEnterToExit)
{
    HintManager hints;
    juce::StringArray shown;
    // Records each hint the manager announces as "keys: text", so the text can be compared below.
    hints.setListener ([&] (const HintManager::HintContent& c) { shown.add (c.keys + ": " + c.text); });

    {
        StereoMeteringPanel panel;
        panel.setSize (180, 484);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        // A synthetic event at (10, 10) on the panel, used only to drive the enter and exit
        // handlers.
        const juce::MouseEvent event (source, {10.0f, 10.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel,
                                      &panel, juce::Time::getCurrentTime(), {10.0f, 10.0f},
                                      juce::Time::getCurrentTime(), 0, false);
        // Without a hint manager, entering registers nothing.
        panel.mouseEnter (event); // no manager yet: nothing
        EXPECT_TRUE (hints.getEntries().empty());

        panel.setHintManager (&hints);
        panel.mouseEnter (event);
        ASSERT_EQ (hints.getEntries().size(), 1u);
        EXPECT_EQ (shown.strings.getLast(), "DRAG: Divider resize  |  Gonio  |  Correlation / Octave");
        EXPECT_EQ (hints.getEntries()[0].priority, 20);

        // Leaving withdraws the hint entry registered on enter.
        panel.mouseExit (event);
        EXPECT_TRUE (hints.getEntries().empty());

        // Re-entering registers the hint once more, so the destructor at the end of the block has
        // an entry to withdraw.
        panel.mouseEnter (event);
    }
    // The panel is gone here, so its destructor must have removed the entry.
    EXPECT_TRUE (hints.getEntries().empty()); // destruction withdraws it
}

TEST (StereoMeteringPanel, CorrelationBarsGrowFromTheCentreTowardTheirSignInTheirColours)
{
    ScopedThemeState restore;
    using namespace PixelProbes;

    struct Case
    {
        const char* name;
        float side;    // the right channel is the left one times this
        int direction; // +1: right and up; -1: left and down
    };
    // Sign selects the colour and direction: an in-phase signal fills toward +1 and an inverted
    // one toward -1.
    const Case cases[] {{"in phase", 1.0f, 1}, {"out of phase", -1.0f, -1}};

    // Two themes, two signs and two scales make eight renders. Probe points are given in logical
    // units and scaled when sampled.
    for (auto themeId : {Theme::dark, Theme::light})
        for (const auto& c : cases)
            for (auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE (juce::String (c.name) + ", theme " + juce::String (themeId) + ", scale " +
                              juce::String (scale));
                Theme::applyTheme (themeId);
                ShownPanel shown (180, 484);
                // Hosting at the scale makes the render use physical pixels, as on a high-density
                // display.
                ScaledHost host (shown.panel, scale);
                shown.feed.tick (noise (21,
                                        [&] (float n) {
                                            return std::pair {0.5f * n, 0.5f * c.side * n};
                                        }),
                                 100);
                const auto image = host.paint();
                const auto colour =
                    c.direction > 0 ? juce::Colour (Theme::primaryTrace) : juce::Colour (0xffcc4444);
                const auto background = juce::Colour (Theme::background);
                // Along a ramp from alpha 0x4c at the bar's end to 0 at the zero line.
                const auto rampAt = [&] (float f)
                { return background.overlaidWith (colour.withAlpha (0.298f * f)); };

                // Broadband: track (4, y + 22, width - 8, 18); the bar runs from the centre to
                // (c + 1) / 2 of the way across, with a full-colour line at its end.
                const auto area = shown.panel.getCorrelationArea().toFloat();
                const auto value = shown.panel.getCorrelation();
                ASSERT_NEAR (value, (float) c.direction, 0.02f);
                const auto trackWidth = area.getWidth() - 8.0f;
                const auto xm = 4.0f + trackWidth * 0.5f;
                // The value maps onto the track: -1 at the left end, +1 at the right. At a 180 px
                // width the track is 172, xm = 90, and +1 puts xv at 176, so the 75 % probe sits
                // at 154.5.
                const auto xv = 4.0f + (value + 1.0f) * 0.5f * trackWidth;
                const auto y = area.getY() + 23.5f; // above the value's text
                EXPECT_LE (distance (at (image, {xm + 0.75f * (xv - xm), y}, scale), rampAt (0.75f)), 4);
                // The mirror point on the other side of the centre must show plain background, so
                // the bar grows only toward its sign.
                EXPECT_LE (distance (at (image, {xm - 0.75f * (xv - xm), y}, scale), background), 2)
                    << "nothing on the other side";
                // A 3 px box around the bar's end, scaled to physical pixels. The line must come
                // at least half way from background to full colour.
                const auto end = juce::Rectangle<float> (xv - 1.5f, area.getY() + 22.0f, 3.0f, 18.0f) * scale;
                EXPECT_LE (closestDistance (image, end.getSmallestIntegerContainer(), colour),
                           distance (background, colour) / 2)
                    << "the end line, a pixel wide in the full colour";

                // Per octave: ten bars from the zero line, up when positive and down when negative.
                const auto octave = shown.panel.getOctaveArea().toFloat();
                const auto top = octave.getY() + 22.0f;
                // The bar height leaves 20 px at top and bottom plus 4 px. For the 242 px octave
                // area that gives 198, with the zero line at 242 + 22 + 99 = 363.
                const auto barHeight = octave.getHeight() - 20.0f - 20.0f - 4.0f;
                const auto zero = top + barHeight * 0.5f;
                // Ten equal slots across the width minus the 4 px margins: 17.2 px each at 180 px,
                // so band 0 is centred at 12.6.
                const auto slot = (octave.getWidth() - 8.0f) / 10.0f;
                for (int b = 0; b < 10; ++b)
                {
                    const auto band = shown.panel.getOctaveCorrelation()[(size_t) b];
                    ASSERT_NEAR (band, (float) c.direction, 0.05f) << b;
                    const auto x = 4.0f + ((float) b + 0.5f) * slot;
                    const auto reach = std::abs (band) * barHeight * 0.5f;
                    // Screen y grows downward, so a positive band's bar extends to smaller y.
                    const auto toward = (float) -c.direction; // screen y grows downwards
                    EXPECT_LE (
                        distance (at (image, {x, zero + toward * 0.75f * reach}, scale), rampAt (0.75f)), 4)
                        << "band " << b;
                    EXPECT_LE (distance (at (image, {x, zero - toward * 0.75f * reach}, scale), background),
                               2)
                        << "band " << b;
                }
            }
}

TEST (StereoMeteringPanel, TheLeftChannelShowsToTheRightInBothModes)
{
    ScopedThemeState restore;
    using namespace PixelProbes;

    for (auto themeId : {Theme::dark, Theme::light})
        for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
            for (auto leftOnly : {true, false})
            {
                SCOPED_TRACE (juce::String (leftOnly ? "left only" : "right only") +
                              (mode == GoniometerMode::polar ? ", polar" : ", lissajous") + ", theme " +
                              juce::String (themeId));
                Theme::applyTheme (themeId);
                ShownPanel shown (180, 484);
                shown.panel.setGoniometerMode (mode);
                shown.feed.tick (
                    noise (22,
                           [leftOnly] (float n) {
                               // Only one channel carries noise, so the plot should lean to that
                               // channel's side.
                               return leftOnly ? std::pair {0.6f * n, 0.0f} : std::pair {0.0f, 0.6f * n};
                           }),
                    30);
                const auto image = ComponentRender::paint (shown.panel);

                // Quadrants of the plot square, a little away from the axes.
                const auto plot = shown.panel.getGoniometerArea();
                const auto centre = plot.getCentre();
                const auto quadrant = [&] (int dx, int dy)
                {
                    // Each quadrant extends 2/5 of the plot width from the centre and starts 4 px
                    // off the axes, so axis grid lines fall outside it; a 160 px plot gives 64 px.
                    const auto reach = plot.getWidth() * 2 / 5;
                    return juce::Rectangle<int>::leftTopRightBottom (
                        dx > 0 ? centre.x + 4 : centre.x - reach, dy > 0 ? centre.y + 4 : centre.y - reach,
                        dx > 0 ? centre.x + reach : centre.x - 4, dy > 0 ? centre.y + reach : centre.y - 4);
                };
                // The trace shows where some pixel is at least half way from the background to
                // it: a one-pixel diagonal stroke, smoothed, still has such pixels; the grid not.
                const auto trace = juce::Colour (Theme::primaryTrace);
                // A quadrant counts as showing the trace when its closest pixel is at least half
                // way from background to trace colour.
                const auto shows = [&] (juce::Rectangle<int> region) {
                    return closestDistance (image, region, trace) <=
                           distance (juce::Colour (Theme::background), trace) / 2;
                };
                const auto side = leftOnly ? 1 : -1;
                EXPECT_TRUE (shows (quadrant (side, -1))) << "up and to the channel's side";
                EXPECT_FALSE (shows (quadrant (-side, -1))) << "nothing up on the other side";
                // In Lissajous mode a one-sided signal is negative half the time, so it runs from
                // its upper quadrant through the centre to the opposite lower one. The polar plot
                // draws only the upper half.
                if (mode == GoniometerMode::lissajous)
                {
                    // A one-sided signal swings through the centre to the opposite lower quadrant.
                    EXPECT_TRUE (shows (quadrant (-side, 1)));
                    EXPECT_FALSE (shows (quadrant (side, 1)));
                }
                else
                {
                    EXPECT_FALSE (shows (quadrant (-side, 1))) << "the polar plot is a half disc";
                    EXPECT_FALSE (shows (quadrant (side, 1)));
                }
            }
}

TEST (StereoMeteringPanel, PlotAndBarsKeepTheirBackgroundOverASkinPicture)
{
    ScopedSkinPicture picture;
    ShownPanel shown (180, 484);
    shown.panel.setGoniometerMode (GoniometerMode::polar);
    // Mostly mid with a little independent side: a lobe around the mono bin, every band positive.
    auto side = std::make_shared<juce::Random> (14);
    shown.feed.tick (noise (13,
                            [side] (float n)
                            {
                                // The side term stays within ±0.1 against ±0.5 of mid, so the
                                // correlation and every band stay positive.
                                const float s = 0.1f * (side->nextFloat() * 2.0f - 1.0f);
                                return std::pair {0.5f * n + s, 0.5f * n - s};
                            }),
                     30);

    // Writes images at scales 1 and 2 for viewing. Only the scale-1 render is checked.
    const auto image =
        ComponentRender::paintAndWrite (shown.panel, "StereoMeteringPanel-polar-skin-synthwave", 1.0f);
    ComponentRender::paintAndWrite (shown.panel, "StereoMeteringPanel-polar-skin-synthwave", 2.0f);
    const auto background = juce::Colour (Theme::background);

    // The picture shows around the sections...
    int pictureShows = 0;
    // Samples 23 pixels along row 12, above the plot square (whose top is at 20), where the skin
    // picture should show through.
    for (int x = 2; x < 180; x += 8)
        pictureShows += image.getPixelAt (x, 12) != background ? 1 : 0;
    EXPECT_GT (pictureShows, 5);

    // ...but the plot square and the empty lower half of every band are the plain background.
    const auto plot = shown.panel.getGoniometerArea();
    EXPECT_EQ (image.getPixelAt (plot.getX() + 2, plot.getY() + 2), background);
    const auto octaves = shown.panel.getOctaveArea();
    const float slot = (float) (octaves.getWidth() - 8) / 10.0f;
    // Three quarters down the bar height lies below the zero line. With positive bands that half
    // is empty: 264 + 198 * 3 / 4 = 412 for the 242 px section.
    const int below = octaves.getY() + 22 + (octaves.getHeight() - 44) * 3 / 4;
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ (image.getPixelAt (octaves.getX() + 4 + juce::roundToInt ((b + 0.5f) * slot), below),
                   background)
            << "band " << b;
}

// The audio thread pushes blocks while the message thread ticks, paints and switches modes;
// the analysis reads only the drained history.
TEST (StereoMeteringPanelThreaded, AnalysesWhileTheAudioThreadPushes)
{
    StereoMeteringPanel panel;
    panel.setSize (180, 484);
    panel.setVisible (true);
    // The first timerCallback in the loop below takes this rate, as ShownPanel's constructor does.
    panel.setSampleRate (rate);

    std::atomic<bool> stop {false};
    std::thread audio (
        [&]
        {
            auto block = TestSignals::makeNoise (2, 256, 4, 0.5f);
            while (!stop.load())
            {
                // The same block is pushed every 500 µs until stopped, racing the message-thread
                // calls below.
                panel.pushAudio (block);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });

    // About 300 ms of ticks and paints interleaved with the pushes.
    const auto end = juce::Time::getMillisecondCounter() + 300;
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        panel.timerCallback();
        ComponentRender::paint (panel);
        // Every seventh iteration switches mode, alternating because multiples of 7 alternate in
        // parity: polar at 0, Lissajous at 7, polar at 14.
        if (i % 7 == 0)
            panel.setGoniometerMode (i % 2 == 0 ? GoniometerMode::polar : GoniometerMode::lissajous);
    }
    stop = true;
    audio.join();
    // After the race every reading must still be finite.
    expectFinite (panel);
}

// A tick repaints the plot, the correlation bar with its value and the band bars, not the
// section titles and scales. A window keeps what is not repainted, so after many ticks of a
// signal whose correlation keeps moving, the picture on it must equal a whole new render: both
// modes, dark and light, scales 1 and 2, and the largest text.
TEST (StereoMeteringPanel, ATickRepaintsTheReadingsAndTheScreenStaysWhole)
{
    ScopedThemeState restoreTheme;
    struct Case
    {
        const char* name;
        GoniometerMode mode;
        int theme;
        float scale, textScale;
    };
    const Case cases[] = {
        {"trace dark@1x", GoniometerMode::lissajous, Theme::dark, 1.0f, 1.0f},
        {"trace light@2x", GoniometerMode::lissajous, Theme::light, 2.0f, 1.0f},
        {"polar dark@2x", GoniometerMode::polar, Theme::dark, 2.0f, 1.0f},
        {"polar light@1x, largest text", GoniometerMode::polar, Theme::light, 1.0f, 1.3f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Theme::applyTheme (c.theme);
        Theme::setTextScale (c.textScale);
        ShownPanel shown;
        auto& panel = shown.panel;
        panel.setGoniometerMode (c.mode);
        // Applying the transform and calling resized() makes the trace image follow the physical
        // scale, as ScaledHost does.
        panel.setTransform (juce::AffineTransform::scale (c.scale));
        panel.resized();

        // The balance between the channels swings slowly: the correlation crosses zero.
        juce::Random random (11);
        // Right = mix * common + (1 - |mix|) * own. At mix 1 it copies the left, at -1 it inverts
        // it, and at 0 it is independent. One sine period is about 56,549 frames, about 1.18 s, so
        // the 110 ticks (84,480 frames) drive the correlation through zero.
        const auto swinging = [&random] (int64_t i)
        {
            const auto common = random.nextFloat() * 2.0f - 1.0f;
            const auto own = random.nextFloat() * 2.0f - 1.0f;
            const auto mix = (float) std::sin ((double) i / 9000.0);
            return std::pair {0.5f * common, 0.5f * (mix * common + (1.0f - std::abs (mix)) * own)};
        };
        shown.feed.tick (swinging, 20);

        auto& recorder = RepaintRecorder::attach (panel);
        SimulatedScreen screen (panel, recorder, c.scale);
        const auto correlation = panel.getCorrelationArea(), octaves = panel.getOctaveArea();
        // The top 20 px of each section hold its title, which a tick must never repaint.
        const juce::Rectangle<int> titles[] = {correlation.withHeight (20), octaves.withHeight (20)};
        for (int tick = 0; tick < 90; ++tick)
        {
            shown.feed.tick (swinging);
            // Every tick must request some repaint, or the readings would freeze on screen.
            ASSERT_FALSE (recorder.areas.empty());
            for (const auto& area : recorder.areas)
                for (const auto& title : titles)
                    EXPECT_FALSE (area.intersects (title)) << area.toString();
            // Applies only the recorded repaint areas to the simulated screen, so anything left
            // out of them stays stale.
            screen.update();
        }
        // Zero differing pixels means the areas repainted tick by tick cover every change a full
        // render would show.
        EXPECT_EQ (screen.countDifferencesFromWhole(), 0);
    }
}

} // namespace StereoMeteringPanelTests
