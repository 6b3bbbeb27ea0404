#include "PixelProbes.h"
#include "ui/look/SkinFrame.h"

#include <gtest/gtest.h>

namespace
{
/** A soft field like the DnB colour fields: translucent blobs over transparency, in an image a
    fraction of the render's size, with random premultiplied pixels in one corner so that a
    misplaced sample shows. */
juce::Image softFieldForFrameTests (int width, int height)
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

/** What the frame stands for: the framework drawing the field over the render at low quality. */
juce::Image frameDrawnByTheFramework (const juce::Image& render, const SkinFrame::Layers& layers)
{
    auto expected = render.createCopy();
    juce::Graphics g (expected);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    if (layers.field != nullptr)
        g.drawImageTransformed (*layers.field, layers.fieldToRender);
    return expected;
}
} // namespace

TEST (SkinFrame, LooksAsTheFrameworkDrawsTheField)
{
    const auto field = softFieldForFrameTests (80, 45);

    struct Case
    {
        const char* name;
        juce::Image::PixelFormat format;
        juce::AffineTransform fieldToRender;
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
        SkinFrame::Layers layers;
        layers.field = &field;
        layers.fieldToRender = c.fieldToRender;

        SkinFrame frame;
        const auto& ours = frame.compose (render, layers);
        const auto theirs = frameDrawnByTheFramework (render, layers);

        // Samples rounded to another source pixel now and then; blends to the byte.
        const auto apart = PixelProbes::difference (ours, theirs);
        EXPECT_LT (apart.mean, 0.2);
        EXPECT_GT (PixelProbes::difference (ours, render).mean, 5.0) << "the field is there";

        // Where the field is clear (near its bottom-right corner, outside the blob), the render
        // as it is.
        const auto clear = juce::Point<float> (70.5f, 40.5f).transformedBy (c.fieldToRender).toInt();
        if (render.getBounds().contains (clear))
        {
            EXPECT_EQ (PixelProbes::bytesApart (ours, render, clear.x, clear.y), 0);
        }
    }
}

TEST (SkinFrame, ComposesOnlyWhenTheRenderOrTheFieldChanges)
{
    const auto field = softFieldForFrameTests (40, 20);
    auto render = PixelProbes::noise (juce::Image::RGB, 120, 60, 3, true);
    SkinFrame frame;

    SkinFrame::Layers layers;
    EXPECT_EQ (frame.compose (render, layers).getPixelData(), render.getPixelData())
        << "nothing to lay over: the render itself";
    EXPECT_EQ (frame.getComposeCount(), 0);

    // Not a whole scale: a pixel exactly on a field pixel's edge may round to either neighbour.
    layers.field = &field;
    layers.fieldToRender = juce::AffineTransform::scale (3.05f);
    frame.compose (render, layers);
    frame.compose (render, layers);
    EXPECT_EQ (frame.getComposeCount(), 1) << "the same field again";
    layers.fieldGeneration = 1;
    frame.compose (render, layers);
    layers.fieldToRender = juce::AffineTransform::scale (3.05f).translated (1.0f, 0.0f);
    frame.compose (render, layers);
    EXPECT_EQ (frame.getComposeCount(), 3) << "a new field, the field moved";

    // Another render (the cache makes a new image for each).
    render = PixelProbes::noise (juce::Image::RGB, 120, 60, 4, true);
    const auto& again = frame.compose (render, layers);
    EXPECT_EQ (frame.getComposeCount(), 4);
    EXPECT_LT (PixelProbes::difference (again, frameDrawnByTheFramework (render, layers)).mean, 0.2);

    // No field: back to the render, the frame released.
    EXPECT_EQ (frame.compose (render, {}).getPixelData(), render.getPixelData());
}
