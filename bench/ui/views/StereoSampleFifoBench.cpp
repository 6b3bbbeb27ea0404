#include "BlockTimer.h"
#include "ui/views/StereoSampleFifo.h"

#include <benchmark/benchmark.h>

namespace
{
juce::AudioBuffer<float> makeFifoNoiseBlock (int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    juce::Random random (5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return block;
}
} // namespace

// The audio thread's share of every view, every block: one 512-frame stereo block.
// The consumer's side is drained outside the timing whenever the queue would fill.
static void BM_StereoSampleFifo_Push (benchmark::State& state)
{
    constexpr int blockLength = 512;
    const auto block = makeFifoNoiseBlock (blockLength);
    StereoSampleFifo fifo (0, 0);
    const auto blocksPerFill = (fifo.getCapacity() - 1) / blockLength;
    int pushed = 0;

    BlockTimer timer (state, blockLength, 48000.0);
    for (auto _ : state)
    {
        timer.time ([&] { fifo.push (block); });
        if (++pushed == blocksPerFill)
        {
            fifo.discardAll();
            pushed = 0;
        }
    }
    timer.report();
}
BENCHMARK (BM_StereoSampleFifo_Push)->UseManualTime();

// A full queue: the block is dropped at once.
static void BM_StereoSampleFifo_PushIntoFullQueue (benchmark::State& state)
{
    const auto block = makeFifoNoiseBlock (512);
    StereoSampleFifo fifo (0, 0);
    while (fifo.getNumQueued() < fifo.getCapacity() - 1)
        fifo.push (block);

    for (auto _ : state)
        fifo.push (block);
    state.SetItemsProcessed (state.iterations() * 512);
}
BENCHMARK (BM_StereoSampleFifo_PushIntoFullQueue);

// One 16 ms tick at 192 kHz (3072 frames) moved into an 8192-frame history.
static void BM_StereoSampleFifo_PullIntoHistory (benchmark::State& state)
{
    constexpr int tickFrames = 3072;
    const auto block = makeFifoNoiseBlock (tickFrames);
    StereoSampleFifo fifo (0, 8192);

    for (auto _ : state)
    {
        state.PauseTiming();
        fifo.push (block);
        state.ResumeTiming();
        benchmark::DoNotOptimize (fifo.pullIntoHistory());
    }
    state.SetItemsProcessed (state.iterations() * tickFrames);
}
BENCHMARK (BM_StereoSampleFifo_PullIntoHistory);
