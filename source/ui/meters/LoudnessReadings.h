#pragma once

#include "core/ILufsSource.h"

/** The fourteen loudness and level results the loudness panel shows, as last polled from the
    processor. -100 means "no value"; the three differences start at 0, as the meter reports
    them while it has no level. Message thread. */
struct LoudnessReadings
{
    float shortTermLufs = -100.0f;
    float integratedLufs = -100.0f;
    float loudnessRangeLu = -100.0f;
    float dynamicsLu = 0.0f;
    float crestDb = 0.0f;
    float averageDynamicsLu = 0.0f;
    float momentaryMaxLufs = -100.0f;
    float shortTermMaxLufs = -100.0f;
    float peakMaxDb = -100.0f;
    float dcOffsetDb = -100.0f;
    float rmsDb = -100.0f;
    float integratedRmsDb = -100.0f;
    float rmsMomentaryMaxDb = -100.0f;
    float rmsMaxDb = -100.0f;

    /** Reads every value once, through the source's getters only (each a lock-free read of a
        value the audio thread publishes), in a fixed order. */
    void pollFrom (const ILufsSource& source)
    {
        shortTermLufs = source.getShortTermLufs();
        integratedLufs = source.getIntegratedLufs();
        dynamicsLu = source.getDynamicsLu();
        crestDb = source.getCrestDb();
        loudnessRangeLu = source.getLoudnessRangeLu();
        averageDynamicsLu = source.getAverageDynamicsLu();
        momentaryMaxLufs = source.getMomentaryMaxLufs();
        shortTermMaxLufs = source.getShortTermMaxLufs();
        peakMaxDb = source.getPeakMaxDb();
        dcOffsetDb = source.getDcOffsetDb();
        rmsDb = source.getRmsDb();
        integratedRmsDb = source.getIntegratedRmsDb();
        rmsMomentaryMaxDb = source.getRmsMomentaryMaxDb();
        rmsMaxDb = source.getRmsMaxDb();
    }
};
