#include "ComponentRender.h"
#include "PixelProbes.h"
#include "SpectrumBackdropPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The spectrum's backdrop pieces (grid, band and piano strips, guide lines and every overlay) as
// one view paints them over each other, split and not, at two sizes, display scales 1 and 2 and
// in both themes. The pieces' own tests fix what each draws; these hold the composed picture to
// what the grid promises there: lines one unit wide on whole physical pixels, no blur, visible
// over the theme's background, and the CRT effect's phosphor colours and scan lines over all of it.
// The gallery shows the same scenes to be looked at.

namespace
{
/** The preview's grid geometry: the axis and plot it lays out. */
struct BackdropGeometry
{
    FrequencyAxis axis;
    juce::Rectangle<float> plot;

    explicit BackdropGeometry (const juce::Component& preview)
    {
        axis.setFrequencyRange (20.0f, 20000.0f);
        axis.minDb = -90.0f;
        axis.maxDb = 3.0f;
        plot = {40.0f, 24.0f, (float) preview.getWidth() - 62.0f,
                (float) preview.getHeight() - 50.0f - PianoKeyboard::stripHeight};
    }

    int lineX (float hz) const { return (int) (axis.frequencyToX (hz, plot.getWidth()) + plot.getX()); }
};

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
    for (const bool split : {false, true})
        for (const auto& [width, height] : {std::pair {1600, 900}, std::pair {800, 450}})
        {
            SCOPED_TRACE (juce::String (width) + "x" + juce::String (height) + (split ? " split" : ""));
            SpectrumBackdropPreview preview (split);
            preview.setSize (width, height);
            const BackdropGeometry geometry (preview);
            const auto& plot = geometry.plot;
            const auto bandHeight = split ? plot.getHeight() / 2.0f : plot.getHeight();

            ComponentRender::forEachThemedPaint (
                preview, [&preview] { preview.applyThemeColours(); }, {1.0f, 2.0f},
                [&] (const juce::String& variant, const juce::Image& image)
                {
                    SCOPED_TRACE (variant.toStdString());
                    const auto scale = (float) image.getWidth() / (float) width;

                    // Labelled frequency lines, looked at low in the plot's left part, where no curve,
                    // overlay box or audition fill lies over them.
                    const auto row = (int) (geometry.axis.levelToY (-87.5f, plot.getY(), bandHeight) * scale);
                    for (const auto hz : {40.0f, 80.0f})
                        expectCrispBackdropLine (image, scale, geometry.lineX (hz), row, true,
                                                 (juce::String (hz) + " Hz").toRawUTF8());

                    // Labelled level lines of each band, looked at left in the plot; with the split
                    // also the line between the two bands.
                    const auto column = (int) ((plot.getX() + 6.0f) * scale);
                    for (const auto top : split ? std::vector<float> {plot.getY(), plot.getY() + bandHeight}
                                                : std::vector<float> {plot.getY()})
                        for (const auto db : {-80.0f, -70.0f, -60.0f})
                            expectCrispBackdropLine (image, scale,
                                                     (int) geometry.axis.levelToY (db, top, bandHeight),
                                                     column, false, (juce::String (db) + " dB").toRawUTF8());
                    if (split)
                        expectCrispBackdropLine (image, scale, (int) (plot.getY() + bandHeight), column,
                                                 false, "the split");
                });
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
