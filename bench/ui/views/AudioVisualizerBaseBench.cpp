#include "ui/views/AudioVisualizerBase.h"

#include <benchmark/benchmark.h>

namespace
{
class IdleView : public AudioVisualizerBase
{
public:
    IdleView() : AudioVisualizerBase (0, 8192) { setSize (1600, 900); }

private:
    void paintVisualization (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void processNewSamples (int) override {}
};
} // namespace

// The base's share of one display tick: 16 ms at 48 kHz drained into the history.
static void BM_AudioVisualizerBase_Tick (benchmark::State& state)
{
    IdleView view;
    juce::AudioBuffer<float> block (2, 768);
    block.clear();
    for (auto _ : state)
    {
        view.pushAudio (block);
        view.timerCallback();
    }
    state.SetItemsProcessed (state.iterations() * 768);
}
BENCHMARK (BM_AudioVisualizerBase_Tick);

// One frame of the CRT screen effect over a 1600 x 900 view, paid on every tick while it shows.
static void BM_CrtEffect_Apply (benchmark::State& state)
{
    CrtEffect crt;
    juce::Image image (juce::Image::ARGB, 1600, 900, true);
    image.clear (image.getBounds(), juce::Colours::teal);
    for (auto _ : state)
        crt.apply (image, 1.0f);
    state.SetItemsProcessed (state.iterations() * 1600 * 900);
}
BENCHMARK (BM_CrtEffect_Apply)->Unit (benchmark::kMillisecond);
