#include "analysis/OctaveSmoothingStrategy.h"

#include "analysis/SpectrumMath.h"

#include <algorithm>
#include <cstdint>

OctaveSmoothingStrategy::OctaveSmoothingStrategy (float halfWidthRatio_) : halfWidthRatio (halfWidthRatio_) {}

void OctaveSmoothingStrategy::prepare (int numBins, double sampleRate, int fftSize,
                                       std::vector<BinRange>& ranges)
{
    ranges.assign (static_cast<size_t> (std::max (numBins, 1)), BinRange {});

    if (numBins < 2 || fftSize <= 0)
        return;

    const auto w = halfWidthRatio;
    const auto binHz = static_cast<float> (sampleRate / fftSize);
    const auto last = numBins - 1;

    for (int i = 1; i <= last; ++i)
    {
        const auto f = static_cast<float> (i) * binHz;
        // Bin 0 (DC) is never averaged in: it would drag the lowest bins towards it.
        const auto lo = std::max (static_cast<int> ((f / w) / binHz), 1);
        const auto hi = std::min (static_cast<int> ((w * f) / binHz), last);
        ranges[static_cast<size_t> (i)] = {lo, std::max (hi, lo)};
    }
}

namespace
{
/** Writes prefix[k + 1 .. k + 4] from values[k .. k + 3] and the running total before them,
    and returns the total after them. The four values are summed among themselves before the
    total joins them, so the total waits on one addition per four values instead of one per
    value. */
TESSARIN_INLINE_INTO_PER_BIN_LOOPS inline float sumFour (const float* values, float* prefix, size_t k,
                                                         float total) noexcept
{
    const auto a = values[k];
    const auto b = a + values[k + 1];
    const auto c = b + values[k + 2];
    const auto d = c + values[k + 3];
    prefix[k + 1] = total + a;
    prefix[k + 2] = total + b;
    prefix[k + 3] = total + c;
    prefix[k + 4] = total + d;
    return total + d;
}

/** prefix[k + 1] = values[0] + ... + values[k] for the values from `from` on, prefix[0] = 0. */
TESSARIN_INLINE_INTO_PER_BIN_LOOPS inline void finishSums (const float* values, float* prefix, size_t from,
                                                           size_t n, float total) noexcept
{
    for (size_t k = from; k < n; ++k)
    {
        total += values[k];
        prefix[k + 1] = total;
    }
}

/** prefix[k + 1] = values[0] + ... + values[k], prefix[0] = 0. */
TESSARIN_PER_BIN_LOOPS void prefixSums (const float* values, float* prefix, size_t n) noexcept
{
    prefix[0] = 0.0f;
    float total = 0.0f;
    size_t k = 0;

    for (; k + 4 <= n; k += 4)
        total = sumFour (values, prefix, k, total);

    finishSums (values, prefix, k, n, total);
}

/** The prefix sums of two spectra, each the same as prefixSums gives; the two running totals
    are independent, so their additions overlap. */
TESSARIN_PER_BIN_LOOPS void prefixSumsOfPair (const float* first, const float* second, float* firstPrefix,
                                              float* secondPrefix, size_t n) noexcept
{
    firstPrefix[0] = secondPrefix[0] = 0.0f;
    float firstTotal = 0.0f, secondTotal = 0.0f;
    size_t k = 0;

    for (; k + 4 <= n; k += 4)
    {
        firstTotal = sumFour (first, firstPrefix, k, firstTotal);
        secondTotal = sumFour (second, secondPrefix, k, secondTotal);
    }

    finishSums (first, firstPrefix, k, n, firstTotal);
    finishSums (second, secondPrefix, k, n, secondTotal);
}

/** True when every range lies inside 0..n - 1 with lo <= hi: for ranges within int's positive
    half each of lo, hi, hi - lo and n - 1 - hi is non-negative, and any violation sets the sign
    bit of one of them. Branch-free, so it vectorises and costs little beside the smoothing. */
TESSARIN_PER_BIN_LOOPS bool rangesFit (const std::vector<BinRange>& ranges, int n) noexcept
{
    const auto last = static_cast<std::uint32_t> (n - 1);
    std::uint32_t signs = 0;

    for (const auto& r : ranges)
    {
        const auto lo = static_cast<std::uint32_t> (r.lo);
        const auto hi = static_cast<std::uint32_t> (r.hi);
        signs |= lo | hi | (hi - lo) | (last - hi);
    }
    return (signs >> 31) == 0;
}

/** out[i] = the mean of values lo..hi of range i, from their prefix sums, for i = 1 .. n - 1;
    every range must fit (rangesFit). */
TESSARIN_PER_BIN_LOOPS void meansOfRanges (const float* sums, const BinRange* range, float* out,
                                           size_t n) noexcept
{
    for (size_t i = 1; i < n; ++i)
        out[i] =
            (sums[range[i].hi + 1] - sums[range[i].lo]) / static_cast<float> (range[i].hi - range[i].lo + 1);
}

/** meansOfRanges of two spectra's sums over the same ranges. */
TESSARIN_PER_BIN_LOOPS void meansOfRangesOfPair (const float* firstSums, const float* secondSums,
                                                 const BinRange* range, float* firstOut, float* secondOut,
                                                 size_t n) noexcept
{
    for (size_t i = 1; i < n; ++i)
    {
        const auto lo = range[i].lo, hi = range[i].hi;
        const auto count = static_cast<float> (hi - lo + 1);
        firstOut[i] = (firstSums[hi + 1] - firstSums[lo]) / count;
        secondOut[i] = (secondSums[hi + 1] - secondSums[lo]) / count;
    }
}
} // namespace

