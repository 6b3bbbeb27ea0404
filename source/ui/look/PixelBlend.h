#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TESSARIN_PIXEL_BLEND_SSE2 1
#else
#define TESSARIN_PIXEL_BLEND_SSE2 0
#endif

/** The blends of the product's own drawing loops: a premultiplied source over a target, byte by
    byte, as the framework's pixel blend computes it, and (fadeToward) the same with the product
    rounded, for fades laid again and again.

    Each byte (a colour byte or alpha) becomes `source + target * (256 - source alpha) / 256`,
    the division truncating. With a premultiplied source (no colour byte above its alpha) the
    sum never passes 255: s + t (256 - a) / 256 <= a + 255 (256 - a) / 256 < 256; a source
    that breaks that rule is clamped. A byte times at most 256 fits 16 bits, so the vector form
    works on eight 16-bit lanes at a time.
    Any thread (plain arithmetic).
*/
namespace PixelBlend
{
/** What a source alpha leaves of the target, in 1/256: 256 - alpha. */
constexpr std::uint16_t inverseOf (juce::uint8 alpha) noexcept
{
    return static_cast<std::uint16_t> (256 - alpha);
}

/** One byte of the blend. */
inline juce::uint8 over (juce::uint8 target, juce::uint8 source, std::uint16_t inverseAlpha) noexcept
{
    const auto kept = static_cast<unsigned> (target * inverseAlpha) >> 8;
    return static_cast<juce::uint8> (juce::jmin (255u, source + kept));
}

#if TESSARIN_PIXEL_BLEND_SSE2
/** Sixteen bytes of the blend, each with its own source byte and inverse alpha, the inverse
    alphas of the low and the high eight bytes given as 16-bit lanes. */
inline __m128i over (__m128i target, __m128i source, __m128i inverseLow, __m128i inverseHigh) noexcept
{
    const auto zero = _mm_setzero_si128();
    const auto kept = [] (__m128i bytes, __m128i inverse)
    { return _mm_srli_epi16 (_mm_mullo_epi16 (bytes, inverse), 8); };
    const auto keptBytes = _mm_packus_epi16 (kept (_mm_unpacklo_epi8 (target, zero), inverseLow),
                                             kept (_mm_unpackhi_epi8 (target, zero), inverseHigh));
    return _mm_adds_epu8 (source, keptBytes);
}
#endif

/** Blends `numBytes` source bytes over as many target bytes, each source byte with the alpha
    of its own pixel beside it in `alphas` (so a run of pixels of any layout is blended as it
    is stored). */
inline void overRun (juce::uint8* __restrict target, const juce::uint8* __restrict sources,
                     const juce::uint8* __restrict alphas, int numBytes) noexcept
{
    int i = 0;
#if TESSARIN_PIXEL_BLEND_SSE2
    const auto zero = _mm_setzero_si128();
    const auto whole = _mm_set1_epi16 (256);
    for (; i + 16 <= numBytes; i += 16)
    {
        const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (alphas + i));
        const auto blended = over (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (target + i)),
                                   _mm_loadu_si128 (reinterpret_cast<const __m128i*> (sources + i)),
                                   _mm_sub_epi16 (whole, _mm_unpacklo_epi8 (a, zero)),
                                   _mm_sub_epi16 (whole, _mm_unpackhi_epi8 (a, zero)));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (target + i), blended);
    }
#endif
    for (; i < numBytes; ++i)
        target[i] = over (target[i], sources[i], inverseOf (alphas[i]));
}

/** Blends `numPixels` premultiplied ARGB pixels over as many target pixels stored
    `targetStride` bytes apart (3: RGB, 4: ARGB, each in the framework's byte order), as the
    framework's image fill blends them. A clear source pixel leaves its target as it is and an
    opaque one replaces it, which makes a mostly clear layer cheap. */
