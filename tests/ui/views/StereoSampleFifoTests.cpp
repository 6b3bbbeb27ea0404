/*
 * Tests StereoSampleFifo, which one thread fills through push or pushSamples and another drains
 * with pullIntoHistory into a pair of left and right history rings. The rings expose historyLeft,
 * historyRight, historySize and historyWritePos. Each test pushes ramps whose right channel is the
 * negated left, so reordering, loss and channel mix-ups all show up as wrong values. The tests
 * cover capacity limits, wrap-around, mono input, dropping when full, history sizes, non-finite
 * values, empty input, reset and discard, allocation-free pushing and a two-thread stress run.
 */
#include "AllocationCounter.h"
#include "ui/views/StereoSampleFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
/** A stereo block whose left channel counts up from `first` and whose right channel is the
    negated left, so order, losses and channel pairing all show in the history. */
juce::AudioBuffer<float> makeRamp (int numSamples, float first)
{
    // Left holds first, first + 1, and so on; right holds the same values negated.
    juce::AudioBuffer<float> block (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        block.setSample (0, i, first + (float) i);
        block.setSample (1, i, -(first + (float) i));
    }
    return block;
}

/** The history oldest first. */
std::vector<float> historyInOrder (const StereoSampleFifo& fifo, bool rightChannel = false)
{
    // historyWritePos is the slot written next, which is the oldest value. Reading forward from it
    // gives oldest first: with size 4 and position 1, the order is slots 1, 2, 3, 0.
    const auto& ring = rightChannel ? fifo.historyRight : fifo.historyLeft;
    std::vector<float> ordered;
    for (int i = 0; i < fifo.historySize; ++i)
        ordered.push_back (ring[(size_t) ((fifo.historyWritePos + i) % fifo.historySize)]);
    return ordered;
}

std::vector<float> rampValues (float first, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back (first + (float) i);
    return values;
}
} // namespace

// Every request up to minimumCapacity, even 49153, gets minimumCapacity. One slot always stays
// empty, so the usable capacity - 1 must hold 49152 frames, which is 64 ms at 768 kHz (0.064 x
// 768000).
TEST (StereoSampleFifo, EveryQueueHolds64MillisecondsAt768kHz)
{
    for (int requested : {1, 1024, 8192, 16384, 49153})
    {
        StereoSampleFifo fifo (requested, 16);
        EXPECT_EQ (fifo.getCapacity(), StereoSampleFifo::minimumCapacity) << requested;
        EXPECT_GE (fifo.getCapacity() - 1, 49152);
    }

    // A request above the minimum is kept as asked.
    StereoSampleFifo large (131072, 16);
    EXPECT_EQ (large.getCapacity(), 131072);

    // A late 64 ms tick at the highest rate loses nothing.
    StereoSampleFifo fifo (8192, 49152);
    // 96 blocks of 512 frames are exactly 49152 frames, which fill both the queue and the history
    // in a single drain.
    for (int block = 0; block < 96; ++block)
        fifo.push (makeRamp (512, 1.0f + (float) block * 512.0f));
    EXPECT_EQ (fifo.pullIntoHistory(), 49152);
    EXPECT_EQ (historyInOrder (fifo), rampValues (1.0f, 49152));
}

TEST (StereoSampleFifo, KeepsOrderAndPairingAcrossManyWrapsOfTheQueue)
{
    // Capacity 0 is raised to the minimum, and the history keeps 4096 frames.
    StereoSampleFifo fifo (0, 4096);
    const auto capacity = fifo.getCapacity();
    float next = 1.0f;

    // Odd block lengths put the wrap point inside blocks; every pull sees a different split.
    for (int round = 0; round < 3 * capacity / 1000; ++round)
    {
        // Lengths from 997 to 1003 frames do not divide the capacity. The 3 x capacity / 1000
        // rounds therefore wrap the queue about three times, each time at a different point in a
        // block.
        const int blockLength = 997 + round % 7;
        fifo.push (makeRamp (blockLength, next));
        next += (float) blockLength;
        ASSERT_EQ (fifo.pullIntoHistory(), blockLength);
    }

    const auto left = historyInOrder (fifo);
    const auto rightNegated = historyInOrder (fifo, true);
    // After the last round the history holds the newest 4096 values, which end at next - 1.
    EXPECT_EQ (left, rampValues (next - 4096.0f, 4096));
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ (rightNegated[i], -left[i]);
    EXPECT_EQ (fifo.getNumQueued(), 0);
}

