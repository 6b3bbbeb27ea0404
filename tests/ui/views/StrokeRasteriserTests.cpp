/*
 * Checks that StrokeRasteriser writes exactly the same bytes as JUCE's own EdgeTable route. The
 * rasteriser rasterises a stroked outline once and then blends several passes offset by whole
 * pixels. noisyTrace builds seeded traces shaped like a spectrum, and noiseImage fills random
 * backgrounds so that every channel byte matters. frameworkPasses produces the reference result,
 * and firstDifference reports the first pixel that differs. The second test runs
 * strokePathPixelAligned on the same inputs, including a trace the rasteriser declines, and
 * expects identical output.
 */
#include "ui/views/StrokeRasteriser.h"

#include "ui/views/PixelAlignedDrawing.h"
#include "ui/views/SolidColourBlend.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
/** A noisy trace across `width` units, as a spectrum draws one: lines and quadratic pieces a
    fraction of a unit to a few units apart, with spikes, flat runs, vertical drops and a few
    steps backwards. */
juce::Path noisyTrace (juce::int64 seed, float width, float height)
{
    // Seeding makes each seed rebuild the same trace in both the reference and the tested route.
    juce::Random random (seed);
    juce::Path path;
    // The trace starts 4 units before the image and runs 4 past its width, so the stroke crosses
    // both side edges.
    auto x = -4.0f, y = height * 0.5f;
    path.startNewSubPath (x, y);
    while (x < width + 4.0f)
    {
        // One step in 20 is a spike (kind 0) and one steps backwards (kind 1). Kinds 2 to 4
        // advance 0.05 to 0.35 units, and the rest 0.3 to 3.3.
        const auto kind = random.nextInt (20);
        if (kind == 0)
            y = height * (1.2f * random.nextFloat() - 0.1f); // a spike or a drop, maybe beyond the image
        else if (kind == 1)
            x -= 0.3f * random.nextFloat();
        else
            x += kind < 5 ? 0.05f + 0.3f * random.nextFloat() : 0.3f + 3.0f * random.nextFloat();
        // Kinds 4 to 7 keep y unchanged. Every other kind except a spike takes a random-walk step,
        // clamped to between 1 and height - 1.
        if (kind > 3 && kind < 8)
            y += 0.0f; // a flat run
        else if (kind != 0)
            y = juce::jlimit (1.0f, height - 1.0f, y + (random.nextFloat() - 0.5f) * height * 0.2f);

        // One point in three is reached by a quadratic, with a control point 0.4 units back and up
        // to 3 units off vertically.
        if (random.nextInt (3) == 0)
            path.quadraticTo (x - 0.4f, y + (random.nextFloat() - 0.5f) * 6.0f, x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

/** Random pixels, so that every blend shows in every byte. */
juce::Image noiseImage (juce::Image::PixelFormat format, int width, int height, juce::int64 seed)
{
    juce::Image image (format, width, height, false);
    juce::Random random (seed);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // RGB pixels are opaque; ARGB pixels get a random alpha, so the alpha blending is
            // exercised too.
            const auto alpha = (juce::uint8) (format == juce::Image::RGB ? 255 : random.nextInt (256));
            data.setPixelColour (x, y,
                                 juce::Colour ((juce::uint8) random.nextInt (256),
                                               (juce::uint8) random.nextInt (256),
                                               (juce::uint8) random.nextInt (256), alpha));
        }
    return image;
}

/** The passes through the framework: one edge table, copied, moved and clipped for each pass
    as a context clips a fill, and iterated. */
void frameworkPasses (juce::Image& image, juce::Rectangle<int> clip, const juce::Path& outline,
                      const juce::AffineTransform& toPixels, int passes, juce::PixelARGB colour)
{
    // The table's clip is extended by reach pixels to the left and top. Each pass shifted right or
    // down then still covers the clip's first column or row.
    const auto reach = passes - 1;
    const juce::EdgeTable table (clip.withLeft (clip.getX() - reach).withTop (clip.getY() - reach), outline,
                                 toPixels);
    // Right-shifted passes are clipped by an edge table whose right edge sits 1/256 px inside the
    // clip. Unshifted passes use the plain rectangle. This mirrors the two ways a context clips
    // these fills.
    const juce::EdgeTable movedRightClip (clip.toFloat().withRight ((float) clip.getRight() - 1.0f / 256.0f));
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    auto fill = [&] (int dx, int dy)
    {
        // Each pass works on its own copy, so translations do not add up from one pass to the
        // next.
        auto pass = table;
        pass.translate ((float) dx, dy);
        if (dx > 0)
            pass.clipToEdgeTable (movedRightClip);
        else
            pass.clipToRectangle (clip);
        if (image.getFormat() == juce::Image::RGB)
        {
            SolidColourBlend<juce::PixelRGB> blend (data, colour);
            pass.iterate (blend);
        }
        else
        {
            SolidColourBlend<juce::PixelARGB> blend (data, colour);
            pass.iterate (blend);
        }
    };
    // For passes = 2 this fills (0,0), (1,0) and (0,1): 2 x passes - 1 fills in total. For passes
    // = 1 it is a single fill.
    for (int i = 0; i < passes; ++i)
        fill (i, 0);
    for (int i = 1; i < passes; ++i)
        fill (0, i);
}

/** The first pixel where two images of one size and format differ, as text; empty if none. */
std::string firstDifference (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
    {
        // Whole rows are compared with memcmp first, and only a row that differs is scanned pixel
        // by pixel.
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y),
                         (size_t) (a.getWidth() * da.pixelStride)) == 0)
            continue;
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return ("pixel " + juce::String (x) + ", " + juce::String (y) + ": " +
                        da.getPixelColour (x, y).toDisplayString (true) + " instead of " +
                        db.getPixelColour (x, y).toDisplayString (true))
                    .toStdString();
    }
    return {};
}
} // namespace

