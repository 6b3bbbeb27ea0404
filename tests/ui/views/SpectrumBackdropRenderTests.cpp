#include "ComponentRender.h"
#include "PixelProbes.h"
#include "SpectrumAnalyzerTestSupport.h"
#include "SpectrumBackdropPreview.h"
#include "SpectrumRenderProbes.h"
#include "ui/views/ReadoutFormatting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The spectrum view's backdrop (its grid with the band and piano strips) under the pointer's
// overlays, split and not, at two sizes, display scales 1 and 2 and in both themes: the grid lines
// one unit wide on whole physical pixels, no blur, visible over the theme's background, in each
// band; over them the crosshair, the readout and the lit key of a hover, then a measurement's
// guides and dots on the curve it measures, in that curve's band. The view's render tests hold
// each overlay at one size; the CRT effect is held here on a backdrop composed of the shared
// pieces. The gallery shows the scenes to be looked at.

namespace
{
juce::Colour backdropPixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

/** A line one unit wide at logical column `x` (or row, `vertical` false), seen at physical pixel
    `along` of its length: every physical pixel of the unit holds the same colour, which stands
    out from the pixels beside it, and those are as the ones a unit further out (no blur). */
void expectCrispBackdropLine (const juce::Image& image, float scale, int x, int along, bool vertical,
                              const char* what)
{
    const auto s = (int) scale;
    const auto at = [&] (int across)
    { return vertical ? backdropPixel (image, across, along) : backdropPixel (image, along, across); };
    const auto first = at (x * s);
    for (int i = 1; i < s; ++i)
        EXPECT_LE (PixelProbes::distance (at (x * s + i), first), 2) << what << ": the unit's pixels alike";
    EXPECT_GE (PixelProbes::distance (first, at (x * s - 1)), 4) << what << ": stands out before";
    EXPECT_GE (PixelProbes::distance (first, at ((x + 1) * s)), 4) << what << ": stands out after";
    EXPECT_LE (PixelProbes::distance (at (x * s - 1), at (x * s - 1 - s)), 2) << what << ": no blur before";
    EXPECT_LE (PixelProbes::distance (at ((x + 1) * s), at ((x + 2) * s)), 2) << what << ": no blur after";
}
} // namespace

