#include "ui/look/NearestResampler.h"

#include "ui/look/SoftwareRendererAccess.h"
#include "ui/look/SpanStepper.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace
{
using State = SoftwareRendererAccess::State;

/** Whether an RGB pixel keeps its colour bytes where an ARGB pixel keeps them, with the ARGB
    pixel's alpha after them: then an ARGB pixel's word stored at an RGB pixel puts its colour
    in place and its alpha in the next pixel's first byte. */
constexpr bool rgbSharesArgbOrder = (int) juce::PixelRGB::indexB == (int) juce::PixelARGB::indexB &&
                                    (int) juce::PixelRGB::indexG == (int) juce::PixelARGB::indexG &&
                                    (int) juce::PixelRGB::indexR == (int) juce::PixelARGB::indexR &&
                                    (int) juce::PixelARGB::indexA == 3;

/** One byte of the framework's blend of a premultiplied pixel over another (any of the target's
    colour bytes, or its alpha): the source's byte plus the target's, scaled by what the source's
    alpha leaves in 1/256 and rounded down, clamped to 255. */
inline juce::uint8 blendByte (juce::uint8 target, juce::uint8 source, juce::uint8 sourceAlpha) noexcept
{
    const auto kept = ((juce::uint32) target * (256u - sourceAlpha)) >> 8;
    return (juce::uint8) juce::jmin (255u, source + kept);
}

/** blendByte over `count` bytes, the alpha of each byte's source pixel given beside it. The
    product of a byte and a weight up to 256 fits 16 bits, so eight of them go in one register. */
void blendBytes (juce::uint8* target, const juce::uint8* sources, const juce::uint8* alphas,
                 int count) noexcept
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    const auto zero = _mm_setzero_si128();
    const auto whole = _mm_set1_epi16 (256);
    const auto keep = [&] (__m128i targetBytes, __m128i alphaBytes)
    { return _mm_srli_epi16 (_mm_mullo_epi16 (targetBytes, _mm_sub_epi16 (whole, alphaBytes)), 8); };

    for (; i + 16 <= count; i += 16)
    {
        const auto t = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (target + i));
        const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (alphas + i));
        const auto kept = _mm_packus_epi16 (keep (_mm_unpacklo_epi8 (t, zero), _mm_unpacklo_epi8 (a, zero)),
                                            keep (_mm_unpackhi_epi8 (t, zero), _mm_unpackhi_epi8 (a, zero)));
        const auto s = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (sources + i));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (target + i), _mm_adds_epu8 (s, kept));
    }
#endif
    for (; i < count; ++i)
        target[i] = blendByte (target[i], sources[i], alphas[i]);
}

/** A span's source columns, and one source row laid out along it byte for byte as the
    target stores its pixels, with each byte's source alpha beside it, both weighed by the
    run's coverage and opacity. */
struct SpanLayout
{
    int from = 0, to = 0, width = 0; // the stepper's ends and steps (width 0: unused)
    std::vector<int> columns;        // each pixel's source pixel, as a byte offset within a row
    int row = -1;                    // the source row laid out, -1 for none yet
    int weight = 256;                // the extra alpha it is weighed by, in 1/256
    std::vector<juce::uint8> sources, alphas;
};

/** The framework's transformed-image filler at low quality (no filter, no offset) for an ARGB
    source without tiling, for the target's pixel type: the same stepper per span, the same
    clamping to the source's edges and the same blend, given the same edge table. */
