#pragma once

#include "analysis/ISmoothingStrategy.h"

/** Fractional-octave smoothing: each bin becomes the mean of the bins between f / w and f * w
    around its own frequency f. A prefix sum makes the cost independent of the width.
*/
class OctaveSmoothingStrategy final : public ISmoothingStrategy
{
public:
    /** halfWidthRatio: w, above 1 (2^(1/6) gives a 1/3-octave window). */
    explicit OctaveSmoothingStrategy (float halfWidthRatio);

    void prepare (int numBins, double sampleRate, int fftSize, std::vector<BinRange>& ranges) override;

    void apply (std::vector<float>& values, const std::vector<BinRange>& ranges, std::vector<float>& prefix,
                std::vector<float>& scratch) noexcept override;

    /** Both spectra in one pass: the ranges are read and checked once, and the two running
        sums' additions overlap. */
    void applyToPair (std::vector<float>& first, std::vector<float>& second,
                      const std::vector<BinRange>& ranges, std::array<std::vector<float>, 2>& prefix,
                      std::array<std::vector<float>, 2>& scratch) noexcept override;

    /** The half-width ratio w given at construction. */
    float getHalfWidthRatio() const noexcept { return halfWidthRatio; }

private:
    float halfWidthRatio;
};