TEST (StrokeRasteriser, PassesMatchTheFrameworksEdgeTablesByteForByte)
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> phase; // the trace's offset in pixels
        juce::Image::PixelFormat format;
        float alpha;
        juce::Rectangle<int> clip; // within the 251 x 173 image
    };
    const juce::Rectangle<int> all (0, 0, 251, 173);
    // roundToInt gives 2 passes at scale 1.5, as at 2. The sub-pixel phases and the clips of one
    // row or one column exercise edge rounding.
    const Case cases[] {
        {"scale 1, rgb, opaque", 1.0f, {}, juce::Image::RGB, 1.0f, all},
        {"scale 1, argb, faint, odd clip", 1.0f, {0.37f, 0.61f}, juce::Image::ARGB, 0.11f, {37, 15, 151, 97}},
        {"scale 1.5, argb, half", 1.5f, {0.5f, 0.25f}, juce::Image::ARGB, 0.5f, all},
        {"scale 1.5, rgb, left strip", 1.5f, {0.13f, 0.9f}, juce::Image::RGB, 0.8f, {0, 3, 97, 167}},
        {"scale 2, rgb, opaque", 2.0f, {}, juce::Image::RGB, 1.0f, all},
        {"scale 2, rgb, translucent, right strip",
         2.0f,
         {0.7f, 0.3f},
         juce::Image::RGB,
         0.35f,
         {168, 0, 83, 173}},
        {"scale 2, argb, left strip", 2.0f, {0.01f, 0.99f}, juce::Image::ARGB, 0.8f, {0, 0, 128, 173}},
        {"scale 2, argb, one column", 2.0f, {0.45f, 0.55f}, juce::Image::ARGB, 0.6f, {131, 7, 1, 150}},
        {"scale 2, rgb, one row", 2.0f, {0.2f, 0.2f}, juce::Image::RGB, 0.9f, {3, 86, 240, 1}},
        {"scale 3, argb, opaque, odd clip",
         3.0f,
         {0.33f, 0.66f},
         juce::Image::ARGB,
         1.0f,
         {41, 29, 157, 111}},
        {"scale 3, rgb, faint, both edges", 3.0f, {0.9f, 0.1f}, juce::Image::RGB, 0.05f, all},
        {"scale 3, rgb, two columns", 3.0f, {}, juce::Image::RGB, 0.7f, {249, 0, 2, 173}},
    };

    // One rasteriser for every case, as a painter keeps one: rows left from a larger outline
    // must not leak into a smaller one.
    StrokeRasteriser rasteriser;
    // The seed advances with every trace, so the 12 cases x 4 traces use 48 different traces.
    juce::int64 seed = 1;
    for (const auto& c : cases)
    {
        for (int trace = 0; trace < 4; ++trace, ++seed)
        {
            const auto passes = juce::roundToInt (c.scale);
            const auto toPixels = juce::AffineTransform::scale (c.scale).translated (c.phase);
            juce::Path outline;
            // A stroke width of 1 / scale view units is one pixel after scaling. The trace spans
            // 251 / scale units, so it covers the whole image.
            juce::PathStrokeType (1.0f / c.scale)
                .createStrokedPath (outline, noisyTrace (seed, 251.0f / c.scale, 173.0f / c.scale), {},
                                    c.scale);
            const auto colour = juce::Colour (0xff3fa9f5).withAlpha (c.alpha).getPixelARGB();

            const auto background = noiseImage (c.format, all.getWidth(), all.getHeight(), seed);
            auto expected = background.createCopy(), actual = background.createCopy();
            frameworkPasses (expected, c.clip, outline, toPixels, passes, colour);
            // The reference must differ from the background, so an empty difference cannot pass
            // without anything being drawn.
            ASSERT_NE (firstDifference (expected, background), "") << c.name << ": the trace misses the clip";

            const auto reach = passes - 1;
            // The rasteriser gets the same extended clip as the reference table and must accept
            // every trace in these cases.
            ASSERT_TRUE (rasteriser.rasterise (
                c.clip.withLeft (c.clip.getX() - reach).withTop (c.clip.getY() - reach), outline, toPixels))
                << c.name;
            {
                // The BitmapData is scoped so that it is released before the images are compared.
                const juce::Image::BitmapData data (actual, juce::Image::BitmapData::readWrite);
                rasteriser.blendPasses (data, colour, passes, c.clip);
            }
            EXPECT_EQ (firstDifference (actual, expected), "") << c.name << ", trace " << trace;
        }
    }
}

