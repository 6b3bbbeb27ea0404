#include "ui/views/ScopeTransport.h"

#include <cmath>

namespace
{
double finiteOrZero (double x) noexcept
{
    return std::isfinite (x) ? x : 0.0;
}
} // namespace

void ScopeTransport::publish (double ppqPosition, bool playing, double loopLengthPpq,
                              double loopStartPpq) noexcept
{
    const auto loopLengthValue = std::isfinite (loopLengthPpq) && loopLengthPpq > 0.0 ? loopLengthPpq : 0.0;

    // Sequence lock, writer side: odd count, release fence, relaxed stores, even count with
    // release. A reader that saw the same even count before and after its loads has a set
    // that no write overlapped.
    const auto count = sequence.load (std::memory_order_relaxed);
    sequence.store (count + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    ppq.store (finiteOrZero (ppqPosition), std::memory_order_relaxed);
    isPlaying.store (playing, std::memory_order_relaxed);
    loopLength.store (loopLengthValue, std::memory_order_relaxed);
    loopStart.store (loopLengthValue > 0.0 ? finiteOrZero (loopStartPpq) : 0.0, std::memory_order_relaxed);

    sequence.store (count + 2, std::memory_order_release);
}

ScopeTransport::State ScopeTransport::read() noexcept
{
    for (int attempt = 0; attempt < maxReadAttempts; ++attempt)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
            continue;

        State state;
        state.ppqPosition = ppq.load (std::memory_order_relaxed);
        state.playing = isPlaying.load (std::memory_order_relaxed);
        state.loopLengthPpq = loopLength.load (std::memory_order_relaxed);
        state.loopStartPpq = loopStart.load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);
        if (sequence.load (std::memory_order_relaxed) == before)
        {
            lastRead = state;
            return state;
        }
    }

    return lastRead;
}
