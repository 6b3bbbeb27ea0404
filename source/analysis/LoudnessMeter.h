#pragma once

#include "analysis/GatedPowerHistory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** K-weighted loudness (momentary 400 ms, short-term 3 s, gated integrated), loudness range,
    sample peak, unweighted RMS, crest factor and running maxima.

    Everything is measured in 100 ms blocks and every result changes only when a block completes.
    One thread measures (prepare and process); any other thread may read the results, copy the
    short-term history and request a reset while it runs.
*/
class LoudnessMeter
{
public:
    /** The value every level and loudness result reads when there is nothing to show. */
    static constexpr float silenceDb = -100.0f;
    /** Blocks in the short window rings: 30 x 100 ms = the 3 s short-term window. */
    static constexpr int ringBlocks = 30;
    /** Blocks in the momentary window: 4 x 100 ms = 400 ms. */
    static constexpr int momentaryBlocks = 4;
    /** Momentary powers kept for the integrated loudness: one hour of blocks. */
    static constexpr int gatingCapacity = 36000;
    /** Short-term powers kept for the loudness range: thirty minutes of blocks. */
    static constexpr int rangeCapacity = 18000;
    /** Short-term values kept for the UI's history: five minutes of blocks. */
    static constexpr int historyCapacity = 3000;
    /** Integrated loudness and loudness range are recomputed once per this many history entries. */
    static constexpr int blocksPerUpdate = GatedPowerHistory::entriesPerRefresh;

    /** Sample rate 48000 until prepared; every result reads -100 (differences 0). The filters pass
        the signal unchanged and the histories are empty, so prepare must come before process. */
    LoudnessMeter();

    /** Sets 100 ms blocks and the K-weighting filters for the rate (Hz) and clears every state and
        result. Allocates the histories on the first call only; nothing allocates afterwards.
        Measuring thread, never concurrently with process. */
    void prepare (double sampleRate);

    /** Honours a pending reset request, then measures numSamples frames. A null right channel
        measures the left one as both channels (its peak counted once). A null left channel or
        numSamples <= 0 measures nothing, and so does any call before the first prepare.
        Measuring thread; never allocates, locks or blocks. The once-a-second refresh of the
        integrated loudness and the range costs about as much per sample as the rest, not one
        long call: its sorting is spread over the calls in between. */
    void process (const float* left, const float* right, int numSamples) noexcept;

    /** Asks the measuring thread to clear the long-term results (integrated, range, maxima,
        integrated RMS, short-term history) at the start of its next process call. The short
        windows keep running. Any thread. */
    void requestReset() noexcept;

    /** Copies the newest min(maxCount, values written since reset, 3000) short-term values
        (LUFS), oldest first, into destination; returns how many. 0 for a null destination or
        maxCount <= 0. Any thread; a value being replaced may be seen old or new. */
    int copyShortTermHistory (float* destination, int maxCount) const noexcept;

    //==============================================================================
    // Results. Any thread: each is one float stored at a block boundary, so a reader may see
    // neighbouring results from two consecutive blocks.

    /** Loudness of the newest 400 ms (fewer blocks right after prepare), LUFS. */
    float getMomentaryLufs() const noexcept { return read (momentaryLufs); }
    /** Loudness of the newest 3 s (fewer blocks right after prepare), LUFS. */
    float getShortTermLufs() const noexcept { return read (shortTermLufs); }
    /** Gated integrated loudness over at most the newest hour, refreshed every second, LUFS. */
    float getIntegratedLufs() const noexcept { return read (integratedLufs); }
    /** Largest sample magnitude of the newest 3 s, dBFS. */
    float getPeakDb() const noexcept { return read (peakDb); }
    /** Peak minus short-term loudness, LU; 0 while either reads -100. */
    float getDynamicsLu() const noexcept { return read (dynamicsLu); }
    /** Peak minus RMS of the newest 3 s, dB; 0 while either reads -100. */
    float getCrestDb() const noexcept { return read (crestDb); }
    /** Loudness range of at most the newest 30 minutes, LU; -100 until 30 short-term values exist. */
    float getLoudnessRangeLu() const noexcept { return read (loudnessRangeLu); }
    /** Largest momentary loudness since reset, LUFS. */
    float getMomentaryMaxLufs() const noexcept { return read (momentaryMaxLufs); }
    /** Largest short-term loudness since reset, LUFS. */
    float getShortTermMaxLufs() const noexcept { return read (shortTermMaxLufs); }
    /** Largest block sample peak since reset, dBFS. */
    float getPeakMaxDb() const noexcept { return read (peakMaxDb); }
    /** Peak maximum minus integrated loudness, LU, refreshed with the integrated value; else 0. */
    float getAverageDynamicsLu() const noexcept { return read (averageDynamicsLu); }
    /** Unweighted RMS of the newest 3 s (mean of both channels' mean squares), dBFS. */
    float getRmsDb() const noexcept { return read (rmsDb); }
    /** Unweighted RMS of every block since reset whose mean square is at least -70 dBFS, dBFS. */
    float getIntegratedRmsDb() const noexcept { return read (integratedRmsDb); }
    /** Largest 400 ms unweighted RMS since reset, dBFS. */
    float getRmsMomentaryMaxDb() const noexcept { return read (rmsMomentaryMaxDb); }
    /** Largest 3 s unweighted RMS since reset, dBFS. */
    float getRmsMaxDb() const noexcept { return read (rmsMaxDb); }

