#include "SpectrumAnalyzerTestSupport.h"

#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "ui/look/FastPaths.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

namespace SpectrumAnalyzerRenderTests
{
using namespace SpectrumViewTest;

namespace
{
/** Pink noise, mostly alike on both channels so that the side curve lies below the mid one,
    run until the curves have settled. */
void feedPinkNoise (ViewFixture& f, float gain = 0.5f)
{
    const auto [left, right] = stereoPinkNoise (1, gain, 0.7f);
    f.feed (f.ticksToSettle() + 20, left, right);
}

/** The usual set for one case: dark and light theme, scale 1 and 2. */
void writeRenders (SpectrumAnalyzer& view, const juce::String& name)
{
    ComponentRender::writeThemedSet (view, "spectrum-" + name, [&] { view.applyThemeColours(); });
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
}
} // namespace

TEST (SpectrumAnalyzerRender, PinkNoiseInEachFillMode)
{
    ViewFixture f;
    feedPinkNoise (f);

    // A point well under the primary curve at 1 kHz, half-way to the plot's bottom.
    const auto& axis = Access::axis (f.view);
    const auto plot = f.view.getPlotArea();
    const auto x = plot.getX() + axis.frequencyToX (1000.0f, plot.getWidth()) + 0.5f;
    const auto curveY = axis.levelToY (Access::displayPrimary (f.view)[(size_t) f.binOf (1000.0)],
                                       plot.getY(), plot.getHeight());
    const juce::Point<float> underCurve (x, (curveY + plot.getBottom()) / 2.0f);
    std::vector<juce::Colour> probes;

    for (const int mode : {0, 1, 2})
    {
        f.view.setFillMode (mode);
        writeRenders (f.view, "fill" + juce::String (mode));
        probes.push_back (pixelAt (ComponentRender::paint (f.view, 1.0f), underCurve));
    }

    // No fill leaves the background there (grid lines aside); the faded and the solid fill tint
    // it, the solid one more.
    const auto background = juce::Colour (Theme::background);
    auto distance = [&] (juce::Colour c)
    {
        return std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen()) +
               std::abs (c.getBlue() - background.getBlue());
    };
    EXPECT_LT (distance (probes[0]), 24);
    EXPECT_GT (distance (probes[1]), distance (probes[0]));
    EXPECT_GT (distance (probes[2]), distance (probes[1]));
}

// The area fills written into the curve layer (sampled four times across a pixel column, one
// colour a row) look as the framework fills the curves closed down to the plot's bottom: the
// same pixels but for steps on the antialiased edges.
TEST (SpectrumAnalyzerRender, CurvesLookAsTheFrameworkDrawsThem)
{
    ScopedThemeState restoreTheme;
    ViewFixture f;
    f.view.setInfinitePeak (true);
    f.view.setGhostVisible (true);
    f.view.setGhostActive (true);
    const auto [referenceLeft, referenceRight] = stereoPinkNoise (3, 0.3f, 0.3f);
    f.feedReference (f.ticksToSettle() + 20, referenceLeft, referenceRight);
    feedPinkNoise (f);
    feedPinkNoise (f, 0.15f);

    for (const auto themeId : {Theme::dark, Theme::light})
        for (const auto mode : {1, 2})
            for (const auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE ("theme " + std::to_string (themeId) + ", fill " + std::to_string (mode) +
                              ", scale " + std::to_string (scale));
                Theme::applyTheme (themeId);
                f.view.applyThemeColours();
                juce::Image framework;
                {
                    const FastPaths::ScopedSetting off (FastPaths::all, false);
                    f.view.setFillMode (mode);
                    framework = ComponentRender::paint (f.view, scale);
                }
                const FastPaths::ScopedSetting on (FastPaths::all, true);
                f.view.setFillMode (mode);
                const auto ours = ComponentRender::paint (f.view, scale);

                const auto apart = PixelProbes::difference (ours, framework);
                EXPECT_LT (apart.mean, 0.3);
                EXPECT_LE (apart.largest, 48);
            }
}

TEST (SpectrumAnalyzerRender, SplitViewReferenceTracePeakHoldAndGuideLines)
{
    ViewFixture f;
    f.view.setInfinitePeak (true);
    f.view.setGhostVisible (true);
    f.view.setGhostActive (true);
    const auto [referenceLeft, referenceRight] = stereoPinkNoise (3, 0.3f, 0.3f);
    f.feedReference (f.ticksToSettle() + 20, referenceLeft, referenceRight);
    feedPinkNoise (f);
    // Quieter now: the held peaks stand above the curves.
    feedPinkNoise (f, 0.15f);

    f.view.setFillMode (1);
    writeRenders (f.view, "reference-peakhold");

    for (int line = 0; line < 4; ++line)
        f.view.setLineEnabled (line, true);
    writeRenders (f.view, "guidelines");

    f.view.setSplitSpectrum (true);
    writeRenders (f.view, "split");
}

TEST (SpectrumAnalyzerRender, MeasuringHoverAndBandAudition)
{
    ViewFixture f;
    feedPinkNoise (f);
    f.view.setFillMode (2);
    f.view.setPianoKeyboard (true);
    const auto plot = f.view.getPlotArea();
    const auto& axis = Access::axis (f.view);
    auto at = [&] (float hz, float fraction)
    {
        return juce::Point<float> (plot.getX() + axis.frequencyToX (hz, plot.getWidth()),
                                   plot.getY() + fraction * plot.getHeight());
    };

    SyntheticMouse::move (f.view, at (440.0f, 0.35f));
    writeRenders (f.view, "hover-piano");

    SyntheticMouse::down (f.view, at (200.0f, 0.4f));
    SyntheticMouse::drag (f.view, at (3000.0f, 0.5f));
    writeRenders (f.view, "measuring");
    SyntheticMouse::up (f.view, at (3000.0f, 0.5f));

    f.view.mouseDown (
        SyntheticMouse::event (f.view, {plot.getX() + axis.frequencyToX (150.0f, plot.getWidth()), 10.0f},
                               juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    f.view.mouseDown (SyntheticMouse::event (f.view, at (2500.0f, 0.3f),
                                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    writeRenders (f.view, "audition-notch");
}

TEST (SpectrumAnalyzerRender, BackgroundPictureShowsThroughTheGrid)
{
    // SynthWave's built-in picture behind the view: the plot shows it between the grid lines.
    auto& skin = SkinBackground::instance();
    const auto savedMode = skin.getMode();
    const auto savedPath = skin.getPath();
    const auto savedOpacity = skin.getOpacity();
    const auto savedAnimate = skin.getAnimate();
    ScopedThemeState theme;
    Theme::applyTheme (Theme::synthWave);
    skin.setBackground (SkinBackground::themeDefault, {}, 0.6f);
    skin.setAnimate (false);

    {
        ViewFixture f;
        f.view.applyThemeColours();
        feedPinkNoise (f);
        f.view.setFillMode (1);
        const auto plain = ComponentRender::paintAndWrite (f.view, "spectrum-skin-synthwave", 1.0f);
        ComponentRender::paintAndWrite (f.view, "spectrum-skin-synthwave", 2.0f);

        // Some pixels of the empty upper plot differ from the flat theme background.
        const auto background = juce::Colour (Theme::background);
        int differing = 0;
        for (int x = 100; x < 1500; x += 50)
            differing += plain.getPixelAt (x, 60) != background ? 1 : 0;
        EXPECT_GT (differing, 10);
    }

    skin.setBackground (savedMode, juce::File (savedPath), savedOpacity);
    skin.setAnimate (savedAnimate);
    skin.releaseResources();
}

} // namespace SpectrumAnalyzerRenderTests
