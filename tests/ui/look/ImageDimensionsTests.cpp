/*
 * Checks ImageDimensions against hand-built PNG, JPEG and GIF headers that carry no pixel data.
 * read must take the width and height from each format's header, and give nothing for zero,
 * oversized, truncated or unrecognised input. Further tests pin isWithinDecodeLimits to 16384
 * pixels a side and 64,000,000 pixels in all. They also show that checkDecodable applies those
 * limits and leaves the stream's position where it was.
 */
#include "ui/look/ImageDimensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

std::optional<juce::Point<int>> sizeOf (const Bytes& bytes)
{
    // The stream reads the vector's bytes without keeping its own copy, so the vector must outlive
    // it.
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    return ImageDimensions::read (stream);
}

Bytes pngHeader (juce::uint32 width, juce::uint32 height)
{
    // The PNG signature comes first, then the IHDR chunk's 13-byte length and type. Width and
    // height follow big-endian, then bit depth 8 and colour type 6; no CRC is written.
    Bytes b {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (auto v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back ((juce::uint8) (v >> shift));
    b.insert (b.end(), {8, 6, 0, 0, 0});
    return b;
}

/** SOI, an APP0 segment, fill bytes, then a start-of-frame segment of the given kind. */
Bytes jpegHeader (int startOfFrame, int width, int height)
{
    // The APP0 length of 6 counts its own two bytes plus JFIF, and one 0xFF fill byte precedes the
    // frame marker. The frame's length of 11 covers precision, height before width, and one
    // component.
    Bytes b {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xFF, (juce::uint8) startOfFrame,
             0x00, 0x0B, 8};
    // Byte by byte: inserting the list at once trips a false array-bounds warning in GCC 12.
    for (auto byte :
         {(juce::uint8) (height >> 8), (juce::uint8) height, (juce::uint8) (width >> 8), (juce::uint8) width,
          (juce::uint8) 1, (juce::uint8) 1, (juce::uint8) 0x11, (juce::uint8) 0})
        b.push_back (byte);
    return b;
}

/** A 2-colour table, a graphics control extension, then the first frame's descriptor. */
Bytes gifHeader (int screenWidth, int screenHeight, int frameWidth, int frameHeight)
{
    // GIF stores sizes little-endian, so 60000 (0xEA60) becomes 0x60, 0xEA.
    auto le = [] (int v)
    { return std::pair<juce::uint8, juce::uint8> ((juce::uint8) v, (juce::uint8) (v >> 8)); };
    const auto [sw0, sw1] = le (screenWidth);
    const auto [sh0, sh1] = le (screenHeight);
    const auto [fw0, fw1] = le (frameWidth);
    const auto [fh0, fh1] = le (frameHeight);
    // 0x80 flags a two-entry global table (black, white). The 0x21 0xF9 extension precedes the
    // 0x2C descriptor, whose frame size may differ from the screen's.
    return {'G', 'I',  'F',  '8',  '9',  'a',  sw0, sw1, sh0, sh1,  0x80, 0, 0,    0, 0,
            0,   0xFF, 0xFF, 0xFF, 0x21, 0xF9, 4,   1,   0,   0,    0,    0, 0x2C, 0, 0,
            0,   0,    fw0,  fw1,  fh0,  fh1,  0,   2,   2,   0x44, 1,    0, 0x3B};
}

Bytes truncated (Bytes b, size_t length)
{
    b.resize (length);
    return b;
}
} // namespace

TEST (ImageDimensions, ReadsTheSizeFromEachFormatsHeader)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::optional<juce::Point<int>> expected;
    };
    // Cut at 20 bytes a PNG keeps its width but not its height. At 12 bytes a JPEG keeps SOI, APP0
    // and two 0xFF bytes but not the frame marker. At 22 bytes a GIF stops three bytes into its
    // extension.
    const Case cases[] {
        {"png", pngHeader (640, 480), juce::Point<int> (640, 480)},
        {"huge png", pngHeader (30000, 30000), juce::Point<int> (30000, 30000)},
        {"baseline jpeg", jpegHeader (0xC0, 1920, 1080), juce::Point<int> (1920, 1080)},
        {"progressive jpeg", jpegHeader (0xC2, 300, 200), juce::Point<int> (300, 200)},
        {"gif takes its first frame", gifHeader (1, 1, 60000, 50000), juce::Point<int> (60000, 50000)},
        {"small gif", gifHeader (3, 2, 3, 2), juce::Point<int> (3, 2)},
        {"png of zero width", pngHeader (0, 10), std::nullopt},
        {"png width beyond int", pngHeader (0x80000000u, 10), std::nullopt},
        {"png cut in its header", truncated (pngHeader (640, 480), 20), std::nullopt},
        {"jpeg cut before its frame", truncated (jpegHeader (0xC0, 10, 10), 12), std::nullopt},
        {"gif cut in its extension", truncated (gifHeader (1, 1, 1, 1), 22), std::nullopt},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, std::nullopt},
        {"svg", {'<', 's', 'v', 'g', '/', '>'}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };

    for (const auto& c : cases)
        EXPECT_EQ (sizeOf (c.bytes), c.expected) << c.what;
}

TEST (ImageDimensions, DecodeLimitsAreSixteenThousandPixelsASideAndSixtyFourMegapixels)
{
    // The pixel limit is inclusive at 64,000,000. 8000 x 8000 and 16384 x 3906 (63,995,904) pass,
    // while 8001 x 8000 (64,008,000) and 16384 x 3907 (64,012,288) fail.
    const std::pair<juce::Point<int>, bool> cases[] {
        {{16384, 3906}, true}, {{16384, 3907}, false}, {{16385, 1}, false},     {{1, 16385}, false},
        {{8000, 8000}, true},  {{8001, 8000}, false},  {{30000, 30000}, false}, {{1, 1}, true},
        {{0, 100}, false},     {{100, -1}, false},
    };

    for (const auto& [size, allowed] : cases)
        EXPECT_EQ (ImageDimensions::isWithinDecodeLimits (size), allowed) << size.toString();
}

TEST (ImageDimensions, CheckLeavesTheStreamWhereItWas)
{
    auto bytes = pngHeader (64, 32);
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);

    EXPECT_EQ (ImageDimensions::checkDecodable (stream), juce::Point<int> (64, 32));
    EXPECT_EQ (stream.getPosition(), 0);

    // 20000 x 2 is only 40,000 pixels, but it exceeds 16384 a side, so it fails on that limit
    // alone.
    bytes = pngHeader (20000, 2);
    juce::MemoryInputStream tooWide (bytes.data(), bytes.size(), false);
    EXPECT_FALSE (ImageDimensions::checkDecodable (tooWide).has_value());
    EXPECT_EQ (tooWide.getPosition(), 0);
}
