/*
 * Checks that PictureDecoder::decode turns PNG and JPEG bytes from the framework's own encoders
 * back into images of the same size and nearly the same pixels. It also checks that the decoder
 * returns an invalid image for null, empty, unrecognised or file-less input. The helpers encode an
 * image into a memory block and hand its raw bytes to the decoder.
 */
#include "ui/look/PictureDecoder.h"

#include <gtest/gtest.h>

namespace
{
// The format is taken by rvalue reference so a temporary such as juce::PNGImageFormat() can be
// passed inline.
juce::MemoryBlock encode (const juce::Image& image, juce::ImageFileFormat&& format)
{
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Image decodePicture (const juce::MemoryBlock& bytes)
{
    return PictureDecoder::decode (bytes.getData(), bytes.getSize());
}

// Alpha counts like a colour channel. For example, (A 255, R 32, G 64, B 224) against (A 253, R
// 33, G 64, B 224) gives 2.
int largestChannelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}
} // namespace

TEST (PictureDecoder, DecodesPixelsAsTheFrameworkStoresThem)
{
    juce::Image source (juce::Image::ARGB, 4, 3, true);
    // Indexing by (x + y) % 4 repeats each colour along diagonals, so opaque, half-transparent and
    // fully clear pixels all reach the PNG.
    const juce::Colour colours[] {juce::Colour (0xFF2040E0), juce::Colour (0x80FF8000),
                                  juce::Colour (0x00000000), juce::Colour (0xFF10C030)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixelAt (x, y, colours[(x + y) % 4]);

    // Half-transparent pixels go through premultiplication twice: a step or two of rounding.
    const auto png = decodePicture (encode (source, juce::PNGImageFormat()));
    ASSERT_TRUE (png.isValid());
    ASSERT_EQ (png.getBounds(), source.getBounds());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_LE (largestChannelDifference (png.getPixelAt (x, y), source.getPixelAt (x, y)), 2)
                << x << ", " << y;

    // A flat RGB fill leaves JPEG's lossy compression little to blur, so an inner pixel is held to
    // 4 levels.
    juce::Image flat (juce::Image::RGB, 32, 16, false);
    flat.clear (flat.getBounds(), juce::Colour (0xFF3366CC));
    const auto jpeg = decodePicture (encode (flat, juce::JPEGImageFormat()));
    ASSERT_TRUE (jpeg.isValid());
    EXPECT_EQ (jpeg.getBounds(), flat.getBounds());
    EXPECT_LE (largestChannelDifference (jpeg.getPixelAt (10, 8), juce::Colour (0xFF3366CC)), 4);
}

TEST (PictureDecoder, RefusesWhatIsNotACompletePicture)
{
    // The cases are a null pointer with a nonzero size, a zero size, bytes of no recognised
    // picture format, and a default file with no path.
    EXPECT_FALSE (PictureDecoder::decode (nullptr, 10).isValid());
    EXPECT_FALSE (PictureDecoder::decode ("x", 0).isValid());
    EXPECT_FALSE (PictureDecoder::decode ("BM not a supported format", 25).isValid());
    EXPECT_FALSE (PictureDecoder::decode (juce::File()).isValid());
}
