#include "PixelProbes.h"
#include "ui/look/PixelBlend.h"

#include <gtest/gtest.h>

TEST (PixelBlend, LayerPixelsOverEachFormatAsTheFrameworkDrawsThem)
{
    // A layer with clear stretches, opaque pixels and translucent ones, over opaque noise; rows
    // of odd lengths so that the four-pixel steps end with single ones.
    auto layer = PixelProbes::noise (juce::Image::ARGB, 37, 9, 21, false);
    {
        juce::Graphics g (layer);
        g.setColour (juce::Colours::transparentBlack);
        g.fillRect (3, 0, 17, 9); // cleared below, replaced: a clear run
        g.setColour (juce::Colours::orange);
        g.fillRect (24, 2, 5, 3);
    }
    layer.clear ({3, 0, 17, 9});

    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        SCOPED_TRACE (format == juce::Image::RGB ? "RGB" : "ARGB");
        const auto background = PixelProbes::noise (format, 37, 9, 4, true);

        auto ours = background.createCopy();
        {
            const juce::Image::BitmapData source (layer, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData target (ours, juce::Image::BitmapData::readWrite);
            for (int y = 0; y < 9; ++y)
                PixelBlend::overPixels (target.getLinePointer (y), target.pixelStride,
                                        source.getLinePointer (y), 37);
        }

        auto theirs = background.createCopy();
        juce::Graphics (theirs).drawImageAt (layer, 0, 0);
        EXPECT_TRUE (PixelProbes::sameImages (ours, theirs));
    }
}

TEST (PixelBlend, AFadeLeavesItsColourAsItIsAndBringsEveryOtherPixelToIt)
{
    // Faded tick after tick, a pixel of the fade's colour must not creep darker (the rounding),
    // and a bright one must come to rest a few levels above it (where the rounding holds it); a
    // byte carried into its neighbour would be far off.
    const auto colour = juce::Colour (0xff1d2330);
    juce::Image image (juce::Image::ARGB, 3, 1, false);
    image.setPixelAt (0, 0, colour);
    image.setPixelAt (1, 0, juce::Colours::white);
    image.setPixelAt (2, 0, juce::Colour (0xff00ff00));
    for (int tick = 0; tick < 200; ++tick)
        PixelBlend::fadeToward (juce::Image::BitmapData (image, juce::Image::BitmapData::readWrite), colour,
                                38);

    for (int x = 0; x < 3; ++x)
    {
        const auto pixel = image.getPixelAt (x, 0);
        const auto levels = x == 0 ? 1 : 6;
        EXPECT_EQ (pixel.getAlpha(), 255) << x;
        EXPECT_LE (std::abs (pixel.getRed() - colour.getRed()), levels) << x;
        EXPECT_LE (std::abs (pixel.getGreen() - colour.getGreen()), levels) << x;
        EXPECT_LE (std::abs (pixel.getBlue() - colour.getBlue()), levels) << x;
    }
}
