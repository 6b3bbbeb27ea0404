#include "ui/look/SmoothResampler.h"

#include "ui/look/SpanStepper.h"

#include <array>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace SmoothResampler
{
namespace
{
/** The two neighbours a bilinear sample takes along one axis and their weights in 1/256. */
struct Taps
{
    int first, second;
    juce::uint32 firstWeight, secondWeight;
};

/** The framework's taps for a position in 1/256 pixel on an axis of `last` + 1 pixels: the pair
    around it while it lies inside, else the edge pixel alone at full weight. The framework then
    averages two pixels, or takes one, rounding in 1/256 instead of 1/65536; a lone tap at 256
    gives exactly that, since (32768 + 65536 s) >> 16 == (128 + s) >> 8 for a two-pixel sum s. */
Taps tapsAt (int position, int last) noexcept
{
    const auto low = position >> 8;

    if (juce::isPositiveAndBelow (low, last))
    {
        const auto fraction = (juce::uint32) (position & 255);
        return {low, low + 1, 256u - fraction, fraction};
    }

    const auto edge = juce::jlimit (0, last, low);
    return {edge, edge, 256u, 0u};
}

/** One source row filtered along x for the columns of a span: each byte's two taps weighed,
    not yet rounded (at most 256 x 255, so 16 bits hold it). */
struct FilteredRow
{
    int row = -1;
    juce::uint64 lastUse = 0;
    std::vector<juce::uint16> values;
};

/** A span's column taps, and the source rows already filtered along them. */
struct SpanColumns
{
    int from = 0, to = 0, width = 0; // the stepper's ends and steps (width 0: unused)
    std::vector<Taps> columns;
    std::array<FilteredRow, 3> rows;
};

/** Rounds the vertical step of the filter for `count` bytes: each output byte is
    (32768 + topWeight * top + bottomWeight * bottom) >> 16. The framework weighs the four
    neighbours by products of the two axes' weights and rounds once; those sums factor exactly
    in integers, so filtering along x first and then along y gives the same bytes. */
void combineRows (juce::uint8* out, const juce::uint16* top, const juce::uint16* bottom,
                  juce::uint32 topWeight, juce::uint32 bottomWeight, int count) noexcept
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // A 16-bit value times a weight up to 256 needs 32 bits: the low and high halves of the
    // products are interleaved into four 32-bit sums per half register.
    const auto topWeights = _mm_set1_epi16 ((short) topWeight);
    const auto bottomWeights = _mm_set1_epi16 ((short) bottomWeight);
    const auto half = _mm_set1_epi32 (32768);
    const auto zero = _mm_setzero_si128();

    for (; i + 8 <= count; i += 8)
    {
        const auto t = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (top + i));
        const auto b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (bottom + i));
        const auto tLow = _mm_mullo_epi16 (t, topWeights), tHigh = _mm_mulhi_epu16 (t, topWeights);
        const auto bLow = _mm_mullo_epi16 (b, bottomWeights), bHigh = _mm_mulhi_epu16 (b, bottomWeights);
        const auto first = _mm_add_epi32 (_mm_unpacklo_epi16 (tLow, tHigh), _mm_unpacklo_epi16 (bLow, bHigh));
        const auto second =
            _mm_add_epi32 (_mm_unpackhi_epi16 (tLow, tHigh), _mm_unpackhi_epi16 (bLow, bHigh));
        const auto rounded = _mm_packs_epi32 (_mm_srli_epi32 (_mm_add_epi32 (first, half), 16),
                                              _mm_srli_epi32 (_mm_add_epi32 (second, half), 16));
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + i), _mm_packus_epi16 (rounded, zero));
    }
#endif
    for (; i < count; ++i)
        out[i] = (juce::uint8) ((32768u + topWeight * top[i] + bottomWeight * bottom[i]) >> 16);
}

/** Writes the bilinear samples of a span into a cleared destination, as the framework's
    transformed-image filler does: the same stepper per span, the same filter, the same
    coverage rules. Called by the framework's edge table for each span it covers. */
class SmoothSpanWriter
{
public:
    SmoothSpanWriter (const juce::Image::BitmapData& source, const juce::Image::BitmapData& destination,
                      const juce::AffineTransform& transform)
        : src (source), dst (destination), inverse (transform.inverted())
    {
        jassert (src.pixelStride == 4 && dst.pixelStride == 4);
    }

    void setEdgeTableYPos (int y) noexcept { row = dst.getLinePointer (currentY = y); }

    // A lone pixel is weighted by its coverage; a run only when the coverage is below 254.
    void handleEdgeTablePixel (int x, int level) { fill (x, 1, level); }
    void handleEdgeTablePixelFull (int x) { fill (x, 1, 256); }
    void handleEdgeTableLine (int x, int width, int level) { fill (x, width, level < 0xfe ? level : 256); }

private:
    // The half-pixel offsets of the framework's smooth resampling.
    static constexpr float pixelOffset = 0.5f;
    static constexpr int pixelOffsetInt = -128;

