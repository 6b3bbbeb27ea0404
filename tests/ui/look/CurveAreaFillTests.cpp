#include "ui/look/CurveAreaFill.h"

#include "PixelProbes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** A jagged curve like a noisy spectrum: lines and quadratic pieces left to right. */
juce::Path jaggedCurve (float width, float top, float depth, int points)
{
    juce::Random random (3);
    juce::Path path;
    path.startNewSubPath (0.0f, top + depth * random.nextFloat());
    for (int i = 1; i <= points; ++i)
    {
        const auto x = width * (float) i / (float) points;
        const auto y = top + depth * random.nextFloat();
        if (i % 3 == 0)
            path.quadraticTo (x - width / (float) points / 2.0f, y - depth * 0.2f, x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

/** The same curve closed down to `bottom`, as the framework fills it. */
juce::Path closedDownTo (const juce::Path& curve, float bottom)
{
    auto closed = curve;
    juce::Path::Iterator first (curve);
    first.next();
    closed.lineTo (curve.getCurrentPosition().x, bottom);
    closed.lineTo (first.x1, bottom);
    closed.closeSubPath();
    return closed;
}

/** How much of the white fill a pixel holds: its alpha over transparency, its level over black. */
int coverage (const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt (x, y);
    return image.getFormat() == juce::Image::ARGB ? pixel.getAlpha() : pixel.getGreen();
}
} // namespace

TEST (CurveAreaFill, CoversWhatTheFrameworkFillCovers)
{
    struct Case
    {
        const char* name;
        juce::Image::PixelFormat format;
        juce::AffineTransform transform;
        float bottom; // in the image's pixels
        juce::Rectangle<int> clip;
    };
    const Case cases[] {
        {"rgb, scale 1", juce::Image::RGB, {}, 90.0f, {0, 0, 200, 100}},
        {"argb, scale 2", juce::Image::ARGB, juce::AffineTransform::scale (2.0f), 90.0f, {0, 0, 200, 100}},
        {"fractional offset and bottom",
         juce::Image::RGB,
         juce::AffineTransform::scale (1.5f).translated (3.5f, 0.25f),
         85.5f,
         {0, 0, 200, 100}},
        {"clipped on every side",
         juce::Image::RGB,
         juce::AffineTransform::translation (12.0f, 0.0f),
         95.0f,
         {30, 35, 120, 40}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto curve = jaggedCurve (120.0f, 5.0f, 35.0f, 60); // above every bottom, as in a plot
        const auto colour = juce::Colours::white.withAlpha (0.6f);

        CurveAreaFill fill;
        fill.setCurve (curve, c.transform, c.bottom, c.clip);
        const auto fillOurs = [&] (juce::Image image)
        {
            fill.fill (image, colour);
            return image;
        };
        const auto fillTheirs = [&] (juce::Image image)
        {
            juce::Graphics g (image);
            g.reduceClipRegion (c.clip);
            g.setColour (colour);
            const auto bottomInCurve = (c.bottom - c.transform.getTranslationY()) / c.transform.mat11;
            g.fillPath (closedDownTo (curve, bottomInCurve), c.transform);
            return image;
        };
        const auto ours = fillOurs (juce::Image (c.format, 200, 100, true));
        const auto theirs = fillTheirs (juce::Image (c.format, 200, 100, true));

        // Over random pixels, every pixel both fills cover whole (the most a pixel holds) is
        // blended as the framework blends it, within a rounding step.
        const auto background = PixelProbes::noise (c.format, 200, 100, 11, false);
        const auto oursOverNoise = fillOurs (background.createCopy());
        const auto theirsOverNoise = fillTheirs (background.createCopy());
        int whole = 0, wholePixels = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                whole = std::max (whole, coverage (theirs, x, y));

        // Within a small step on the antialiased edges (a whole-pixel fault would differ by 153),
        // the same covered area, nothing outside the clip.
        long ourTotal = 0, theirTotal = 0;
        int largest = 0;
        for (int y = 0; y < 100; ++y)
        {
            for (int x = 0; x < 200; ++x)
            {
                const auto a = coverage (ours, x, y), b = coverage (theirs, x, y);
                ourTotal += a;
                theirTotal += b;
                largest = std::max (largest, std::abs (a - b));
                if (a == whole && b == whole)
                {
                    ++wholePixels;
                    EXPECT_LE (PixelProbes::bytesApart (oursOverNoise, theirsOverNoise, x, y), 1)
                        << x << ", " << y;
                }
                if (!c.clip.contains (x, y))
                {
                    EXPECT_EQ (a, 0) << x << ", " << y;
                }
            }
        }
        EXPECT_GT (theirTotal, 0);
        EXPECT_NEAR ((double) ourTotal, (double) theirTotal, 0.002 * (double) theirTotal);
        EXPECT_LE (largest, 32);
        EXPECT_GT (wholePixels, c.clip.getWidth() * 5);
    }
}

TEST (CurveAreaFill, RowColoursAndEmptyCurves)
{
    // A flat curve at y 20.5 over 10..50, down to 40: half of row 20, rows 21..39 whole,
    // each in its row's colour; nothing else.
    juce::Path flat;
    flat.startNewSubPath (10.0f, 20.5f);
    flat.lineTo (50.0f, 20.5f);

    juce::Image image (juce::Image::ARGB, 64, 48, true);
    CurveAreaFill fill;
    fill.setCurve (flat, {}, 40.0f, image.getBounds());
    fill.fill (image, [] (int row) { return juce::Colour::greyLevel ((float) row / 64.0f).getPixelARGB(); });

    EXPECT_EQ (image.getPixelAt (30, 19).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (30, 20).getAlpha(), 128, 2);
    EXPECT_EQ (image.getPixelAt (30, 30), juce::Colour::greyLevel (30.0f / 64.0f));
    EXPECT_EQ (image.getPixelAt (30, 39).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (30, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (9, 30).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 30).getAlpha(), 0);

    // No curve, or one that is not finite, draws nothing.
    juce::Image untouched (juce::Image::RGB, 16, 16, true);
    juce::Path broken, empty;
    broken.startNewSubPath (0.0f, 2.0f);
    broken.lineTo (8.0f, std::nanf (""));
    for (const auto* curve : {&broken, &empty})
    {
        fill.setCurve (*curve, {}, 16.0f, untouched.getBounds());
        fill.fill (untouched, juce::Colours::white);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ (untouched.getPixelAt (x, y), juce::Colours::black);
}
