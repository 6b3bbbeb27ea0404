/*
 * Builds tiny GIF files byte by byte and checks that GifDecoder::decodeFirstFrame turns them into
 * the expected juce::Image pixels. Each file has a four-colour global table, an optional
 * transparency extension, one image descriptor and hand-packed LZW codes. packCodes lays the codes
 * out as the GIF bit stream, makeGif wraps them in a file, and decode passes the bytes to the
 * decoder. The tests cover literal codes, table codes, a code used while it is being defined,
 * interlaced row order, the transparent index, and invalid results for truncated, malformed and
 * null input.
 */
#include "ui/look/GifDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

// One LZW code and the number of bits it takes in the stream; the width is given per code because
// the decoder widens its codes as the table grows.
struct Code
{
    int value, width;
};

/** LZW codes packed least significant bit first into data sub-blocks, with the terminator. */
Bytes packCodes (std::initializer_list<Code> codes)
{
    Bytes packed;
    // A fresh zero byte is appended at each multiple of eight bits, so stream bit i lands in byte
    // i / 8 at position i % 8. For example, clear (4, bits 0 0 1) and then 0 fill bits 0..5 of the
    // first byte, giving 0x04.
    int bitCount = 0;
    for (const auto& code : codes)
        for (int bit = 0; bit < code.width; ++bit, ++bitCount)
        {
            if (bitCount % 8 == 0)
                packed.push_back (0);
            packed.back() |= (juce::uint8) (((code.value >> bit) & 1) << (bitCount % 8));
        }

    Bytes blocks;
    // The data is split into sub-blocks of at most 255 bytes, each preceded by its length, and a
    // zero-length block ends it.
    for (size_t start = 0; start < packed.size(); start += 255)
    {
        const auto length = std::min<size_t> (255, packed.size() - start);
        blocks.push_back ((juce::uint8) length);
        blocks.insert (blocks.end(), packed.begin() + (long) start, packed.begin() + (long) (start + length));
    }
    blocks.push_back (0);
    return blocks;
}

/** A GIF with a four-colour global table (black, red, green, blue) and one frame. */
Bytes makeGif (int width, int height, std::initializer_list<Code> codes, bool interlaced = false,
               int transparentIndex = -1)
{
    // Width and height are written as a low byte with a zero high byte, so only sizes below 256
    // fit. 0x81 sets the global-table flag with size field 1, giving 2^(1+1) = 4 entries, after
    // the background index and aspect bytes.
    Bytes gif {'G',
               'I',
               'F',
               '8',
               '9',
               'a',
               (juce::uint8) width,
               0,
               (juce::uint8) height,
               0,
               0x81,
               0,
               0,
               0,
               0,
               0,
               255,
               0,
               0,
               0,
               255,
               0,
               0,
               0,
               255};
    // A graphics control extension whose flag byte 1 marks the given index as transparent.
    if (transparentIndex >= 0)
        gif.insert (gif.end(), {0x21, 0xF9, 4, 1, 0, 0, (juce::uint8) transparentIndex, 0});
    // The image descriptor covers the whole screen. 0x40 is the interlace flag, and the final 2 is
    // the LZW minimum code size.
    gif.insert (gif.end(), {0x2C, 0, 0, 0, 0, (juce::uint8) width, 0, (juce::uint8) height, 0,
                            (juce::uint8) (interlaced ? 0x40 : 0), 2});
    const auto data = packCodes (codes);
    gif.insert (gif.end(), data.begin(), data.end());
    gif.push_back (0x3B);
    return gif;
}

juce::Image decode (const Bytes& gif)
{
    return GifDecoder::decodeFirstFrame (gif.data(), gif.size());
}

const juce::Colour palette[] {juce::Colour (0xFF000000), juce::Colour (0xFFFF0000), juce::Colour (0xFF00FF00),
                              juce::Colour (0xFF0000FF)};

// With a minimum code size of 2, code 4 clears the table and 5 ends the data; sending a
// clear before every second index keeps the codes 3 bits wide.
constexpr int clear = 4, end = 5;
} // namespace