    void fill (int x, int width, int weight)
    {
        auto x1 = (float) x + pixelOffset, y1 = (float) currentY + pixelOffset;
        auto x2 = x1 + (float) width, y2 = y1;
        inverse.transformPoints (x1, y1, x2, y2);

        // A stretch has no rotation: the stepper stays on one row all along the span.
        jassert ((int) (y1 * 256.0f) == (int) (y2 * 256.0f));
        const auto rows = tapsAt ((int) (y1 * 256.0f) + pixelOffsetInt, src.height - 1);
        const auto from = (int) (x1 * 256.0f), to = (int) (x2 * 256.0f);
        auto* out = row + x * dst.pixelStride;

        if (width == 1)
        {
            samplePixel (out, tapsAt (from + pixelOffsetInt, src.width - 1), rows, weight);
            return;
        }

        auto& span = spanFor (from, to, width);
        const auto* top = filteredRow (span, rows.first);
        const auto* bottom = rows.secondWeight == 0 ? top : filteredRow (span, rows.second);
        const auto count = width * dst.pixelStride;

        if (weight >= 256)
        {
            combineRows (out, top, bottom, rows.firstWeight, rows.secondWeight, count);
            return;
        }

        scratch.resize ((size_t) count);
        combineRows (scratch.data(), top, bottom, rows.firstWeight, rows.secondWeight, count);
        for (int i = 0; i < count; ++i)
            out[i] = (juce::uint8) (((juce::uint32) weight * scratch[(size_t) i]) >> 8);
    }

    void samplePixel (juce::uint8* out, Taps columns, Taps rows, int weight) const noexcept
    {
        const auto filter = [&] (int sourceRow, int byte)
        {
            const auto* line = src.getLinePointer (sourceRow) + byte;
            return columns.firstWeight * line[columns.first * 4] +
                   columns.secondWeight * line[columns.second * 4];
        };

        for (int b = 0; b < 4; ++b)
        {
            const auto value = (juce::uint8) ((32768u + rows.firstWeight * filter (rows.first, b) +
                                               rows.secondWeight * filter (rows.second, b)) >>
                                              16);
            out[b] = weight >= 256 ? value : (juce::uint8) (((juce::uint32) weight * value) >> 8);
        }
    }

    SpanColumns& spanFor (int from, int to, int width)
    {
        for (auto& span : spans)
            if (span.width == width && span.from == from && span.to == to)
                return span;

        auto& span = spans[nextSpan];
        nextSpan = (nextSpan + 1) % spans.size();

        span.from = from;
        span.to = to;
        span.width = width;
        span.columns.clear();
        SpanStepper steps (from, to, width, pixelOffsetInt);
        for (int i = 0; i < width; ++i)
            span.columns.push_back (tapsAt (steps.next(), src.width - 1));

        for (auto& filtered : span.rows)
            filtered.row = -1;

        return span;
    }

    /** The source row filtered along the span's columns, kept while the rows below use it. */
    const juce::uint16* filteredRow (SpanColumns& span, int sourceRow)
    {
        auto* oldest = &span.rows[0];
        for (auto& filtered : span.rows)
        {
            if (filtered.row == sourceRow)
            {
                filtered.lastUse = ++uses;
                return filtered.values.data();
            }
            if (filtered.lastUse < oldest->lastUse)
                oldest = &filtered;
        }

        oldest->row = sourceRow;
        oldest->lastUse = ++uses;
        oldest->values.resize (span.columns.size() * 4);

        const auto* line = src.getLinePointer (sourceRow);
        auto* value = oldest->values.data();
        for (const auto& taps : span.columns)
        {
            const auto* first = line + taps.first * 4;
            const auto* second = line + taps.second * 4;
            for (int b = 0; b < 4; ++b)
                *value++ = (juce::uint16) (taps.firstWeight * first[b] + taps.secondWeight * second[b]);
        }

        return oldest->values.data();
    }

    const juce::Image::BitmapData& src;
    const juce::Image::BitmapData& dst;
    const juce::AffineTransform inverse;
    juce::uint8* row = nullptr;
    int currentY = 0;

    // The spans of a stretch repeat row after row; a few shapes are kept (the first and last
    // rows may be cut differently by the edge table).
    std::array<SpanColumns, 4> spans;
    size_t nextSpan = 0;
    juce::uint64 uses = 0;
    std::vector<juce::uint8> scratch;
};
} // namespace

void stretch (const juce::Image& source, juce::Image& destination)
{
    jassert (source.getFormat() == juce::Image::ARGB && destination.getFormat() == juce::Image::ARGB);

    destination.clear (destination.getBounds());

    // Drawn at its own size, the framework blits it (no filter).
    if (source.getBounds() == destination.getBounds())
    {
        juce::Graphics (destination).drawImageAt (source, 0, 0);
        return;
    }

    const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (destination, juce::Image::BitmapData::readWrite);

    // The spans and their coverage come from the edge table the framework's drawImage builds:
    // the destination's bounds clipped to the stretched source rectangle.
    const auto transform =
        juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
            .getTransformToFit (source.getBounds().toFloat(), destination.getBounds().toFloat());
    juce::EdgeTable spans (juce::RectangleList<int> (destination.getBounds()));
    juce::Path sourceArea;
    sourceArea.addRectangle (source.getBounds());
    spans.clipToEdgeTable (juce::EdgeTable (spans.getMaximumBounds(), sourceArea, transform));

    SmoothSpanWriter writer (src, dst, transform);
    spans.iterate (writer);
}
} // namespace SmoothResampler