TEST (SpectrumBackdropRender, GridLinesAndOverlaysAtBothSizesScalesAndThemes)
{
    using namespace SpectrumViewTest;
    using namespace SpectrumRenderProbes;

    for (const bool split : {false, true})
        for (const auto& [width, height] : {std::pair {1600, 900}, std::pair {800, 450}})
        {
            SCOPED_TRACE (juce::String (width) + "x" + juce::String (height) + (split ? " split" : ""));
            ViewFixture f (width, height);
            f.view.setPianoKeyboard (true);
            f.view.setSplitSpectrum (split);
            // Quiet pink noise, tilted flat: the curves lie low in each band, the side's under the
            // mid's, and leave the grid above them bare.
            f.view.setSlope (3.0f);
            const auto [left, right] = stereoPinkNoise (5, 0.02f, 0.3f);
            f.feed (f.ticksToSettle() + 20, left, right);

            const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view);
            const auto& axis = Access::axis (f.view);
            const auto bandHeight = split ? plot.getHeight() / 2.0f : plot.getHeight();
            const auto bandTops = split ? std::vector<float> {plot.getY(), plot.getY() + bandHeight}
                                        : std::vector<float> {plot.getY()};
            const auto xOf = [&] (float hz) { return plot.getX() + axis.frequencyToX (hz, plot.getWidth()); };
            const auto yOf = [&] (float db, float top) { return axis.levelToY (db, top, bandHeight); };
            const auto loudestInRange = [&] (const std::vector<float>& curve)
            {
                auto top = -1000.0f;
                for (int bin = f.binOf (20.0); bin <= f.binOf (20000.0); ++bin)
                    top = std::max (top, curve[(size_t) bin]);
                return top;
            };
            ASSERT_LT (loudestInRange (Access::displayPrimary (f.view)), -60.0f) << "the curves lie low";
            // A column's rows in a band between its level lines at -10 and -15 dB: clear of the
            // grid and, high above the curves, of everything but the overlays.
            const auto clearRows = [&] (float x, float top) {
                return juce::Rectangle<float>::leftTopRightBottom (x, yOf (-11.0f, top), x + 1.0f,
                                                                   yOf (-14.0f, top));
            };

            // Hover at 440 Hz, -42.5 dB (clear of the level lines at -40 and -45).
            const juce::Point<float> pointer (xOf (440.0f), yOf (-42.5f, plot.getY()));
            SyntheticMouse::move (f.view, pointer);
            forEachSpectrumPicture (
                f.view,
                [&] (const juce::Image& image, float scale)
                {
                    const auto background = juce::Colour (Theme::background);

                    // Labelled frequency lines, looked at between two level lines above the
                    // pointer's; labelled level lines left in each band; with the split also the
                    // line between the bands.
                    const auto column = (int) ((plot.getX() + 6.0f) * scale);
                    for (const auto top : bandTops)
                    {
                        const auto row = (int) (yOf (-32.5f, top) * scale);
                        for (const auto hz : {40.0f, 80.0f})
                            expectCrispBackdropLine (image, scale, (int) xOf (hz), row, true,
                                                     (juce::String (hz) + " Hz").toRawUTF8());
                        for (const auto db : {-30.0f, -20.0f, -10.0f})
                            expectCrispBackdropLine (image, scale, (int) yOf (db, top), column, false,
                                                     (juce::String (db) + " dB").toRawUTF8());
                    }
                    if (split)
                        expectCrispBackdropLine (image, scale, (int) (plot.getY() + bandHeight), column,
                                                 false, "the split");

                    // The crosshair: down the plot through the pointer, and across each band at
                    // the pointer's level.
                    const auto crosshair =
                        background.overlaidWith (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 102));
                    for (const auto top : bandTops)
                    {
                        const auto across = [&] (float dy)
                        {
                            const juce::Rectangle<float> rows (xOf (150.0f), yOf (-42.5f, top) + dy - 1.0f,
                                                               1.0f, 2.0f);
                            return spectrumShows (image, spectrumPixels (rows, scale), background, crosshair);
                        };
                        EXPECT_TRUE (across (0.0f)) << "across the band at " << top;
                        EXPECT_FALSE (across (4.0f));
                        const auto down = [&] (float dx)
                        {
                            return spectrumShows (
                                image, spectrumPixels (clearRows ((float) (int) pointer.x + dx, top), scale),
                                background, crosshair);
                        };
                        EXPECT_TRUE (down (0.0f)) << "down the band at " << top;
                        EXPECT_FALSE (down (3.0f));
                    }

                    // The readout above and right of the pointer.
                    const auto boxTop = std::max (plot.getY(), pointer.y - (3.0f * 14.0f + 26.0f) - 8.0f);
                    const auto text = juce::Colour (Theme::text);
                    EXPECT_TRUE (spectrumShows (
                        image, spectrumPixels ({pointer.x + 12.0f, boxTop, 146.0f, 68.0f}, scale), background,
                        text));
                    EXPECT_FALSE (spectrumShows (
                        image, spectrumPixels ({pointer.x - 158.0f, boxTop, 146.0f, 68.0f}, scale),
                        background, text));

                    // The piano key under the pointer lit, with a line at the pointer's frequency.
                    const auto keyRow = plot.getBottom() + 13.0f;
                    const auto accent = juce::Colour (Theme::accent);
                    const juce::Colour whiteKey (0xff8da492);
                    EXPECT_TRUE (spectrumShows (
                        image,
                        spectrumPixels ({(float) juce::roundToInt (pointer.x), keyRow, 1.0f, 1.0f}, scale),
                        whiteKey, accent));
                    EXPECT_FALSE (spectrumShows (image,
                                                 spectrumPixels ({xOf (600.0f), keyRow, 4.0f, 1.0f}, scale),
                                                 whiteKey, whiteKey.overlaidWith (accent.withAlpha (0.55f))))
                        << "other keys stay unlit";
                });

            // Measuring from 230 Hz to 3300 Hz: the mid, pressed above its curve, or, split, the
            // side in the lower band. A guide down the plot at each end, and a dot on the
            // measured curve at each end, in its colour and band.
            const bool secondary = split;
            const auto& measured =
                secondary ? Access::displaySecondary (f.view) : Access::displayPrimary (f.view);
            const auto band = secondary ? plot.getY() + bandHeight : plot.getY();
            const auto dotY = [&] (float hz)
            {
                const auto level =
                    levelAtFrequency (hz, measured, Access::fftSize (f.view), Access::numBins (f.view), rate);
                return juce::jlimit (band, band + bandHeight, yOf (level, band));
            };
            SyntheticMouse::down (f.view, {xOf (230.0f), dotY (230.0f) - 15.0f});
            SyntheticMouse::drag (f.view, {xOf (3300.0f), dotY (3300.0f) - 15.0f});
            ASSERT_EQ (Access::measure (f.view).secondary, secondary);
            forEachSpectrumPicture (
                f.view,
                [&] (const juce::Image& image, float scale)
                {
                    const auto background = juce::Colour (Theme::background);
                    const auto guide =
                        background.overlaidWith (juce::Colour (Theme::text).withAlpha ((juce::uint8) 115));
                    const auto traceColour = secondary ? f.view.getSideColour() : f.view.getMidColour();
                    for (const auto hz : {230.0f, 3300.0f})
                    {
                        for (const auto top : bandTops)
                        {
                            const auto down = [&] (float dx)
                            {
                                return spectrumShows (
                                    image,
                                    spectrumPixels (clearRows ((float) (int) xOf (hz) + dx, top), scale),
                                    background, guide);
                            };
                            EXPECT_TRUE (down (0.0f))
                                << "the guide at " << hz << " Hz in the band at " << top;
                            EXPECT_FALSE (down (3.0f));
                        }

                        const juce::Point<float> end (xOf (hz), dotY (hz));
                        const auto disc =
                            spectrumRingShows (image, scale, end, 0.0f, 2.0f, background, traceColour, 0.75f);
                        EXPECT_EQ (disc.showing, disc.pixels) << "the dot's disc at " << hz << " Hz";
                        const auto outline = spectrumRingShows (image, scale, end, 3.25f, 3.75f, background,
                                                                traceColour, 0.75f);
                        EXPECT_EQ (outline.showing, 0) << "the dot's outline at " << hz << " Hz";
                    }
                });
            SyntheticMouse::up (f.view, {xOf (3300.0f), dotY (3300.0f) - 15.0f});
        }
}

