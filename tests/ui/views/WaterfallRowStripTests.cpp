/*
 * Tests the waterfall history strip: an image plus a parallel buffer of colour indices and per-row
 * gains, written as a ring. Layout maps logical bounds to physical pixels and keeps or resets the
 * history. drawRow turns dB levels into indices and colours at the current ring row. draw paints
 * the ring newest first, pick reads back the cell under a pointer, and recolour, clear and
 * adoptPaintedFormat rework the stored picture. Helpers place the strip at logical (40, 24) and
 * use a colour table whose low byte is the index, so a pixel's colour tells which index produced
 * it.
 */
#include "ui/views/WaterfallRowStrip.h"

#include "ui/look/FastPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// A background unlike any index colour, so untouched pixels are easy to tell from drawn ones.
const juce::Colour background (0xff102030);

/** Index i gets the colour 0xff0000ii, so a pixel names the index it was drawn with. */
WaterfallRowStrip::ColourTable indexColours()
{
    WaterfallRowStrip::ColourTable table;
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = 0xff000000u | static_cast<juce::uint32> (i);
    return table;
}

WaterfallRowStrip makeStrip (int width, int height, float scale = 1.0f)
{
    WaterfallRowStrip strip;
    // The empty third argument means no sub-pixel offset of the strip's origin.
    strip.layout ({40, 24, width, height}, scale, {}, background);
    return strip;
}

/** One row in which every column has the same level in dB on a -100..0 range. */
void drawLevel (WaterfallRowStrip& strip, float levelDb, float brightness = 1.0f, float scale = 1.0f)
{
    // One level per physical column, since the image's width is already in physical pixels.
    const std::vector<float> row (static_cast<size_t> (strip.getImage().getWidth()), levelDb);
    strip.drawRow (row, -100.0f, 0.0f, brightness, scale, indexColours());
}

int indexAt (const WaterfallRowStrip& strip, int column, int imageRow)
{
    // Indices are stored row-major with the image's width as the stride; -1 marks a pixel never
    // drawn.
    return strip.getPixelIndices()[static_cast<size_t> (imageRow * strip.getImage().getWidth() + column)];
}
} // namespace

TEST (WaterfallRowStrip, LevelIndexRoundsAndLimits)
{
    struct Case
    {
        float value;
        int index;
    };
    // A normalised value maps to round(value × 255) and is clamped. So 0.5 gives 127.5 → 128,
    // 0.998 gives 254.49 → 254, and 0.001 gives 0. NaN lands on the top index.
    for (const auto& c :
         {Case {-0.5f, 0}, Case {0.0f, 0}, Case {0.001f, 0}, Case {0.5f, 128}, Case {0.998f, 254},
          Case {1.0f, 255}, Case {2.0f, 255}, Case {std::numeric_limits<float>::infinity(), 255},
          Case {-std::numeric_limits<float>::infinity(), 0},
          Case {std::numeric_limits<float>::quiet_NaN(), 255}})
        EXPECT_EQ (WaterfallRowStrip::levelToIndex (c.value), c.index) << c.value;
}

TEST (WaterfallRowStrip, DrawnLevelsMapToIndicesAndColours)
{
    struct Case
    {
        float levelDb, brightness;
        int index;
    };
    // Each level is normalised over -100..0 dB and then multiplied by the brightness. -50 dB gives
    // 0.5 → 128, doubled it gives 1 → 255, and 0 dB at 0.5 gives 128. -120 dB lies below the range
    // and clamps to 0.
    for (const auto& c : {Case {0.0f, 1.0f, 255}, Case {-120.0f, 1.0f, 0}, Case {0.0f, 0.5f, 128},
                          Case {-50.0f, 1.0f, 128}, Case {-50.0f, 2.0f, 255}, Case {-100.0f, 2.0f, 0}})
    {
        auto strip = makeStrip (8, 4);
        drawLevel (strip, c.levelDb, c.brightness);
        // The ring row is the one just written, which is also where its gain is stored.
        const auto row = strip.getRingRow();
        EXPECT_EQ (indexAt (strip, 3, row), c.index) << c.levelDb << " dB at " << c.brightness;
        EXPECT_EQ (strip.getImage().getPixelAt (3, row).getARGB(), 0xff000000u | juce::uint32 (c.index));
        EXPECT_FLOAT_EQ (strip.getRowGains()[static_cast<size_t> (row)], c.brightness);
    }
}

