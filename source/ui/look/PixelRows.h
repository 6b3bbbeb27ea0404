#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>

/** Rows of pixels in the two formats the product's own loops write (RGB, 3 bytes a pixel, and
    premultiplied ARGB, 4), each in the framework's byte order: which formats those are, where a
    pixel's bytes go, and opaque rows copied from one image into another. Blending is
    `PixelBlend`'s; everything here is the framework's drawing of an opaque pixel (or of a pixel's
    own bytes), byte for byte, without its per-pixel blend.
    Any thread (plain memory work); an image is written only where no Graphics is open on it.
*/
namespace PixelRows
{
/** RGB or ARGB: the formats the product's loops read and write. */
constexpr bool isSupported (juce::Image::PixelFormat format) noexcept
{
    return format == juce::Image::RGB || format == juce::Image::ARGB;
}

/** The bytes of one pixel: 3 for RGB, 4 for ARGB, 0 for any other format. */
constexpr int bytesPerPixel (juce::Image::PixelFormat format) noexcept
{
    return format == juce::Image::RGB ? 3 : format == juce::Image::ARGB ? 4 : 0;
}

/** Writes a premultiplied pixel's bytes as a pixel of `format` (RGB or ARGB) stores them: its
    colour bytes for RGB, all four for ARGB. */
template <juce::Image::PixelFormat format>
inline void layOut (juce::PixelARGB pixel, juce::uint8* target) noexcept
{
    static_assert (isSupported (format), "RGB or ARGB");
    if constexpr (format == juce::Image::ARGB)
    {
        std::memcpy (target, &pixel, sizeof (pixel)); // the framework's own byte order
    }
    else
    {
        target[juce::PixelRGB::indexR] = pixel.getRed();
        target[juce::PixelRGB::indexG] = pixel.getGreen();
        target[juce::PixelRGB::indexB] = pixel.getBlue();
    }
}

/** Writes a premultiplied pixel as `layOut` does, and its alpha once beside each of those bytes
    in `alphas`: a run laid out so is what `PixelBlend::overRun` blends. */
template <juce::Image::PixelFormat format>
inline void layOutWithAlpha (juce::PixelARGB pixel, juce::uint8* target, juce::uint8* alphas) noexcept
{
    layOut<format> (pixel, target);
    for (int i = 0; i < bytesPerPixel (format); ++i)
        alphas[i] = pixel.getAlpha();
}

/** `layOut` for a format known only when it runs (nothing for another format). */
inline void layOut (juce::PixelARGB pixel, juce::uint8* target, juce::Image::PixelFormat format) noexcept
{
    if (format == juce::Image::ARGB)
        layOut<juce::Image::ARGB> (pixel, target);
    else if (format == juce::Image::RGB)
        layOut<juce::Image::RGB> (pixel, target);
}

/** `layOutWithAlpha` for a format known only when it runs (nothing for another format). */
inline void layOutWithAlpha (juce::PixelARGB pixel, juce::uint8* target, juce::uint8* alphas,
                             juce::Image::PixelFormat format) noexcept
{
    if (format == juce::Image::ARGB)
        layOutWithAlpha<juce::Image::ARGB> (pixel, target, alphas);
    else if (format == juce::Image::RGB)
        layOutWithAlpha<juce::Image::RGB> (pixel, target, alphas);
}

/** Copies `numPixels` pixels from `from` in `source` to `to` in `target` (each RGB or ARGB) as
    the framework draws an opaque pixel over any other: within one format the bytes as they are (a
    translucent ARGB pixel too), from RGB into ARGB the colour bytes at full alpha, from ARGB into
    RGB the colour bytes (the source pixels must then be opaque). Rows stored without gaps between
    their pixels (every image the product makes) are copied a word or a whole row at a time. */
void copyOpaque (const juce::Image::BitmapData& target, juce::Point<int> to,
                 const juce::Image::BitmapData& source, juce::Point<int> from, int numPixels) noexcept;

/** Copies `source` into `target` row by row as the row copy above does, with the source's top
    left at `origin` of the target, within `area` of the target only: what
    `juce::Graphics::drawImageAt (source, origin.x, origin.y)` clipped to `area` draws for an
    opaque source. Nothing happens where either image is of another format. */
void copyOpaque (const juce::Image& source, juce::Image& target, juce::Point<int> origin,
                 juce::Rectangle<int> area);
} // namespace PixelRows
