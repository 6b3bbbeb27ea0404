#pragma once

#include "analysis/BinRange.h"

#include <array>
#include <vector>

/** Smooths a spectrum in dB across neighbouring bins. Message thread only. */
class ISmoothingStrategy
{
public:
    virtual ~ISmoothingStrategy() = default;

    /** Fills `ranges` with one averaging range per bin; `ranges` is resized to numBins.
        May allocate. sampleRate in Hz, fftSize in samples.
    */
    virtual void prepare (int numBins, double sampleRate, int fftSize, std::vector<BinRange>& ranges) = 0;

    /** Smooths `values` in place using the ranges from prepare. `prefix` and `scratch` are
        work space owned by the caller; when a vector's size does not fit the others the call
        leaves `values` untouched rather than reading or writing past an end. Never allocates.
    */
    virtual void apply (std::vector<float>& values, const std::vector<BinRange>& ranges,
                        std::vector<float>& prefix, std::vector<float>& scratch) noexcept = 0;

    /** Smooths two spectra with the same ranges, to the same values as apply on each; each
        has its own prefix and scratch work space. A strategy may do both in one pass. */
    virtual void applyToPair (std::vector<float>& first, std::vector<float>& second,
                              const std::vector<BinRange>& ranges, std::array<std::vector<float>, 2>& prefix,
                              std::array<std::vector<float>, 2>& scratch) noexcept
    {
        apply (first, ranges, prefix[0], scratch[0]);
        apply (second, ranges, prefix[1], scratch[1]);
    }
};
