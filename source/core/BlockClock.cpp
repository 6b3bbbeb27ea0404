#include "core/BlockClock.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <chrono>
#endif

namespace BlockClock
{
#if JUCE_WINDOWS
int64_t now() noexcept
{
    LARGE_INTEGER ticks;
    QueryPerformanceCounter (&ticks);
    return static_cast<int64_t> (ticks.QuadPart);
}

double ticksToMilliseconds (int64_t ticks) noexcept
{
    // The frequency is fixed at boot, so it is read once.
    static const double ticksPerSecond = []
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency (&frequency);
        return static_cast<double> (frequency.QuadPart);
    }();
    return static_cast<double> (ticks) / ticksPerSecond * 1000.0;
}
#else
int64_t now() noexcept
{
    return std::chrono::duration_cast<std::chrono::nanoseconds> (
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ticksToMilliseconds (int64_t ticks) noexcept
{
    return static_cast<double> (ticks) * 1.0e-6;
}
#endif
} // namespace BlockClock