TEST (WaterfallRowStrip, LayoutRoundsToPhysicalPixelsAndKeepsHistoryForTheSameSize)
{
    WaterfallRowStrip strip;
    strip.layout ({40, 24, 101, 51}, 1.5f, {0.25f, 0.75f}, background);
    // left round(60.25) = 60, top round(36.75) = 37, right round(211.75) = 212, bottom round(113.25) = 113
    EXPECT_EQ (strip.getPhysicalBounds(), juce::Rectangle<int>::leftTopRightBottom (60, 37, 212, 113));
    EXPECT_EQ (strip.getImage().getWidth(), 152);
    EXPECT_EQ (strip.getImage().getHeight(), 76);
    EXPECT_EQ (strip.getPixelIndices().size(), size_t (152 * 76));
    EXPECT_EQ (strip.getImage().getPixelAt (5, 5), background);
    EXPECT_EQ (indexAt (strip, 5, 5), -1);

    // -20 dB on the -100..0 range gives 0.8 × 255 = 204, which is checked again after the move.
    drawLevel (strip, -20.0f, 1.0f, 1.5f);
    // The raw pixel pointer is kept to prove that a later layout reuses the same buffer rather
    // than making a new image.
    const auto* pixels = juce::Image::BitmapData (strip.getImage(), juce::Image::BitmapData::readOnly).data;
    const auto ring = strip.getRingRow();

    // Moved, same physical size: same image, history intact.
    strip.layout ({42, 24, 101, 51}, 1.5f, {0.25f, 0.75f}, background);
    EXPECT_EQ (juce::Image::BitmapData (strip.getImage(), juce::Image::BitmapData::readOnly).data, pixels);
    EXPECT_EQ (strip.getRingRow(), ring);
    EXPECT_EQ (indexAt (strip, 0, ring), 204);

    // A new size starts afresh; an empty one releases everything.
    strip.layout ({40, 24, 100, 51}, 1.5f, {}, background);
    EXPECT_EQ (strip.getRingRow(), 0);
    EXPECT_EQ (indexAt (strip, 0, 0), -1);

    // A zero width empties the image, the indices and the gains, and a later drawRow must do
    // nothing.
    strip.layout ({40, 24, 0, 51}, 1.5f, {}, background);
    EXPECT_FALSE (strip.getImage().isValid());
    EXPECT_TRUE (strip.getPixelIndices().empty());
    EXPECT_TRUE (strip.getRowGains().empty());
    drawLevel (strip, 0.0f); // nothing to draw into, no crash
}

TEST (WaterfallRowStrip, EachRowCoversOneLogicalPixelWithTheFractionCarried)
{
    struct Case
    {
        float scale;
        std::vector<int> physicalRowsPerRow;
    };
    // At each scale, a row covers one logical pixel, and the fractional part carries over to the
    // next row. At 1.5, the running totals 1.5, 3, 4.5, 6 give 1, 2, 1, 2 physical rows. At 1.25,
    // the totals 1.25, 2.5, 3.75, 5 give 1, 1, 1, 2 rows.
    for (const auto& c : {Case {1.0f, {1, 1, 1, 1}}, Case {2.0f, {2, 2, 2}}, Case {1.5f, {1, 2, 1, 2}},
                          Case {1.25f, {1, 1, 1, 2}}})
    {
        auto strip = makeStrip (4, 20, c.scale);
        const auto height = strip.getImage().getHeight();
        auto rowsDrawn = 0;
        for (auto expected : c.physicalRowsPerRow)
        {
            drawLevel (strip, -20.0f, 1.0f, c.scale);
            rowsDrawn += expected;
            // The ring row moves upward and wraps, so after n physical rows it sits at (height − n
            // mod height) mod height.
            EXPECT_EQ (strip.getRingRow(), (height - rowsDrawn % height) % height) << "scale " << c.scale;
        }
    }
}

