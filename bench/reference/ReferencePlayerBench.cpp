#include "BlockTimer.h"
#include "reference/ReferencePlayer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double benchRate = 48000.0;

std::unique_ptr<LoopBuffer> makeNoiseLoop (int length)
{
    auto loop = std::make_unique<LoopBuffer>();
    loop->audio.setSize (2, length);
    juce::Random random (7);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            loop->audio.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return loop;
}

/** A player that has taken its loop and finished its fade-in. */
void startPlaying (ReferencePlayer& player, juce::AudioBuffer<float>& out, int loopLength)
{
    player.prepare (benchRate);
    player.setBuffer (makeNoiseLoop (loopLength));
    for (int i = 0; i < 20; ++i)
        player.render (out, out.getNumSamples());
}
} // namespace

// Steady playback of a 10 s loop: the common case, constant gains.
static void BM_ReferencePlayer_Render (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    juce::AudioBuffer<float> out (2, blockSize);
    ReferencePlayer player;
    startPlaying (player, out, 480000);

    BlockTimer timer (state, blockSize, benchRate);
    for (auto _ : state)
    {
        timer.time ([&] { player.render (out, blockSize); });
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    timer.report();
}
BENCHMARK (BM_ReferencePlayer_Render)->Arg (64)->Arg (512)->Arg (4096)->UseManualTime();

// Worst case per frame: a level ramp that never settles and a short loop whose
// 5 ms seam (sine and cosine per frame) covers a quarter of the playback.
static void BM_ReferencePlayer_RenderRampingSeam (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    juce::AudioBuffer<float> out (2, blockSize);
    ReferencePlayer player;
    startPlaying (player, out, 960);

    float level = 0.0f;
    BlockTimer timer (state, blockSize, benchRate);
    for (auto _ : state)
    {
        level = level < -0.5f ? 0.0f : level - 0.1f;
        player.levelDb.store (level);
        timer.time ([&] { player.render (out, blockSize); });
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    timer.report();
}
BENCHMARK (BM_ReferencePlayer_RenderRampingSeam)->Arg (64)->Arg (512)->UseManualTime();
