#pragma once

#include <atomic>
#include <cstdint>

/** How long the block callback takes, as running statistics.

    The audio thread is the only writer (through update); the performance
    display reads averageMs and loadPercent on the message thread and zeroes all
    four fields when clicked. Every field is read and written back with atomic
    exchanges, so a reader never sees a torn value; a zeroing that races with an
    update may be lost for that one block, which is harmless for a display.
*/
struct ProcessingLoadStats
{
    /** Running mean of the callback's duration in milliseconds (weight 0.01 per block). */
    std::atomic<double> averageMs {0.0};
    /** Longest callback seen, in milliseconds. */
    std::atomic<double> peakMs {0.0};
    /** Running mean of duration / block duration x 100 (weight 0.01 per block). */
    std::atomic<double> loadPercent {0.0};
    /** Number of timed blocks. */
    std::atomic<int32_t> blockCount {0};

    /** Adds one timed block: its duration in ms, the sample rate in Hz and its
        length in samples. A block without samples or without a sample rate adds
        nothing to the load. Audio thread. */
    void update (double durationMs, double sampleRate, int numSamples) noexcept;

    /** Sets all four fields to 0. Message thread. */
    void clear() noexcept;
};