TEST (SpectrumBackdropRender, CrtEffectAtFullStrength)
{
    SpectrumBackdropPreview preview (false);
    preview.setSize (800, 450);

    ComponentRender::forEachThemedPaint (
        preview, [&preview] { preview.applyThemeColours(); }, {1.0f},
        [&] (const juce::String& variant, const juce::Image& plain)
        {
            SCOPED_TRACE (variant.toStdString());
            preview.setCrtEffect (true);
            for (int tick = 0; tick < 20; ++tick)
                preview.timerCallback();
            const auto crt = ComponentRender::paint (preview, 1.0f);
            preview.setCrtEffect (false);
            for (int tick = 0; tick < 20; ++tick)
                preview.timerCallback();

            // Every pixel is a shade of the green phosphor: red and blue follow green at 0.3 and
            // 0.45 of its level wherever green is not clipped.
            int phosphor = 0, other = 0;
            PixelProbes::forEachPixel (crt, crt.getBounds(),
                                       [&] (int, int, juce::Colour c)
                                       {
                                           const auto g = c.getGreen();
                                           const bool shade =
                                               c.getRed() <= g && c.getBlue() <= g &&
                                               (g == 255 || (std::abs (c.getRed() - 0.3f * g) <= 1.0f &&
                                                             std::abs (c.getBlue() - 0.45f * g) <= 1.0f));
                                           (shade ? phosphor : other) += 1;
                                       });
            EXPECT_EQ (other, 0) << phosphor;

            // Scan lines: where the picture below holds the same colour in an even row and the odd
            // row under it, the odd row comes out 10 % darker.
            std::vector<float> ratios;
            for (int y = 0; y + 1 < crt.getHeight(); y += 2)
                for (int x = 0; x < crt.getWidth(); ++x)
                {
                    const auto even = crt.getPixelAt (x, y).getGreen();
                    if (plain.getPixelAt (x, y) == plain.getPixelAt (x, y + 1) && even >= 40 && even < 250)
                        ratios.push_back ((float) crt.getPixelAt (x, y + 1).getGreen() / (float) even);
                }
            ASSERT_GT (ratios.size(), 200u);
            std::nth_element (ratios.begin(), ratios.begin() + (long) ratios.size() / 2, ratios.end());
            EXPECT_NEAR (ratios[ratios.size() / 2], 0.9f, 0.02f);
        });
}