inline void overPixels (juce::uint8* __restrict target, int targetStride,
                        const juce::uint8* __restrict source, int numPixels) noexcept
{
    const auto argbTarget = targetStride == 4;
    const int r = argbTarget ? (int) juce::PixelARGB::indexR : (int) juce::PixelRGB::indexR;
    const int g = argbTarget ? (int) juce::PixelARGB::indexG : (int) juce::PixelRGB::indexG;
    const int b = argbTarget ? (int) juce::PixelARGB::indexB : (int) juce::PixelRGB::indexB;

    int i = 0;
#if TESSARIN_PIXEL_BLEND_SSE2
    // Four ARGB pixels at a time into ARGB: a run of clear ones is skipped as a whole, and each
    // pixel's alpha is spread over its four bytes for the bytewise blend.
    if (argbTarget && (int) juce::PixelARGB::indexA == 3)
    {
        const auto zero = _mm_setzero_si128();
        const auto whole = _mm_set1_epi16 (256);
        for (; i + 4 <= numPixels; i += 4, source += 16, target += 16)
        {
            const auto pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (source));
            const auto alphas = _mm_srli_epi32 (pixels, 24);
            if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (alphas, zero)) == 0xffff)
                continue;

            const auto spread =
                _mm_or_si128 (_mm_or_si128 (alphas, _mm_slli_epi32 (alphas, 8)),
                              _mm_or_si128 (_mm_slli_epi32 (alphas, 16), _mm_slli_epi32 (alphas, 24)));
            const auto blended = over (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (target)), pixels,
                                       _mm_sub_epi16 (whole, _mm_unpacklo_epi8 (spread, zero)),
                                       _mm_sub_epi16 (whole, _mm_unpackhi_epi8 (spread, zero)));
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (target), blended);
        }
    }
#endif
    for (; i < numPixels; ++i, source += 4, target += targetStride)
    {
        const auto alpha = source[juce::PixelARGB::indexA];
        if (alpha == 0)
            continue;

        const auto inverse = inverseOf (alpha);
        target[r] = over (target[r], source[juce::PixelARGB::indexR], inverse);
        target[g] = over (target[g], source[juce::PixelARGB::indexG], inverse);
        target[b] = over (target[b], source[juce::PixelARGB::indexB], inverse);
        if (argbTarget)
            target[juce::PixelARGB::indexA] = over (target[juce::PixelARGB::indexA], alpha, inverse);
    }
}

/** A colour at `alpha` (below 128) laid over every pixel of an ARGB image, rounded rather than
    truncated: each byte becomes `source + target * (256 - alpha) / 256` with the product rounded,
    and the colour premultiplied by alpha / 256, rounded. Laid tick after tick, it fades a picture
    toward the colour and a pixel of that colour stays it (within one level), where the truncating
    blend would creep darker. Two bytes per multiply: below 128 no byte can carry into the next. */
inline void fadeToward (const juce::Image::BitmapData& pixels, juce::Colour colour,
                        juce::uint8 alpha) noexcept
{
    jassert (pixels.pixelFormat == juce::Image::ARGB && pixels.pixelStride == 4 && alpha < 128);
    const auto scaled = [alpha] (juce::uint8 c) { return (juce::uint8) ((c * alpha + 128) >> 8); };
    const auto source = juce::PixelARGB (alpha, scaled (colour.getRed()), scaled (colour.getGreen()),
                                         scaled (colour.getBlue()))
                            .getNativeARGB();
    const juce::uint32 keep = 256u - alpha;
    const juce::uint32 sourceRB = source & 0x00FF00FFu;
    const juce::uint32 sourceAG = (source >> 8) & 0x00FF00FFu;

    // The bounds live in locals: read through the pixel pointer's stores they would be loaded
    // again on every pixel, which keeps the compiler from vectorising the loop.
    const int width = pixels.width, height = pixels.height;
    for (int y = 0; y < height; ++y)
    {
        auto* line = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
        for (int x = 0; x < width; ++x)
        {
            const auto p = line[x];
            const auto rb = (((p & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
            const auto ag = ((((p >> 8) & 0x00FF00FFu) * keep + 0x00800080u) >> 8) & 0x00FF00FFu;
            line[x] = (rb + sourceRB) | ((ag + sourceAG) << 8);
        }
    }
}
} // namespace PixelBlend
