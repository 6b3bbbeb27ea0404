#include "PixelProbes.h"
#include "ui/look/SmoothResampler.h"

#include <gtest/gtest.h>

TEST (SmoothResampler, StretchLooksAsTheFrameworksBilinearDrawing)
{
    // The framework's own drawing is the reference; premultiplied noise and soft blobs with
    // transparent parts exercise every branch (inside, edges, corners) of the filter. Sample
    // positions rounded another way move a weight by 1/256: a few levels at most on noise, a
    // third of a level on average where noise is shrunk, and nothing a picture would show.
    struct Case
    {
        int sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] {{240, 135, 800, 450}, {240, 135, 801, 449}, {7, 5, 23, 17},  {1, 1, 9, 4},
                        {3, 40, 120, 41},     {64, 36, 64, 36},     {50, 30, 20, 12}};

    juce::Random random (20261215);

    for (const auto& c : cases)
    {
        juce::Image source (juce::Image::ARGB, c.sourceWidth, c.sourceHeight, true);
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x)
                if (random.nextInt (4) != 0)
                    source.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));
        {
            juce::Graphics g (source);
            g.setGradientFill (
                juce::ColourGradient (juce::Colours::orange.withAlpha (0.7f), 0.3f * (float) c.sourceWidth,
                                      0.4f * (float) c.sourceHeight, juce::Colours::transparentBlack,
                                      (float) c.sourceWidth, 0.0f, true));
            g.fillRect (source.getBounds().withWidth (c.sourceWidth / 2));
        }

        juce::Image expected (juce::Image::ARGB, c.width, c.height, true);
        {
            juce::Graphics g (expected);
            g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
            g.drawImage (source, expected.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        juce::Image stretched (juce::Image::ARGB, c.width, c.height, false);
        stretched.clear (stretched.getBounds(), juce::Colours::red);
        SmoothResampler::stretch (source, stretched);

        const auto apart = PixelProbes::difference (stretched, expected);
        EXPECT_LT (apart.mean, 0.35) << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x"
                                     << c.height;
        EXPECT_LE (apart.largest, 4) << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width << "x"
                                     << c.height;
    }
}
