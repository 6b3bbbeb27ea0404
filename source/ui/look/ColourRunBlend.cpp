#include "ui/look/ColourRunBlend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define TESSARIN_COLOUR_WINDOW_SSE2 1
#else
 #define TESSARIN_COLOUR_WINDOW_SSE2 0
#endif

namespace
{
/** One byte of the framework's blend of a premultiplied colour. The framework clamps the sum
    to 255, but with a colour byte c no larger than the alpha a it never gets there:
    c + d (256 - a) / 256 <= a + 255 (256 - a) / 256 < 256. 16-bit lanes hold every step. */
inline juce::uint8 blendByte (juce::uint8 dest, juce::uint8 colour, std::uint16_t inverseAlpha) noexcept
{
    const auto faded = static_cast<std::uint16_t> (static_cast<std::uint16_t> (dest * inverseAlpha) >> 8);
    return static_cast<juce::uint8> (colour + faded);
}

bool isPremultiplied (juce::PixelARGB colour) noexcept
{
    const auto alpha = colour.getAlpha();
    return colour.getRed() <= alpha && colour.getGreen() <= alpha && colour.getBlue() <= alpha;
}

/** The run's bytes against a colour pattern repeating every `period` bytes. The pointers are
    parameters so that their `__restrict` holds: as locals the compiler checked them for overlap
    again every period. */
template <int period>
void blendBytes (juce::uint8* __restrict bytes, int numBytes, const juce::uint8* __restrict pattern,
                 std::uint16_t inverseAlpha) noexcept
{
    int i = 0;
    for (; i + period <= numBytes; i += period)
    {
        auto* chunk = bytes + i;
        for (int k = 0; k < period; ++k)
            chunk[k] = blendByte (chunk[k], pattern[k], inverseAlpha);
    }

    for (int k = 0; i < numBytes; ++i, ++k)
        bytes[i] = blendByte (bytes[i], pattern[k], inverseAlpha);
}

template <class PixelType>
void blendEach (juce::uint8* firstPixel, int numPixels, juce::PixelARGB colour) noexcept
{
    auto* pixels = reinterpret_cast<PixelType*> (firstPixel);
    for (int i = 0; i < numPixels; ++i)
        pixels[i].blend (colour);
}
} // namespace

ColourRunBlend::ColourRunBlend (juce::PixelARGB colourToBlend, juce::Image::PixelFormat format) noexcept
    : colour (colourToBlend), premultiplied (isPremultiplied (colourToBlend))
{
    juce::uint8 pixel[4] {};

    if (format == juce::Image::RGB)
    {
        static_assert (sizeof (juce::PixelRGB) == 3, "packed RGB pixels");
        juce::PixelRGB rgb;
        rgb.set (colour);
        std::memcpy (pixel, &rgb, sizeof (rgb));
        bytesPerPixel = 3;
    }
    else if (format == juce::Image::ARGB)
    {
        std::memcpy (pixel, &colour, sizeof (colour));
        bytesPerPixel = 4;
    }
    else
    {
        return;
    }

    for (int k = 0; k < period; ++k)
        pattern[k] = pixel[k % bytesPerPixel];

    inverseAlpha = static_cast<std::uint16_t> (256 - colour.getAlpha());
}

void ColourRunBlend::blend (juce::uint8* firstPixel, int numPixels) const noexcept
{
    if (!premultiplied)
    {
        if (bytesPerPixel == 3)
            blendEach<juce::PixelRGB> (firstPixel, numPixels, colour);
        else if (bytesPerPixel == 4)
            blendEach<juce::PixelARGB> (firstPixel, numPixels, colour);
        return;
    }

    blendBytes<period> (firstPixel, numPixels * bytesPerPixel, pattern, inverseAlpha);
}

void ColourRunBlend::blendWindow (juce::uint8* firstPixel, int numPixels) const noexcept
{
    const auto numBytes = numPixels * bytesPerPixel;
   #if TESSARIN_COLOUR_WINDOW_SSE2
    if (premultiplied && numBytes > 0 && numBytes <= windowBytes)
    {
        // The same bytes as blendByte, eight 16-bit lanes at a time: a byte times at most 256
        // fits the low half of the product, and the sum stays below 256 (see blendByte).
        static constexpr juce::uint8 keepFirst[2 * windowBytes] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                                   0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        const auto zero = _mm_setzero_si128();
        const auto factor = _mm_set1_epi16 (static_cast<short> (inverseAlpha));
        const auto original = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (firstPixel));
        const auto colours = _mm_load_si128 (reinterpret_cast<const __m128i*> (pattern));
        const auto half = [&] (__m128i bytes, __m128i add)
        { return _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (bytes, factor), 8), add); };
        const auto blended =
            _mm_packus_epi16 (half (_mm_unpacklo_epi8 (original, zero), _mm_unpacklo_epi8 (colours, zero)),
                              half (_mm_unpackhi_epi8 (original, zero), _mm_unpackhi_epi8 (colours, zero)));
        const auto keep = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (keepFirst + windowBytes - numBytes));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (firstPixel),
                          _mm_or_si128 (_mm_and_si128 (keep, blended), _mm_andnot_si128 (keep, original)));
        return;
    }
   #endif
    blend (firstPixel, numPixels);
}
