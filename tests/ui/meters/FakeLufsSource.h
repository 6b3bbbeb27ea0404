#pragma once

#include "core/ILufsSource.h"

#include <atomic>

/** A loudness source whose results a test sets directly. It counts the calls the loudness
    panel must never make (the values it does not show, the history copy) and the resets. */
struct FakeLufsSource : ILufsSource
{
    /** The results, initialised as the meter reports them before any level or after a reset. */
    struct Results
    {
        float momentary = -100.0f, shortTerm = -100.0f, integrated = -100.0f, peak = -100.0f;
        float dynamics = 0.0f, crest = 0.0f, headroom = 0.0f, range = -100.0f;
        float momentaryMax = -100.0f, shortTermMax = -100.0f, peakMax = -100.0f, averageDynamics = 0.0f;
        float dcOffset = -100.0f, rms = -100.0f, integratedRms = -100.0f, rmsMomentaryMax = -100.0f;
        float rmsMax = -100.0f;
    };

    Results results;
    mutable int unusedCalls = 0;
    std::atomic<int> resetRequests {0};

    float getMomentaryLufs() const override { return ++unusedCalls, results.momentary; }
    float getShortTermLufs() const override { return results.shortTerm; }
    float getIntegratedLufs() const override { return results.integrated; }
    float getPeakDb() const override { return ++unusedCalls, results.peak; }
    float getDynamicsLu() const override { return results.dynamics; }
    float getCrestDb() const override { return results.crest; }
    float getHeadroomDb() const override { return ++unusedCalls, results.headroom; }
    float getLoudnessRangeLu() const override { return results.range; }
    float getMomentaryMaxLufs() const override { return results.momentaryMax; }
    float getShortTermMaxLufs() const override { return results.shortTermMax; }
    float getPeakMaxDb() const override { return results.peakMax; }
    float getAverageDynamicsLu() const override { return results.averageDynamics; }
    float getDcOffsetDb() const override { return results.dcOffset; }
    float getRmsDb() const override { return results.rms; }
    float getIntegratedRmsDb() const override { return results.integratedRms; }
    float getRmsMomentaryMaxDb() const override { return results.rmsMomentaryMax; }
    float getRmsMaxDb() const override { return results.rmsMax; }
    int copyShortTermHistory (float*, int) const override { return ++unusedCalls, 0; }
    void requestReset() override { ++resetRequests; }
};
