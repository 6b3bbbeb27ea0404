#include "analysis/LoudnessMeter.h"

#include "BlockTimer.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double loudnessSampleRate = 48000.0;

/** Noise whose level jumps every two seconds, between -45 and -10 dBFS with one section in ten
    silent, so that the gates, the range's percentiles and the windows all have work to do. Plays
    one second of pre-made noise over and over, scaled per section. */
class VariedProgramme
{
public:
    VariedProgramme()
        : left (noise (1)), right (noise (2)), scaledLeft (left.size()), scaledRight (right.size())
    {
    }

    /** The next `frames` frames (at most one second) in scaledLeft / scaledRight. */
    void next (int frames)
    {
        for (int i = 0; i < frames; ++i, ++position)
        {
            if (position % sectionFrames == 0)
                gain =
                    random.nextInt (10) == 0
                        ? 0.0f
                        : static_cast<float> (std::pow (10.0, (-45.0 + 35.0 * random.nextDouble()) / 20.0));
            const auto source = static_cast<size_t> (position % static_cast<int64_t> (left.size()));
            scaledLeft[static_cast<size_t> (i)] = gain * left[source];
            scaledRight[static_cast<size_t> (i)] = gain * right[source];
        }
    }

    const float* leftData() const { return scaledLeft.data(); }
    const float* rightData() const { return scaledRight.data(); }

private:
    static constexpr int64_t sectionFrames = static_cast<int64_t> (loudnessSampleRate) * 2;

    static std::vector<float> noise (int64_t seed)
    {
        juce::Random r (seed);
        std::vector<float> values (static_cast<size_t> (loudnessSampleRate));
        for (auto& v : values)
            v = r.nextFloat() * 2.0f - 1.0f;
        return values;
    }

    std::vector<float> left, right, scaledLeft, scaledRight;
    juce::Random random {3};
    int64_t position = 0;
    float gain = 0.0f;
};

/** 512-frame host blocks, stereo or mono, over ten seconds of noise, so the once-per-second
    gating updates take their share of the mean. */
void BM_LoudnessMeter_Process (benchmark::State& state)
{
    constexpr int blockFrames = 512;
    const bool stereo = state.range (0) != 0;
    constexpr int totalFrames = static_cast<int> (loudnessSampleRate) * 10;

    juce::Random random (1);
    std::vector<float> left (totalFrames), right (totalFrames);
    for (int i = 0; i < totalFrames; ++i)
    {
        left[static_cast<size_t> (i)] = random.nextFloat() * 0.5f - 0.25f;
        right[static_cast<size_t> (i)] = random.nextFloat() * 0.5f - 0.25f;
    }

    LoudnessMeter meter;
    meter.prepare (loudnessSampleRate);

    BlockTimer timer (state, blockFrames, loudnessSampleRate);
    int position = 0;
    for (auto _ : state)
    {
        timer.time (
            [&] {
                meter.process (left.data() + position, stereo ? right.data() + position : nullptr,
                               blockFrames);
            });
        position += blockFrames;
        if (position + blockFrames > totalFrames)
            position = 0;
    }
    benchmark::DoNotOptimize (meter.getIntegratedLufs());
    timer.report();
}

/** 64-frame blocks, the smallest common host block, once the gating history holds a full hour of a
    varied programme: the case where a refresh of the integrated loudness and the range costs most
    next to an ordinary block. One minute of audio is timed, block by block. */
void BM_LoudnessMeter_ProcessSmallBlocksWithFullHistory (benchmark::State& state)
{
    constexpr int blockFrames = 64;
    LoudnessMeter meter;
    meter.prepare (loudnessSampleRate);

    VariedProgramme programme;
    constexpr int secondsPerHour = 3600;
    for (int second = 0; second < secondsPerHour; ++second)
    {
        programme.next (static_cast<int> (loudnessSampleRate));
        meter.process (programme.leftData(), programme.rightData(), static_cast<int> (loudnessSampleRate));
    }

    BlockTimer timer (state, blockFrames, loudnessSampleRate);
    for (auto _ : state)
    {
        programme.next (blockFrames);
        timer.time ([&] { meter.process (programme.leftData(), programme.rightData(), blockFrames); });
    }
    benchmark::DoNotOptimize (meter.getIntegratedLufs());
    timer.report (true);
}
} // namespace

BENCHMARK (BM_LoudnessMeter_Process)->ArgName ("stereo")->Arg (1)->Arg (0)->UseManualTime();
BENCHMARK (BM_LoudnessMeter_ProcessSmallBlocksWithFullHistory)
    ->Iterations (static_cast<benchmark::IterationCount> (loudnessSampleRate / 64 * 60))
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);
