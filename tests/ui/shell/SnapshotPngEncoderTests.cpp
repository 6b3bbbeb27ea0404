/*
 * Tests SnapshotPngEncoder::write by encoding into memory, decoding with JUCE's own PNG reader and
 * comparing pixel by pixel, and by handing it streams that refuse to write. pattern gives every
 * pixel a different value. In ARGB images it also varies alpha across columns, so the alpha
 * channel is checked along with the colour. ShortStream accepts writes until one would go past its
 * byte budget and then reports failure, and the encoder must return false when that happens.
 */
#include "ui/shell/SnapshotPngEncoder.h"

#include <gtest/gtest.h>

namespace
{
/** Every pixel different, so a swapped channel, a shifted row or a lost column shows. */
juce::Image pattern (juce::Image::PixelFormat format, int width, int height)
{
    juce::Image image (format, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (
                x, y,
                juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 13), (juce::uint8) (x + y),
                              (juce::uint8) (format == juce::Image::RGB ? 255 : 255 - (x % 4) * 60)));
    return image;
}

juce::Image roundTrip (const juce::Image& image)
{
    juce::MemoryOutputStream png;
    EXPECT_TRUE (SnapshotPngEncoder::write (image, png));
    // false: the input reads png's buffer in place without copying it, so png must stay alive
    // while in is read.
    juce::MemoryInputStream in (png.getData(), png.getDataSize(), false);
    return juce::PNGImageFormat().decodeImage (in);
}

/** A stream that takes only the first `capacity` bytes. */
class ShortStream : public juce::OutputStream
{
public:
    explicit ShortStream (size_t capacityToUse) : capacity (capacityToUse) {}
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return (juce::int64) written; }
    bool write (const void*, size_t bytes) override
    {
        // A write that would go past the capacity is refused as a whole, and none of it counts as
        // written.
        if (written + bytes > capacity)
            return false;
        written += bytes;
        return true;
    }

private:
    size_t capacity, written = 0;
};
} // namespace

TEST (SnapshotPngEncoder, WritesEveryPixelBackExactly)
{
    for (auto [format, width, height] :
         {std::tuple {juce::Image::RGB, 37, 11}, {juce::Image::RGB, 1, 1}, {juce::Image::ARGB, 29, 9}})
    {
        SCOPED_TRACE (juce::String (width) + "x" + juce::String (height) + " format " +
                      juce::String ((int) format));
        const auto image = pattern (format, width, height);
        const auto decoded = roundTrip (image);

        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getWidth(), width);
        ASSERT_EQ (decoded.getHeight(), height);
        // An RGB source must decode without alpha, and an ARGB one with it.
        EXPECT_EQ (decoded.hasAlphaChannel(), format != juce::Image::RGB);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto want = image.getPixelAt (x, y);
                const auto got = decoded.getPixelAt (x, y);
                // Premultiplied storage rounds the colour of translucent pixels a little.
                const auto tolerance = want.getAlpha() == 255 ? 0 : 3;
                ASSERT_LE (std::abs (want.getRed() - got.getRed()), tolerance) << x << "," << y;
                ASSERT_LE (std::abs (want.getGreen() - got.getGreen()), tolerance) << x << "," << y;
                ASSERT_LE (std::abs (want.getBlue() - got.getBlue()), tolerance) << x << "," << y;
                // Alpha must come back exact even where the colour may drift.
                ASSERT_EQ (want.getAlpha(), got.getAlpha()) << x << "," << y;
            }
    }
}

TEST (SnapshotPngEncoder, FailsWhenTheStreamRefusesOrThereIsNoPicture)
{
    const auto image = pattern (juce::Image::RGB, 300, 200);

    // Budgets of zero, 10 and 2000 bytes; each is refused for a 300 x 200 picture, so the failure
    // may come at the start or partway through.
    for (size_t capacity : {size_t {0}, size_t {10}, size_t {2000}})
    {
        ShortStream stream (capacity);
        EXPECT_FALSE (SnapshotPngEncoder::write (image, stream)) << capacity;
    }

    juce::MemoryOutputStream stream;
    // An empty image is refused even by a stream that accepts everything.
    EXPECT_FALSE (SnapshotPngEncoder::write (juce::Image(), stream));
}
