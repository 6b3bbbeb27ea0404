#include "ui/look/ImageDimensions.h"

namespace ImageDimensions
{
namespace
{
using Size = std::optional<juce::Point<int>>;

bool readBytes (juce::InputStream& in, void* dest, int count)
{
    return in.read (dest, count) == count;
}

Size validSize (juce::uint32 width, juce::uint32 height)
{
    if (width == 0 || height == 0 || width > (juce::uint32) std::numeric_limits<int>::max() ||
        height > (juce::uint32) std::numeric_limits<int>::max())
        return {};

    return juce::Point<int> ((int) width, (int) height);
}

// PNG: the signature, then the IHDR chunk, whose first two words are the size (big-endian).
Size readPng (juce::InputStream& in)
{
    juce::uint8 header[24];

    if (!readBytes (in, header, sizeof (header)) || std::memcmp (header + 12, "IHDR", 4) != 0)
        return {};

    return validSize (juce::ByteOrder::bigEndianInt (header + 16),
                      juce::ByteOrder::bigEndianInt (header + 20));
}

bool isStartOfFrame (int marker)
{
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// JPEG: walk the marker segments after SOI until a start-of-frame segment, which holds
// the height and width (big-endian) after the sample precision.
Size readJpeg (juce::InputStream& in)
{
    in.skipNextBytes (2); // SOI

    for (;;)
    {
        int marker = in.readByte() & 0xFF;

        if (marker != 0xFF)
            return {};

        while (marker == 0xFF && !in.isExhausted()) // fill bytes
            marker = in.readByte() & 0xFF;

        if (in.isExhausted() || marker == 0xD9 ||
            marker == 0xDA) // end of image, or scan data before any frame
            return {};

        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) // markers without a length
            continue;

        juce::uint8 lengthBytes[2];
        if (!readBytes (in, lengthBytes, 2))
            return {};

        const auto length = (int) juce::ByteOrder::bigEndianShort (lengthBytes);
        if (length < 2)
            return {};

        if (isStartOfFrame (marker))
        {
            juce::uint8 frame[5];
            if (!readBytes (in, frame, 5))
                return {};

            return validSize (juce::ByteOrder::bigEndianShort (frame + 3),
                              juce::ByteOrder::bigEndianShort (frame + 1));
        }

        in.skipNextBytes (length - 2);
    }
}

bool skipGifSubBlocks (juce::InputStream& in)
{
    for (;;)
    {
        if (in.isExhausted())
            return false;

        const auto blockSize = in.readByte() & 0xFF;
        if (blockSize == 0)
            return true;

        in.skipNextBytes (blockSize);
    }
}

// GIF: the decoder allocates the size of the first image descriptor, not the logical
// screen, so skip the colour table and extensions up to that descriptor.
Size readGif (juce::InputStream& in)
{
    juce::uint8 screen[13];
    if (!readBytes (in, screen, sizeof (screen)))
        return {};

    if ((screen[10] & 0x80) != 0)
        in.skipNextBytes (3 << ((screen[10] & 7) + 1));

    for (;;)
    {
        if (in.isExhausted())
            return {};

        const auto introducer = in.readByte() & 0xFF;

        if (introducer == 0x21) // extension: label, then sub-blocks
        {
            in.skipNextBytes (1);
            if (!skipGifSubBlocks (in))
                return {};
        }
        else if (introducer == 0x2C) // image descriptor: left, top, width, height
        {
            juce::uint8 descriptor[8];
            if (!readBytes (in, descriptor, sizeof (descriptor)))
                return {};

            return validSize (juce::ByteOrder::littleEndianShort (descriptor + 4),
                              juce::ByteOrder::littleEndianShort (descriptor + 6));
        }
        else
        {
            return {};
        }
    }
}
} // namespace

Size read (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    juce::uint8 magic[8] {};
    const auto got = stream.read (magic, sizeof (magic));
    stream.setPosition (start);

    static const juce::uint8 pngSignature[] {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    if (got >= 8 && std::memcmp (magic, pngSignature, 8) == 0)
        return readPng (stream);

    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return readJpeg (stream);

    if (got >= 6 && (std::memcmp (magic, "GIF87a", 6) == 0 || std::memcmp (magic, "GIF89a", 6) == 0))
        return readGif (stream);

    return {};
}

bool isWithinDecodeLimits (juce::Point<int> size)
{
    return size.x > 0 && size.y > 0 && size.x <= maxSide && size.y <= maxSide &&
           (juce::int64) size.x * size.y <= maxPixels;
}

Size checkDecodable (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    const auto size = read (stream);
    stream.setPosition (start);

    if (size.has_value() && isWithinDecodeLimits (*size))
        return size;

    return {};
}
} // namespace ImageDimensions
