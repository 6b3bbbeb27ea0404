#include "ui/meters/LufsMeterPanel.h"

#include <benchmark/benchmark.h>

namespace
{
/** Results as a running meter shows them, with every row holding a value. */
struct SteadySource : ILufsSource
{
    float getMomentaryLufs() const override { return -9.0f; }
    float getShortTermLufs() const override { return -9.3f; }
    float getIntegratedLufs() const override { return -10.2f; }
    float getPeakDb() const override { return -1.2f; }
    float getDynamicsLu() const override { return 9.1f; }
    float getCrestDb() const override { return 3.1f; }
    float getHeadroomDb() const override { return 1.2f; }
    float getLoudnessRangeLu() const override { return 5.4f; }
    float getMomentaryMaxLufs() const override { return -6.4f; }
    float getShortTermMaxLufs() const override { return -8.1f; }
    float getPeakMaxDb() const override { return -0.6f; }
    float getAverageDynamicsLu() const override { return 6.2f; }
    float getDcOffsetDb() const override { return -72.0f; }
    float getRmsDb() const override { return -12.5f; }
    float getIntegratedRmsDb() const override { return -13.1f; }
    float getRmsMomentaryMaxDb() const override { return -9.8f; }
    float getRmsMaxDb() const override { return -11.0f; }
    int copyShortTermHistory (float*, int) const override { return 0; }
    void requestReset() override {}
};
} // namespace

// One paint of the whole panel at display scale 2, in unit LU (the unit that draws the most:
// target label, target line and relative scale), with a maximum row selected.
static void BM_LufsMeterPanel_Paint (benchmark::State& state)
{
    SteadySource source;
    LufsMeterPanel panel (source);
    panel.setSize ((int) state.range (0), (int) state.range (1));
    panel.setUnit (LoudnessUnit::lu);
    panel.setTarget (-14.0f);
    panel.timerCallback();

    juce::Image image (juce::Image::ARGB, 2 * panel.getWidth(), 2 * panel.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        panel.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_LufsMeterPanel_Paint)
    ->ArgNames ({"width", "height"})
    ->Args ({180, 484})
    ->Args ({320, 1084})
    ->Unit (benchmark::kMicrosecond);

// One display tick: drain the queue and poll the fourteen results.
static void BM_LufsMeterPanel_Tick (benchmark::State& state)
{
    SteadySource source;
    LufsMeterPanel panel (source);
    panel.setSize (180, 484);
    juce::AudioBuffer<float> block (2, 768);
    block.clear();

    for (auto _ : state)
    {
        state.PauseTiming();
        panel.pushAudio (block);
        state.ResumeTiming();
        panel.timerCallback();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_LufsMeterPanel_Tick)->Unit (benchmark::kMicrosecond);
