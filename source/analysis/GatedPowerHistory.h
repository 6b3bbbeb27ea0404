#pragma once

#include <array>
#include <cstddef>
#include <vector>

/** A history of block powers (one per 100 ms block, newest replacing oldest once full) that
    answers the gated loudness questions without rescanning it: how many entries lie at or above a
    gate and their sum, and the value of a given rank among them.

    Beside the entries in write order it keeps them sorted, with running sums from the top. New
    entries arrive ten at a time between two refresh points; folding them in (and the ten that
    leave) takes a pass over the sorted copy, and that pass is spread over the calls of the period
    that follows (advance), so that no call pays for all of it. The answers at a refresh point are
    exact: every entry is counted, the ranks are those of a full sort, and only the order in which
    the sums add up differs from a scan in write order.

    One thread only (the measuring thread); nothing allocates after allocate.
*/
class GatedPowerHistory
{
public:
    /** Entries written from one refresh point to the next. */
    static constexpr int entriesPerRefresh = 10;

    /** Sizes the history for `capacity` entries (a positive multiple of entriesPerRefresh) and
        empties it. Allocates; not on the audio thread. */
    void allocate (int capacity);

    /** True once allocate has run. */
    bool isAllocated() const noexcept { return capacity > 0; }

    /** Forgets every entry. */
    void clear() noexcept;

    /** Appends a power, replacing the oldest once full. Returns true at every entriesPerRefresh-th
        entry since the last clear: a refresh point, where the queries below see every entry. */
    bool push (float power) noexcept;

    /** Entries held: at most the capacity. */
    int size() const noexcept { return filled; }

    /** Does the share of the pending background work that is due once `periodShare` more of the
        period between two refresh points has passed (1 = a whole period of entriesPerRefresh
        blocks). Whatever is left when the next refresh point comes is finished there. */
    void advance (double periodShare) noexcept;

    struct Gated
    {
        int count = 0;
        double sum = 0.0;
    };

    /** Number and sum of the entries at or above `gate`, as of the latest refresh point. */
    Gated atOrAbove (double gate) const noexcept;

    /** The value of rank `rank` (0 = smallest) among the entries at or above `gate`, as of the
        latest refresh point. `rank` must be below atOrAbove (gate).count. */
    float rankedAtOrAbove (double gate, int rank) const noexcept;

private:
    /** Entries summed together into one running sum. */
    static constexpr int sumBlock = 64;

    /** The entries in ascending order, with the sum of every entry from block b * sumBlock on. */
    struct Sorted
    {
        std::vector<float> values;
        std::vector<double> sumsFrom;
        int size = 0;
    };

    /** Folding newest in and leaving out: the state of the pass from one sorted copy to the other. */
    struct Fold
    {
        bool running = false;
        bool merged = false;
        int fromSorted = 0, fromNewest = 0, fromLeaving = 0;
        int written = 0, size = 0;
        int blocksSummed = 0, blocks = 0;
        double progress = 0.0;
        int done = 0, total = 0;
    };

    void startFold() noexcept;
    void finishFold() noexcept;
    void work (int units) noexcept;
    int mergeSome (int units) noexcept;
    int sumSome (int units) noexcept;
    int firstAtOrAbove (double gate) const noexcept;
    int firstNewestAtOrAbove (double gate) const noexcept;
    void takeChunk (int start, std::array<float, entriesPerRefresh>& destination) const noexcept;

    const Sorted& settled() const noexcept { return sorted[current]; }
    Sorted& spare() noexcept { return sorted[1 - current]; }

    std::vector<float> ring;
    int capacity = 0, writeIndex = 0, filled = 0, sinceRefresh = 0;

    // settled(): every entry up to the latest refresh point except `newest`, the ten it brought.
    std::array<Sorted, 2> sorted;
    size_t current = 0;
    std::array<float, entriesPerRefresh> newest {};
    int newestCount = 0;
    // The ten oldest entries, which the writes up to the next refresh point overwrite.
    std::array<float, entriesPerRefresh> leaving {};
    int leavingCount = 0;

    Fold fold;
};
