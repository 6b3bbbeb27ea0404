#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

/** Times every iteration of an audio-thread benchmark on its own, so that a run reports the
    worst block (and, on request, the median and the 99.9th percentile) beside the mean: a mean
    hides the one block in a thousand that makes the audio drop out. Register the benchmark with
    ->UseManualTime(), so that the mean comes from the same spans.

    Counters: "worst_us", and with percentiles "median_us" and "p99.9_us", in microseconds per
    iteration; "realtime_pct", the share of one core that real-time processing would take, in
    percent (the benchmarks' one name for it). Items processed are frames. */
class BlockTimer
{
public:
    BlockTimer (benchmark::State& stateToReport, int framesPerIteration, double sampleRate)
        : state (stateToReport), frames (framesPerIteration), blockSeconds (framesPerIteration / sampleRate)
    {
        const auto expected = std::min<benchmark::IterationCount> (state.max_iterations, maxRecorded);
        micros.reserve (static_cast<std::size_t> (expected));
    }

    /** Runs one iteration's work and records how long it took. */
    template <typename Work> void time (Work&& work)
    {
        const auto start = Clock::now();
        work();
        const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();
        state.SetIterationTime (seconds);
        total += seconds;
        worst = std::max (worst, seconds);
        if (micros.size() < static_cast<std::size_t> (maxRecorded))
            micros.push_back (static_cast<float> (seconds * 1.0e6));
    }

    /** Sets the frames processed and the counters; call once, after the loop. */
    void report (bool withPercentiles = false)
    {
        state.SetItemsProcessed (state.iterations() * frames);
        state.counters["worst_us"] = worst * 1.0e6;
        if (state.iterations() > 0)
            state.counters["realtime_pct"] =
                100.0 * total / (static_cast<double> (state.iterations()) * blockSeconds);
        if (withPercentiles && !micros.empty())
        {
            state.counters["median_us"] = percentile (0.5);
            state.counters["p99.9_us"] = percentile (0.999);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr benchmark::IterationCount maxRecorded = 1 << 22;

    double percentile (double share)
    {
        const auto index = static_cast<std::size_t> (share * static_cast<double> (micros.size() - 1));
        const auto nth = micros.begin() + static_cast<std::ptrdiff_t> (index);
        std::nth_element (micros.begin(), nth, micros.end());
        return *nth;
    }

    benchmark::State& state;
    int frames;
    double blockSeconds;
    double total = 0.0, worst = 0.0;
    std::vector<float> micros;
};
