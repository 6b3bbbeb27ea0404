/*
 * Decodes only the first image of a GIF file into a software image. decodeFirstFrame reads the
 * header and optional global colour table through Reader, where each read is bounds-checked and
 * fails as an empty optional or a null pointer. It then walks the blocks. Extensions are skipped,
 * except that a graphics control block may set the transparent index. The first image descriptor
 * is decompressed by decompress and painted by makeImage. Truncated data, a bad code or any other
 * block before the image gives an empty Image.
 */
#include "ui/look/GifDecoder.h"

#include <array>
#include <optional>
#include <vector>

namespace GifDecoder
{
namespace
{
/** Bytes of the file, read forward with every read checked. */
class Reader
{
public:
    Reader (const void* data, size_t sizeInBytes)
        : bytes (static_cast<const juce::uint8*> (data)), size (sizeInBytes)
    {
    }

    std::optional<int> byte()
    {
        if (position >= size)
            return {};
        return bytes[position++];
    }

    std::optional<int> littleEndianShort()
    {
        const auto low = byte();
        const auto high = byte();
        if (!low || !high)
            return {};
        // Low byte first: the bytes 0x34, 0x12 give 0x1234.
        return *low | (*high << 8);
    }

    bool skip (size_t count)
    {
        // Written as count > size − position so the check cannot overflow the way position + count
        // could; position never exceeds size.
        if (count > size - position)
            return false;
        position += count;
        return true;
    }

