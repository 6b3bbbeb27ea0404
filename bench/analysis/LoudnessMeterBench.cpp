#include "LoudnessMeter.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockFrames = 512;

/** One 512-frame host block at a time, stereo or mono; items are frames, so the reported rate
    divided by 48000 is how many times faster than real time the meter runs. Noise keeps every
    block different, and ten seconds of it let the once-per-second gating updates take their share. */
void BM_LoudnessMeter_Process (benchmark::State& state)
{
    const bool stereo = state.range (0) != 0;
    constexpr int totalFrames = static_cast<int> (sampleRate) * 10;

    juce::Random random (1);
    std::vector<float> left (totalFrames), right (totalFrames);
    for (int i = 0; i < totalFrames; ++i)
    {
        left[static_cast<size_t> (i)] = random.nextFloat() * 0.5f - 0.25f;
        right[static_cast<size_t> (i)] = random.nextFloat() * 0.5f - 0.25f;
    }

    LoudnessMeter meter;
    meter.prepare (sampleRate);

    int position = 0;
    for (auto _ : state)
    {
        meter.process (left.data() + position, stereo ? right.data() + position : nullptr, blockFrames);
        position += blockFrames;
        if (position + blockFrames > totalFrames)
            position = 0;
    }
    benchmark::DoNotOptimize (meter.getIntegratedLufs());

    state.SetItemsProcessed (state.iterations() * blockFrames);
    // Seconds of audio measured per second of CPU: the inverse of the share of real time used.
    state.counters["xRealTime"] = benchmark::Counter (
        static_cast<double> (state.iterations()) * blockFrames / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (BM_LoudnessMeter_Process)->ArgName ("stereo")->Arg (1)->Arg (0);
