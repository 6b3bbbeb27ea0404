#include "BlockTimer.h"
#include "dsp/ChannelMode.h"
#include "dsp/TessarinDSP.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double dspSampleRate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeNoiseBlock()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}
} // namespace

/** The heaviest setting: Tonal/Transient, both audition stages (band-pass compensated and notch),
    a gain ramp always in progress, and a 50 % mix. */
static void BM_TessarinDSP_Process (benchmark::State& state)
{
    TessarinDSP dsp;
    dsp.setGainDb (0.0f);
    dsp.setMix (0.5f);
    dsp.setTransientLengthMs (1.0f);
    dsp.setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    dsp.prepare ({dspSampleRate, static_cast<juce::uint32> (blockSize), 2});
    dsp.auditionStage1.setTargets (true, 1000.0f, 4.0f, false);
    dsp.auditionStage2.setTargets (true, 3000.0f, 2.0f, true);

    const auto source = makeNoiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    int block = 0;

    BlockTimer timer (state, blockSize, dspSampleRate);
    for (auto _ : state)
    {
        // A new target every 4 blocks (43 ms) keeps the 50 ms gain ramp running all the time.
        if (block++ % 4 == 0)
            dsp.setGainDb ((block / 4) % 2 == 0 ? -3.0f : 3.0f);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, source, ch, 0, blockSize);
        timer.time ([&] { dsp.process (buffer); });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    timer.report();
}
BENCHMARK (BM_TessarinDSP_Process)->UseManualTime();

/** The default setting: mid/side with both outputs, unity gain, fully wet, no audition. */
static void BM_TessarinDSP_ProcessDefault (benchmark::State& state)
{
    TessarinDSP dsp;
    dsp.setGainDb (0.0f);
    dsp.setMix (1.0f);
    dsp.prepare ({dspSampleRate, static_cast<juce::uint32> (blockSize), 2});

    const auto source = makeNoiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);

    BlockTimer timer (state, blockSize, dspSampleRate);
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, source, ch, 0, blockSize);
        timer.time ([&] { dsp.process (buffer); });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    timer.report();
}
BENCHMARK (BM_TessarinDSP_ProcessDefault)->UseManualTime();
