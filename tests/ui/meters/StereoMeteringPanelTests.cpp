#include "ComponentRender.h"
#include "ui/common/HintManager.h"
#include "ScopedSkinPicture.h"
#include "ScopedThemeState.h"
#include "ui/meters/StereoMeteringPanel.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
/** One 16 ms display tick at 48 kHz. */
constexpr int tickFrames = 768;

using SampleAt = std::function<std::pair<float, float> (int64_t)>;

/** Feeds the panel as the processor and the display timer would: one block per tick. */
struct Feeder
{
    StereoMeteringPanel& panel;
    int64_t position = 0;

    void tick (const SampleAt& sampleAt, int ticks = 1, int frames = tickFrames)
    {
        juce::AudioBuffer<float> block (2, frames);
        for (int t = 0; t < ticks; ++t)
        {
            for (int i = 0; i < frames; ++i)
            {
                const auto [l, r] = sampleAt (position++);
                block.setSample (0, i, l);
                block.setSample (1, i, r);
            }
            panel.pushAudio (block);
            panel.timerCallback();
        }
    }
};

/** A visible panel at 48 kHz, laid out at the size. */
struct ShownPanel
{
    explicit ShownPanel (int width = 200, int height = 500)
    {
        panel.setSize (width, height);
        panel.setVisible (true);
        panel.setSampleRate (rate);
        panel.timerCallback(); // takes the rate
    }

    StereoMeteringPanel panel;
    Feeder feed {panel};
};

SampleAt noise (uint64_t seed, std::function<std::pair<float, float> (float)> shape)
{
    auto random = std::make_shared<juce::Random> ((juce::int64) seed);
    return [random, shape] (int64_t) { return shape (random->nextFloat() * 2.0f - 1.0f); };
}

SampleAt constant (float l, float r)
{
    return [l, r] (int64_t) { return std::pair {l, r}; };
}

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
    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    const float scale = w * 0.5f * 0.88f;
    return {juce::roundToInt (w * 0.5f + (l - r) * 0.5f * scale),
            juce::roundToInt (h * 0.5f - (l + r) * 0.5f * scale)};
}

/** Hosts the panel as the editor's scaled content root does, so that the panel's physical
    scale, and with it the resolution of its trace image, follows the display scale. */
struct ScaledHost
{
    ScaledHost (StereoMeteringPanel& panelToHost, float scaleToUse) : panel (panelToHost), scale (scaleToUse)
    {
        host.setSize (juce::roundToInt ((float) panel.getWidth() * scale),
                      juce::roundToInt ((float) panel.getHeight() * scale));
        panel.setTransform (juce::AffineTransform::scale (scale));
        host.addAndMakeVisible (panel);
        panel.resized(); // the trace image follows the new physical scale
    }

    ~ScaledHost()
    {
        host.removeChildComponent (&panel);
        panel.setTransform ({});
    }

    juce::Image paintAndWrite (const juce::String& name)
    {
        auto image = ComponentRender::paint (host, 1.0f);
        ComponentRender::writePng (image, name + "@" + juce::String (juce::roundToInt (scale)) + "x");
        return image;
    }

    StereoMeteringPanel& panel;
    float scale;
    juce::Component host;
};
} // namespace

TEST (StereoMeteringPanel, LayoutSplitsTheColumnIntoThreeSections)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> scope, correlation, octave, plot;
    };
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
    const auto tones = [] (int64_t n)
    {
        const auto t = (double) n / rate;
        const auto low = 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);
        const auto high = 0.4f * (float) std::sin (juce::MathConstants<double>::twoPi * 8000.0 * t);
        return std::pair {low + high, low - high};
    };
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
        shown.panel.setGoniometerMode (GoniometerMode::polar);

        // The history (8192 frames) fills in 11 ticks; then the smoothing settles.
        shown.feed.tick (c.signal, 120);

        EXPECT_NEAR (shown.panel.getCorrelation(), c.correlation, 0.01f);
        const auto& polar = shown.panel.getPolarHistogram();
        if (c.fullestPolarBin >= 0)
            EXPECT_EQ (std::distance (polar.begin(), std::max_element (polar.begin(), polar.end())),
                       c.fullestPolarBin);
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
    shown.feed.tick (mono, 1, StereoMeteringPanel::historyLength); // fill the history at once
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.15f, 1.0e-4);
    shown.feed.tick (mono);
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.2775f, 1.0e-4);

    // A tick that brought nothing analyses nothing.
    shown.panel.timerCallback();
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.2775f, 1.0e-4);
}

