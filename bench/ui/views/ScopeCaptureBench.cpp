#include "ui/views/ScopeCapture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double captureRate = 48000.0;
constexpr double tempo = 120.0;
constexpr int tickSamples = 768; // one 16 ms display tick at 48 kHz
constexpr int historySize = 1 << 20;

/** An 8-bar host-synced window (768000 samples at 120 bpm) with spectral colouring, fed from
    a history ring of a steady tone. */
struct LoopRig
{
    LoopRig() : left ((size_t) historySize), right ((size_t) historySize)
    {
        for (int i = 0; i < historySize; ++i)
        {
            left[(size_t) i] = 0.5f * (float) std::sin (0.05 * i);
            right[(size_t) i] = 0.8f * left[(size_t) i];
        }
        capture.setTempo (tempo);
        capture.setTimeDivision (7);
    }

    void tick (double ppq, double loopLength, double loopStart, int numNew = tickSamples)
    {
        writePos = (writePos + numNew) % historySize;
        ScopeCapture::Input input;
        input.main = {left.data(), right.data(), historySize, writePos};
        input.spectralColouring = true;
        input.numNew = numNew;
        input.sampleRate = captureRate;
        input.transport = {ppq, true, loopLength, loopStart};
        capture.process (input);
    }

    std::vector<float> left, right;
    int writePos = 0;
    ScopeCapture capture;
};

/** The tick in which a host loop of the last bar of the window jumps back to its start:
    only the samples of that tick are new, so only they need colouring. */
void BM_ScopeCapture_LoopJumpTick (benchmark::State& state)
{
    constexpr double loopStart = 28.0, loopLength = 4.0;
    const auto beatsPerTick = tickSamples * tempo / (60.0 * captureRate);
    LoopRig rig;
    rig.tick (loopStart + loopLength - beatsPerTick, loopLength, loopStart, historySize); // whole window

    for (auto _ : state)
    {
        state.PauseTiming();
        rig.tick (loopStart + loopLength - beatsPerTick, loopLength, loopStart); // the loop's last tick
        state.ResumeTiming();
        rig.tick (loopStart + beatsPerTick, loopLength, loopStart); // jumped back to its start
    }
    state.SetItemsProcessed (state.iterations() * tickSamples);
}
BENCHMARK (BM_ScopeCapture_LoopJumpTick)->Iterations (100)->Unit (benchmark::kMicrosecond);

/** A tick in which the host's position steps back by a few samples (position jitter):
    nothing is written, so nothing needs colouring. */
void BM_ScopeCapture_JitterTick (benchmark::State& state)
{
    const auto beatsPerTick = tickSamples * tempo / (60.0 * captureRate);
    const auto jitter = 32.0 * tempo / (60.0 * captureRate);
    auto ppq = 20.0; // well into the window, so that much of it lies before the play position
    LoopRig rig;
    rig.tick (ppq, 0.0, 0.0, historySize);

    for (auto _ : state)
    {
        state.PauseTiming();
        ppq += beatsPerTick;
        rig.tick (ppq, 0.0, 0.0);
        state.ResumeTiming();
        rig.tick (ppq - jitter, 0.0, 0.0, 32);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_ScopeCapture_JitterTick)->Iterations (200)->Unit (benchmark::kMicrosecond);
/** An Alt-drag step of the window start (one pixel's worth) and the display tick after it,
    while the host plays late in the window. */
void BM_ScopeCapture_OffsetDragTick (benchmark::State& state)
{
    const auto beatsPerTick = tickSamples * tempo / (60.0 * captureRate);
    auto ppq = 20.0;
    auto offset = 0.0;
    LoopRig rig;
    rig.tick (ppq, 0.0, 0.0, historySize);

    for (auto _ : state)
    {
        offset += 32.0 / 1500.0;
        rig.capture.setTimeOffset (offset, captureRate);
        ppq += beatsPerTick;
        rig.tick (ppq, 0.0, 0.0);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_ScopeCapture_OffsetDragTick)->Iterations (100)->Unit (benchmark::kMicrosecond);
} // namespace
