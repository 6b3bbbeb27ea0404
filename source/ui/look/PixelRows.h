#pragma once

#include <juce_graphics/juce_graphics.h>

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

/** Writes a premultiplied pixel's bytes as a pixel of `format` stores them: its colour bytes
    for RGB, all four for ARGB (nothing for another format). */
inline void layOut (juce::PixelARGB pixel, juce::uint8* target, juce::Image::PixelFormat format) noexcept
{
    if (format == juce::Image::ARGB)
        target[juce::PixelARGB::indexA] = pixel.getAlpha();
    else if (format != juce::Image::RGB)
        return;

    const auto argb = format == juce::Image::ARGB;
    target[argb ? (int) juce::PixelARGB::indexR : (int) juce::PixelRGB::indexR] = pixel.getRed();
    target[argb ? (int) juce::PixelARGB::indexG : (int) juce::PixelRGB::indexG] = pixel.getGreen();
    target[argb ? (int) juce::PixelARGB::indexB : (int) juce::PixelRGB::indexB] = pixel.getBlue();
}

/** Writes a premultiplied pixel as `layOut` does, and its alpha once beside each of those bytes
    in `alphas`: a run laid out so is what `PixelBlend::overRun` blends. */
inline void layOutWithAlpha (juce::PixelARGB pixel, juce::uint8* target, juce::uint8* alphas,
                             juce::Image::PixelFormat format) noexcept
{
    layOut (pixel, target, format);
    for (int i = 0; i < bytesPerPixel (format); ++i)
        alphas[i] = pixel.getAlpha();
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
