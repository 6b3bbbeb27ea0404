#include "ComponentRender.h"
#include "PixelProbes.h"
#include "RepaintRecorder.h"
#include "ScopedThemeState.h"
#include "WaterfallViewTestSupport.h"
#include "ui/look/FastPaths.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
const char* const mapNames[] = {"jet", "fire", "virid", "mono"};

TestSignalGenerator makeGenerator (int type)
{
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    generator.active = true;
    generator.type = type;
    generator.levelDb = -12.0f;
    generator.sweepSecondsPerDecade = 2.0f; // 20 Hz .. 20 kHz in 6 s: the whole history
    return generator;
}

/** The colours seen on a grid of every fourth pixel inside `area` (logical), at the scale. */
std::set<juce::uint32> coloursIn (const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    std::set<juce::uint32> colours;
    const auto physical = (area.toFloat() * scale).toNearestInt().getIntersection (image.getBounds());
    for (int y = physical.getY(); y < physical.getBottom(); y += 4)
        for (int x = physical.getX(); x < physical.getRight(); x += 4)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return colours;
}

void moveMouse (WaterfallView& view, juce::Point<float> position)
{
    view.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, &view, &view, juce::Time(), position,
                                      juce::Time(), 0, false));
}
} // namespace

// Writes waterfall-<signal>-<map>-<theme>@<scale>x.png: a sweep and pink noise in every colour
// map, dark and light, at display scales 1 and 2.
TEST (WaterfallViewRender, SweepAndPinkNoiseInEveryColourMap)
{
    ScopedThemeState restoreTheme;

    for (auto [signal, type] : {std::pair {"sweep", int (TestSignalGenerator::sweep)},
                                std::pair {"pink", int (TestSignalGenerator::pinkNoise)}})
        for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
            for (auto scale : {1.0f, 2.0f})
            {
                Theme::applyTheme (themeId);
                WaterfallDriver driver (1600, 900, 48000.0, scale);
                driver.view.applyThemeColours();
                auto generator = makeGenerator (type);
                driver.feedGenerator (generator, 7.5);
                moveMouse (driver.view, {900.0f, 420.0f});

                std::vector<std::set<juce::uint32>> mapColours;
                for (int map = 0; map < 4; ++map)
                {
                    driver.view.setColourMap (map);
                    const auto name =
                        juce::String ("waterfall-") + signal + "-" + mapNames[map] + "-" + themeName;
                    const auto image = ComponentRender::paintAndWrite (driver.view, name, scale);
                    mapColours.push_back (
                        coloursIn (image, WaterfallViewTestAccess::plotBounds (driver.view), scale));
                    // The history shows the signal in many levels of the map, not one flat colour.
                    EXPECT_GT (mapColours.back().size(), 16u) << name << " @" << scale;
                }
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b)
                        EXPECT_NE (mapColours[(size_t) a], mapColours[(size_t) b])
                            << mapNames[a] << " and " << mapNames[b] << " paint alike";
            }
}

// Writes waterfall-reference-<theme>@<scale>x.png: main and reference strip with the readout.
TEST (WaterfallViewRender, ReferenceStripAndReadout)
{
    ScopedThemeState restoreTheme;
    for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
        for (auto scale : {1.0f, 2.0f})
        {
            Theme::applyTheme (themeId);
            WaterfallDriver driver (1600, 900, 48000.0, scale);
            driver.view.applyThemeColours();
            driver.view.setGhostVisible (true);
            driver.view.setGhostActive (true);
            driver.view.setColourMap (WaterfallView::fire);

            auto sweep = makeGenerator (TestSignalGenerator::sweep);
            auto pink = makeGenerator (TestSignalGenerator::pinkNoise);
            juce::AudioBuffer<float> reference (2, driver.blockSize());
            for (int i = 0; i < 300; ++i)
            {
                pink.render (reference);
                driver.view.pushGhostAudio (reference);
                driver.feedGenerator (sweep, 0.016);
            }

            moveMouse (driver.view, {1500.0f, 100.0f}); // near the right edge: box to the left
            const auto image = ComponentRender::paintAndWrite (
                driver.view, juce::String ("waterfall-reference-") + themeName, scale);
            // Both strips hold a history of their own: the reference's pink noise as well as the sweep.
            const auto& strip = WaterfallViewTestAccess::referenceStrip (driver.view).getBounds();
            ASSERT_FALSE (strip.isEmpty());
            EXPECT_GT (coloursIn (image, strip, scale).size(), 16u) << themeName << " @" << scale;
            EXPECT_GT (coloursIn (image, WaterfallViewTestAccess::plotBounds (driver.view), scale).size(),
                       16u);
        }
}

