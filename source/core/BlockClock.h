#pragma once

#include <cstdint>

/** The high-resolution counter that times the block callback.

    The framework's high-resolution ticks: the performance counter on Windows, the monotonic
    clock elsewhere. Lock-free and safe to call on the audio thread.
*/
namespace BlockClock
{
/** The counter's current value in ticks. Any thread. */
int64_t now() noexcept;

/** Converts a difference of two now() values to milliseconds. Any thread. */
double ticksToMilliseconds (int64_t ticks) noexcept;
} // namespace BlockClock
