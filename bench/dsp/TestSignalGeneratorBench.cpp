#include "TestSignalGenerator.h"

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
    for (auto _ : state)
    {
        generator.render (bus);
        benchmark::DoNotOptimize (bus.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize); // frames
}
BENCHMARK (BM_TestSignalGenerator_RenderPinkDecorrelated)->Arg (64)->Arg (512)->Arg (4096);
