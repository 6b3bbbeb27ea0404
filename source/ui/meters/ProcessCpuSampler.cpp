/*
 * Measures the process's CPU load as the CPU time used between two successive samples over the
 * wall time between them. Both readings come from an injected clock. `update` keeps the previous
 * sample in the public fields, and `reset` forgets it.
 */
#include "ui/meters/ProcessCpuSampler.h"

#include "ui/meters/SystemProcessCpuClock.h"

#include <juce_core/juce_core.h>

ProcessCpuSampler::ProcessCpuSampler (std::unique_ptr<IProcessCpuClock> clockToUse)
    : clock (clockToUse != nullptr ? std::move (clockToUse) : std::make_unique<SystemProcessCpuClock>())
{
}

void ProcessCpuSampler::update()
{
    const auto now = clock->nowNanoseconds();
    double cpuSeconds = 0.0;
    if (!readProcessCpuSeconds (cpuSeconds))
    {
        cpuPercent = -1.0;
        return;
    }

    if (hasSample)
    {
        const auto wallSeconds = (double) (now - lastSampleTime) / 1.0e9;
        // Equal timestamps would divide by zero; in that case the sample is still stored, but
        // `cpuPercent` keeps its previous value.
        if (wallSeconds > 0.0)
        {
            const auto percent = (cpuSeconds - lastCpuSeconds) / wallSeconds * 100.0;
            // For example, 0.05 s of CPU time over 0.1 s of wall time gives 50. Negative
            // differences are clamped to 0.
            cpuPercent = percent > 0.0 ? percent : 0.0;
        }
    }

    lastCpuSeconds = cpuSeconds;
    lastSampleTime = now;
    hasSample = true;
}

void ProcessCpuSampler::reset() noexcept
{
    cpuPercent = -1.0;
    lastCpuSeconds = 0.0;
    lastSampleTime = 0;
    hasSample = false;
}

double ProcessCpuSampler::fileTimeToSeconds (uint32_t lowPart, uint32_t highPart) noexcept
{
    // For example, high part 1 and low part 0 give 2^32 units of 100 ns, which is about 429.5 s.
    const auto units = ((uint64_t) highPart << 32) | (uint64_t) lowPart;
    return (double) units * 1.0e-7;
}
