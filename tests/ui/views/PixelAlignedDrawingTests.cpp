#include "ui/views/PixelAlignedDrawing.h"

#include "PixelProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
/** Rows of one column that the stroke covered (alpha above 0). */
int coveredRows (const juce::Image& image, int column)
{
    int rows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        rows += image.getPixelAt (column, y).getAlpha() > 0 ? 1 : 0;
    return rows;
}

/** A horizontal line along the middle of physical row 20 at the given scale. */
juce::Path horizontalLine (float scale)
{
    juce::Path path;
    path.startNewSubPath (2.0f, 20.5f / scale);
    path.lineTo (30.0f, 20.5f / scale);
    return path;
}

/** A noisy curve across the width, lines and quadratic pieces, as a spectrum trace. */
juce::Path noisyCurve (float width, float height)
{
    juce::Random random (11);
    juce::Path path;
    path.startNewSubPath (0.0f, height * random.nextFloat());
    for (float x = 1.5f; x < width; x += 1.5f)
    {
        const auto y = height * (0.2f + 0.6f * random.nextFloat());
        if (random.nextBool())
            path.quadraticTo (x - 0.7f, y - 3.0f, x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

juce::Image strokeAt (float scale, float thickness, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, (int) (32 * scale), (int) (24 * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    strokePathPixelAligned (g, horizontalLine (scale), colour, {}, thickness);
    return image;
}
} // namespace

TEST (PixelAlignedDrawing, StrokeWidthIsAWholeNumberOfPhysicalPixels)
{
    struct Case
    {
        float scale, thickness;
        int physicalRows;
    };
    // 1.5 at scale 2 stays 1.5 (three pixels); 1 at 1.25 snaps down to one pixel; 1.6 at scale 2
    // snaps to 1.5; 1 at 2 is two passes.
    for (auto c : {Case {1.0f, 1.0f, 1}, Case {2.0f, 1.5f, 3}, Case {2.0f, 1.6f, 3}, Case {2.0f, 1.0f, 2},
                   Case {1.25f, 1.0f, 1}, Case {2.0f, 2.0f, 4}})
    {
        const auto image = strokeAt (c.scale, c.thickness, juce::Colours::white);
        EXPECT_EQ (coveredRows (image, (int) (16 * c.scale)), c.physicalRows)
            << c.scale << " x " << c.thickness;
    }

    // Thinner than a physical pixel: one anti-aliased stroke, not snapped.
    const auto thin = strokeAt (2.0f, 0.3f, juce::Colours::white);
    const auto centre = thin.getPixelAt (32, 20);
    EXPECT_GT (centre.getAlpha(), 0);
    EXPECT_LT (centre.getAlpha(), 255);
}

TEST (PixelAlignedDrawing, PassesOfATranslucentStrokeAddUpToItsAlpha)
{
    const auto colour = juce::Colours::white.withAlpha (0.5f);
    const auto image = strokeAt (2.0f, 1.5f, colour);

    // Three passes are shifted along the line (its own row sees them all), two more below it:
    // each pass carries 1 - 0.5^(1 / 2.1) so that three of them cover like the colour.
    const auto pass = 1.0f - std::pow (0.5f, 1.0f / 2.1f);
    EXPECT_NEAR (image.getPixelAt (32, 20).getFloatAlpha(), 1.0f - std::pow (1.0f - pass, 3.0f), 0.02f);
    EXPECT_NEAR (image.getPixelAt (32, 21).getFloatAlpha(), pass, 0.02f);

    EXPECT_EQ (coveredRows (strokeAt (2.0f, 1.5f, juce::Colours::transparentWhite), 32), 0);
}

TEST (PixelAlignedDrawing, PassesFollowTheCallersTransform)
{
    // A vertical line at x 10.25, moved 5 to the right by the caller's transform: at scale 2 its
    // first pass covers physical column 30 and the second the column to its right, and nothing
    // stays at the untransformed place.
    juce::Image image (juce::Image::ARGB, 64, 48, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        juce::Path line;
        line.startNewSubPath (10.25f, 2.0f);
        line.lineTo (10.25f, 20.0f);
        strokePathPixelAligned (g, line, juce::Colours::white,
                                juce::AffineTransform::translation (5.0f, 0.0f), 1.0f);
    }

    for (const auto& [column, covered] :
         {std::pair {29, false}, {30, true}, {31, true}, {32, false}, {20, false}})
        EXPECT_EQ (image.getPixelAt (column, 20).getAlpha() > 0, covered) << "column " << column;
    EXPECT_EQ (image.getPixelAt (30, 20).getAlpha(), 255);
}

TEST (PixelAlignedDrawing, NothingIsStrokedForAnEmptyPathOrClip)
{
    juce::Image image (juce::Image::ARGB, 32, 24, true);
    juce::Graphics g (image);
    strokePathPixelAligned (g, juce::Path(), juce::Colours::white, {}, 1.0f);
    g.reduceClipRegion (0, 0, 0, 0);
    strokePathPixelAligned (g, horizontalLine (1.0f), juce::Colours::white, {}, 1.0f);
    EXPECT_EQ (coveredRows (image, 16), 0);
}

TEST (PixelAlignedDrawing, ImageRegionStretchesTheWholeImageIntoTheRectangle)
{
    juce::Image cached (juce::Image::ARGB, 2, 2, true);
    cached.setPixelAt (0, 0, juce::Colours::red);
    cached.setPixelAt (1, 1, juce::Colours::blue);

    juce::Image screen (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (screen);
        drawImageRegion (g, cached, 10, 10, 20, 20);
    }
    EXPECT_EQ (screen.getPixelAt (12, 12), juce::Colours::red);
    EXPECT_EQ (screen.getPixelAt (27, 27), juce::Colours::blue);
    EXPECT_EQ (screen.getPixelAt (5, 5).getAlpha(), 0);
    EXPECT_EQ (screen.getPixelAt (35, 35).getAlpha(), 0);

    // A clip that misses the rectangle, or a null image, draws nothing.
    juce::Image untouched (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (untouched);
    g.reduceClipRegion (0, 0, 8, 8);
    drawImageRegion (g, cached, 10, 10, 20, 20);
    drawImageRegion (g, juce::Image(), 0, 0, 40, 40);
    EXPECT_EQ (untouched.getPixelAt (4, 4).getAlpha(), 0);
}

TEST (PixelAlignedDrawing, StrokeIntoAnImageDrawsWhatTheContextDraws)
{
    // The clip is in the image's pixels; the caller's transform goes under the pixel transform.
    struct Case
    {
        const char* name;
        float scale;
        float thickness;
        juce::Colour colour;
        juce::Image::PixelFormat format;
        juce::AffineTransform transform; // the caller's, applied to the path
        juce::Rectangle<int> clip;       // in the image's pixels
    };
    const auto trace = juce::Colour (0xff3fa9f5), guide = juce::Colour (0x59f2c14e);
    const juce::Rectangle<int> all (0, 0, 1000, 1000), part (37, 15, 150, 61);
    const Case cases[] {
        {"one pixel, scale 1, rgb", 1.0f, 1.0f, trace, juce::Image::RGB, {}, all},
        {"two passes, scale 2, rgb", 2.0f, 1.0f, trace, juce::Image::RGB, {}, all},
        {"two passes, scale 2, argb, translucent", 2.0f, 1.0f, guide, juce::Image::ARGB, {}, all},
        {"two passes clipped, moved by the caller", 2.0f, 1.0f, guide, juce::Image::RGB,
         juce::AffineTransform::translation (3.0f, 4.5f), part},
        {"three passes, scale 3, argb", 3.0f, 1.0f, trace.withAlpha (0.8f), juce::Image::ARGB, {}, part},
        {"three passes at 2 (1.5 units wide), rgb", 2.0f, 1.5f, trace, juce::Image::RGB, {}, all},
        {"fractional scale, one pass", 1.5f, 1.0f, guide, juce::Image::RGB, {}, part},
        {"fractional scale, two passes", 2.5f, 1.0f, trace, juce::Image::ARGB, {}, all},
    };

    for (const auto& c : cases)
    {
        const auto width = (int) std::ceil (100.0f * c.scale), height = (int) std::ceil (50.0f * c.scale);
        const auto curve = noisyCurve (100.0f, 50.0f);
        const auto background = juce::Colour (0xff14181c);
        juce::Image viaContext (c.format, width, height, false), direct (c.format, width, height, false);
        viaContext.clear (viaContext.getBounds(), background);
        direct.clear (direct.getBounds(), background);
        {
            juce::Graphics g (viaContext);
            g.reduceClipRegion (c.clip);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            strokePathPixelAligned (g, curve, c.colour, c.transform, c.thickness);
        }
        strokePathPixelAligned (direct, c.clip, juce::AffineTransform::scale (c.scale), curve, c.colour,
                                c.transform, c.thickness);

        EXPECT_TRUE (PixelProbes::sameImages (viaContext, direct)) << c.name;
        EXPECT_GT (PixelProbes::inkCount (direct, direct.getBounds(), background, 2), width) << c.name;
    }
}

TEST (PixelAlignedDrawing, StrokeIntoAnImageStaysInsideItsClipAndImage)
{
    juce::Image image (juce::Image::RGB, 60, 40, true);
    juce::Path line;
    line.startNewSubPath (-10.0f, 10.25f);
    line.lineTo (70.0f, 10.25f);
    strokePathPixelAligned (image, {20, 0, 10, 40}, juce::AffineTransform::scale (2.0f), line,
                            juce::Colours::white, {}, 1.0f);
    EXPECT_EQ (PixelProbes::inkBounds (image, image.getBounds(), juce::Colours::black, 0),
               juce::Rectangle<int> (20, 20, 10, 2));

    // A clip beyond the image, an empty path, a transparent colour: nothing, and no fault.
    juce::Image untouched (juce::Image::ARGB, 30, 20, true);
    strokePathPixelAligned (untouched, {-50, -50, 500, 500}, juce::AffineTransform::scale (2.0f), line,
                            juce::Colours::transparentWhite, {}, 1.0f);
    strokePathPixelAligned (untouched, {40, 40, 10, 10}, {}, line, juce::Colours::white, {}, 1.0f);
    strokePathPixelAligned (untouched, untouched.getBounds(), {}, juce::Path(), juce::Colours::white, {},
                            1.0f);
    EXPECT_TRUE (PixelProbes::inkBounds (untouched, untouched.getBounds(), juce::Colours::transparentBlack, 0)
                     .isEmpty());
}
