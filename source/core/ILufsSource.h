#pragma once

/** Read access to the processor's loudness and level measurements.

    The getters read single values that the audio thread writes at the end of
    each 100 ms measuring block, without a lock: a reader may see one value from
    one block and the next from its neighbour. Values not yet measured read
    -100, except the differences (dynamics, crest, average dynamics), which
    read 0. Called on the message thread.
*/
class ILufsSource
{
public:
    virtual ~ILufsSource() = default;

    /** Momentary loudness (400 ms), LUFS. */
    virtual float getMomentaryLufs() const = 0;
    /** Short-term loudness (3 s), LUFS. */
    virtual float getShortTermLufs() const = 0;
    /** Gated integrated loudness since the last reset, LUFS. */
    virtual float getIntegratedLufs() const = 0;
    /** Sample peak of the last 3 s, dBFS. */
    virtual float getPeakDb() const = 0;
    /** Short-term minus integrated loudness, LU. */
    virtual float getDynamicsLu() const = 0;
    /** Peak minus RMS, dB. */
    virtual float getCrestDb() const = 0;
    /** Distance of the 3 s peak to full scale, dB; 0 while there is no peak. */
    virtual float getHeadroomDb() const = 0;
    /** Loudness range, LU; -100 while not yet known. */
    virtual float getLoudnessRangeLu() const = 0;
    /** Largest momentary loudness since the last reset, LUFS. */
    virtual float getMomentaryMaxLufs() const = 0;
    /** Largest short-term loudness since the last reset, LUFS. */
    virtual float getShortTermMaxLufs() const = 0;
    /** Largest 3 s peak since the last reset, dBFS. */
    virtual float getPeakMaxDb() const = 0;
    /** Running average of the dynamics, LU. */
    virtual float getAverageDynamicsLu() const = 0;
    /** DC level of the last processed block, dBFS. */
    virtual float getDcOffsetDb() const = 0;
    /** Unweighted RMS of the last 3 s, dBFS. */
    virtual float getRmsDb() const = 0;
    /** Unweighted RMS since the last reset, dBFS. */
    virtual float getIntegratedRmsDb() const = 0;
    /** Largest 400 ms RMS since the last reset, dBFS. */
    virtual float getRmsMomentaryMaxDb() const = 0;
    /** Largest 3 s RMS since the last reset, dBFS. */
    virtual float getRmsMaxDb() const = 0;

    /** Copies the newest short-term loudness values (LUFS, one per 100 ms,
        oldest first, at most 3000) into destination and returns how many were
        copied; 0 for a null destination or a maxCount of 0 or less. */
    virtual int copyShortTermHistory (float* destination, int maxCount) const = 0;

    /** Asks the audio thread to clear the long-term results at its next block.
        Any thread; a single atomic store. */
    virtual void requestReset() = 0;
};