// Writes waterfall-skin-synthwave@1x.png: the theme's picture shows around the opaque history.
TEST (WaterfallViewRender, SkinPictureAroundTheHistory)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::synthWave);
    WaterfallDriver driver (1200, 700);
    driver.view.applyThemeColours();
    auto sweep = makeGenerator (TestSignalGenerator::sweep);
    driver.feedGenerator (sweep, 3.0);
    const auto image = ComponentRender::paintAndWrite (driver.view, "waterfall-skin-synthwave", 1.0f);
    // The picture's pink grid lines show in the margins beside the plot; the history drawn so
    // far covers it (its unlit cells are black).
    const auto plot = WaterfallViewTestAccess::plotBounds (driver.view);
    int pinkInMargins = 0;
    for (int y = plot.getY(); y < plot.getBottom(); ++y)
        for (int x = plot.getRight(); x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            pinkInMargins += c.getRed() > c.getGreen() + 60 && c.getBlue() > c.getGreen() ? 1 : 0;
        }
    EXPECT_GT (pinkInMargins, 20);
    EXPECT_EQ (image.getPixelAt (plot.getX() + 30, plot.getY() + 30), juce::Colours::black);
}

TEST (WaterfallViewRender, ReadoutBoxOnlyWhenEnabledButCrosshairAlways)
{
    WaterfallDriver driver (800, 400);
    auto pink = makeGenerator (TestSignalGenerator::pinkNoise);
    driver.feedGenerator (pink, 3.0);
    moveMouse (driver.view, {300.0f, 200.0f});

    bool enabled = true;
    driver.view.isReadoutEnabled = [&enabled] { return enabled; };
    const auto withBox = ComponentRender::paint (driver.view);
    enabled = false;
    const auto withoutBox = ComponentRender::paint (driver.view);
    driver.view.mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f,
                                             0.0f, 0.0f, 0.0f, 0.0f, &driver.view, &driver.view, juce::Time(),
                                             {}, juce::Time(), 0, false));
    const auto noHover = ComponentRender::paint (driver.view);

    // The box (at least 110 x 86) starts 12 px right of the pointer and ends 8 px above it;
    // (317, 149) lies in its left padding.
    EXPECT_NE (withBox.getPixelAt (317, 149), withoutBox.getPixelAt (317, 149));
    EXPECT_EQ (withoutBox.getPixelAt (317, 149), noHover.getPixelAt (317, 149));

    // The crosshair's lines outside the box are there with and without it.
    EXPECT_EQ (withBox.getPixelAt (300, 350), withoutBox.getPixelAt (300, 350));
    EXPECT_NE (withoutBox.getPixelAt (300, 350), noHover.getPixelAt (300, 350));
    EXPECT_NE (withoutBox.getPixelAt (100, 200), noHover.getPixelAt (100, 200));
}

