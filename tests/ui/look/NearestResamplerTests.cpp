/*
 * Checks that NearestResampler::drawTransformed leaves exactly the bytes that
 * juce::Graphics::drawImageTransformed leaves at low resampling quality. translucentSource and
 * noisyTarget build fixed-seed images, and resampleCases prepare the context's transform, clip,
 * origin, opacity or layer. placements give the image's transforms, and drawResampled performs one
 * drawing either way into its own copy of the target. The test crosses 2 target formats, 14 cases,
 * 5 placements and 2 sources (whole and a subsection), giving 280 comparisons.
 */
#include "PixelProbes.h"
#include "ui/look/NearestResampler.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** Premultiplied noise, a quarter of it transparent, under a soft blob that fades to nothing:
    every source alpha from 0 to 255 meets the target. */
juce::Image translucentSource (int width, int height)
{
    // The image starts cleared, so the skipped quarter stays fully transparent, and the fixed seed
    // makes every run draw the same noise.
    juce::Image source (juce::Image::ARGB, width, height, true);
    juce::Random random (20261215);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (random.nextInt (4) != 0)
                source.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    juce::Graphics g (source);
    // A radial gradient runs from 70% orange at (0.3w, 0.4h) to transparent black at (w, 0).
    // Painted over the left half, it adds smooth partial alpha on top of the noise.
    g.setGradientFill (juce::ColourGradient (juce::Colours::orange.withAlpha (0.7f), 0.3f * (float) width,
                                             0.4f * (float) height, juce::Colours::transparentBlack,
                                             (float) width, 0.0f, true));
    g.fillRect (0, 0, width / 2, height);
    return source;
}

/** A target of random pixels: opaque for RGB, of any alpha for ARGB (its alpha is blended too). */
juce::Image noisyTarget (juce::Image::PixelFormat format, juce::int64 seed)
{
    // Left uncleared because every pixel is overwritten below.
    juce::Image target (format, 240, 170, false);
    juce::Random random (seed);
    for (int y = 0; y < target.getHeight(); ++y)
        for (int x = 0; x < target.getWidth(); ++x)
            target.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));
    return target;
}

struct ResampleCase
{
    const char* name;
    std::function<void (juce::Graphics&)> setup;
    // Set when setup begins a transparency layer, so that drawResampled ends the layer after
    // drawing.
    bool layer = false;
};

const ResampleCase resampleCases[] = {
    {"the whole target", [] (juce::Graphics&) {}},
    {"scale 1.5", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); }},
    {"scale 2", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); }},
    {"rectangles excluded, as opaque children are",
     [] (juce::Graphics& g)
     {
         g.excludeClipRegion ({40, 30, 90, 50});
         g.excludeClipRegion ({150, 0, 13, 170});
         g.excludeClipRegion ({60, 120, 1, 1});
     }},
    {"rectangles excluded at scale 1.5 (their edges fall between pixels)",
     [] (juce::Graphics& g)
     {
         // The transform comes first, so the excluded rectangles are scaled; 27, 21 becomes 40.5,
         // 31.5 in target pixels.
         g.addTransform (juce::AffineTransform::scale (1.5f));
         g.excludeClipRegion ({27, 21, 60, 33});
         g.excludeClipRegion ({101, 0, 9, 120});
     }},
    {"a child's origin and bounds",
     [] (juce::Graphics& g)
     {
         // The clip set after the origin uses the moved coordinates, here covering target pixels
         // 23..173 by 17..107.
         g.setOrigin ({23, 17});
         g.reduceClipRegion (0, 0, 150, 90);
     }},
    {"a child's origin at scale 1.5",
     [] (juce::Graphics& g)
     {
         g.addTransform (juce::AffineTransform::scale (1.5f));
         // Scaled by 1.5, the origin 13, 9 lands at 19.5, 13.5 in target pixels.
         g.setOrigin ({13, 9});
         g.reduceClipRegion (0, 0, 101, 61);
     }},
    {"a clip whose edges cover pixels in part",
     [] (juce::Graphics& g)
     {
         juce::Path ellipse;
         ellipse.addEllipse (8.3f, 6.6f, 190.0f, 141.0f);
         g.reduceClipRegion (ellipse);
     }},
    {"translucent", [] (juce::Graphics& g) { g.setOpacity (0.6f); }},
    {"all but opaque (runs blended plainly, lone pixels weighed)",
     [] (juce::Graphics& g) { g.setOpacity (0.995f); }},
    {"inside a transparency layer", [] (juce::Graphics& g) { g.beginTransparencyLayer (0.7f); }, true},
    {"nothing left by the clip",
     [] (juce::Graphics& g) {
         // This lies wholly outside the 240 x 170 target, leaving an empty clip.
         g.reduceClipRegion ({300, 300, 5, 5});
     }},
    {"rotated: the framework's drawing",
     [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (0.2f)); }},
    {"smooth resampling: the framework's drawing",
     [] (juce::Graphics& g) { g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality); }},
};

/** The DnB field's enlargement (about 2.12) at drifting sub-pixel offsets on either side of
    the origin, a shrink, and a whole-pixel translation (the framework's blit). */
const juce::AffineTransform placements[] = {
    juce::AffineTransform::scale (2.12f).translated (0.37f, 0.81f),
    juce::AffineTransform::scale (2.12f, 2.09f).translated (-3.61f, -0.27f),
    juce::AffineTransform::scale (2.12f).translated (-0.05f, 2.5f),
    juce::AffineTransform::scale (0.7f).translated (10.2f, -4.9f),
    juce::AffineTransform::translation (5.0f, 3.0f),
};

void drawResampled (const juce::Image& target, const ResampleCase& c, const juce::Image& source,
                    const juce::AffineTransform& placement, bool framework)
{
    juce::Graphics g (target);
    // Low quality is set before the case's setup so the smooth-resampling case can override it,
    // and both drawings get identical settings.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    c.setup (g);

    if (framework)
        g.drawImageTransformed (source, placement);
    else
        NearestResampler::drawTransformed (g, source, placement);

    if (c.layer)
        g.endTransparencyLayer();
}
} // namespace

// Byte for byte the framework's own drawing, whatever the target's format, transform, clip,
// origin and opacity, and wherever the enlarged image lands.
TEST (NearestResampler, DrawsTheFrameworksNearestPixels)
{
    const auto whole = translucentSource (97, 67);
    // The subsection shares the whole image's pixels, offset by 11, 5, so both drawings read a
    // source that begins partway into its data.
    const auto subsection = whole.getClippedImage ({11, 5, 70, 50});

    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
        for (const auto& c : resampleCases)
            for (const auto& placement : placements)
                for (const auto* source : {&whole, &subsection})
                {
                    // A fresh target from the same seed each time, copied so that both drawings
                    // start from identical pixels.
                    const auto target = noisyTarget (format, 3);
                    auto expected = target.createCopy();
                    auto actual = target.createCopy();
                    drawResampled (expected, c, *source, placement, true);
                    drawResampled (actual, c, *source, placement, false);

                    EXPECT_TRUE (PixelProbes::sameImages (actual, expected))
                        << c.name << ", into " << (format == juce::Image::ARGB ? "ARGB" : "RGB")
                        << ", placed at " << placement.getTranslationX() << ", "
                        << placement.getTranslationY() << (source == &subsection ? ", a subsection" : "");
                }
}
