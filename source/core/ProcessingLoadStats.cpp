/*
 * Updates the block-timing statistics from the audio thread as exponential running means with
 * weight 0.01, and zeroes them for the display.
 */
#include "core/ProcessingLoadStats.h"

#include <algorithm>

void ProcessingLoadStats::update (double durationMs, double sampleRate, int numSamples) noexcept
{
    peakMs.exchange (std::max (peakMs.load(), durationMs));
    averageMs.exchange (averageMs.load() * 0.99 + durationMs * 0.01);

    if (numSamples > 0 && sampleRate > 0.0)
    {
        const auto blockMs = numSamples * 1000.0 / sampleRate;
        // Example: 2 ms spent on 512 samples at 48 kHz (a 10.67 ms block) is 18.75 % load, blended
        // in at 0.01.
        loadPercent.exchange (loadPercent.load() * 0.99 + (durationMs / blockMs * 100.0) * 0.01);
    }

    blockCount.fetch_add (1);
}

void ProcessingLoadStats::clear() noexcept
{
    averageMs.exchange (0.0);
    peakMs.exchange (0.0);
    loadPercent.exchange (0.0);
    blockCount.exchange (0);
}
