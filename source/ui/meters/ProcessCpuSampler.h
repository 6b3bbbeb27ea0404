#pragma once

#include "ui/meters/IProcessCpuClock.h"

#include <cstdint>
#include <memory>

/** The process's CPU load between two samples, in percent of one core: 100 means one core
    kept busy, and a process that keeps two cores busy reads 200 (the value is not divided by
    the number of processors). Plain state, message thread.
*/
struct ProcessCpuSampler
{
    /** Samples the given clock; the process's own clock when none is given. */
    explicit ProcessCpuSampler (std::unique_ptr<IProcessCpuClock> clockToUse = {});

    /** Takes a sample. From the second successful sample on, `cpuPercent` is the CPU time used
        since the previous one over the wall time between them (0 when not positive). A failed
        read sets `cpuPercent` to -1 and keeps the previous sample. */
    void update();

    /** Forgets the samples: `cpuPercent` reads -1 until two new samples exist. */
    void reset() noexcept;

    /** Kernel plus user time of the process in seconds, or false when it cannot be read. */
    bool readProcessCpuSeconds (double& seconds) { return clock->readProcessCpuSeconds (seconds); }

    /** A Windows FILETIME (100 ns units, split in two 32-bit halves) in seconds. */
    static double fileTimeToSeconds (uint32_t lowPart, uint32_t highPart) noexcept;

    /** Process CPU load in percent of one core; -1 = not measured. */
    double cpuPercent = -1.0;
    /** Kernel plus user time of the process at the last sample, seconds. */
    double lastCpuSeconds = 0.0;
    /** Monotonic time of the last sample, nanoseconds. */
    int64_t lastSampleTime = 0;
    /** A previous sample exists. */
    bool hasSample = false;

private:
    std::unique_ptr<IProcessCpuClock> clock;
};
