#include "ui/meters/StereoMeteringPanel.h"
#include "ui/look/Theme.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double meteringRate = 48000.0;
/** One 16 ms display tick at 48 kHz. */
constexpr int tickFrames = 768;

/** The panel in its column (width from the benchmark's first argument, the editor's default
    height), on a display of scale 2 as the editor's scaled content root would place it, so
    that the trace image has the size it has on a high-density screen. */
struct Fixture
{
    explicit Fixture (int width, GoniometerMode mode)
    {
        panel.setSize (width, 484);
        panel.setVisible (true);
        panel.setTransform (juce::AffineTransform::scale (2.0f));
        host.setSize (2 * width, 2 * 484);
        host.addAndMakeVisible (panel);
        panel.resized();
        panel.setGoniometerMode (mode);
        panel.setSampleRate (meteringRate);

        block.setSize (2, tickFrames);
        juce::Random random (3);
        for (int i = 0; i < tickFrames; ++i)
        {
            const auto mid = 0.5f * (float) std::sin (0.05 * i);
            const auto side = 0.2f * (random.nextFloat() * 2.0f - 1.0f);
            block.setSample (0, i, mid + side);
            block.setSample (1, i, mid - side);
        }
        for (int t = 0; t < 12; ++t) // fill the history
            tick();
    }

    ~Fixture() { host.removeChildComponent (&panel); }

    void tick()
    {
        panel.pushAudio (block);
        panel.timerCallback();
    }

    juce::Component host;
    StereoMeteringPanel panel;
    juce::AudioBuffer<float> block;
};
} // namespace

// One display tick at 48 kHz: drain 16 ms into the history, fade and splat the trace (or build
// the polar histogram), broadband correlation, two 8192-point transforms for the octaves.
static void BM_StereoMeteringPanel_Tick (benchmark::State& state)
{
    Fixture fixture ((int) state.range (0),
                     state.range (1) == 1 ? GoniometerMode::polar : GoniometerMode::lissajous);

    for (auto _ : state)
    {
        state.PauseTiming();
        fixture.panel.pushAudio (fixture.block);
        state.ResumeTiming();
        fixture.panel.timerCallback();
    }
    state.SetItemsProcessed (state.iterations() * tickFrames);
}
BENCHMARK (BM_StereoMeteringPanel_Tick)
    ->ArgNames ({"width", "polar"})
    ->Args ({180, 0})
    ->Args ({320, 0})
    ->Args ({180, 1})
    ->Unit (benchmark::kMicrosecond);

// One paint of the whole panel at display scale 2.
static void BM_StereoMeteringPanel_Paint (benchmark::State& state)
{
    Fixture fixture ((int) state.range (0),
                     state.range (1) == 1 ? GoniometerMode::polar : GoniometerMode::lissajous);
    juce::Image image (juce::Image::ARGB, fixture.host.getWidth(), fixture.host.getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        fixture.host.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_StereoMeteringPanel_Paint)
    ->ArgNames ({"width", "polar"})
    ->Args ({180, 0})
    ->Args ({320, 0})
    ->Args ({180, 1})
    ->Unit (benchmark::kMicrosecond);
