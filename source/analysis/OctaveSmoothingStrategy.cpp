#include "OctaveSmoothingStrategy.h"

#include <algorithm>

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

void OctaveSmoothingStrategy::apply (std::vector<float>& values, const std::vector<BinRange>& ranges,
                                     std::vector<float>& prefix, std::vector<float>& scratch) noexcept
{
    const auto n = values.size();

    if (n == 0 || ranges.size() != n || prefix.size() < n + 1 || scratch.size() != n)
        return;

    prefix[0] = 0.0f;
    for (size_t k = 0; k < n; ++k)
        prefix[k + 1] = prefix[k] + values[k];

    const auto last = static_cast<int> (n) - 1;
    scratch[0] = values[0];

    for (size_t i = 1; i < n; ++i)
    {
        // Clamped so that ranges prepared for another size can never index past the sums.
        const auto lo = std::clamp (ranges[i].lo, 0, last);
        const auto hi = std::clamp (ranges[i].hi, lo, last);
        scratch[i] = (prefix[static_cast<size_t> (hi) + 1] - prefix[static_cast<size_t> (lo)]) /
                     static_cast<float> (hi - lo + 1);
    }

    values.swap (scratch);
}
