#include "ui/meters/PerformanceDisplay.h"

#include "core/ProcessingLoadStats.h"
#include "ui/meters/IProcessCpuClock.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** 100 ms of wall time per read, with a CPU load that changes every read. */
class SteppingClock final : public IProcessCpuClock
{
public:
    bool readProcessCpuSeconds (double& seconds) override
    {
        cpu += 0.01 * (double) (++reads % 7);
        seconds = cpu;
        return true;
    }
    int64_t nowNanoseconds() override { return wall += 100'000'000; }

private:
    double cpu = 0.0;
    int64_t wall = 0;
    int reads = 0;
};

/** The 100 ms tick: the CPU sample and the comparison of the shown values. */
void BM_PerformanceDisplay_Tick (benchmark::State& state)
{
    ProcessingLoadStats stats;
    PerformanceDisplay display (std::make_unique<SteppingClock>());
    display.setLoadStats (&stats);
    display.setBounds (0, 0, 210, 178);
    for (auto _ : state)
    {
        stats.update (0.4, 48000.0, 480);
        display.timerCallback();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_PerformanceDisplay_Tick)->Unit (benchmark::kMicrosecond);

/** A tick whose values changed, and the paint of the box at display scale 2. */
void BM_PerformanceDisplay_TickAndPaint (benchmark::State& state)
{
    ProcessingLoadStats stats;
    PerformanceDisplay display (std::make_unique<SteppingClock>());
    display.setLoadStats (&stats);
    display.setBounds (0, 0, 210, 178);
    juce::Image image (juce::Image::ARGB, 420, 356, true);
    for (auto _ : state)
    {
        stats.update (2.5, 48000.0, 480);
        display.timerCallback();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        display.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_PerformanceDisplay_TickAndPaint)->Unit (benchmark::kMicrosecond);
} // namespace