    const juce::uint8* take (size_t count)
    {
        if (count > size - position)
            return nullptr;
        const auto* start = bytes + position;
        position += count;
        return start;
    }

private:
    const juce::uint8* bytes;
    size_t size;
    size_t position = 0;
};

using ColourTable = std::vector<juce::PixelARGB>;

std::optional<ColourTable> readColourTable (Reader& in, int packedFlags)
{
    // The low three bits n give 2^(n+1) entries: 0 gives 2, 7 gives 256.
    const auto entries = 2 << (packedFlags & 7);
    const auto* rgb = in.take ((size_t) entries * 3);
    if (rgb == nullptr)
        return {};

    ColourTable table ((size_t) entries);
    for (int i = 0; i < entries; ++i)
        table[(size_t) i].setARGB (255, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return table;
}

/** Concatenates data sub-blocks up to their terminator; nothing when cut short. */
std::optional<std::vector<juce::uint8>> readSubBlocks (Reader& in)
{
    std::vector<juce::uint8> data;
    for (;;)
    {
        const auto length = in.byte();
        if (!length)
            return {};
        // A zero length is the terminator; if it comes first, the data returned is empty.
        if (*length == 0)
            return data;

        const auto* block = in.take ((size_t) *length);
        if (block == nullptr)
            return {};
        data.insert (data.end(), block, block + *length);
    }
}

/** Codes of a variable width, least significant bit first. */
class CodeReader
{
public:
    explicit CodeReader (const std::vector<juce::uint8>& codes) : data (codes) {}

    std::optional<int> next (int width)
    {
        // Fails when fewer than width bits remain, so a code never reads past the data.
        if (bitPosition + (size_t) width > data.size() * 8)
            return {};

        int code = 0;
        for (int bit = 0; bit < width; ++bit, ++bitPosition)
            code |= ((data[bitPosition >> 3] >> (bitPosition & 7)) & 1) << bit;
        return code;
    }

private:
    const std::vector<juce::uint8>& data;
    size_t bitPosition = 0;
};

/** LZW decoding of exactly `pixelCount` colour indices; false when the data ends first or
    holds a code that cannot occur. */
bool decompress (const std::vector<juce::uint8>& data, int minimumCodeSize, std::vector<juce::uint8>& indices,
                 size_t pixelCount)
{
    // 4096 entries is the 12-bit limit; codeSize stops growing at 12.
    constexpr int maxCodes = 4096;
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;

    std::array<juce::uint16, maxCodes> prefix {};
    std::array<juce::uint8, maxCodes> suffix {};
    std::array<juce::uint8, maxCodes + 1> stack {};

    // Codes below clearCode stand for themselves: their suffix is the index itself, and prefix
    // chains end on reaching one of them.
    for (int code = 0; code < clearCode; ++code)
        suffix[(size_t) code] = (juce::uint8) code;

    CodeReader codes (data);
    int codeSize = minimumCodeSize + 1;
    // New codes start right after the two control codes. For example, minimumCodeSize 2 gives
    // clear 4, end 5, first new code 6, and 3-bit reads.
    int nextCode = endCode + 1;
    int previous = -1;
    juce::uint8 first = 0;

    while (indices.size() < pixelCount)
    {
        const auto read = codes.next (codeSize);
        // The end code arriving before pixelCount indices means the image is short, so it fails
        // just like running out of data.
        if (!read || *read == endCode)
            return false;

        auto code = *read;

        if (code == clearCode)
        {
            codeSize = minimumCodeSize + 1;
            nextCode = endCode + 1;
            previous = -1;
            continue;
        }

        // The first code after a clear, or at the start, must be a plain index; it defines no new
        // entry.
        if (previous < 0)
        {
            if (code >= clearCode)
                return false;
            first = (juce::uint8) code;
            indices.push_back (first);
            previous = code;
            continue;
        }

        const auto incoming = code;
        size_t depth = 0;

        if (code > nextCode || (code == nextCode && nextCode >= maxCodes))
            return false;

        if (code == nextCode) // the code being defined: previous string plus its first index
        {
            stack[depth++] = first;
            code = previous;
        }

        // Follows prefix links back to a root index, pushing suffixes in reverse. The depth limit
        // stops a chain that loops or runs too long.
        while (code > endCode)
        {
            if (depth >= stack.size() - 1)
                return false;
            stack[depth++] = suffix[(size_t) code];
            code = prefix[(size_t) code];
        }

        // A chain that ends on the clear or end code is malformed.
        if (code >= clearCode)
            return false;

        first = (juce::uint8) code;
        stack[depth++] = first;

        // Pops the string into forward order; indices beyond pixelCount are dropped.
        while (depth > 0 && indices.size() < pixelCount)
            indices.push_back (stack[--depth]);

        if (nextCode < maxCodes)
        {
            // The new entry is the previous string plus the first index of the current one.
            prefix[(size_t) nextCode] = (juce::uint16) previous;
            suffix[(size_t) nextCode] = first;
            ++nextCode;

            // The read width grows when nextCode reaches 2^codeSize. For example, with 3-bit
            // codes, defining code 7 makes nextCode 8, so the next read takes 4 bits.
            if (nextCode == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }

        // previous takes the code as read, not the root the chain walk left in code.
        previous = incoming;
    }

    return true;
}

/** The row of the image that the n-th decoded row fills (interlaced frames come in four
    passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1). */
int destinationRow (int n, int height, bool interlaced)
{
    if (!interlaced)
        return n;

    const int starts[] {0, 4, 2, 1};
    const int steps[] {8, 8, 4, 2};

    for (int pass = 0; pass < 4; ++pass)
    {
        // Ceiling of (height − start) / step, which is zero for passes that a short image does not
        // reach. For example, height 10 gives passes of 2, 1, 2 and 5 rows.
        const auto rowsInPass = (height - starts[pass] + steps[pass] - 1) / steps[pass];
        if (n < rowsInPass)
            return starts[pass] + n * steps[pass];
        n -= juce::jmax (0, rowsInPass);
    }

    return -1;
}

juce::Image makeImage (const std::vector<juce::uint8>& indices, const ColourTable& colours, int width,
                       int height, bool interlaced, int transparentIndex)
{
    const auto hasTransparency = transparentIndex >= 0;
    // ARGB is cleared so that skipped pixels stay transparent. RGB needs no clearing: with index
    // −1 no byte matches, so every pixel is written.
    juce::Image image (hasTransparency ? juce::Image::ARGB : juce::Image::RGB, width, height, hasTransparency,
                       juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const juce::PixelARGB black (255, 0, 0, 0);

    for (int n = 0; n < height; ++n)
    {
        const auto y = destinationRow (n, height, interlaced);
        // Indices come in decoding order, so row n of the data lands on row y of the image.
        const auto* row = indices.data() + (size_t) n * (size_t) width;

        for (int x = 0; x < width; ++x)
        {
            const auto index = row[x];
            if (index == transparentIndex)
                continue;

            // An index beyond the colour table draws opaque black.
            const auto& colour = index < colours.size() ? colours[index] : black;
            if (hasTransparency)
                reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->set (colour);
            else
                reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y))->set (colour);
        }
    }

    return image;
}
} // namespace

juce::Image decodeFirstFrame (const void* data, size_t size)
{
    Reader in (data, size);
    const auto* signature = in.take (6);

    // Both the 87a and 89a signatures are accepted.
    if (signature == nullptr ||
        (std::memcmp (signature, "GIF87a", 6) != 0 && std::memcmp (signature, "GIF89a", 6) != 0))
        return {};

    const auto screenWidth = in.littleEndianShort();
    const auto screenHeight = in.littleEndianShort();
    const auto screenFlags = in.byte();
    // The screen size is only checked for presence; the two bytes after the flags are skipped
    // unread.
    if (!screenWidth || !screenHeight || !screenFlags || !in.skip (2))
        return {};

    ColourTable globalColours;
    // Bit 0x80 of the flags says a global colour table follows.
    if ((*screenFlags & 0x80) != 0)
    {
        auto table = readColourTable (in, *screenFlags);
        if (!table)
            return {};
        globalColours = std::move (*table);
    }

    // Set by a graphics control block seen before the image; −1 means no transparent index.
    int transparentIndex = -1;

    for (;;)
    {
        const auto introducer = in.byte();
        if (!introducer)
            return {};

        if (*introducer == 0x21) // extension
        {
            const auto label = in.byte();
            const auto body = readSubBlocks (in);
            if (!label || !body)
                return {};

            // Graphics control: flags, delay, transparent colour index.
            if (*label == 0xF9 && body->size() >= 4 && ((*body)[0] & 1) != 0)
                transparentIndex = (*body)[3];
        }
        else if (*introducer == 0x2C) // the first frame
        {
            const auto left = in.littleEndianShort(), top = in.littleEndianShort();
            const auto width = in.littleEndianShort(), height = in.littleEndianShort();
            const auto flags = in.byte();
            // Zero width or height is rejected so the image is never empty. left and top must be
            // present, but the image is not placed at them.
            if (!left || !top || !width || !height || !flags || *width == 0 || *height == 0)
                return {};

            // A local table, when present, replaces the global one for this image.
            auto colours = globalColours;
            if ((*flags & 0x80) != 0)
            {
                auto table = readColourTable (in, *flags);
                if (!table)
                    return {};
                colours = std::move (*table);
            }

            const auto minimumCodeSize = in.byte();
            const auto compressed = readSubBlocks (in);
            // The minimum code size must lie in 2 to 8, which keeps every root index within a
            // byte.
            if (colours.empty() || !minimumCodeSize || *minimumCodeSize < 2 || *minimumCodeSize > 8 ||
                !compressed)
                return {};

            // Reserved once, for every pixel of the image.
            const auto pixelCount = (size_t) *width * (size_t) *height;
            std::vector<juce::uint8> indices;
            indices.reserve (pixelCount);

            if (!decompress (*compressed, *minimumCodeSize, indices, pixelCount))
                return {};

            // Bit 0x40 of the image flags marks interlaced rows.
            return makeImage (indices, colours, *width, *height, (*flags & 0x40) != 0, transparentIndex);
        }
        else
        {
            return {}; // the trailer, or garbage, before any frame
        }
    }
}
} // namespace GifDecoder