// A new row repaints the strips (and, under the pointer, the crosshair and the readout), not
// the axes, labels and legend around them. A window keeps what is not repainted, so after many
// rows the picture on it must equal a whole new render: dark and light, scales 1 and 2, with
// the reference strip, with the readout, and with a readout too big for its plot. A change of
// the scroll speed redraws the time axis.
TEST (WaterfallViewRender, ARowRepaintsTheHistoryAndTheScreenStaysWhole)
{
    ScopedThemeState restoreTheme;
    struct Case
    {
        const char* name;
        int theme;
        float scale;
        int width, height;
        bool reference, hover;
    };
    const Case cases[] = {
        {"dark@1x", Theme::dark, 1.0f, 600, 300, false, false},
        {"light@2x", Theme::light, 2.0f, 600, 300, false, false},
        {"reference strip", Theme::dark, 1.0f, 600, 300, true, false},
        {"readout with reference @2x", Theme::light, 2.0f, 600, 300, true, true},
        {"readout bigger than the plot", Theme::dark, 1.0f, 160, 120, false, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Theme::applyTheme (c.theme);
        WaterfallDriver driver (c.width, c.height, 48000.0, c.scale);
        auto& view = driver.view;
        view.applyThemeColours();
        view.setGhostVisible (c.reference);
        view.setGhostActive (c.reference);

        auto generator = makeGenerator (TestSignalGenerator::sweep);
        juce::AudioBuffer<float> block (2, driver.blockSize());
        const auto play = [&] (int ticks, const std::function<void()>& afterEach)
        {
            for (int t = 0; t < ticks; ++t)
            {
                generator.render (block);
                view.pushGhostAudio (block);
                driver.feed (block);
                afterEach();
            }
        };
        play (80, [] {});
        if (c.hover)
            moveMouse (view, WaterfallViewTestAccess::plotBounds (view).toFloat().getCentre());

        auto& recorder = RepaintRecorder::attach (view);
        SimulatedScreen screen (view, recorder, c.scale);
        const auto history = WaterfallViewTestAccess::plotBounds (view).expanded (1);
        play (60,
              [&]
              {
                  if (!c.hover || c.width > 200)
                  {
                      for (const auto& area : recorder.areas)
                          EXPECT_TRUE (history.contains (area)) << area.toString();
                  }
                  screen.update();
              });
        EXPECT_EQ (screen.countDifferencesFromWhole(), 0);

        view.setScrollSpeed (30);
        screen.update();
        EXPECT_EQ (screen.countDifferencesFromWhole(), 0);
    }
}

namespace
{
juce::Image renderInto (WaterfallView& view, juce::Image::PixelFormat format, float scale)
{
    juce::Image image (format, juce::roundToInt ((float) view.getWidth() * scale),
                       juce::roundToInt ((float) view.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    view.paintEntireComponent (g, false);
    return image;
}

/** Pixels whose colour differs (an ARGB pixel also when it is not opaque). */
int countDifferences (const juce::Image& rgb, const juce::Image& argb)
{
    int count = 0;
    for (int y = 0; y < rgb.getHeight(); ++y)
        for (int x = 0; x < rgb.getWidth(); ++x)
        {
            const auto a = argb.getPixelAt (x, y);
            count += (a.getAlpha() != 255 || a.getARGB() != rgb.getPixelAt (x, y).getARGB()) ? 1 : 0;
        }
    return count;
}
} // namespace

// A window that paints into ARGB (Linux's usually does) and one that paints into RGB show the same
// picture, while the history is still in the other format and after it has taken the window's.
TEST (WaterfallViewRender, AnARGBWindowShowsWhatAnRGBWindowShows)
{
    ScopedThemeState restoreTheme;
    for (auto themeId : {Theme::dark, Theme::light})
        for (auto scale : {1.0f, 1.5f, 2.0f})
        {
            SCOPED_TRACE (juce::String (themeId == Theme::dark ? "dark @" : "light @") +
                          juce::String (scale));
            Theme::applyTheme (themeId);
            WaterfallDriver driver (480, 260, 48000.0, scale);
            driver.view.applyThemeColours();
            driver.view.setGhostVisible (true);
            driver.view.setGhostActive (true);
            auto generator = makeGenerator (TestSignalGenerator::sweep);
            juce::AudioBuffer<float> block (2, driver.blockSize());
            for (int t = 0; t < 150; ++t)
            {
                generator.render (block);
                driver.view.pushGhostAudio (block);
                driver.feed (block);
            }
            moveMouse (driver.view, {300.0f, 60.0f});

            const auto rgb = renderInto (driver.view, juce::Image::RGB, scale);
            EXPECT_EQ (WaterfallViewTestAccess::mainStrip (driver.view).getImage().getFormat(),
                       juce::Image::RGB);
            EXPECT_EQ (countDifferences (rgb, renderInto (driver.view, juce::Image::ARGB, scale)), 0)
                << "an RGB history into ARGB";

            // The window's format is read from the renderer only while that fast path is on.
            driver.tick();
            const auto taken = FastPaths::uses (FastPaths::opaqueBlit) ? juce::Image::ARGB : juce::Image::RGB;
            EXPECT_EQ (WaterfallViewTestAccess::mainStrip (driver.view).getImage().getFormat(), taken);
            EXPECT_EQ (WaterfallViewTestAccess::referenceStrip (driver.view).getImage().getFormat(), taken);
            EXPECT_EQ (countDifferences (rgb, renderInto (driver.view, juce::Image::ARGB, scale)), 0)
                << "an ARGB history into ARGB";
            EXPECT_EQ (countDifferences (renderInto (driver.view, juce::Image::RGB, scale), rgb), 0)
                << "an ARGB history into RGB";
        }
}

// With its history strips copied row by row into the window, the waterfall looks as the
// framework draws it alone.
TEST (WaterfallViewRender, LooksAsTheFrameworkDrawsIt)
{
    ScopedThemeState restoreTheme;
    for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
        for (auto scale : {1.0f, 1.5f, 2.0f})
        {
            SCOPED_TRACE (juce::String (themeName) + " @" + juce::String (scale));
            Theme::applyTheme (themeId);
            WaterfallDriver driver (800, 450, 48000.0, scale);
            driver.view.applyThemeColours();
            driver.view.setGhostVisible (true);
            driver.view.setGhostActive (true);
            auto sweep = makeGenerator (TestSignalGenerator::sweep);
            driver.feedGenerator (sweep, 2.0);

            juce::Image framework;
            {
                const FastPaths::ScopedSetting off (FastPaths::all, false);
                framework = ComponentRender::paint (driver.view, scale);
            }
            const FastPaths::ScopedSetting on (FastPaths::all, true);
            const auto ours = ComponentRender::paint (driver.view, scale);

            // An opaque copy either way: the same bytes.
            const auto apart = PixelProbes::difference (ours, framework);
            EXPECT_LT (apart.mean, 0.05);
            EXPECT_LE (apart.largest, 1);
        }
}
