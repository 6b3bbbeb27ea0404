#include "../../../tests/ui/views/WaterfallViewTestAccess.h"
#include "dsp/TestSignalGenerator.h"
#include "ui/views/WaterfallView.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double waterfallSampleRate = 48000.0;
constexpr int waterfallSamplesPerTick = 768; // 16 ms at 48 kHz

/** A visible view of the given logical size on a display of the given scale, at 48 kHz. */
struct WaterfallBench
{
    WaterfallBench (int width, int height, float scale)
    {
        view.setVisible (true);
        view.setTransform (juce::AffineTransform::scale (scale));
        view.setSize (width, height);
        view.setSampleRate (waterfallSampleRate);
        tick();

        noise.prepare (waterfallSampleRate);
        noise.active = true;
        noise.type = TestSignalGenerator::pinkNoise;
        noise.levelDb = -12.0f;
    }

    void tick() { static_cast<juce::Timer&> (view).timerCallback(); }

    /** One 16 ms block of pink noise and the tick that analyses it. */
    void feedTick()
    {
        noise.render (block);
        view.pushAudio (block);
        tick();
    }

    WaterfallView view;
    TestSignalGenerator noise;
    juce::AudioBuffer<float> block {2, waterfallSamplesPerTick};
};

/** One display tick at 48 kHz and 120 rows per second (two hops of 400 samples in most ticks)
    on the widest history: a 1920 px view on a display of scale 2. args: reassigned engine. */
void BM_WaterfallView_Tick (benchmark::State& state)
{
    WaterfallBench bench (1920, 1080, 2.0f);
    bench.view.setReassign (state.range (0) != 0);
    for (int i = 0; i < 40; ++i)
        bench.feedTick();

    for (auto _ : state)
        bench.feedTick();

    state.SetItemsProcessed (state.iterations() * waterfallSamplesPerTick);
    state.counters["historyWidthPx"] = WaterfallViewTestAccess::mainStrip (bench.view).getImage().getWidth();
}
BENCHMARK (BM_WaterfallView_Tick)->ArgName ("reassign")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

/** One paint of a 1600 x 900 view with a full history, the grid, the legend and the pointer
    readout, into an image at the display scale. args: scale; canvas 0 = RGB (snapshots, an opaque
    window where the framework paints into 24-bit images), 1 = ARGB (the window on Linux: with
    shared-memory images of 32 bits a pixel, the usual X server and Xvfb included, the framework
    paints every window into ARGB; the CRT effect's image). A few ticks between setup and timing
    let the history take the canvas's format, as the open editor's timer does. */
void BM_WaterfallView_Paint (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0));
    const auto format = state.range (1) != 0 ? juce::Image::ARGB : juce::Image::RGB;
    WaterfallBench bench (1600, 900, scale);
    for (int i = 0; i < 500; ++i)
        bench.feedTick();

    const auto position = juce::Point<float> (800.0f, 300.0f);
    bench.view.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bench.view, &bench.view,
                                            juce::Time(), position, juce::Time(), 0, false));

    juce::Image canvas (format, juce::roundToInt (1600 * scale), juce::roundToInt (900 * scale), true);
    const auto paint = [&]
    {
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        bench.view.paintEntireComponent (g, false);
    };
    paint();
    bench.feedTick();

    for (auto _ : state)
        paint();

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_WaterfallView_Paint)
    ->ArgNames ({"scale", "argb"})
    ->ArgsProduct ({{1, 2}, {0, 1}})
    ->Unit (benchmark::kMicrosecond);
} // namespace
