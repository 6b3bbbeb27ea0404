#pragma once

#include <atomic>

/** The host transport as the oscilloscope sees it, handed from the audio thread to the
    message thread as one consistent set.

    The four values arrive together once per block; reading them one by one could pair the
    position of one block with the loop of another, so they travel under a sequence
    counter: the single writer (audio thread) never waits, and the reader (message thread)
    retries the rare read that overlapped a write. Values the host sends that are not
    finite are stored as "no position" / "no loop".
*/
class ScopeTransport
{
public:
    struct State
    {
        double ppqPosition = 0.0; ///< quarter notes at the end of the last block
        bool playing = false;
        double loopLengthPpq = 0.0; ///< 0 when the host has no loop
        double loopStartPpq = 0.0;

        bool hasLoop() const noexcept { return loopLengthPpq > 0.0; }
    };

    /** Audio thread only (one writer). Lock-free, never waits. */
    void publish (double ppqPosition, bool playing, double loopLengthPpq, double loopStartPpq) noexcept;

    /** Message thread only. The latest complete set; when every attempt overlapped a write,
        the set read last time. */
    State read() noexcept;

private:
    static constexpr int maxReadAttempts = 16;

    std::atomic<unsigned> sequence {0}; // odd while a write is under way
    std::atomic<double> ppq {0.0};
    std::atomic<bool> isPlaying {false};
    std::atomic<double> loopLength {0.0};
    std::atomic<double> loopStart {0.0};

    State lastRead; // message thread
};
