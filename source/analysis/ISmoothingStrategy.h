#pragma once

#include "analysis/BinRange.h"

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
};
