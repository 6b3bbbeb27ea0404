#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

/** A stereo sample queue from the host's audio thread (one producer) to the message thread
    (one consumer), drained into a pair of history rings that the views analyse.

    The producer never waits, locks or allocates: it copies into storage sized once in the
    constructor and drops whatever does not fit (queued samples are never overwritten, the
    newest are lost). Non-finite samples are queued as they are.

    `reset` and `setHistorySize` may run on the message thread while a push is in flight.
    Storage is never reallocated and a push computes every index from one snapshot of the
    queue's size, so it stays inside the storage whatever it sees. Each reset starts a new
    epoch, kept in the same atomic word as the write position: a push that began before the
    reset publishes with a compare-exchange against the epoch it started with, so it can no
    longer land in the new queue, and its samples are lost with everything else queued.
*/
class StereoSampleFifo
{
public:
    /** The smallest capacity in use: 64 ms at 768 kHz (49152 frames) plus the slot that
        always stays free, rounded up to a power of two. A busy message thread may tick that
        late; no supported rate then drops samples. */
    static constexpr int minimumCapacity = 65536;

    /** Storage for max (capacity, minimumCapacity) frames, all of it in use; history rings of
        `historySize` zeros (none when it is not above 0). Message thread. */
    StereoSampleFifo (int capacity, int historySize);

    /** Queues channel 0 as left and channel 1 as right (channel 0 for both when the buffer has
        one channel). Buffers without samples, channels or with a null channel are ignored.
        Audio thread only. */
    void push (const juce::AudioBuffer<float>& buffer) noexcept;

    /** The same from raw pointers: a null `right` queues `left` on both sides; a null `left`
        or a count not above 0 queues nothing. Audio thread only. */
    void pushSamples (const float* left, const float* right, int numSamples) noexcept;

    /** Moves every queued frame into the history rings and returns how many were moved; when
        more arrive than the rings hold they keep the newest. With no history (size 0) the
        queued frames are dropped and 0 is returned. Message thread only. */
    int pullIntoHistory() noexcept;

    /** Drops every queued frame without copying. Message thread only. */
    void discardAll() noexcept;

    /** Drops everything queued and makes `capacity` (clamped to minimumCapacity .. the storage
        size) the size in use. The history is untouched. Message thread, while the audio thread
        may be pushing. */
    void reset (int capacity) noexcept;

    /** History rings of max (0, n) zeros, write position 0. Allocates; never touches anything
        the producer uses. Message thread. */
    void setHistorySize (int n);

    /** The queue size in use: at most capacity - 1 frames can wait. Message thread. */
    int getCapacity() const noexcept { return capacityInUse.load (std::memory_order_relaxed); }

    /** Frames the storage holds, fixed for the queue's life. Any thread. */
    int getStorageCapacity() const noexcept { return storageCapacity; }

    /** Frames waiting to be pulled. Message thread. */
    int getNumQueued() const noexcept;

    // The history rings, read directly by the views on the message thread. The frame at
    // `historyWritePos` is the oldest, the one just before it (cyclically) the newest.
    std::vector<float> historyLeft;
    std::vector<float> historyRight;
    int historyWritePos = 0;
    int historySize = 0;

private:
    static constexpr std::uint64_t makeState (std::uint32_t epoch, int position) noexcept
    {
        return (static_cast<std::uint64_t> (epoch) << 32) | static_cast<std::uint32_t> (position);
    }
    static constexpr std::uint32_t epochOf (std::uint64_t state) noexcept
    {
        return static_cast<std::uint32_t> (state >> 32);
    }
    static constexpr int positionOf (std::uint64_t state) noexcept
    {
        return static_cast<int> (state & 0xffffffffu);
    }

    void copyIntoHistory (const float* left, const float* right, int count) noexcept;

    const int storageCapacity;
    std::vector<float> left;
    std::vector<float> right;

    // Written by the consumer (reset) only, read by both.
    std::atomic<int> capacityInUse;
    // Written by the consumer (pull, discard, reset), read by the producer.
    std::atomic<int> readPosition {0};
    // Reset epoch (high half, written by the consumer) and write position (low half, written
    // by the producer with a compare-exchange, by the consumer's reset with a store).
    std::atomic<std::uint64_t> writeState {0};

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);

    JUCE_DECLARE_NON_COPYABLE (StereoSampleFifo)
};