TEST (StereoMeteringPanel, OneNaNAndOneInfinityNeitherStickNorReachTheScreen)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
    {
        SCOPED_TRACE ((int) mode);
        ShownPanel shown;
        shown.panel.setGoniometerMode (mode);
        const auto mono = noise (5, [] (float n) { return std::pair {0.5f * n, 0.5f * n}; });
        shown.feed.tick (mono, 20);

        // One block holding a NaN and an infinity.
        auto clean = noise (6, [] (float n) { return std::pair {0.5f * n, 0.5f * n}; });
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

        for (int t = 0; t < 12; ++t) // while the two samples are in the history
        {
            expectFinite (shown.panel);
            shown.feed.tick (clean);
        }
        ComponentRender::paint (shown.panel); // drawing with them must not fault

        // Once they have left the history, the values are those of the signal.
        const auto inverted = noise (7, [] (float n) { return std::pair {0.5f * n, -0.5f * n}; });
        shown.feed.tick (inverted, 100);
        EXPECT_NEAR (shown.panel.getCorrelation(), -1.0f, 1.0e-3);
        for (auto c : shown.panel.getOctaveCorrelation())
            EXPECT_NEAR (c, -1.0f, 1.0e-3);
    }
}

TEST (StereoMeteringPanel, SilenceReadsZeroCorrelation)
{
    ShownPanel shown;
    shown.feed.tick (noise (8, [] (float n) { return std::pair {n, n}; }), 30);
    ASSERT_GT (shown.panel.getCorrelation(), 0.9f);

    shown.feed.tick (constant (0.0f, 0.0f), 150);
    expectFinite (shown.panel);
    EXPECT_NEAR (shown.panel.getCorrelation(), 0.0f, 1.0e-4);
    for (auto c : shown.panel.getOctaveCorrelation())
        EXPECT_NEAR (c, 0.0f, 1.0e-3);
}

TEST (StereoMeteringPanel, HiddenPanelAnalysesNothingAndResumesOnCurrentSamples)
{
    ShownPanel shown;
    shown.panel.setVisible (false);
    shown.feed.tick (noise (9, [] (float n) { return std::pair {n, n}; }), 20);
    EXPECT_EQ (shown.panel.getCorrelation(), 0.0f);

    shown.panel.setVisible (true);
    shown.feed.tick (noise (10, [] (float n) { return std::pair {n, -n}; }));
    // The rings kept filling while hidden: the first visible tick sees 7424 frames of the mono
    // signal and one inverted block, r = (7424 - 768) / 8192, of which the smoothing takes 15 %.
    EXPECT_GT (shown.panel.getCorrelation(), 0.1f);
    EXPECT_LT (shown.panel.getCorrelation(), 0.15f);
}

TEST (StereoMeteringPanel, TraceSplatsWhereTheSignalPoints)
{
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
        shown.feed.tick (constant (l, r));

        const auto& image = shown.panel.getGoniometerImage();
        const auto p = tracePoint (image, l, r);
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (Theme::primaryTrace));
        // A neighbour gets 45 % of the way, so it is neither background nor trace.
        const auto neighbour = image.getPixelAt (p.x + 1, p.y);
        EXPECT_NE (neighbour, juce::Colour (Theme::primaryTrace));
        EXPECT_NE (neighbour, juce::Colour (Theme::background));
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (Theme::background));
    }
}

