#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes a user's PNG, JPEG or GIF picture, which may be damaged or hostile.

    The picture's size is read from its header first and a picture beyond
    `ImageDimensions`' limits is refused before any pixel memory is allocated. On Linux
    the framework's PNG and JPEG readers run on the system's libpng and libjpeg with
    error handlers that return into the library (a damaged PNG crashes the process), so
    PNG and JPEG are decoded here through those libraries' own safe error paths; GIF has a
    decoder of its own (`GifDecoder`). Any thread.
*/
namespace PictureDecoder
{
/** The decoded picture, or a null image for anything that is not a complete, valid PNG,
    JPEG or GIF within the size limits. The format is taken from the content. */
juce::Image decode (const juce::File& file);

/** The same for bytes in memory. */
juce::Image decode (const void* data, size_t size);
} // namespace PictureDecoder