TEST (WaterfallRowStrip, NewestRowIsPaintedAtTheTopAndOlderRowsBelow)
{
    auto strip = makeStrip (6, 5);
    // Seven rows into a ring of five: the last five survive.
    for (auto level : {-100.0f, -80.0f, -60.0f, -40.0f, -20.0f, 0.0f, -90.0f}) // 7 rows into a ring of 5
        drawLevel (strip, level);

    juce::Image canvas (juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g (canvas);
        strip.draw (g, 1.0f, {});
    }

    // Newest first: -90, 0, -20, -40, -60; -100 and -80 have scrolled out.
    const int expected[] = {26, 255, 204, 153, 102};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ (canvas.getPixelAt (42, 24 + row).getARGB(), 0xff000000u | juce::uint32 (expected[row]))
            << "row " << row;
    EXPECT_EQ (canvas.getPixelAt (42, 29).getAlpha(), 0) << "nothing drawn below the strip";
    EXPECT_EQ (canvas.getPixelAt (39, 24).getAlpha(), 0) << "nothing drawn left of the strip";
}

TEST (WaterfallRowStrip, RecolourUsesStoredIndicesAndLeavesUndrawnPixelsBackground)
{
    auto strip = makeStrip (3, 4);
    drawLevel (strip, -50.0f);

    WaterfallRowStrip::ColourTable red;
    red.fill (0xffff0000u);
    red[128] = 0xff00ff00u;
    // Recolouring maps each stored index through the new table, and pixels never drawn (index -1)
    // take the given fill instead.
    strip.recolour (red, juce::Colour (0xff0000ffu));

    EXPECT_EQ (strip.getImage().getPixelAt (1, strip.getRingRow()).getARGB(), 0xff00ff00u);
    EXPECT_EQ (strip.getImage().getPixelAt (1, 0).getARGB(), 0xff0000ffu);
    EXPECT_EQ (indexAt (strip, 1, strip.getRingRow()), 128);

    // Clearing resets the ring to row 0, marks every index -1 and fills the image with the new
    // background.
    strip.clear (background);
    EXPECT_EQ (strip.getRingRow(), 0);
    EXPECT_EQ (indexAt (strip, 1, 3), -1);
    EXPECT_EQ (strip.getImage().getPixelAt (1, 3), background);
}

TEST (WaterfallRowStrip, PickFindsTheBrightestNearbyColumnPreferringTheNearerAndThenTheLeft)
{
    struct Case
    {
        const char* name;
        std::vector<float> levels; // 9 columns
        float pointerX;            // logical; the strip starts at x 40
        int column, index;
    };
    // Pointer x 44 is column 4. A column up to 2 away replaces it only when strictly brighter, and
    // a column 4 away is out of reach. Among equally bright candidates the nearer wins, and on a
    // tie in distance the left one wins. Pointer x 60 points past the last column and is clamped
    // to column 8.
    const std::vector<Case> cases {
        {"own column", {-100, -100, -100, -100, -50, -100, -100, -100, -100}, 44.0f, 4, 128},
        {"brighter neighbour", {-100, -100, -100, -100, -50, -100, 0, -100, -100}, 44.0f, 6, 255},
        {"out of reach", {0, -100, -100, -100, -50, -100, -100, -100, -100}, 44.0f, 4, 128},
        {"nearer of two", {-100, -100, 0, -100, -100, 0, -100, -100, -100}, 44.0f, 5, 255},
        {"left of two at equal distance", {-100, -100, 0, -100, -100, -100, 0, -100, -100}, 44.0f, 2, 255},
        {"equal to own column", {-100, -100, -50, -100, -50, -100, -100, -100, -100}, 44.0f, 4, 128},
        {"clamped to the strip", {-100, -100, -100, -100, -100, -100, -100, -100, -50}, 60.0f, 8, 128},
    };

    for (const auto& c : cases)
    {
        auto strip = makeStrip (9, 6);
        strip.drawRow (c.levels, -100.0f, 0.0f, 1.0f, 1.0f, indexColours());
        WaterfallRowStrip::Pick pick;
        // Logical y 24 is the strip's top row, where the newest row is painted.
        ASSERT_TRUE (strip.pick ({c.pointerX, 24.0f}, 1.0f, {}, pick)) << c.name;
        EXPECT_EQ (pick.column, c.column) << c.name;
        EXPECT_EQ (pick.index, c.index) << c.name;
    }

    auto strip = makeStrip (9, 6);
    WaterfallRowStrip::Pick pick;
    // A strip that has an image but no rows still reports a hit, with the never-drawn index -1. A
    // default strip with no image reports no hit.
    ASSERT_TRUE (strip.pick ({44.0f, 26.0f}, 1.0f, {}, pick));
    EXPECT_EQ (pick.index, -1) << "never drawn";
    EXPECT_FALSE (WaterfallRowStrip().pick ({44.0f, 26.0f}, 1.0f, {}, pick)) << "no image";
}