TEST (StereoSampleFifo, MonoInputIsQueuedOnBothSides)
{
    StereoSampleFifo fifo (0, 4);
    juce::AudioBuffer<float> mono (1, 4);
    for (int i = 0; i < 4; ++i)
        mono.setSample (0, i, (float) (i + 1));
    // A one-channel buffer is copied to both sides, and so is pushSamples with a null right
    // pointer. Six frames go in, and a history of 4 keeps values 3 to 6.
    fifo.push (mono);

    const float raw[] = {5.0f, 6.0f};
    fifo.pushSamples (raw, nullptr, 2);

    EXPECT_EQ (fifo.pullIntoHistory(), 6);
    EXPECT_EQ (historyInOrder (fifo), (std::vector<float> {3, 4, 5, 6}));
    EXPECT_EQ (historyInOrder (fifo, true), (std::vector<float> {3, 4, 5, 6}));
}

TEST (StereoSampleFifo, FullQueueDropsTheNewestSamplesAndKeepsWhatWaits)
{
    StereoSampleFifo fifo (0, StereoSampleFifo::minimumCapacity);
    const auto capacity = fifo.getCapacity();

    // A block of full capacity fits only capacity - 1 frames, because of the empty slot, and its
    // last sample is dropped.
    fifo.push (makeRamp (capacity, 1.0f));
    EXPECT_EQ (fifo.getNumQueued(), capacity - 1);
    fifo.push (makeRamp (100, 1.0e6f)); // no room at all
    EXPECT_EQ (fifo.getNumQueued(), capacity - 1);

    EXPECT_EQ (fifo.pullIntoHistory(), capacity - 1);
    const auto history = historyInOrder (fifo);
    // Only capacity - 1 frames were drained into a ring of capacity slots, so the oldest slot was
    // never written and is skipped.
    EXPECT_EQ (std::vector<float> (history.begin() + 1, history.end()), rampValues (1.0f, capacity - 1));

    // Room again once drained; a half-fitting block keeps its oldest part.
    fifo.push (makeRamp (capacity - 10, 1.0f));
    // After capacity - 10 frames, only 9 more fit. The 20-frame block therefore keeps 2e6 to 2e6 +
    // 8 and loses its newer 11 frames.
    fifo.push (makeRamp (20, 2.0e6f));
    EXPECT_EQ (fifo.pullIntoHistory(), capacity - 1);
    EXPECT_EQ (historyInOrder (fifo).back(), 2.0e6f + 8.0f);
}

TEST (StereoSampleFifo, HistoryKeepsTheNewestFramesWithTheWritePositionAfterTheNewest)
{
    struct Case
    {
        int historySize, alreadyDrained, arriving;
    };
    // Exactly the size, one more, many times more, a length that divides nothing, a ring of one.
    for (auto c : {Case {8, 0, 8}, Case {8, 3, 9}, Case {8, 5, 1000}, Case {7, 2, 6000}, Case {1, 0, 50}})
    {
        StereoSampleFifo fifo (0, c.historySize);
        fifo.push (makeRamp (c.alreadyDrained, 1.0f));
        fifo.pullIntoHistory();
        const auto before = fifo.historyWritePos;

        const auto first = 1.0f + (float) c.alreadyDrained;
        fifo.push (makeRamp (c.arriving, first));
        EXPECT_EQ (fifo.pullIntoHistory(), c.arriving);

        // Worked case {8, 3, 9}: values 1 to 3 are drained first, then 4 to 12 arrive. The history
        // keeps the newest 8 (5 to 12), and the write position moves from 3 to (3 + 9) % 8 = 4.
        const auto kept = std::min (c.historySize, c.alreadyDrained + c.arriving);
        const auto history = historyInOrder (fifo);
        EXPECT_EQ (std::vector<float> (history.end() - kept, history.end()),
                   rampValues (first + (float) c.arriving - (float) kept, kept))
            << "history " << c.historySize << ", arriving " << c.arriving;
        EXPECT_EQ (fifo.historyWritePos, (before + c.arriving) % c.historySize);
    }
}

