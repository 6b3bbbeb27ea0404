#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes the first frame of a GIF picture, bounds-checked throughout: a damaged or hostile
    file gives a null image, never a read outside its data. (The framework's own reader
    indexes before its buffer on every picture.) Callers check the size first
    (`ImageDimensions`). Any thread. */
namespace GifDecoder
{
/** The first frame at its own size: ARGB when it has a transparent colour, else RGB. Null
    for anything but a complete GIF frame. */
juce::Image decodeFirstFrame (const void* data, size_t size);
} // namespace GifDecoder
