/*
 * Blends one colour over runs of pixel bytes by laying the colour out once into a 48-byte pattern,
 * 16 RGB or 12 ARGB pixels, and walking each run a period at a time against it. blend takes any
 * length, blendWindow blends a run of at most 16 bytes with one masked SSE2 store, and blendOver
 * runs blend on each row of an image area.
 */
#include "ui/look/ColourRunBlend.h"

#include "ui/look/PixelBlend.h"
#include "ui/look/PixelRows.h"

#include <cstring>

namespace
{
/** The run's bytes against a colour pattern repeating every `period` bytes. The pointers are
    parameters so that their `__restrict` holds: as locals the compiler checked them for overlap
    again every period. */
template <int period>
void blendBytes (juce::uint8* __restrict bytes, int numBytes, const juce::uint8* __restrict pattern,
                 std::uint16_t inverseAlpha) noexcept
{
    // i carries over from the whole-period loop into the tail, which restarts the pattern at its
    // first byte; a period holds whole pixels, so the tail stays in step.
    int i = 0;
#if TESSARIN_PIXEL_BLEND_SSE2
    // Sixteen bytes at a time, as PixelBlend blends a run: the period is three such windows.
    static_assert (period % 16 == 0, "whole windows");
    const auto inverse = _mm_set1_epi16 (static_cast<short> (inverseAlpha));
    // Only whole periods here: 100 ARGB pixels are 400 bytes, eight periods of 384 bytes, then a
    // 16-byte tail.
    for (; i + period <= numBytes; i += period)
        for (int k = 0; k < period; k += 16)
        {
            auto* window = reinterpret_cast<__m128i*> (bytes + i + k);
            const auto colour = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (pattern + k));
            _mm_storeu_si128 (window, PixelBlend::over (_mm_loadu_si128 (window), colour, inverse, inverse));
        }
#else
    for (; i + period <= numBytes; i += period)
    {
        auto* chunk = bytes + i;
        for (int k = 0; k < period; ++k)
            chunk[k] = PixelBlend::over (chunk[k], pattern[k], inverseAlpha);
    }
#endif

    for (int k = 0; i < numBytes; ++i, ++k)
        bytes[i] = PixelBlend::over (bytes[i], pattern[k], inverseAlpha);
}
} // namespace

ColourRunBlend::ColourRunBlend (juce::PixelARGB colour, juce::Image::PixelFormat format) noexcept
    : inverseAlpha (PixelBlend::inverseOf (colour.getAlpha()))
    , bytesPerPixel (PixelRows::bytesPerPixel (format))
{
    // For an unsupported format the pattern stays zero and bytesPerPixel 0, so blend is handed
    // zero bytes and changes nothing.
    if (bytesPerPixel == 0)
        return;

    juce::uint8 pixel[4] {};
    PixelRows::layOut (colour, pixel, format);
    // 48 divides by both 3 and 4, so the repeated pixel ends exactly at the period's end.
    for (int k = 0; k < period; ++k)
        pattern[k] = pixel[k % bytesPerPixel];
}

void ColourRunBlend::blend (juce::uint8* firstPixel, int numPixels) const noexcept
{
    blendBytes<period> (firstPixel, numPixels * bytesPerPixel, pattern, inverseAlpha);
}

void ColourRunBlend::blendWindow (juce::uint8* firstPixel, int numPixels) const noexcept
{
    const auto numBytes = numPixels * bytesPerPixel;
#if TESSARIN_PIXEL_BLEND_SSE2
    // Empty runs, runs over 16 bytes and builds without SSE2 fall through to the byte loop.
    if (numBytes > 0 && numBytes <= windowBytes)
    {
        static constexpr juce::uint8 keepFirst[2 * windowBytes] = {
            0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        const auto inverse = _mm_set1_epi16 (static_cast<short> (inverseAlpha));
        const auto original = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (firstPixel));
        const auto blended = PixelBlend::over (
            original, _mm_load_si128 (reinterpret_cast<const __m128i*> (pattern)), inverse, inverse);
        // The mask, read at an offset that depends on numBytes, picks byte by byte between the
        // blended and the original value, so only the run's own bytes change.
        const auto keep =
            _mm_loadu_si128 (reinterpret_cast<const __m128i*> (keepFirst + windowBytes - numBytes));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (firstPixel),
                          _mm_or_si128 (_mm_and_si128 (keep, blended), _mm_andnot_si128 (keep, original)));
        return;
    }
#endif
    blend (firstPixel, numPixels);
}

void ColourRunBlend::blendOver (juce::Image& target, juce::Rectangle<int> area) const
{
    // A target whose pixel size differs from the one this was made for is skipped, since the
    // pattern would fall out of step with its pixels.
    area = area.getIntersection (target.getBounds());
    if (area.isEmpty() || PixelRows::bytesPerPixel (target.getFormat()) != bytesPerPixel)
        return;

    const juce::Image::BitmapData pixels (target, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                          juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        blend (pixels.getLinePointer (y), pixels.width);
}
