#include "core/BlockClock.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// The block timing feeds the load display: a wrong unit would show a load a thousand times
// off, a clock that steps back would show negative durations.
TEST (BlockClock, CountsForwardAndConvertsToMilliseconds)
{
    EXPECT_DOUBLE_EQ (BlockClock::ticksToMilliseconds (juce::Time::getHighResolutionTicksPerSecond()),
                      1000.0);
    EXPECT_DOUBLE_EQ (BlockClock::ticksToMilliseconds (0), 0.0);

    auto previous = BlockClock::now();
    for (int i = 0; i < 1000; ++i)
    {
        const auto next = BlockClock::now();
        ASSERT_GE (next, previous);
        previous = next;
    }

    const auto start = BlockClock::now();
    juce::Thread::sleep (30);
    const auto elapsed = BlockClock::ticksToMilliseconds (BlockClock::now() - start);
    EXPECT_GE (elapsed, 25.0);
    EXPECT_LT (elapsed, 5000.0) << "a sleep may overrun on a busy machine, never by seconds";
}