TEST (StereoSampleFifo, WithoutHistoryTheDrainDropsWhatWaitsAndReportsNothing)
{
    for (int size : {0, -5})
    {
        StereoSampleFifo fifo (0, 4);
        // Zero or a negative size gives an empty history with no storage. Draining then throws
        // away what waits and reports 0.
        fifo.setHistorySize (size);
        EXPECT_EQ (fifo.historySize, 0);
        EXPECT_TRUE (fifo.historyLeft.empty());

        fifo.push (makeRamp (100, 1.0f));
        EXPECT_EQ (fifo.pullIntoHistory(), 0);
        EXPECT_EQ (fifo.getNumQueued(), 0);
    }
}

TEST (StereoSampleFifo, NonFiniteSamplesArePassedThroughAsValues)
{
    StereoSampleFifo fifo (0, 3);
    // NaN, infinities, the sign of -0 and the denormal 1e-40 must all reach the history bit for
    // bit, without being filtered or flushed.
    const float left[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -0.0f};
    const float right[] = {-std::numeric_limits<float>::infinity(), 1.0e-40f, 2.0f};
    fifo.pushSamples (left, right, 3);
    ASSERT_EQ (fifo.pullIntoHistory(), 3);

    EXPECT_TRUE (std::isnan (fifo.historyLeft[0]));
    EXPECT_EQ (fifo.historyLeft[1], std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::signbit (fifo.historyLeft[2]));
    EXPECT_EQ (fifo.historyRight[0], -std::numeric_limits<float>::infinity());
    EXPECT_EQ (fifo.historyRight[1], 1.0e-40f);
}

TEST (StereoSampleFifo, EmptyAndNullInputIsIgnored)
{
    StereoSampleFifo fifo (0, 8);
    // Zero channels, zero samples, a null left pointer, zero or negative counts and a buffer whose
    // channel pointers are null are all ignored.
    fifo.push (juce::AudioBuffer<float> (0, 64));
    fifo.push (juce::AudioBuffer<float> (2, 0));
    const float samples[] = {1.0f, 2.0f};
    fifo.pushSamples (nullptr, samples, 2);
    fifo.pushSamples (samples, samples, 0);
    fifo.pushSamples (samples, samples, -3);

    float* channels[] = {nullptr, nullptr};
    fifo.push (juce::AudioBuffer<float> (channels, 2, 16));

    EXPECT_EQ (fifo.getNumQueued(), 0);
    EXPECT_EQ (fifo.pullIntoHistory(), 0);
}

TEST (StereoSampleFifo, ResetAndDiscardDropWhatWaitsButKeepTheHistory)
{
    StereoSampleFifo fifo (131072, 4);
    fifo.push (makeRamp (4, 1.0f));
    fifo.pullIntoHistory();

    fifo.push (makeRamp (1000, 100.0f));
    // discardAll() empties the queue, but the values 1 to 4 already in the history stay.
    fifo.discardAll();
    EXPECT_EQ (fifo.pullIntoHistory(), 0);

    fifo.push (makeRamp (1000, 100.0f));
    // Resetting also drops the 1000 queued frames, as the drain that follows returns 0.
    fifo.reset (16384); // below the minimum: raised to it
    EXPECT_EQ (fifo.getCapacity(), StereoSampleFifo::minimumCapacity);
    EXPECT_EQ (fifo.pullIntoHistory(), 0);
    EXPECT_EQ (historyInOrder (fifo), rampValues (1.0f, 4));

    // The constructor's request of 131072 sets the storage, so a later reset cannot raise the
    // capacity above it.
    fifo.reset (1 << 30); // beyond the storage: clamped to it
    EXPECT_EQ (fifo.getCapacity(), 131072);
    fifo.push (makeRamp (131072, 1.0f));
    // 131072 frames are pushed and 131071 come out, because one slot always stays empty.
    EXPECT_EQ (fifo.pullIntoHistory(), 131071);
}