TEST (StereoMeteringPanel, TraceFadesTowardTheBackgroundEachTick)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);
    ShownPanel shown;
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
    shown.feed.tick (mono, 3);
    const auto p = tracePoint (shown.panel.getGoniometerImage(), 0.5f, 0.5f);
    ASSERT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::primaryTrace));

    shown.panel.setGoniometerMode (GoniometerMode::polar);
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::background));
    shown.feed.tick (mono, 3);
    EXPECT_GT (shown.panel.getPolarHistogram()[60], 0.0f);

    shown.panel.setGoniometerMode (GoniometerMode::lissajous);
    for (auto value : shown.panel.getPolarHistogram())
        EXPECT_EQ (value, 0.0f);
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::background));

    // Setting the same mode again changes nothing.
    shown.feed.tick (mono);
    shown.panel.setGoniometerMode (GoniometerMode::lissajous);
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (Theme::primaryTrace));

    // A new theme clears the old trace on the next tick with samples.
    Theme::applyTheme (Theme::light);
    shown.feed.tick (constant (0.0f, 0.5f));
    EXPECT_EQ (shown.panel.getGoniometerImage().getPixelAt (2, 2), juce::Colour (Theme::background));
    EXPECT_NE (shown.panel.getGoniometerImage().getPixelAt (p.x, p.y), juce::Colour (0xff3dcc6eu));
}

TEST (StereoMeteringPanel, TraceSurvivesResizeAndFollowsThePhysicalScale)
{
    ScopedThemeState restore;
    Theme::applyTheme (Theme::dark);
    ShownPanel shown (200, 500); // plot square 180
    shown.feed.tick (constant (0.5f, 0.5f));

    shown.panel.setSize (300, 600); // plot square 280
    const auto& image = shown.panel.getGoniometerImage();
    ASSERT_EQ (image.getWidth(), 280);
    const auto p = tracePoint (image, 0.5f, 0.5f);
    EXPECT_NE (image.getPixelAt (p.x, p.y), juce::Colour (Theme::background)); // stretched, not lost

    ScaledHost onRetinaDisplay (shown.panel, 2.0f);
    EXPECT_EQ (shown.panel.getGoniometerImage().getWidth(), 560);
}