TEST (WaterfallRowStrip, PickReadsTheRowUnderThePointerAndItsBrightness)
{
    // The logical pointer is scaled into physical pixels, so logical row 0 covers physical rows 0
    // and 1, which hold the newest row.
    auto strip = makeStrip (4, 10, 2.0f); // 8 x 20 physical pixels
    drawLevel (strip, 0.0f, 2.0f, 2.0f);  // oldest row, drawn at brightness 2
    drawLevel (strip, -100.0f, 1.0f, 2.0f);

    WaterfallRowStrip::Pick pick;
    ASSERT_TRUE (strip.pick ({41.0f, 24.0f}, 2.0f, {}, pick)); // logical row 0: the newest
    EXPECT_EQ (pick.index, 0);
    // The pick reports the brightness stored with the row under the pointer, not the brightness of
    // the latest row.
    EXPECT_FLOAT_EQ (pick.gain, 1.0f);

    ASSERT_TRUE (strip.pick ({41.0f, 25.0f}, 2.0f, {}, pick)); // logical row 1: one row older
    EXPECT_EQ (pick.index, 255);
    EXPECT_FLOAT_EQ (pick.gain, 2.0f);
}

namespace
{
/** Paints the strip once into an image of the format through a context of the scale (the
    strip's own scale gives whole pixels), then lets it take the format it noted. */
void paintInto (WaterfallRowStrip& strip, juce::Image::PixelFormat format, float stripScale,
                float contextScale)
{
    juce::Image canvas (format, 400, 300, true);
    {
        juce::Graphics g (canvas);
        // The context's transform matches the strip's own scale for a whole-pixel copy. Any other
        // scale makes the paint a resample.
        g.addTransform (juce::AffineTransform::scale (contextScale));
        strip.draw (g, stripScale, {});
    }
    // The strip takes the format noted during the paint only on this explicit call.
    strip.adoptPaintedFormat();
}

/** Every pixel's colour, whatever the image's format. */
std::vector<juce::uint32> colours (const juce::Image& image)
{
    std::vector<juce::uint32> result;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            result.push_back (image.getPixelAt (x, y).getARGB());
    return result;
}

/** Rows at several levels, one per column step, so that every pixel names its level. */
void drawRamp (WaterfallRowStrip& strip, float scale)
{
    for (int row = 0; row < 5; ++row)
    {
        std::vector<float> levels (static_cast<size_t> (strip.getImage().getWidth()));
        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = -100.0f + static_cast<float> ((i * 7 + static_cast<size_t> (row) * 13) % 100);
        strip.drawRow (levels, -100.0f, 0.0f, 1.0f, scale, indexColours());
    }
}
} // namespace

