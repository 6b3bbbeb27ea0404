#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** Blends one premultiplied colour over runs of RGB or ARGB pixels, byte for byte as the
    framework's `PixelRGB::blend` and `PixelARGB::blend` do, in a loop the compiler vectorises.

    The framework blends each pixel on its own through packed 32-bit arithmetic; the result is,
    for every byte, `min (255, colour + byte * (256 - colour's alpha) / 256)` (the division
    truncating). Here that is written over a 48-byte period (16 pixels of 3 bytes, 12 of 4) in
    16-bit lanes. An alpha of 255 gives the colour itself, as the framework's replacing fill.
    A colour that is not premultiplied (a component above its alpha, which no `juce::Colour`
    gives) is blended by the framework's own pixel blend instead.
    Any thread; an object is read-only once made.
*/
class ColourRunBlend
{
public:
    /** For a target of `format`: RGB (3 bytes a pixel) or ARGB (4 bytes); any other format
        blends nothing. */
    ColourRunBlend (juce::PixelARGB colourToBlend, juce::Image::PixelFormat format) noexcept;

    /** Blends over `numPixels` pixels stored one after another from `firstPixel`. */
    void blend (juce::uint8* firstPixel, int numPixels) const noexcept;

    /** The same for a run of at most `windowBytes` (16) bytes, as one 16-byte window: the 16
        bytes from `firstPixel` must all be the caller's (the pixels of a row that follow the
        run), and those past the run are written back as they were. A few pixels a row (a
        grid line) cost a few instructions rather than a loop over bytes. */
    void blendWindow (juce::uint8* firstPixel, int numPixels) const noexcept;

    static constexpr int windowBytes = 16;

    /** The bytes of one pixel: 3, 4, or 0 for a format it does not blend. */
    int pixelSize() const noexcept { return bytesPerPixel; }

private:
    static constexpr int period = 48;

    alignas (16) juce::uint8 pattern[period] {};
    juce::PixelARGB colour;
    bool premultiplied = true;
    std::uint16_t inverseAlpha = 256;
    int bytesPerPixel = 0;
};