TEST (StereoMeteringPanel, HoverHintLivesFromEnterToExit)
{
    HintManager hints;
    juce::StringArray shown;
    hints.setListener ([&] (const HintManager::HintContent& c) { shown.add (c.keys + ": " + c.text); });

    {
        StereoMeteringPanel panel;
        panel.setSize (180, 484);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent event (source, {10.0f, 10.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel,
                                      &panel, juce::Time::getCurrentTime(), {10.0f, 10.0f},
                                      juce::Time::getCurrentTime(), 0, false);
        panel.mouseEnter (event); // no manager yet: nothing
        EXPECT_TRUE (hints.getEntries().empty());

        panel.setHintManager (&hints);
        panel.mouseEnter (event);
        ASSERT_EQ (hints.getEntries().size(), 1u);
        EXPECT_EQ (shown.strings.getLast(), "DRAG: Divider resize  |  Gonio  |  Correlation / Octave");
        EXPECT_EQ (hints.getEntries()[0].priority, 20);

        panel.mouseExit (event);
        EXPECT_TRUE (hints.getEntries().empty());

        panel.mouseEnter (event);
    }
    EXPECT_TRUE (hints.getEntries().empty()); // destruction withdraws it
}

TEST (StereoMeteringPanel, RendersInBothModesAndThemes)
{
    struct Size
    {
        int w, h;
        const char* name;
    };
    const Size sizes[] {{180, 484, "editor"},
                        {180, 428, "editor-with-reference"},
                        {320, 1084, "tall-editor"},
                        {160, 120, "very-small"},
                        {320, 2000, "very-tall"}};
    const auto signal = [] (int64_t n)
    {
        const auto t = (double) n / rate;
        const auto low = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * t);
        const auto mid = 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t + 0.7);
        const auto high = 0.2f * (float) std::sin (juce::MathConstants<double>::twoPi * 8000.0 * t);
        return std::pair {low + mid + high, low + 0.3f * mid - high};
    };

    ScopedThemeState restore;
    for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
        for (const auto& size : sizes)
            for (auto [themeId, themeName] :
                 {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
                for (auto scale : {1.0f, 2.0f})
                {
                    Theme::applyTheme (themeId);
                    ShownPanel shown (size.w, size.h);
                    shown.panel.setGoniometerMode (mode);
                    ScaledHost host (shown.panel, scale);
                    shown.feed.tick (signal, 40);
                    const auto image = host.paintAndWrite (
                        juce::String ("StereoMeteringPanel-") +
                        (mode == GoniometerMode::polar ? "polar-" : "lissajous-") + size.name + "-" +
                        juce::String (size.w) + "x" + juce::String (size.h) + "-" + themeName);
                    EXPECT_EQ (image.getWidth(), juce::roundToInt (size.w * scale));
                }
}

TEST (StereoMeteringPanel, RendersAWideMixAsACloud)
{
    // Low-passed noise in the middle, a quieter independent noise on the sides: the trace is an
    // upright cloud, the polar shape a lobe around the mono bin.
    auto random = std::make_shared<juce::Random> (12);
    auto lowPassed = std::make_shared<float> (0.0f);
    const SampleAt mix = [random, lowPassed] (int64_t)
    {
        *lowPassed += 0.2f * ((random->nextFloat() * 2.0f - 1.0f) - *lowPassed);
        const float mid = 1.6f * *lowPassed, side = 0.15f * (random->nextFloat() * 2.0f - 1.0f);
        return std::pair {mid + side, mid - side};
    };

    ScopedThemeState restore;
    for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
        for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
        {
            Theme::applyTheme (themeId);
            ShownPanel shown (180, 484);
            shown.panel.setGoniometerMode (mode);
            ScaledHost host (shown.panel, 2.0f);
            shown.feed.tick (mix, 40);
            host.paintAndWrite (juce::String ("StereoMeteringPanel-wide-mix-") +
                                (mode == GoniometerMode::polar ? "polar-" : "lissajous-") + themeName);
            EXPECT_GT (shown.panel.getCorrelation(), 0.5f);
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
                                const float s = 0.1f * (side->nextFloat() * 2.0f - 1.0f);
                                return std::pair {0.5f * n + s, 0.5f * n - s};
                            }),
                     30);

    const auto image =
        ComponentRender::paintAndWrite (shown.panel, "StereoMeteringPanel-polar-skin-synthwave", 1.0f);
    ComponentRender::paintAndWrite (shown.panel, "StereoMeteringPanel-polar-skin-synthwave", 2.0f);
    const auto background = juce::Colour (Theme::background);

    // The picture shows around the sections...
    int pictureShows = 0;
    for (int x = 2; x < 180; x += 8)
        pictureShows += image.getPixelAt (x, 12) != background ? 1 : 0;
    EXPECT_GT (pictureShows, 5);

    // ...but the plot square and the empty lower half of every band are the plain background.
    const auto plot = shown.panel.getGoniometerArea();
    EXPECT_EQ (image.getPixelAt (plot.getX() + 2, plot.getY() + 2), background);
    const auto octaves = shown.panel.getOctaveArea();
    const float slot = (float) (octaves.getWidth() - 8) / 10.0f;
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
    panel.setSampleRate (rate);

    std::atomic<bool> stop {false};
    std::thread audio (
        [&]
        {
            auto block = TestSignals::makeNoise (2, 256, 4, 0.5f);
            while (!stop.load())
            {
                panel.pushAudio (block);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });

    const auto end = juce::Time::getMillisecondCounter() + 300;
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        panel.timerCallback();
        ComponentRender::paint (panel);
        if (i % 7 == 0)
            panel.setGoniometerMode (i % 2 == 0 ? GoniometerMode::polar : GoniometerMode::lissajous);
    }
    stop = true;
    audio.join();
    expectFinite (panel);
}
