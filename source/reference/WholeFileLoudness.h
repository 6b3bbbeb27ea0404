#pragma once

#include "analysis/LoudnessMeter.h"

#include <vector>

/** Gated integrated loudness (BS.1770) of a whole recording, fed front to back.

    The live meter refreshes its integrated value only every tenth gating block and keeps
    only the last hour, which suits a running programme but not a file: a one-second loop
    would read "none" and the last 0.9 s of any file would not count. Here the meter does the
    K-weighting and the 400 ms windows, every complete gating block of the recording (400 ms,
    stepping by 100 ms) is kept, and the gates are applied once over all of them at the end.
    A recording with one complete gating block has a value.

    One thread; allocation grows with the recording (one float per 100 ms).
*/
class WholeFileLoudness
{
public:
    /** Starts a new recording at the rate (Hz). */
    void prepare (double sampleRate);

    /** Measures the next numSamples frames; a null right channel measures the left twice. */
    void process (const float* left, const float* right, int numSamples);

    /** Integrated loudness of everything fed since prepare, LUFS; -100 when no gating block
        is complete or none passes the absolute gate. */
    float getIntegratedLufs() const;

    /** Complete gating blocks so far. */
    int getNumGatingBlocks() const noexcept { return (int) blockPowers.size(); }

private:
    void takeGatingBlock();

    LoudnessMeter meter;
    int blockSize = 1;
    int samplesInBlock = 0;
    int completedBlocks = 0;
    std::vector<float> blockPowers;
};