TEST (GifDecoder, DecodesLiteralsTableCodesAndTheCodeBeingDefined)
{
    // Rows 0..2 of a 4 x 3 picture: indices 0 1 2 3 / 3 2 1 0 / 1 1 2 2, sent as literals.
    const auto literals = decode (makeGif (4, 3,
                                           {{clear, 3},
                                            {0, 3},
                                            {1, 3},
                                            {clear, 3},
                                            {2, 3},
                                            {3, 3},
                                            {clear, 3},
                                            {3, 3},
                                            {2, 3},
                                            {clear, 3},
                                            {1, 3},
                                            {0, 3},
                                            {clear, 3},
                                            {1, 3},
                                            {1, 3},
                                            {clear, 3},
                                            {2, 3},
                                            {2, 3},
                                            {end, 3}}));
    ASSERT_TRUE (literals.isValid());
    EXPECT_FALSE (literals.hasAlphaChannel());
    const int expected[3][4] {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 1, 2, 2}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (literals.getPixelAt (x, y), palette[expected[y][x]]) << x << ", " << y;

    // 1, 2, then table code 6 ("1 2"), 7 ("2 1", now 4 bits wide) and 8 ("1 2 2").
    const auto strings =
        decode (makeGif (9, 1, {{clear, 3}, {1, 3}, {2, 3}, {6, 3}, {7, 4}, {8, 4}, {end, 4}}));
    ASSERT_TRUE (strings.isValid());
    const int row[] {1, 2, 1, 2, 2, 1, 1, 2, 2};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ (strings.getPixelAt (x, 0), palette[row[x]]) << x;

    // Code 6 before it exists: the previous string and its own first index ("3 3").
    const auto repeated = decode (makeGif (5, 1, {{clear, 3}, {3, 3}, {6, 3}, {6, 3}, {end, 3}}));
    ASSERT_TRUE (repeated.isValid());
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ (repeated.getPixelAt (x, 0), palette[3]) << x;
}

TEST (GifDecoder, InterlacedRowsAndTheTransparentColour)
{
    // Five rows of one pixel each arrive in the order 0, 4, 2, 1, 3.
    const auto interlaced = decode (makeGif (
        1, 5, {{clear, 3}, {0, 3}, {1, 3}, {clear, 3}, {2, 3}, {3, 3}, {clear, 3}, {1, 3}, {end, 3}}, true));
    ASSERT_TRUE (interlaced.isValid());
    // Interlacing sends rows 0, 8, and so on, then 4, 12, and so on, then every fourth row from 2,
    // then the odd rows. For five rows, the streamed 0 1 2 3 1 therefore land on rows 0, 4, 2, 1,
    // 3.
    const int rowIndex[] {0, 3, 2, 1, 1}; // rows 0..4 after de-interlacing
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ (interlaced.getPixelAt (0, y), palette[rowIndex[y]]) << y;

    // Index 2 is declared transparent, so the first pixel must have zero alpha while the red one
    // beside it stays opaque.
    const auto transparent = decode (makeGif (2, 1, {{clear, 3}, {2, 3}, {1, 3}, {end, 3}}, false, 2));
    ASSERT_TRUE (transparent.isValid());
    EXPECT_TRUE (transparent.hasAlphaChannel());
    EXPECT_EQ (transparent.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (transparent.getPixelAt (1, 0), palette[1]);
}

TEST (GifDecoder, DamagedPicturesGiveNothing)
{
    const auto valid = makeGif (4, 1, {{clear, 3}, {0, 3}, {1, 3}, {clear, 3}, {2, 3}, {3, 3}, {end, 3}});
    ASSERT_TRUE (decode (valid).isValid());

    // Cut anywhere before its last data byte, the picture is incomplete.
    const auto frameEnd = valid.size() - 2; // the sub-block terminator and the trailer may go
    // Every prefix shorter than that, the empty one included, must give an invalid image.
    for (size_t length = 0; length < frameEnd; ++length)
        EXPECT_FALSE (decode (Bytes (valid.begin(), valid.begin() + (long) length)).isValid()) << length;

    struct Case
    {
        const char* what;
        Bytes gif;
    };
    // A 4 x 1 frame given one pixel; code 7 while the next free code is still 6; table code 6 with
    // no previous string; a GIF88a signature; a header followed only by the trailer.
    const Case cases[] {
        {"ends before its pixels", makeGif (4, 1, {{clear, 3}, {0, 3}, {end, 3}})},
        {"a code beyond the table", makeGif (2, 1, {{clear, 3}, {1, 3}, {7, 3}, {end, 3}})},
        {"a table code first", makeGif (2, 1, {{clear, 3}, {6, 3}, {end, 3}})},
        {"not a gif", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"no frame", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE (decode (c.gif).isValid()) << c.what;

    // A null pointer with zero size must also give an invalid image.
    EXPECT_FALSE (GifDecoder::decodeFirstFrame (nullptr, 0).isValid());
}
