#include "ui/look/SmoothResampler.h"

#include <array>
#include <cmath>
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

/** The taps of output pixel `index` of `outputSize` over an axis of `inputSize` pixels: the pair
    around the point its centre comes from, or the edge pixel alone beyond the outer centres. */
Taps tapsAt (int index, int outputSize, int inputSize) noexcept
{
    const auto position = ((double) index + 0.5) * inputSize / outputSize - 0.5;
    const auto low = (int) std::floor (position);
    const auto fraction = (juce::uint32) juce::roundToInt ((position - low) * 256.0);

    if (low < 0)
        return {0, 0, 256u, 0u};
    if (low >= inputSize - 1)
        return {inputSize - 1, inputSize - 1, 256u, 0u};
    return {low, low + 1, 256u - fraction, fraction};
}

/** The vertical step of the filter for `count` bytes: each output byte is
    (32768 + topWeight * top + bottomWeight * bottom) >> 16, rounding the two weighings once. */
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

/** Source rows filtered along x for every output column: each byte's two taps weighed, not yet
    rounded (at most 256 x 255, so 16 bits hold it). Rows below an output row mostly reuse the
    two rows above, so two are kept. */
class FilteredRows
{
public:
    FilteredRows (const juce::Image::BitmapData& source, int outputWidth) : src (source)
    {
        columns.reserve ((size_t) outputWidth);
        for (int x = 0; x < outputWidth; ++x)
            columns.push_back (tapsAt (x, outputWidth, source.width));
        for (auto& row : rows)
            row.values.resize ((size_t) outputWidth * 4);
    }

    const juce::uint16* row (int sourceRow)
    {
        for (auto& filtered : rows)
            if (filtered.row == sourceRow)
            {
                lastRow = sourceRow;
                return filtered.values.data();
            }

        // Rows are asked for top to bottom: the one not asked for last is no longer needed.
        auto& filtered = rows[rows[0].row == lastRow ? 1 : 0];
        filtered.row = sourceRow;
        lastRow = sourceRow;

        const auto* line = src.getLinePointer (sourceRow);
        auto* value = filtered.values.data();
        for (const auto& taps : columns)
        {
            const auto* first = line + taps.first * 4;
            const auto* second = line + taps.second * 4;
            for (int b = 0; b < 4; ++b)
                *value++ = (juce::uint16) (taps.firstWeight * first[b] + taps.secondWeight * second[b]);
        }
        return filtered.values.data();
    }

private:
    struct Row
    {
        int row = -1;
        std::vector<juce::uint16> values;
    };

    const juce::Image::BitmapData& src;
    std::vector<Taps> columns;
    std::array<Row, 2> rows;
    int lastRow = -1;
};
} // namespace

void stretch (const juce::Image& source, juce::Image& destination)
{
    // The rows are written four bytes a pixel: any other format would be overrun.
    const auto argb = source.getFormat() == juce::Image::ARGB && destination.getFormat() == juce::Image::ARGB;
    jassert (argb);
    if (!argb || !source.isValid() || !destination.isValid())
        return;

    const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (destination, juce::Image::BitmapData::writeOnly);
    jassert (src.pixelStride == 4 && dst.pixelStride == 4);

    FilteredRows filtered (src, dst.width);
    for (int y = 0; y < dst.height; ++y)
    {
        const auto rows = tapsAt (y, dst.height, src.height);
        const auto* top = filtered.row (rows.first);
        const auto* bottom = rows.secondWeight == 0 ? top : filtered.row (rows.second);
        combineRows (dst.getLinePointer (y), top, bottom, rows.firstWeight, rows.secondWeight, dst.width * 4);
    }
}
} // namespace SmoothResampler
