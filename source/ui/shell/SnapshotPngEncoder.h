#pragma once

#include <juce_graphics/juce_graphics.h>

/** Encodes snapshot pictures as PNG, tuned for speed: a snapshot is a few million pixels of
    flat interface colours and is encoded on the message thread while the user waits. Where the
    system's libpng is at hand it writes with light compression and one cheap row filter (about
    five times faster than the framework's encoder, for a quarter more bytes); elsewhere it falls
    back to the framework's encoder. The output is a standard 8-bit PNG (RGB, or RGBA for pictures
    with alpha). Any thread, one picture per call.
*/
namespace SnapshotPngEncoder
{
/** Writes the picture into the stream; false when the picture is invalid, the encoder failed or
    the stream refused the data. */
bool write (const juce::Image& picture, juce::OutputStream& stream);
} // namespace SnapshotPngEncoder