void OctaveSmoothingStrategy::apply (std::vector<float>& values, const std::vector<BinRange>& ranges,
                                     std::vector<float>& prefix, std::vector<float>& scratch) noexcept
{
    const auto n = values.size();

    if (n == 0 || ranges.size() != n || prefix.size() < n + 1 || scratch.size() != n)
        return;

    prefixSums (values.data(), prefix.data(), n);
    auto* out = scratch.data();
    out[0] = values[0];

    if (rangesFit (ranges, static_cast<int> (n)))
    {
        meansOfRanges (prefix.data(), ranges.data(), out, n);
    }
    else
    {
        // Ranges prepared for another size: clamped, so they can never index past the sums.
        const auto* sums = prefix.data();
        const auto last = static_cast<int> (n) - 1;
        for (size_t i = 1; i < n; ++i)
        {
            const auto lo = std::clamp (ranges[i].lo, 0, last);
            const auto hi = std::clamp (ranges[i].hi, lo, last);
            out[i] = (sums[hi + 1] - sums[lo]) / static_cast<float> (hi - lo + 1);
        }
    }

    values.swap (scratch);
}

void OctaveSmoothingStrategy::applyToPair (std::vector<float>& first, std::vector<float>& second,
                                           const std::vector<BinRange>& ranges,
                                           std::array<std::vector<float>, 2>& prefix,
                                           std::array<std::vector<float>, 2>& scratch) noexcept
{
    const auto n = first.size();
    const bool usual = n > 0 && &first != &second && second.size() == n && ranges.size() == n &&
                       prefix[0].size() > n && prefix[1].size() > n && scratch[0].size() == n &&
                       scratch[1].size() == n && rangesFit (ranges, static_cast<int> (n));

    if (!usual)
    {
        // One vector given twice, work space that does not fit, or ranges prepared for another
        // size: one spectrum at a time, each as apply handles it.
        ISmoothingStrategy::applyToPair (first, second, ranges, prefix, scratch);
        return;
    }

    prefixSumsOfPair (first.data(), second.data(), prefix[0].data(), prefix[1].data(), n);
    scratch[0][0] = first[0];
    scratch[1][0] = second[0];
    meansOfRangesOfPair (prefix[0].data(), prefix[1].data(), ranges.data(), scratch[0].data(),
                         scratch[1].data(), n);
    first.swap (scratch[0]);
    second.swap (scratch[1]);
}
