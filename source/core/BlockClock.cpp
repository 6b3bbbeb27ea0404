/*
 * Wraps the framework's high-resolution ticks for timing and converts tick differences to
 * milliseconds.
 */
#include "core/BlockClock.h"

#include <juce_core/juce_core.h>

namespace BlockClock
{
int64_t now() noexcept
{
    return juce::Time::getHighResolutionTicks();
}

double ticksToMilliseconds (int64_t ticks) noexcept
{
    return juce::Time::highResolutionTicksToSeconds (ticks) * 1000.0;
}
} // namespace BlockClock