    /** Rate given to the last prepare, Hz (48000 before). Measuring thread. */
    double getSampleRate() const noexcept { return sampleRate; }
    /** Samples per 100 ms block: round (rate / 10), at least 1. Measuring thread. */
    int getBlockSize() const noexcept { return blockSize; }

private:
    /** Transposed direct form II biquad; coefficients normalised so that a0 = 1. */
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1 = 0.0, s2 = 0.0;

        float process (double x) noexcept
        {
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return static_cast<float> (y);
        }

        void clearIfNotFinite() noexcept;
    };

    /** One value per block for the newest 30 blocks. */
    struct BlockRing
    {
        std::array<float, ringBlocks> values {};
        int writeIndex = 0;
        int count = 0;

        void clear() noexcept;
        void push (float value) noexcept;
        /** Sum of the newest n entries (n <= count), in double. */
        double sumOfNewest (int n) const noexcept;
        float largest() const noexcept;
    };

    // Results are single floats that another thread reads while this one measures; relaxed atomics
    // make that exchange well defined without costing the audio thread anything measurable.
    using Result = std::atomic<float>;

    static float read (const Result& r) noexcept { return r.load (std::memory_order_relaxed); }
    static void write (Result& r, float value) noexcept { r.store (value, std::memory_order_relaxed); }
    static void raiseMaximum (Result& maximum, float value) noexcept;

    template <bool hasRight> void measure (const float* left, const float* right, int numSamples) noexcept;
    void completeBlock() noexcept;
    void updateIntegrated() noexcept;
    void updateRange() noexcept;
    void takeResetRequest() noexcept;
    void clearLongTermResults() noexcept;
    void clearFilters() noexcept;

    double sampleRate = 48000.0;
    int blockSize = 4800;

    int blockSampleCount = 0;
    double blockKPowerSum = 0.0;
    double blockMeanSquareSum = 0.0;
    float blockPeak = 0.0f;

    Biquad shelfLeft, shelfRight;
    Biquad highPassLeft, highPassRight;

    BlockRing kPowerRing;
    double momentarySum = 0.0;
    double shortTermSum = 0.0;
    BlockRing peakRing;
    BlockRing meanSquareRing;

    double integratedRmsTotal = 0.0;
    int64_t integratedRmsBlocks = 0;

    // One momentary power per block for the integrated loudness (the newest hour), one short-term
    // power per block for the range (the newest half hour).
    GatedPowerHistory momentaryPowers;
    GatedPowerHistory shortTermPowers;

    // Written by the measuring thread, copied by any thread through copyShortTermHistory.
    std::vector<std::atomic<float>> shortTermHistory;
    std::atomic<int> historyWritten {0};

    // Set by any thread, taken by the measuring thread with an exchange.
    std::atomic<bool> resetRequested {false};

    Result momentaryLufs {silenceDb};
    Result shortTermLufs {silenceDb};
    Result integratedLufs {silenceDb};
    Result peakDb {silenceDb};
    Result dynamicsLu {0.0f};
    Result crestDb {0.0f};
    Result loudnessRangeLu {silenceDb};
    Result momentaryMaxLufs {silenceDb};
    Result shortTermMaxLufs {silenceDb};
    Result peakMaxDb {silenceDb};
    Result averageDynamicsLu {0.0f};
    Result rmsDb {silenceDb};
    Result integratedRmsDb {silenceDb};
    Result rmsMomentaryMaxDb {silenceDb};
    Result rmsMaxDb {silenceDb};
};
