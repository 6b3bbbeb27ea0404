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
