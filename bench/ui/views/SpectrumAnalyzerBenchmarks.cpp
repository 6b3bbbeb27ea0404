#include "analysis/SpectrumTransform.h"
#include "dsp/PinkNoiseFilter.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/look/TessarinLnfHolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
constexpr double spectrumRate = 48000.0;
constexpr int spectrumSamplesPerTick = 768; // 16 ms at 48 kHz

/** Blocks of pink noise, left and right from different generators, prepared up front. */
class PinkBlocks
{
public:
    PinkBlocks (int count, float gain)
    {
        juce::Random random (7);
        PinkNoiseFilter left, right;
        for (int b = 0; b < count; ++b)
        {
            auto& buffer = blocks.emplace_back (2, spectrumSamplesPerTick);
            for (int i = 0; i < spectrumSamplesPerTick; ++i)
            {
                buffer.setSample (0, i, gain * left.process (random.nextFloat() * 2.0f - 1.0f));
                buffer.setSample (1, i, gain * 0.5f * right.process (random.nextFloat() * 2.0f - 1.0f));
            }
        }
    }

    const juce::AudioBuffer<float>& next() { return blocks[index++ % blocks.size()]; }

private:
    std::vector<juce::AudioBuffer<float>> blocks;
    size_t index = 0;
};

/** The view at 1600 x 900 on its measured plans, fed until its curves have settled. Its own
    timer is stopped: the benchmark ticks it. */
struct BenchView
{
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    SpectrumAnalyzer view;
    PinkBlocks main {64, 0.5f}, reference {64, 0.2f};

    BenchView (int order, int overlap, bool withReference, bool peakHold)
    {
        SpectrumTransform::prepareFastest (order);
        view.stopTimer();
        view.setSize (1600, 900);
        view.setVisible (true);
        view.setSampleRate (spectrumRate);
        view.setFftOrder (order);
        view.setOverlapFactor (overlap);
        view.setInfinitePeak (peakHold);
        view.setGhostVisible (withReference);
        view.setGhostActive (withReference);
        referenceOn = withReference;
        for (int t = 0; t < (1 << order) / spectrumSamplesPerTick + 40; ++t)
            tick();
    }

    void tick()
    {
        view.pushAudio (main.next());
        if (referenceOn)
            view.pushGhostAudio (reference.next());
        view.timerCallback();
    }

    bool referenceOn = false;
};

/** args: order, overlap, reference and peak hold (0/1). Reports the mean and the 99th
    percentile of one tick (drain, analysis, ballistics, paths) in milliseconds. */
void BM_SpectrumAnalyzer_Tick (benchmark::State& state)
{
    const auto everything = state.range (2) != 0;
    BenchView bench (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)), everything,
                     everything);
    std::vector<double> ms;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bench.tick();
        ms.push_back (
            std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }

    std::sort (ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[std::min (ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["mean_ms"] = std::accumulate (ms.begin(), ms.end(), 0.0) / static_cast<double> (ms.size());
    state.SetItemsProcessed (state.iterations() * spectrumSamplesPerTick);
}
BENCHMARK (BM_SpectrumAnalyzer_Tick)
    ->ArgNames ({"order", "overlap", "refAndHold"})
    ->Args ({13, 4, 0})  // the defaults
    ->Args ({16, 64, 1}) // the worst case
    ->Unit (benchmark::kMicrosecond);

/** Paint at 1600 x 900, scale 2: both traces filled, the reference trace, guide lines and peak
    hold, the curves layer re-rendered after each new frame as in use. */
void BM_SpectrumAnalyzer_Paint (benchmark::State& state)
{
    BenchView bench (13, 4, true, true);
    bench.view.setFillMode (static_cast<int> (state.range (0)));
    for (int line = 0; line < 4; ++line)
        bench.view.setLineEnabled (line, true);

    const auto newFrames = state.range (1) != 0;
    const auto scale = 2.0f;
    juce::Image image (juce::Image::ARGB, 3200, 1800, true);
    auto paint = [&]
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        bench.view.paintEntireComponent (g, false);
    };

    // The first paint renders the grid layer, which a running view has long done.
    paint();

    for (auto _ : state)
    {
        if (newFrames)
        {
            state.PauseTiming();
            for (int t = 0; t < 3; ++t) // about one hop: a new frame
                bench.tick();
            state.ResumeTiming();
        }
        paint();
    }
    state.SetItemsProcessed (state.iterations());
}
// args: fill mode (1 faded, 2 solid); new frame before each paint (1), or a repaint with the
// curves unchanged, as an overlay's (0).
BENCHMARK (BM_SpectrumAnalyzer_Paint)
    ->ArgNames ({"fill", "newFrame"})
    ->ArgsProduct ({{1, 2}, {1, 0}})
    ->Unit (benchmark::kMillisecond);
} // namespace
