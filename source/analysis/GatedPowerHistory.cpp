#include "analysis/GatedPowerHistory.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace
{
/** The value of rank `rank` in the union of two ascending runs; `b` is short (ten at most), so
    trying each count of its values that can come first costs little. */
float rankInUnion (const float* a, int aSize, const float* b, int bSize, int rank) noexcept
{
    // fromB values of b and fromA = rank - fromB values of a come before the one sought.
    for (int fromB = std::max (0, rank - aSize); fromB <= std::min (bSize, rank); ++fromB)
    {
        const int fromA = rank - fromB;

        if (fromA < aSize && (fromB == 0 || b[fromB - 1] <= a[fromA]) &&
            (fromB == bSize || a[fromA] <= b[fromB]))
            return a[fromA];

        if (fromB < bSize && (fromA == 0 || a[fromA - 1] <= b[fromB]) &&
            (fromA == aSize || b[fromB] <= a[fromA]))
            return b[fromB];
    }
    assert (false && "rank out of range");
    return 0.0f;
}

/** The sum of values[begin, end) in double, four partial sums at a time so the adds overlap. */
double sumRange (const float* values, int begin, int end) noexcept
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = begin;
    for (; i + 4 <= end; i += 4)
    {
        s0 += values[i];
        s1 += values[i + 1];
        s2 += values[i + 2];
        s3 += values[i + 3];
    }
    for (; i < end; ++i)
        s0 += values[i];
    return (s0 + s1) + (s2 + s3);
}
} // namespace

void GatedPowerHistory::allocate (int newCapacity)
{
    assert (newCapacity > 0 && newCapacity % entriesPerRefresh == 0);
    capacity = newCapacity;
    ring.assign (static_cast<size_t> (capacity), 0.0f);
    for (auto& s : sorted)
    {
        s.values.assign (static_cast<size_t> (capacity), 0.0f);
        s.sumsFrom.assign (static_cast<size_t> (capacity / sumBlock + 2), 0.0);
    }
    clear();
}

void GatedPowerHistory::clear() noexcept
{
    writeIndex = filled = sinceRefresh = 0;
    for (auto& s : sorted)
    {
        s.size = 0;
        if (!s.sumsFrom.empty())
            s.sumsFrom[0] = 0.0;
    }
    newestCount = leavingCount = 0;
    fold = {};
}

bool GatedPowerHistory::push (float power) noexcept
{
    if (capacity == 0)
        return false;

    ring[static_cast<size_t> (writeIndex)] = power;
    writeIndex = (writeIndex + 1) % capacity;
    filled = std::min (filled + 1, capacity);
    if (++sinceRefresh < entriesPerRefresh)
        return false;

    sinceRefresh = 0;
    finishFold();

    // The writes come in aligned runs of ten, so the ten just written and the ten to be
    // overwritten next each lie in one piece of the ring.
    takeChunk ((writeIndex - entriesPerRefresh + capacity) % capacity, newest);
    newestCount = entriesPerRefresh;
    leavingCount = filled == capacity ? entriesPerRefresh : 0;
    if (leavingCount > 0)
        takeChunk (writeIndex, leaving);

    startFold();
    return true;
}

void GatedPowerHistory::takeChunk (int start,
                                   std::array<float, entriesPerRefresh>& destination) const noexcept
{
    std::copy_n (ring.begin() + start, entriesPerRefresh, destination.begin());
    std::sort (destination.begin(), destination.end());
}

//==============================================================================
void GatedPowerHistory::startFold() noexcept
{
    fold = {};
    fold.running = true;
    fold.size = settled().size + newestCount - leavingCount;
    fold.blocks = (fold.size + sumBlock - 1) / sumBlock;
    // Merging touches each entry once and the sums read each once more.
    fold.total = 2 * fold.size + leavingCount;
}

void GatedPowerHistory::advance (double periodShare) noexcept
{
    if (!fold.running || fold.done >= fold.total)
        return;

    fold.progress = std::min (1.0, fold.progress + periodShare);
    const int due = static_cast<int> (std::ceil (fold.progress * fold.total));
    if (due > fold.done)
        work (due - fold.done);
}

void GatedPowerHistory::finishFold() noexcept
{
    if (!fold.running)
        return;

    work (std::numeric_limits<int>::max());
    current = 1 - current;
    fold.running = false;
}

void GatedPowerHistory::work (int units) noexcept
{
    while (units > 0 && (!fold.merged || fold.blocksSummed < fold.blocks))
    {
        const int used = fold.merged ? sumSome (units) : mergeSome (units);
        units -= used;
        fold.done += used;
    }
}

