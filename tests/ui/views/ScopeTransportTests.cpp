#include "ui/views/ScopeTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

TEST (ScopeTransport, ValuesTheHostCannotMeanAreStoredAsNoPositionOrNoLoop)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        double ppq, loopLength, loopStart;
        double expectedPpq, expectedLength, expectedStart;
    };
    const Case cases[] = {
        {12.5, 4.0, 8.0, 12.5, 4.0, 8.0}, // a normal loop
        {-2.0, 0.0, 8.0, -2.0, 0.0, 0.0}, // pre-roll position; zero length: no loop, no start
        {3.0, -4.0, 1.0, 3.0, 0.0, 0.0},  // negative length: no loop
        {nan, nan, nan, 0.0, 0.0, 0.0},   // nothing finite
        {inf, inf, 2.0, 0.0, 0.0, 0.0},   // an infinite loop is no loop
        {1.0, 2.0, -inf, 1.0, 2.0, 0.0},
    };

    ScopeTransport transport;
    for (const auto& c : cases)
    {
        transport.publish (c.ppq, true, c.loopLength, c.loopStart);
        const auto state = transport.read();
        EXPECT_EQ (state.ppqPosition, c.expectedPpq);
        EXPECT_EQ (state.loopLengthPpq, c.expectedLength);
        EXPECT_EQ (state.loopStartPpq, c.expectedStart);
        EXPECT_EQ (state.hasLoop(), c.expectedLength > 0.0);
        EXPECT_TRUE (state.playing);
    }
}

// Runs on two threads: label it for the ThreadSanitizer stage.
TEST (ScopeTransportThreads, ReaderNeverSeesValuesOfTwoDifferentBlocks)
{
    ScopeTransport transport;
    std::atomic<bool> done {false};

    // Every published set is derived from one block number, so any mixture is detectable.
    std::thread audio (
        [&]
        {
            for (int block = 1; block <= 200000; ++block)
            {
                const auto k = (double) block;
                transport.publish (k, (block & 1) != 0, 2.0 * k, 3.0 * k);
            }
            done = true;
        });

    int reads = 0, mixed = 0;
    double last = 0.0;
    int backwards = 0;
    while (!done || reads < 1000)
    {
        const auto state = transport.read();
        const auto k = state.ppqPosition;
        if (k > 0.0)
        {
            if (state.loopLengthPpq != 2.0 * k || state.loopStartPpq != 3.0 * k ||
                state.playing != ((((long long) k) & 1) != 0))
                ++mixed;
            if (k < last)
                ++backwards;
            last = k;
        }
        ++reads;
    }
    audio.join();

    EXPECT_EQ (mixed, 0);
    EXPECT_EQ (backwards, 0); // a retry never returns an older set than one already seen
    EXPECT_EQ (transport.read().ppqPosition, 200000.0);
}