template <class TargetPixel> class NearestSpanFill
{
public:
    NearestSpanFill (const juce::Image::BitmapData& target, const juce::Image::BitmapData& source,
                     const juce::AffineTransform& transform, int alpha)
        : dst (target)
        , src (source)
        , inverse (transform.inverted())
        , extraAlpha (alpha + 1)
        , maxX (source.width - 1)
        , maxY (source.height - 1)
    {
    }

    void setEdgeTableYPos (int y) noexcept
    {
        currentY = y;
        line = dst.getLinePointer (y);
    }

    // The edge coverage and the context's opacity weigh in as the framework's filler weighs
    // them: a lone pixel by both, a run by both until they come to 254.
    void handleEdgeTablePixel (int x, int level) noexcept
    {
        blendPixel (x, (juce::uint32) (level * extraAlpha) >> 8);
    }

    void handleEdgeTablePixelFull (int x) noexcept { blendPixel (x, (juce::uint32) extraAlpha); }

    void handleEdgeTableLine (int x, int width, int level)
    {
        level = (level * extraAlpha) >> 8;
        const auto start = startOf (x, width);
        auto& layout = layoutFor (start, width);

        // A weight of 256 scales nothing: the plain blend the framework uses for such runs.
        layOut (layout, juce::jlimit (0, maxY, start.y >> 8), level < 0xfe ? level : 256);
        blendBytes (line + x * dst.pixelStride, layout.sources.data(), layout.alphas.data(),
                    width * dst.pixelStride);
    }

private:
    /** Where the framework's stepper starts and ends a span (fixed point, 8 fractional bits).
        The transform has no rotation or shear, so the row is the same all along it. */
    struct SpanStart
    {
        int from, to, y;
    };

    SpanStart startOf (int x, int width) const noexcept
    {
        auto x1 = (float) x, y1 = (float) currentY;
        auto x2 = x1 + (float) width, y2 = y1;
        inverse.transformPoints (x1, y1, x2, y2);
        jassert ((int) (y1 * 256.0f) == (int) (y2 * 256.0f));
        return {(int) (x1 * 256.0f), (int) (x2 * 256.0f), (int) (y1 * 256.0f)};
    }

    SpanLayout& layoutFor (SpanStart start, int width)
    {
        for (auto& layout : layouts)
            if (layout.width == width && layout.from == start.from && layout.to == start.to)
                return layout;

        auto& layout = layouts[nextLayout];
        nextLayout = (nextLayout + 1) % layouts.size();

        layout.from = start.from;
        layout.to = start.to;
        layout.width = width;
        layout.row = -1;
        layout.columns.resize ((size_t) width);
        SpanStepper steps (start.from, start.to, width, 0);
        for (auto& column : layout.columns)
            column = juce::jlimit (0, maxX, steps.next() >> 8) * src.pixelStride;

        // One byte more: an RGB target's last pixel is written as a whole ARGB word.
        layout.sources.resize ((size_t) (width * dst.pixelStride + 1));
        layout.alphas.resize (layout.sources.size());
        return layout;
    }

    /** The source row's pixels along the span, in the target's byte order, weighed as the
        framework's blend with an extra alpha weighs a source pixel: every byte, alpha too,
        times the weight in 1/256, rounded down. */
    void layOut (SpanLayout& layout, int row, int weight) const noexcept
    {
        if (layout.row == row && layout.weight == weight)
            return;

        layout.row = row;
        layout.weight = weight;
        const auto* sourceLine = src.getLinePointer (row);
        auto* sources = layout.sources.data();
        auto* alphas = layout.alphas.data();

        for (auto column : layout.columns)
        {
            const auto* pixel = sourceLine + column;
            const auto alpha = pixel[juce::PixelARGB::indexA];
            const auto alphaWord = alpha * 0x01010101u;
            std::memcpy (alphas, &alphaWord, 4);

            if constexpr (std::is_same_v<TargetPixel, juce::PixelARGB> || rgbSharesArgbOrder)
            {
                std::memcpy (sources, pixel, 4);
            }
            else
            {
                sources[juce::PixelRGB::indexR] = pixel[juce::PixelARGB::indexR];
                sources[juce::PixelRGB::indexG] = pixel[juce::PixelARGB::indexG];
                sources[juce::PixelRGB::indexB] = pixel[juce::PixelARGB::indexB];
            }

            sources += sizeof (TargetPixel);
            alphas += sizeof (TargetPixel);
        }

        if (weight < 256)
            for (size_t i = 0; i < layout.sources.size(); ++i)
            {
                layout.sources[i] = (juce::uint8) (((juce::uint32) weight * layout.sources[i]) >> 8);
                layout.alphas[i] = (juce::uint8) (((juce::uint32) weight * layout.alphas[i]) >> 8);
            }
    }

    void blendPixel (int x, juce::uint32 alpha) noexcept
    {
        const auto start = startOf (x, 1);
        const auto* pixel = src.getPixelPointer (juce::jlimit (0, maxX, start.from >> 8),
                                                 juce::jlimit (0, maxY, start.y >> 8));
        targetPixel (x)->blend (*sourcePixel (pixel), alpha);
    }

    TargetPixel* targetPixel (int x) const noexcept
    {
        return reinterpret_cast<TargetPixel*> (line + x * dst.pixelStride);
    }

    static const juce::PixelARGB* sourcePixel (const juce::uint8* bytes) noexcept
    {
        return reinterpret_cast<const juce::PixelARGB*> (bytes);
    }

    const juce::Image::BitmapData& dst;
    const juce::Image::BitmapData& src;
    const juce::AffineTransform inverse;
    const int extraAlpha, maxX, maxY;
    int currentY = 0;
    juce::uint8* line = nullptr;

    // A clip with excluded rectangles alternates a few spans row by row; each keeps its own.
    std::array<SpanLayout, 8> layouts;
    size_t nextLayout = 0;
};

