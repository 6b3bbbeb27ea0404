/*
 * One-producer, one-consumer stereo queue. pushSamples on the audio thread copies frames into
 * fixed storage and publishes the new write position with a compare-exchange on a word that also
 * holds the reset epoch. pullIntoHistory on the message thread moves queued frames into the
 * history rings and then advances readPosition. reset stores the size and read position before the
 * new epoch, and a producer acquires the epoch word first, so it sees them in that order.
 * discardAll only moves the read position up to the write position.
 */
#include "ui/views/StereoSampleFifo.h"

#include <algorithm>

namespace
{
/** (a - b) mod size for positions that a stale snapshot may put anywhere in 0..storage. */
int distance (int from, int to, int size) noexcept
{
    // C++ % keeps the sign of the dividend, so a negative remainder is wrapped. From 60000 to 100
    // in 65536 gives -59900 + 65536 = 5636.
    const auto d = (to - from) % size;
    return d < 0 ? d + size : d;
}
} // namespace

StereoSampleFifo::StereoSampleFifo (int capacity, int initialHistorySize)
    : storageCapacity (std::max (capacity, minimumCapacity))
    , left ((size_t) storageCapacity, 0.0f)
    , right ((size_t) storageCapacity, 0.0f)
    , capacityInUse (storageCapacity)
{
    setHistorySize (initialHistorySize);
}

void StereoSampleFifo::push (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = buffer.getNumChannels();
    if (channels <= 0 || buffer.getNumSamples() <= 0)
        return;

    const auto* l = buffer.getReadPointer (0);
    // A mono buffer queues channel 0 on both sides.
    const auto* r = channels >= 2 ? buffer.getReadPointer (1) : l;
    if (l == nullptr || r == nullptr)
        return;

    pushSamples (l, r, buffer.getNumSamples());
}

void StereoSampleFifo::pushSamples (const float* l, const float* r, int numSamples) noexcept
{
    if (l == nullptr || numSamples <= 0)
        return;
    if (r == nullptr)
        r = l;

    // Acquire on the write state first: when it shows a reset's epoch, the size and read
    // position that reset stored before it are visible too. Any other mix of old and new
    // values is a push overlapping a reset, whose publish below fails.
    const auto state = writeState.load (std::memory_order_acquire);
    const auto readPos = readPosition.load (std::memory_order_acquire);
    const auto size = capacityInUse.load (std::memory_order_acquire);
    const auto writePos = positionOf (state);

    // Positions from a stale snapshot that fall outside the size in use drop the push.
    if (writePos >= size || readPos >= size)
        return;

    // One slot always stays free so that a full queue differs from an empty one. With equal
    // positions and size 65536 there is room for 65535 frames.
    const auto freeSpace = size - 1 - distance (readPos, writePos, size);
    const auto n = std::min (numSamples, freeSpace);
    if (n <= 0)
        return;

    // The second pair of copies writes the wrapped part at the storage's start; with no wrap it
    // copies nothing.
    const auto firstRun = std::min (n, size - writePos);
    std::copy (l, l + firstRun, left.data() + writePos);
    std::copy (r, r + firstRun, right.data() + writePos);
    std::copy (l + firstRun, l + n, left.data());
    std::copy (r + firstRun, r + n, right.data());

    const auto newWritePos = writePos + n >= size ? writePos + n - size : writePos + n;
    auto expected = state;
    // Release publishes the copied samples before the new position. The exchange fails if a reset
    // changed the word since the snapshot, and the samples are then lost.
    writeState.compare_exchange_strong (expected, makeState (epochOf (state), newWritePos),
                                        std::memory_order_release, std::memory_order_relaxed);
}

int StereoSampleFifo::getNumQueued() const noexcept
{
    return distance (readPosition.load (std::memory_order_relaxed),
                     positionOf (writeState.load (std::memory_order_acquire)), getCapacity());
}

int StereoSampleFifo::pullIntoHistory() noexcept
{
    const auto writePos = positionOf (writeState.load (std::memory_order_acquire));
    const auto readPos = readPosition.load (std::memory_order_relaxed);
    const auto size = getCapacity();
    const auto available = distance (readPos, writePos, size);
    if (available == 0)
        return 0;

    // Without valid history rings the queued frames are dropped.
    if (historySize <= 0 || historyWritePos < 0 || historyWritePos >= historySize)
    {
        readPosition.store (writePos, std::memory_order_release);
        return 0;
    }

    // Frames that the newer ones would overwrite in the rings are skipped, not copied.
    const auto toCopy = std::min (available, historySize);
    const auto start = (readPos + available - toCopy) % size;
    const auto firstRun = std::min (toCopy, size - start);
    historyWritePos = (historyWritePos + available - toCopy) % historySize;
    copyIntoHistory (left.data() + start, right.data() + start, firstRun);
    copyIntoHistory (left.data(), right.data(), toCopy - firstRun);

    // The read position is released only after the copies, so the producer cannot overwrite frames
    // still being read.
    readPosition.store (writePos, std::memory_order_release);
    return available;
}

void StereoSampleFifo::copyIntoHistory (const float* l, const float* r, int count) noexcept
{
    while (count > 0)
    {
        // Each run stops at the ring's end, and the next run wraps to 0.
        const auto run = std::min (count, historySize - historyWritePos);
        std::copy (l, l + run, historyLeft.data() + historyWritePos);
        std::copy (r, r + run, historyRight.data() + historyWritePos);
        l += run;
        r += run;
        count -= run;
        historyWritePos = (historyWritePos + run) % historySize;
    }
}

void StereoSampleFifo::discardAll() noexcept
{
    readPosition.store (positionOf (writeState.load (std::memory_order_acquire)), std::memory_order_release);
}

void StereoSampleFifo::reset (int capacity) noexcept
{
    // The new epoch makes any push that snapshotted the old word fail its compare-exchange.
    const auto nextEpoch = epochOf (writeState.load (std::memory_order_relaxed)) + 1;
    // The size in use never exceeds the storage allocated in the constructor.
    capacityInUse.store (std::clamp (capacity, minimumCapacity, storageCapacity), std::memory_order_release);
    readPosition.store (0, std::memory_order_release);
    // Last: a producer that sees the new epoch also sees the size and read position above.
    writeState.store (makeState (nextEpoch, 0), std::memory_order_release);
}

void StereoSampleFifo::setHistorySize (int n)
{
    historySize = std::max (0, n);
    // Only the history vectors are reallocated; the producer's storage is untouched.
    historyLeft.assign ((size_t) historySize, 0.0f);
    historyRight.assign ((size_t) historySize, 0.0f);
    historyWritePos = 0;
}
