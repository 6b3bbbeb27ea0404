#pragma once

#include <juce_core/juce_core.h>

/** Where the sample data of a chunked audio file (RIFF/RF64 WAVE or IFF AIFF/AIFC) lies, and
    how much of the file a header parser can safely be shown.

    The framework's WAV parser allocates a metadata chunk's declared size before reading it,
    so a damaged header that declares a gigabyte chunk in a small file would allocate a
    gigabyte. The scan walks the chunk headers and ends the readable part at the first
    chunk other than the sample data that claims more bytes than the file holds; a parser
    shown only that part never reaches the bad chunk. The sample data chunk may overrun the
    file (an interrupted recording): its real extent is what the file holds after
    `dataStart`.

    Files that are neither RIFF nor IFF are left alone: the whole file is readable and there
    is no known data start. Any thread; reads the stream from its start.
*/
struct ContainerLayout
{
    /** Bytes from the start of the file that a parser may read. */
    juce::int64 readableBytes = 0;

    /** Offset of the first byte of sample data, or -1 when unknown. */
    juce::int64 dataStart = -1;

    /** Scans a file of `totalBytes` bytes through the stream (positioned anywhere). */
    static ContainerLayout scan (juce::InputStream& stream, juce::int64 totalBytes);
};
