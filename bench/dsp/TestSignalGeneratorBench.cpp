#include "BlockTimer.h"
#include "dsp/TestSignalGenerator.h"

#include <benchmark/benchmark.h>

// Pink noise in the decorrelated mode is the generator's most expensive path:
// two noise generators and two pink filters per frame.
static void BM_TestSignalGenerator_RenderPinkDecorrelated (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    TestSignalGenerator generator;
    generator.prepare (48000.0);
    generator.active = true;
    generator.type = TestSignalGenerator::pinkNoise;
    generator.stereoMode = TestSignalGenerator::decorrelated;

    juce::AudioBuffer<float> bus (2, blockSize);
    BlockTimer timer (state, blockSize, 48000.0);
    for (auto _ : state)
    {
        timer.time ([&] { generator.render (bus); });
        benchmark::DoNotOptimize (bus.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    timer.report();
}
BENCHMARK (BM_TestSignalGenerator_RenderPinkDecorrelated)->Arg (64)->Arg (512)->Arg (4096)->UseManualTime();
