#include "PixelProbes.h"
#include "ui/look/ColourFieldLayer.h"

#include <gtest/gtest.h>

namespace
{
/** A soft field like the DnB colour fields: translucent blobs over transparency, in an image a
    fraction of the render's size, with random premultiplied pixels in one corner so that a
    misplaced sample shows. */
juce::Image softFieldForLayerTests (int width, int height)
{
    juce::Image field (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (field);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xb300a6b4), 0.3f * (float) width,
                                                 0.4f * (float) height, juce::Colours::transparentBlack,
                                                 0.7f * (float) width, 0.0f, true));
        g.fillAll();
    }
    const auto corner = PixelProbes::noise (juce::Image::ARGB, width / 4, height / 4, 5, false);
    juce::Graphics (field).drawImageAt (corner, 0, 0);
    return field;
}

/** What the blend stands for: the framework drawing the field over the frame at low quality. */
juce::Image frameDrawnByTheFramework (const juce::Image& render, const ColourFieldLayer::Field& placed)
{
    auto expected = render.createCopy();
    juce::Graphics g (expected);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    if (placed.image != nullptr)
        g.drawImageTransformed (*placed.image, placed.toFrame);
    return expected;
}
} // namespace

TEST (ColourFieldLayer, LooksAsTheFrameworkDrawsTheField)
{
    const auto field = softFieldForLayerTests (80, 45);

    struct Case
    {
        const char* name;
        juce::Image::PixelFormat format;
        juce::AffineTransform toFrame;
    };
    // The field covers the render as the design canvas does (cropped), or sits inside it on
    // whole pixels.
    const Case cases[] {
        {"RGB, covering", juce::Image::RGB, juce::AffineTransform::scale (4.3f).translated (-11.0f, -4.5f)},
        {"RGB, inside", juce::Image::RGB, juce::AffineTransform::scale (2.0f, 3.0f).translated (7.0f, 5.0f)},
        {"ARGB, covering", juce::Image::ARGB,
         juce::AffineTransform::scale (4.05f).translated (-3.25f, -9.0f)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto render = PixelProbes::noise (c.format, 301, 173, 17, true);
        ColourFieldLayer::Field placed;
        placed.image = &field;
        placed.toFrame = c.toFrame;

        // Band by band, as a frame is composed.
        ColourFieldLayer layer;
        auto ours = render.createCopy();
        for (int top = 0; top < ours.getHeight(); top += 16)
            layer.blendInto (ours, placed, {top, top + 16});
        const auto theirs = frameDrawnByTheFramework (render, placed);

        // Samples rounded to another source pixel now and then; blends to the byte.
        const auto apart = PixelProbes::difference (ours, theirs);
        EXPECT_LT (apart.mean, 0.2);
        EXPECT_GT (PixelProbes::difference (ours, render).mean, 5.0) << "the field is there";

        // Where the field is clear (near its bottom-right corner, outside the blob), the render
        // as it is.
        const auto clear = juce::Point<float> (70.5f, 40.5f).transformedBy (c.toFrame).toInt();
        if (render.getBounds().contains (clear))
        {
            EXPECT_EQ (PixelProbes::bytesApart (ours, render, clear.x, clear.y), 0);
        }
    }
}

TEST (ColourFieldLayer, FollowsANewFieldAFieldMovedAndAFrameOfAnotherFormat)
{
    // The field's columns and its last row are kept between frames: a field drawn anew (its
    // generation), moved, or blended into another format must not be blended from them.
    auto field = softFieldForLayerTests (40, 20);
    ColourFieldLayer layer;
    ColourFieldLayer::Field placed;
    placed.image = &field;
    // Not a whole scale: a pixel exactly on a field pixel's edge may round to either neighbour.
    placed.toFrame = juce::AffineTransform::scale (3.05f);

    const auto blendsAsTheFrameworkDraws = [&] (juce::Image::PixelFormat format)
    {
        const auto render = PixelProbes::noise (format, 120, 60, 3, true);
        auto ours = render.createCopy();
        layer.blendInto (ours, placed, {0, ours.getHeight()});
        return PixelProbes::difference (ours, frameDrawnByTheFramework (render, placed)).mean < 0.2;
    };

    EXPECT_TRUE (blendsAsTheFrameworkDraws (juce::Image::RGB));
    field.clear ({0, 0, 40, 20}, juce::Colour (0x80ff0000));
    placed.generation = 1;
    EXPECT_TRUE (blendsAsTheFrameworkDraws (juce::Image::RGB)) << "a field drawn anew";
    placed.toFrame = juce::AffineTransform::scale (3.05f).translated (7.0f, 2.0f);
    EXPECT_TRUE (blendsAsTheFrameworkDraws (juce::Image::RGB)) << "the field moved";
    EXPECT_TRUE (blendsAsTheFrameworkDraws (juce::Image::ARGB)) << "a frame of the window's format";

    // No field: the frame as it was.
    const auto render = PixelProbes::noise (juce::Image::RGB, 120, 60, 4, true);
    auto untouched = render.createCopy();
    layer.blendInto (untouched, {}, {0, untouched.getHeight()});
    EXPECT_TRUE (PixelProbes::sameImages (untouched, render));
}
