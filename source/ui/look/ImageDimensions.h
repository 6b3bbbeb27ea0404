#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Reads the pixel size of a PNG, JPEG or GIF picture from its header, without decoding
    it, so that a picture too large to decode safely (a few kilobytes on disk can declare
    gigapixels) is refused before any pixel memory is allocated. Any thread.
*/
namespace ImageDimensions
{
/** Larger pictures are refused: no side above 16384 pixels, at most 64 megapixels. */
constexpr int maxSide = 16384;
constexpr juce::int64 maxPixels = 64 * 1000 * 1000;

/** Width and height as the decoder would allocate them (for a GIF, its first frame);
    nothing for another format, a truncated header or a zero size. Reads from the
    stream's current position and leaves the position where it stopped. */
std::optional<juce::Point<int>> read (juce::InputStream& stream);

/** True when a picture of this size may be decoded. */
bool isWithinDecodeLimits (juce::Point<int> size);

/** The picture's size when it is a PNG, JPEG or GIF within the decode limits; nothing
    otherwise. The stream is put back where it started. */
std::optional<juce::Point<int>> checkDecodable (juce::InputStream& stream);
} // namespace ImageDimensions
