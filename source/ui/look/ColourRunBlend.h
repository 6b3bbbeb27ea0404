#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** Blends one colour over runs of RGB or ARGB pixels with the blend of `PixelBlend`, in a loop
    the compiler vectorises: the colour is laid out over a 48-byte period (16 pixels of 3 bytes,
    12 of 4) and the run blended byte by byte against it. An alpha of 255 gives the colour itself.
    Any thread; an object is read-only once made.
*/
class ColourRunBlend
{
public:
    /** For a target of `format`: RGB (3 bytes a pixel) or ARGB (4 bytes); any other format
        blends nothing. */
    ColourRunBlend (juce::PixelARGB colour, juce::Image::PixelFormat format) noexcept;

    /** Blends over `numPixels` pixels stored one after another from `firstPixel`. */
    void blend (juce::uint8* firstPixel, int numPixels) const noexcept;

    /** The same for a run of at most `windowBytes` (16) bytes, as one 16-byte window: the 16
        bytes from `firstPixel` must all be the caller's (the pixels of a row that follow the
        run), and those past the run are written back as they were. A few pixels a row (a
        grid line) cost a few instructions rather than a loop over bytes. */
    void blendWindow (juce::uint8* firstPixel, int numPixels) const noexcept;

    /** Blends over every pixel of `area` of `target`, an image of the format it was made for with
        no Graphics open on it (another format is left as it is). */
    void blendOver (juce::Image& target, juce::Rectangle<int> area) const;

    static constexpr int windowBytes = 16;

    /** The bytes of one pixel: 3, 4, or 0 for a format it does not blend. */
    int pixelSize() const noexcept { return bytesPerPixel; }

private:
    static constexpr int period = 48;

    alignas (16) juce::uint8 pattern[period] {};
    std::uint16_t inverseAlpha = 256;
    int bytesPerPixel = 0;
};
