/*
 * Measures what the reference strip costs to draw and to tick. SteadyLoudness answers every meter
 * query with a fixed number, so the panel sees the same readings on each call. fillOverview gives
 * a waveform a computed 2048-column overview, a loop range and a playhead. paintEachIteration then
 * draws a component into one offscreen image at scale 1 or 2 on every iteration. The panel
 * benchmarks stop the panel's timer first, so only the benchmark loop drives its painting or its
 * ticks.
 */
#include "core/ILufsSource.h"
#include "reference/ReferencePanel.h"
#include "reference/ReferencePlayer.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Every getter returns a constant, the short-term history copies no entries and reports 0, and a
// reset request does nothing.
class SteadyLoudness : public ILufsSource
{
public:
    float getMomentaryLufs() const override { return -14.0f; }
    float getShortTermLufs() const override { return -14.0f; }
    float getIntegratedLufs() const override { return -14.0f; }
    float getPeakDb() const override { return -1.0f; }
    float getDynamicsLu() const override { return 0.0f; }
    float getCrestDb() const override { return 0.0f; }
    float getHeadroomDb() const override { return 0.0f; }
    float getLoudnessRangeLu() const override { return 6.0f; }
    float getMomentaryMaxLufs() const override { return -10.0f; }
    float getShortTermMaxLufs() const override { return -12.0f; }
    float getPeakMaxDb() const override { return -1.0f; }
    float getAverageDynamicsLu() const override { return 0.0f; }
    float getDcOffsetDb() const override { return -100.0f; }
    float getRmsDb() const override { return -16.0f; }
    float getIntegratedRmsDb() const override { return -16.0f; }
    float getRmsMomentaryMaxDb() const override { return -12.0f; }
    float getRmsMaxDb() const override { return -13.0f; }
    int copyShortTermHistory (float*, int) const override { return 0; }
    void requestReset() override {}
};

void fillOverview (ReferenceWaveform& waveform)
{
    // Each of the 2048 columns gets a maximum and a minimum, and the minimum is the negated
    // maximum times 0.9. At i = 0 the envelope is 0.3, so the maximum is 0.3 and the minimum is
    // -0.27.
    std::vector<float> minima (2048), maxima (2048);
    for (size_t i = 0; i < 2048; ++i)
    {
        // A slow swell from the absolute sine with a faster ripple on top, so neighbouring columns
        // differ and the drawn outline is not flat.
        const auto envelope =
            0.3f + 0.5f * std::abs (std::sin ((float) i * 0.004f)) + 0.1f * std::sin ((float) i * 0.3f);
        maxima[i] = envelope;
        minima[i] = -envelope * 0.9f;
    }
    waveform.setOverview (std::move (minima), std::move (maxima), 214.0);
    // The playhead at 66 falls inside the loop range of 60 to 80.
    waveform.setLoopRange (60.0, 80.0);
    waveform.setPlayheadSeconds (66.0);
}

void paintEachIteration (juce::Component& component, benchmark::State& state, float scale)
{
    // The image size is rounded up from the component size times the scale, so a 640 × 28 waveform
    // at scale 2 gives 1280 × 56. The image is cleared once here, not on each iteration.
    juce::Image image (juce::Image::ARGB, (int) std::ceil (component.getWidth() * scale),
                       (int) std::ceil (component.getHeight() * scale), true);
    for (auto _ : state)
    {
        // A fresh Graphics on each iteration keeps the scale transform from compounding from one
        // frame to the next.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, false);
        // Reading back one pixel keeps the paint from being optimised away.
        benchmark::DoNotOptimize (image.getPixelAt (1, 1));
    }
    state.SetItemsProcessed (state.iterations());
}
} // namespace

// The waveform of a loaded file at the width the panel gives it in an 1100 px editor, drawn
// anew (the playhead moves every tick, so each tick repaints it).
static void BM_ReferenceWaveform_Paint (benchmark::State& state)
{
    auto look = getSharedLnfHolder();
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    ReferenceWaveform waveform;
    waveform.setSize (640, 28);
    fillOverview (waveform);
    paintEachIteration (waveform, state, (float) state.range (0));
}
BENCHMARK (BM_ReferenceWaveform_Paint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The whole strip with its controls (each control from its own cache after the first frame).
static void BM_ReferencePanel_Paint (benchmark::State& state)
{
    auto look = getSharedLnfHolder();
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    ReferencePlayer player;
    SteadyLoudness loudness;
    ReferencePanel panel (player, loudness);
    // With the timer stopped, no tick can land inside the measured paints.
    panel.stopTimer();
    panel.setSize (1100, ReferencePanel::preferredHeight);
    fillOverview (panel.getWaveform());
    paintEachIteration (panel, state, (float) state.range (0));
}
BENCHMARK (BM_ReferencePanel_Paint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// One 33 ms tick with nothing new from the loader: the steady cost of an open panel (polls,
// parked-buffer check, playhead, periodic match).
static void BM_ReferencePanel_TimerTick (benchmark::State& state)
{
    ReferencePlayer player;
    SteadyLoudness loudness;
    ReferencePanel panel (player, loudness);
    panel.stopTimer();
    panel.setSize (1100, ReferencePanel::preferredHeight);
    fillOverview (panel.getWaveform());

    // The callback is called directly, one tick per iteration.
    for (auto _ : state)
        panel.timerCallback();
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_ReferencePanel_TimerTick)->Unit (benchmark::kMicrosecond);
