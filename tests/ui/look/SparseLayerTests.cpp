/*
 * Checks that a SparseLayer taken from a mostly clear layer image blends over a background exactly
 * as the framework's drawImageAt does. gridLikeLayer builds that source from thin translucent
 * lines, a band, an opaque ellipse and a patch of noise in the bottom-right corner, so most pixels
 * stay clear. The test runs both target formats, three clip areas (the whole image, an inner part,
 * and one hanging off the bottom-right corner) and the fast path switched on and off. Each case
 * compares the results byte for byte.
 */
#include "PixelProbes.h"
#include "ui/look/FastPaths.h"
#include "ui/look/SparseLayer.h"

#include <gtest/gtest.h>

namespace SparseLayerTests
{
/** A grid-like layer: clear, with lines, a soft blob and random translucent pixels in a corner. */
juce::Image gridLikeLayer (int width, int height)
{
    juce::Image layer (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (layer);
        g.setColour (juce::Colour (0x80c0c0ff));
        // Vertical lines every 23 pixels from x = 7, shifted by 0.3, so each one-pixel line spans
        // two columns with partial alpha instead of filling whole pixels.
        for (int x = 7; x < width; x += 23)
            g.drawLine ((float) x + 0.3f, 0.0f, (float) x + 0.3f, (float) height, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillRect (0.0f, 40.5f, (float) width, 2.0f);
        g.setColour (juce::Colours::orange);
        g.fillEllipse (60.0f, 20.0f, 30.0f, 18.0f);
    }
    // Random pixels in the last 20 x 12 pixels put varied translucent values against the right and
    // bottom edges, where a run that is cut short or shifted would show.
    juce::Graphics (layer).drawImageAt (PixelProbes::noise (juce::Image::ARGB, 20, 12, 3, false), width - 20,
                                        height - 12);
    return layer;
}
} // namespace SparseLayerTests

TEST (SparseLayer, BlendsLikeTheFrameworkDrawingTheLayerOverEachFormatAndClip)
{
    const auto layer = SparseLayerTests::gridLikeLayer (173, 61);
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
        for (const auto area : {juce::Rectangle<int> (0, 0, 173, 61), juce::Rectangle<int> (10, 5, 90, 41),
                                juce::Rectangle<int> (150, 50, 100, 100)})
            for (const auto fast : {true, false})
            {
                SCOPED_TRACE (testing::Message() << (format == juce::Image::RGB ? "RGB " : "ARGB ")
                                                 << area.toString() << (fast ? "" : ", framework"));
                // The setting lasts only for this iteration, so each case runs with its own choice
                // of path.
                const FastPaths::ScopedSetting paths (FastPaths::sparseLayers, fast);
                const auto background = PixelProbes::noise (format, 173, 61, 11, true);

                SparseLayer runs;
                runs.take (layer, format);
                EXPECT_GT (runs.getNumPixels(), 0u);
                // 173 * 61 / 2 = 5276: the runs must hold fewer than half the pixels, which only
                // holds if clear pixels are left out.
                EXPECT_LT (runs.getNumPixels(), (size_t) (173 * 61 / 2)) << "only the visible pixels";

                auto ours = background.createCopy();
                runs.blendOver (ours, area);

                auto theirs = background.createCopy();
                {
                    juce::Graphics g (theirs);
                    // The third area, (150, 50, 100, 100), reaches past the 173 x 61 image, so
                    // blendOver must also clip to the target's bounds to match.
                    g.reduceClipRegion (area);
                    g.drawImageAt (layer, 0, 0);
                }
                EXPECT_TRUE (PixelProbes::sameImages (ours, theirs))
                    << "the framework's blend, byte for byte";
            }
}
