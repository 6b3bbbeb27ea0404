/*
 * Reads the CPU time the process has used and a monotonic wall clock in nanoseconds. On Windows
 * the kernel and user times from GetProcessTimes are summed; elsewhere the POSIX process CPU-time
 * clock is read. A failed call returns false and leaves seconds unchanged.
 */
#include "ui/meters/SystemProcessCpuClock.h"

#include "ui/meters/ProcessCpuSampler.h"

#include <juce_core/juce_core.h>

#include <chrono>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <time.h>
#endif

bool SystemProcessCpuClock::readProcessCpuSeconds (double& seconds)
{
#if JUCE_WINDOWS
    FILETIME creation, exit, kernel, user;
    if (!GetProcessTimes (GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return false;
    seconds = ProcessCpuSampler::fileTimeToSeconds (kernel.dwLowDateTime, kernel.dwHighDateTime) +
              ProcessCpuSampler::fileTimeToSeconds (user.dwLowDateTime, user.dwHighDateTime);
    return true;
#else
    timespec now {};
    if (clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        return false;
    seconds = (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
    return true;
#endif
}

int64_t SystemProcessCpuClock::nowNanoseconds()
{
    // steady_clock never steps backwards, so the difference between two readings is never
    // negative.
    return std::chrono::duration_cast<std::chrono::nanoseconds> (
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