int GatedPowerHistory::mergeSome (int units) noexcept
{
    const auto& from = settled();
    auto& to = spare();
    const float* a = from.values.data();
    float* out = to.values.data();
    auto& f = fold;
    int used = 0;

    while (used < units && f.written < f.size)
    {
        const bool moreFromSorted = f.fromSorted < from.size;
        const bool moreLeaving = f.fromLeaving < leavingCount;
        const bool moreNewest = f.fromNewest < newestCount;

        // A leaving value is dropped where the sorted copy holds it. (It always does; a value
        // found below the sorted copy's position would be a fault, and is dropped too, so the
        // pass always moves on.)
        if (moreLeaving && moreFromSorted &&
            !(a[f.fromSorted] < leaving[static_cast<size_t> (f.fromLeaving)]))
        {
            if (a[f.fromSorted] == leaving[static_cast<size_t> (f.fromLeaving)])
                ++f.fromSorted;
            ++f.fromLeaving;
            ++used;
            continue;
        }

        if (moreNewest && (!moreFromSorted || newest[static_cast<size_t> (f.fromNewest)] < a[f.fromSorted]))
        {
            out[f.written++] = newest[static_cast<size_t> (f.fromNewest++)];
            ++used;
            continue;
        }

        if (!moreFromSorted)
            break;

        // A run of the sorted copy that neither a leaving nor a newest value interrupts.
        const float* runEnd = a + from.size;
        if (moreLeaving)
            runEnd =
                std::lower_bound (a + f.fromSorted, runEnd, leaving[static_cast<size_t> (f.fromLeaving)]);
        if (moreNewest)
            runEnd = std::upper_bound (a + f.fromSorted, runEnd, newest[static_cast<size_t> (f.fromNewest)]);
        const int run =
            std::min ({static_cast<int> (runEnd - (a + f.fromSorted)), units - used, f.size - f.written});
        std::copy_n (a + f.fromSorted, run, out + f.written);
        f.fromSorted += run;
        f.written += run;
        used += run;
    }

    // Every input taken: done, even if a fault left fewer values than planned.
    if (f.written < f.size && f.fromSorted >= from.size && f.fromNewest >= newestCount)
    {
        f.size = f.written;
        f.blocks = (f.size + sumBlock - 1) / sumBlock;
    }

    if (f.written >= f.size)
    {
        to.size = f.size;
        f.merged = true;
        f.blocksSummed = 0;
        to.sumsFrom[static_cast<size_t> (f.blocks)] = 0.0;
    }
    return std::max (used, 1);
}

int GatedPowerHistory::sumSome (int units) noexcept
{
    // From the top down, so that each block adds the sum of everything above it.
    auto& to = spare();
    int used = 0;
    while (used < units && fold.blocksSummed < fold.blocks)
    {
        const int block = fold.blocks - 1 - fold.blocksSummed;
        const int begin = block * sumBlock;
        const int end = std::min (begin + sumBlock, to.size);
        to.sumsFrom[static_cast<size_t> (block)] =
            sumRange (to.values.data(), begin, end) + to.sumsFrom[static_cast<size_t> (block + 1)];
        ++fold.blocksSummed;
        used += end - begin;
    }
    return std::max (used, 1);
}

//==============================================================================
int GatedPowerHistory::firstAtOrAbove (double gate) const noexcept
{
    const auto& s = settled();
    const float* begin = s.values.data();
    return static_cast<int> (std::lower_bound (begin, begin + s.size, gate,
                                               [] (float value, double g)
                                               { return static_cast<double> (value) < g; }) -
                             begin);
}

int GatedPowerHistory::firstNewestAtOrAbove (double gate) const noexcept
{
    int first = 0;
    while (first < newestCount && static_cast<double> (newest[static_cast<size_t> (first)]) < gate)
        ++first;
    return first;
}

GatedPowerHistory::Gated GatedPowerHistory::atOrAbove (double gate) const noexcept
{
    const auto& s = settled();
    const int first = firstAtOrAbove (gate);
    const int firstWholeBlock = (first + sumBlock - 1) / sumBlock;
    const int wholeBlocksBegin = std::min (firstWholeBlock * sumBlock, s.size);

    Gated result;
    result.count = s.size - first;
    result.sum = sumRange (s.values.data(), first, wholeBlocksBegin) +
                 (wholeBlocksBegin < s.size ? s.sumsFrom[static_cast<size_t> (firstWholeBlock)] : 0.0);

    for (int i = firstNewestAtOrAbove (gate); i < newestCount; ++i)
    {
        ++result.count;
        result.sum += newest[static_cast<size_t> (i)];
    }
    return result;
}

float GatedPowerHistory::rankedAtOrAbove (double gate, int rank) const noexcept
{
    const auto& s = settled();
    const int first = firstAtOrAbove (gate);
    const int firstNewest = firstNewestAtOrAbove (gate);
    return rankInUnion (s.values.data() + first, s.size - first, newest.data() + firstNewest,
                        newestCount - firstNewest, rank);
}
