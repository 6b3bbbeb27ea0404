#include "reference/ContainerLayout.h"

namespace
{
constexpr juce::int64 formHeaderBytes = 12; // "RIFF" or "FORM", its size, the form type
constexpr juce::int64 chunkHeaderBytes = 8; // id and size

struct ChunkHeader
{
    juce::uint32 id = 0;
    juce::int64 size = 0;
};

constexpr juce::uint32 fourCC (const char (&name)[5]) noexcept
{
    return juce::uint32 (juce::uint8 (name[0])) | juce::uint32 (juce::uint8 (name[1])) << 8 |
           juce::uint32 (juce::uint8 (name[2])) << 16 | juce::uint32 (juce::uint8 (name[3])) << 24;
}

bool readChunkHeader (juce::InputStream& in, juce::int64 position, bool bigEndian, ChunkHeader& header)
{
    juce::uint8 bytes[chunkHeaderBytes];
    if (!in.setPosition (position) || in.read (bytes, (int) chunkHeaderBytes) != (int) chunkHeaderBytes)
        return false;

    header.id = juce::ByteOrder::littleEndianInt (bytes);
    header.size =
        bigEndian ? juce::ByteOrder::bigEndianInt (bytes + 4) : juce::ByteOrder::littleEndianInt (bytes + 4);
    return true;
}

/** RIFF WAVE, and RF64, whose data size lives in the "ds64" chunk right after the header. */
ContainerLayout scanRiff (juce::InputStream& in, juce::int64 totalBytes, bool isRF64)
{
    ContainerLayout layout {totalBytes, -1};
    juce::int64 rf64DataSize = 0;
    auto position = formHeaderBytes;

    ChunkHeader chunk;
    while (position + chunkHeaderBytes <= totalBytes && readChunkHeader (in, position, false, chunk))
    {
        const auto body = position + chunkHeaderBytes;

        if (isRF64 && chunk.id == fourCC ("ds64") && chunk.size >= 28 && in.setPosition (body + 8))
            rf64DataSize = in.readInt64();

        if (chunk.id == fourCC ("data"))
        {
            layout.dataStart = body;
            // Limited to the file so that an absurd 64-bit size cannot overflow the walk.
            if (isRF64 && rf64DataSize > 0)
                chunk.size = juce::jmin (rf64DataSize, totalBytes);
        }
        else if (body + chunk.size > totalBytes)
        {
            layout.readableBytes = position;
            break;
        }

        position = body + chunk.size + (chunk.size & 1);
    }

    return layout;
}

/** IFF AIFF and AIFC: big-endian sizes, chunks aligned to even offsets, and the samples
    start at an offset given inside the "SSND" chunk. */
ContainerLayout scanIff (juce::InputStream& in, juce::int64 totalBytes)
{
    ContainerLayout layout {totalBytes, -1};
    auto position = formHeaderBytes;

    ChunkHeader chunk;
    while (position + chunkHeaderBytes <= totalBytes && readChunkHeader (in, position, true, chunk))
    {
        const auto body = position + chunkHeaderBytes;

        if (chunk.id == fourCC ("SSND"))
        {
            const auto offset = in.readIntBigEndian();
            // A negative offset would place the samples inside the headers: nothing real there.
            layout.dataStart = offset >= 0 ? body + 8 + offset : totalBytes;
        }
        else if (body + chunk.size > totalBytes)
        {
            layout.readableBytes = position;
            break;
        }

        const auto end = body + chunk.size;
        position = end + (end & 1);
    }

    return layout;
}
} // namespace

ContainerLayout ContainerLayout::scan (juce::InputStream& stream, juce::int64 totalBytes)
{
    juce::uint8 header[formHeaderBytes] {};
    if (totalBytes < formHeaderBytes || !stream.setPosition (0) ||
        stream.read (header, (int) formHeaderBytes) != (int) formHeaderBytes)
        return {juce::jmax ((juce::int64) 0, totalBytes), -1};

    const auto form = juce::ByteOrder::littleEndianInt (header);
    const auto type = juce::ByteOrder::littleEndianInt (header + 8);

    if ((form == fourCC ("RIFF") || form == fourCC ("RF64")) && type == fourCC ("WAVE"))
        return scanRiff (stream, totalBytes, form == fourCC ("RF64"));

    if (form == fourCC ("FORM") && (type == fourCC ("AIFF") || type == fourCC ("AIFC")))
        return scanIff (stream, totalBytes);

    return {totalBytes, -1};
}