TEST (StereoSampleFifo, PushNeverAllocates)
{
    StereoSampleFifo fifo (0, 4096);
    const auto block = makeRamp (512, 1.0f);
    juce::AudioBuffer<float> mono (1, 512);
    mono.clear();

    AllocationCounter allocations;
    // 300 rounds of 1536 frames overrun the queue many times over. The counted span also covers a
    // drain, a discard and a reset, not only the pushes.
    for (int i = 0; i < 300; ++i) // fills the queue, so the full path runs too
    {
        fifo.push (block);
        fifo.push (mono);
        fifo.pushSamples (block.getReadPointer (0), nullptr, 512);
    }
    fifo.pullIntoHistory();
    fifo.discardAll();
    fifo.reset (0);
    fifo.push (block);
    EXPECT_EQ (allocations.count(), 0u);
}

// Two threads: the producer pushes a rising ramp as fast as it can while the message
// thread drains, discards, resets with other sizes and changes the history length.
// Whatever is lost, every frame that arrives must be one that was pushed, in order, with
// its two channels together.
TEST (StereoSampleFifoThreaded, PushAgainstDrainResetAndHistoryChanges)
{
    StereoSampleFifo fifo (131072, 8192);
    std::atomic<bool> stop {false};
    constexpr int blockLength = 480;
    // Below 2^24, adding 1 to a float stays exact, so every ramp value is distinct and strictly
    // rising.
    constexpr float lastValue = 8.0e6f; // floats count exactly below 2^24

    std::thread producer (
        [&]
        {
            juce::AudioBuffer<float> block (2, blockLength);
            float next = 1.0f;
            while (!stop.load() && next < lastValue)
            {
                for (int i = 0; i < blockLength; ++i)
                {
                    block.setSample (0, i, next + (float) i);
                    block.setSample (1, i, -(next + (float) i));
                }
                fifo.push (block);
                next += (float) blockLength;
                // Bursts with short rests, so the queue is sometimes full and sometimes drained.
                if (((int) next / blockLength) % 4 == 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (50));
            }
            stop.store (true);
        });

    float lastSeen = 0.0f;
    int drains = 0, framesSeen = 0;
    bool ordered = true, paired = true;
    while (!stop.load() && ordered && paired)
    {
        // Over each cycle of 13 drains, the queue is reset to sizes between 65536 and 114688, the
        // history length is changed, and the queue is discarded. Each of these happens between
        // pulls.
        switch (drains++ % 13)
        {
            case 3:
                fifo.reset (65536 + (drains % 4) * 16384);
                break;
            case 7:
                fifo.setHistorySize (2048 + (drains % 3) * 4096);
                break;
            case 11:
                fifo.discardAll();
                break;
            default:
                break;
        }

        const auto moved = fifo.pullIntoHistory();
        framesSeen += moved;
        // Only the frames this pull added, up to the whole ring, are checked. They are read from
        // newest - k to newest so that the values keep rising across drains.
        const auto newest = std::min (moved, fifo.historySize);
        for (int k = newest; k >= 1; --k)
        {
            // Adding historySize keeps the modulo's operand non-negative when k exceeds the write
            // position.
            const auto index = (size_t) ((fifo.historyWritePos - k + fifo.historySize) % fifo.historySize);
            const auto value = fifo.historyLeft[index];
            // Losses may skip values, but a value that does not rise past the last one seen, or
            // that lies beyond the pushed range, means reordering or an invented frame.
            ordered = ordered && value > lastSeen && value < lastValue + blockLength;
            paired = paired && fifo.historyRight[index] == -value;
            lastSeen = value;
        }
        std::this_thread::yield();
    }
    stop.store (true);
    producer.join();

    EXPECT_TRUE (ordered) << "a frame arrived out of order or was never pushed";
    EXPECT_TRUE (paired) << "left and right came from different frames";
    EXPECT_GT (framesSeen, 0);
    EXPECT_GT (drains, 10);
}
