#include "Gallery.h"
#include "core/ProcessingLoadStats.h"
#include "ui/meters/IProcessCpuClock.h"
#include "ui/meters/PerformanceDisplay.h"

#include <memory>

// The performance box at its editor size (210 x 178), Dark and Light, scales 1 and 2: light
// load, a load at the warning limits, an overload, before the CPU has two samples, and
// without a processor.
namespace
{
/** A clock whose process uses `cores` cores between two reads 100 ms apart. */
class FixedLoadClock final : public IProcessCpuClock
{
public:
    explicit FixedLoadClock (double coresToUse) : cores (coresToUse) {}
    bool readProcessCpuSeconds (double& seconds) override
    {
        seconds = cpu;
        cpu += cores * 0.1;
        return true;
    }
    int64_t nowNanoseconds() override { return wall += 100'000'000; }

private:
    double cores, cpu = 0.0;
    int64_t wall = 0;
};

void showLoad (Gallery::Shots& gallery, const juce::String& name, double averageMs, double loadPercent,
               double cores, int samples)
{
    ProcessingLoadStats stats;
    stats.averageMs = averageMs;
    stats.loadPercent = loadPercent;
    PerformanceDisplay display (std::make_unique<FixedLoadClock> (cores));
    display.setBounds (0, 0, 210, 178);
    display.setLoadStats (&stats);
    for (int i = 0; i < samples; ++i)
        display.timerCallback();
    gallery.themedSet (display, name);
}
} // namespace

GALLERY_RENDER (meters, PerformanceDisplayLoads)
{
    showLoad (gallery, "low", 0.42, 4.0, 0.12, 2);
    showLoad (gallery, "limits", 1.0, 25.0, 0.25, 2);
    showLoad (gallery, "overload", 12.5, 130.0, 2.0, 2);
    showLoad (gallery, "first-sample", 0.42, 4.0, 0.12, 1);

    PerformanceDisplay display;
    display.setBounds (0, 0, 210, 178);
    gallery.themedSet (display, "no-processor");
}