// The history follows the format of the window it is painted into (so that painting copies
// rows), with the same picture and the same stored levels; a paint that resamples does not count.
TEST (WaterfallRowStrip, TakesThePaintedFormatWithTheSamePicture)
{
    if (!TESSARIN_RENDERER_INTERNALS)
        GTEST_SKIP() << "the painted format is read from the software renderer's state";

    // The opaque-copy fast path is turned on only for this test's scope, since the painted format
    // is read only along that path.
    const FastPaths::ScopedSetting reading (FastPaths::opaqueBlit, true);
    for (auto scale : {1.0f, 2.0f})
    {
        auto strip = makeStrip (30, 12, scale);
        drawRamp (strip, scale);
        const auto picture = colours (strip.getImage());
        const auto indices = strip.getPixelIndices();
        const auto ring = strip.getRingRow();
        ASSERT_EQ (strip.getImage().getFormat(), juce::Image::RGB);

        struct Step
        {
            juce::Image::PixelFormat target;
            float contextScale;
            juce::Image::PixelFormat expected;
        };
        // A whole-pixel paint into ARGB converts the history to ARGB. A half-scale paint into RGB
        // resamples, so the history stays ARGB. A whole-pixel paint into RGB converts it back. The
        // picture, indices and ring row must survive every change.
        for (const auto& step : {Step {juce::Image::ARGB, scale, juce::Image::ARGB},
                                 Step {juce::Image::RGB, scale * 0.5f, juce::Image::ARGB},
                                 Step {juce::Image::ARGB, scale, juce::Image::ARGB},
                                 Step {juce::Image::RGB, scale, juce::Image::RGB}})
        {
            paintInto (strip, step.target, scale, step.contextScale);
            EXPECT_EQ (strip.getImage().getFormat(), step.expected) << "scale " << scale;
            EXPECT_EQ (colours (strip.getImage()), picture) << "scale " << scale;
            EXPECT_EQ (strip.getPixelIndices(), indices);
            EXPECT_EQ (strip.getRingRow(), ring);
        }
    }
}

// An ARGB history draws, recolours, clears (a theme change) and starts afresh at a new size or
// scale exactly as an RGB one does, and keeps its format through all of it.
TEST (WaterfallRowStrip, AnARGBHistoryDrawsRecoloursAndRebuildsAsAnRGBOne)
{
    if (!TESSARIN_RENDERER_INTERNALS)
        GTEST_SKIP() << "the painted format is read from the software renderer's state";

    const FastPaths::ScopedSetting reading (FastPaths::opaqueBlit, true);
    auto rgb = makeStrip (30, 12);
    auto argb = makeStrip (30, 12);
    // One paint into an ARGB canvas gives this strip an ARGB history, while its twin stays RGB.
    paintInto (argb, juce::Image::ARGB, 1.0f, 1.0f);
    ASSERT_EQ (argb.getImage().getFormat(), juce::Image::ARGB);

    const auto expectAlike = [&] (const char* step)
    {
        EXPECT_EQ (argb.getImage().getFormat(), juce::Image::ARGB) << step;
        EXPECT_EQ (colours (argb.getImage()), colours (rgb.getImage())) << step;
        EXPECT_EQ (argb.getPixelIndices(), rgb.getPixelIndices()) << step;
    };

    WaterfallRowStrip::ColourTable other;
    for (size_t i = 0; i < other.size(); ++i)
        other[i] = 0xff000000u | static_cast<juce::uint32> (i << 16 | (255 - i) << 8);
    // A translucent background still fills the history opaquely, as an RGB image keeps it.
    const auto themeBackground = juce::Colour (0x80e0d0c0);

    const std::pair<const char*, std::function<void (WaterfallRowStrip&)>> steps[] = {
        {"rows", [] (WaterfallRowStrip& s) { drawRamp (s, 1.0f); }},
        {"recolour", [&] (WaterfallRowStrip& s) { s.recolour (other, background); }},
        {"theme change", [&] (WaterfallRowStrip& s) { s.clear (themeBackground); }},
        {"rows after the theme change", [] (WaterfallRowStrip& s) { drawRamp (s, 1.0f); }},
        {"new size",
         [&] (WaterfallRowStrip& s) {
             s.layout ({40, 24, 33, 9}, 1.0f, {}, themeBackground);
         }},
        {"new scale",
         [&] (WaterfallRowStrip& s) {
             s.layout ({40, 24, 33, 9}, 2.0f, {}, background);
         }},
        {"rows at the new scale", [] (WaterfallRowStrip& s) { drawRamp (s, 2.0f); }},
    };
    // Each step runs on both strips, and their pictures and indices must then match exactly.
    for (const auto& [name, step] : steps)
    {
        step (rgb);
        step (argb);
        expectAlike (name);
    }
    // The top-left pixel of the ARGB history ends fully opaque.
    EXPECT_EQ (argb.getImage().getPixelAt (0, 0).getAlpha(), 255);
}
