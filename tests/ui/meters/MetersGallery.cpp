/*
 * Renders the meter column's loudness and stereo panels into gallery images at the sizes from
 * columnSizes. The loudness panel is built once from fixed fake results and then resized and given
 * each unit before every themed set. The stereo panel is rebuilt for each mode, size, theme and
 * scale and fed a synthetic signal through the StereoPanelFeed helpers. Every image name records
 * what was varied, so the shots can be told apart.
 */
#include "FakeLufsSource.h"
#include "Gallery.h"
#include "StereoPanelFeed.h"
#include "SyntheticMouse.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/meters/LufsMeterPanel.h"

#include <array>
#include <cmath>

// The meter column's two panels at the editor's sizes, in every unit and mode.

namespace MetersGallery
{
using namespace StereoPanelFeed;

namespace
{
// One column size in component pixels. The name goes into each image's name.
struct ColumnSize
{
    int w, h;
    const char* name;
};

/** The sizes the editor gives the meter column, and the extremes a window can reach. */
std::array<ColumnSize, 5> columnSizes (int verySmallHeight)
{
    // Only the very-small height comes from the caller: 150 for the loudness panel and 120 for the
    // stereo panel.
    return {{{180, 484, "editor"},
             {180, 428, "editor-with-reference"},
             {320, 1084, "tall-editor"},
             {160, verySmallHeight, "very-small"},
             {320, 2000, "very-tall"}}};
}
} // namespace

GALLERY_RENDER (meters, LufsMeterPanel)
{
    auto look = getSharedLnfHolder();
    const auto sizes = columnSizes (150);

    FakeLufsSource source;
    LufsMeterPanel panel (source);
    panel.setSize (180, 484);
    panel.setVisible (true);
    auto& r = source.results;
    // The comma-joined assignments fill every field of the fake results with fixed numbers, so
    // each render shows the same readings.
    r.shortTerm = -9.3f, r.integrated = -10.2f, r.range = 5.4f, r.dynamics = 9.1f, r.averageDynamics = 6.2f;
    r.crest = 3.1f, r.dcOffset = -72.0f, r.momentaryMax = -6.4f, r.shortTermMax = -8.1f, r.peakMax = -0.6f;
    r.rms = -12.5f, r.integratedRms = -13.1f, r.rmsMomentaryMax = -9.8f, r.rmsMax = -11.0f;
    panel.setTarget (-14.0f);
    // Runs one timer step so the panel takes in the results and the -14 target before anything is
    // drawn.
    panel.timerCallback();
    // Every shot below shows the panel as it is after this click on the centre of the area
    // returned by getMaxRowArea (1).
    SyntheticMouse::click (panel, panel.getMaxRowArea (1).getCentre().toFloat());

    for (const auto& size : sizes)
        for (auto [unit, unitName] :
             {std::pair {LoudnessUnit::lufs, "lufs"}, std::pair {LoudnessUnit::lu, "lu"},
              std::pair {LoudnessUnit::dbfs, "dbfs"}})
        {
            // The same panel is reused, so its size and unit are set before each set: 5 sizes
            // times 3 units gives 15 sets.
            panel.setSize (size.w, size.h);
            panel.setUnit (unit);
            gallery.themedSet (panel,
                               juce::String (unitName) + "-" + size.name + "-" + juce::String (size.w) + "x" +
                                   juce::String (size.h),
                               [&] { panel.applyThemeColours(); });
        }

    // The target outside the scale, and no values yet.
    panel.setSize (180, 484);
    panel.setUnit (LoudnessUnit::lu);
    panel.setTarget (-30.0f);
    gallery.themedSet (panel, "lu-target-below-scale", [&] { panel.applyThemeColours(); });
    // Resets the results to their defaults, and the timer step passes that empty state to the
    // panel.
    source.results = {};
    panel.timerCallback();
    gallery.themedSet (panel, "lu-no-values", [&] { panel.applyThemeColours(); });
}

GALLERY_RENDER (meters, StereoMeteringPanel)
{
    const auto sizes = columnSizes (120);
    // Left is the sum of tones at 220 Hz, 1 kHz and 8 kHz. Right shares the 220 Hz tone, carries 1
    // kHz at 0.3 of that level and has 8 kHz inverted, so the channels agree in some bands and
    // oppose in others.
    const auto signal = [] (int64_t n)
    {
        const auto t = (double) n / rate;
        const auto low = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * t);
        const auto mid = 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t + 0.7);
        const auto high = 0.2f * (float) std::sin (juce::MathConstants<double>::twoPi * 8000.0 * t);
        return std::pair {low + mid + high, low + 0.3f * mid - high};
    };

    // 2 modes, 5 sizes, 2 themes and 2 scales give 40 images. An example name is
    // "polar-editor-180x484-dark" plus the scale suffix.
    for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
        for (const auto& size : sizes)
            for (auto [themeId, themeName] :
                 {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
                for (auto scale : {1.0f, 2.0f})
                {
                    // The theme is applied before the panel is built, so the panel is created
                    // under it.
                    Theme::applyTheme (themeId);
                    ShownPanel shown (size.w, size.h);
                    shown.panel.setGoniometerMode (mode);
                    ScaledHost host (shown.panel, scale);
                    shown.feed.tick (signal, 40);
                    gallery.add (ComponentRender::withScaleSuffix (
                                     juce::String (mode == GoniometerMode::polar ? "polar-" : "lissajous-") +
                                         size.name + "-" + juce::String (size.w) + "x" +
                                         juce::String (size.h) + "-" + themeName,
                                     scale),
                                 host.paint());
                }
}

GALLERY_RENDER (meters, StereoMeteringPanelWideMix)
{
    // Low-passed noise in the middle, a quieter independent noise on the sides: the trace is an
    // upright cloud, the polar shape a lobe around the mono bin.
    for (auto mode : {GoniometerMode::lissajous, GoniometerMode::polar})
        for (auto [themeId, themeName] : {std::pair {Theme::dark, "dark"}, std::pair {Theme::light, "light"}})
        {
            // The fixed seed makes the noise repeat from run to run. The shared pointers let
            // copies of the sample function share one random stream and one filter state.
            auto random = std::make_shared<juce::Random> (12);
            auto lowPassed = std::make_shared<float> (0.0f);
            const SampleAt mix = [random, lowPassed] (int64_t)
            {
                *lowPassed += 0.2f * ((random->nextFloat() * 2.0f - 1.0f) - *lowPassed);
                const float mid = 1.6f * *lowPassed, side = 0.15f * (random->nextFloat() * 2.0f - 1.0f);
                return std::pair {mid + side, mid - side};
            };

            Theme::applyTheme (themeId);
            ShownPanel shown (180, 484);
            shown.panel.setGoniometerMode (mode);
            // Only scale 2 is rendered here, which is why the name ends in "@2x": 2 modes times 2
            // themes gives 4 images.
            ScaledHost host (shown.panel, 2.0f);
            shown.feed.tick (mix, 40);
            gallery.add (juce::String (mode == GoniometerMode::polar ? "polar-" : "lissajous-") + themeName +
                             "@2x",
                         host.paint());
        }
}

} // namespace MetersGallery