template <class TargetPixel>
void fill (const juce::EdgeTable& spans, const juce::Image& target, const juce::Image& source,
           const juce::AffineTransform& transform, int alpha)
{
    const juce::Image::BitmapData targetData (target, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData sourceData (source, juce::Image::BitmapData::readOnly);
    jassert (targetData.pixelStride == (int) sizeof (TargetPixel) && sourceData.pixelStride == 4);
    NearestSpanFill<TargetPixel> filler (targetData, sourceData, transform, alpha);
    spans.iterate (filler);
}

bool canReproduce (const State& state, const juce::Image& source, const juce::AffineTransform& transform)
{
    const auto targetFormat = state.image.getFormat();

    return source.getFormat() == juce::Image::ARGB &&
           (targetFormat == juce::Image::RGB || targetFormat == juce::Image::ARGB) &&
           state.interpolationQuality == juce::Graphics::lowResamplingQuality && transform.mat01 == 0.0f &&
           transform.mat10 == 0.0f && !transform.isSingularity() &&
           !State::isOnlyTranslationAllowingError (transform, 0.002f);
}
} // namespace

namespace NearestResampler
{
void drawTransformed (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement)
{
    auto* state = SoftwareRendererAccess::stateOf (g);
    if (state == nullptr || !source.isValid())
    {
        g.drawImageTransformed (source, placement);
        return;
    }

    // What the framework draws nothing for.
    if (state->clip == nullptr || state->fillType.colour.isTransparent())
        return;

    const auto transform = state->transform.getTransformWith (placement);
    if (!canReproduce (*state, source, transform))
    {
        g.drawImageTransformed (source, placement);
        return;
    }

    // The framework's own cut of the clip to the image's outline gives the spans.
    juce::Path outline;
    outline.addRectangle (source.getBounds());
    const auto covered = state->clip->clone()->clipToPath (outline, transform);
    if (covered == nullptr)
        return;

    const auto* region = dynamic_cast<const State::EdgeTableRegionType*> (covered.get());
    if (region == nullptr)
    {
        g.drawImageTransformed (source, placement);
        return;
    }

    const auto alpha = (int) state->fillType.colour.getAlpha();
    if (state->image.getFormat() == juce::Image::ARGB)
        fill<juce::PixelARGB> (region->edgeTable, state->image, source, transform, alpha);
    else
        fill<juce::PixelRGB> (region->edgeTable, state->image, source, transform, alpha);
}
} // namespace NearestResampler
