#pragma once

#include "ui/meters/IProcessCpuClock.h"

/** The process's own clock: `GetProcessTimes` (kernel plus user time) on Windows, the
    process CPU-time clock (user plus system time of all its threads) elsewhere, and
    `std::chrono::steady_clock` for the wall time. Any thread. */
class SystemProcessCpuClock final : public IProcessCpuClock
{
public:
    bool readProcessCpuSeconds (double& seconds) override;
    int64_t nowNanoseconds() override;
};
