#include "PixelProbes.h"
#include "ui/look/PixelBlend.h"
#include "ui/look/PixelRows.h"

#include <gtest/gtest.h>

TEST (PixelRows, OpaqueCopiesBetweenEitherFormatDrawAsTheFrameworkDoes)
{
    // Every pairing of the two formats, the source placed off the target's corner and cut by the
    // area, with rows of odd lengths so that the word-at-a-time copy ends on single pixels.
    struct Case
    {
        juce::Image::PixelFormat from, to;
    };
    for (const auto c :
         {Case {juce::Image::RGB, juce::Image::RGB}, Case {juce::Image::RGB, juce::Image::ARGB},
          Case {juce::Image::ARGB, juce::Image::ARGB}, Case {juce::Image::ARGB, juce::Image::RGB}})
    {
        SCOPED_TRACE (testing::Message() << "from " << c.from << " to " << c.to);
        const auto source = PixelProbes::noise (c.from, 23, 11, 8, true);
        const auto background = PixelProbes::noise (c.to, 31, 17, 3, true);
        const juce::Point<int> origin (-4, 5);
        const juce::Rectangle<int> area (2, 3, 13, 10);

        auto ours = background.createCopy();
        PixelRows::copyOpaque (source, ours, origin, area);

        auto theirs = background.createCopy();
        {
            juce::Graphics g (theirs);
            g.reduceClipRegion (area);
            g.drawImageAt (source, origin.x, origin.y);
        }
        EXPECT_TRUE (PixelProbes::sameImages (ours, theirs));
    }
}

TEST (PixelRows, APixelLaidOutWithItsAlphaBlendsAsTheFrameworkBlendsIt)
{
    // One translucent premultiplied pixel laid out for each format and blended by the product's
    // blend, against the framework drawing the same pixel over the same background.
    const auto colour = juce::Colour (0x80402010).getPixelARGB();
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
    {
        SCOPED_TRACE (format);
        const auto background = PixelProbes::noise (format, 1, 1, 11, true);

        auto ours = background.createCopy();
        {
            juce::uint8 bytes[4] {}, alphas[4] {};
            PixelRows::layOutWithAlpha (colour, bytes, alphas, format);
            const juce::Image::BitmapData pixels (ours, juce::Image::BitmapData::readWrite);
            PixelBlend::overRun (pixels.getLinePointer (0), bytes, alphas, PixelRows::bytesPerPixel (format));
        }

        juce::Image layer (juce::Image::ARGB, 1, 1, false);
        *reinterpret_cast<juce::PixelARGB*> (
            juce::Image::BitmapData (layer, 0, 0, 1, 1, juce::Image::BitmapData::writeOnly).data) = colour;
        auto theirs = background.createCopy();
        juce::Graphics (theirs).drawImageAt (layer, 0, 0);
        EXPECT_TRUE (PixelProbes::sameImages (ours, theirs));
    }
}