TEST (StrokeRasteriser, StrokesIntoAnImageComeOutAsTheFrameworksPasses)
{
    // Through the rasteriser, and through the framework for a trace with a point so far off
    // that its arithmetic leaves the range the rasteriser reproduces: the same bytes either way.
    const juce::Rectangle<int> clip (5, 3, 200, 150);
    const auto colour = juce::Colour (0xff7fd0ff);
    for (const auto scale : {1.0f, 2.0f})
    {
        for (const auto farOff : {false, true})
        {
            auto trace = noisyTrace (77, 220.0f / scale, 160.0f / scale);
            if (farOff)
                trace.lineTo (5.0e6f, 10.0f);
            const auto toPixels = juce::AffineTransform::scale (scale);
            const auto passes = juce::roundToInt (scale);
            juce::Path outline;
            juce::PathStrokeType (1.0f / scale).createStrokedPath (outline, trace, {}, scale);
            StrokeRasteriser rasteriser;
            // rasterise() returns false exactly for the trace with the point at x 5e6.
            EXPECT_EQ (rasteriser.rasterise (
                           clip.withLeft (clip.getX() - passes + 1).withTop (clip.getY() - passes + 1),
                           outline, toPixels),
                       !farOff);

            const auto background = noiseImage (juce::Image::RGB, 220, 160, 5);
            auto expected = background.createCopy(), actual = background.createCopy();
            frameworkPasses (expected, clip, outline, toPixels, passes, colour.getPixelARGB());
            // strokePathPixelAligned receives the unstroked trace, and must match the reference
            // whether or not the rasteriser accepts it.
            strokePathPixelAligned (actual, clip, toPixels, trace, colour, {}, 1.0f);
            ASSERT_NE (firstDifference (expected, background), "");
            EXPECT_EQ (firstDifference (actual, expected), "")
                << "scale " << scale << (farOff ? ", far off" : "");
        }
    }
}
