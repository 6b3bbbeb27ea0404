#pragma once

#include <juce_core/juce_core.h>

/** One job for the reference loader, copied by value; the loader keeps one waiting at a time. */
struct ReferenceLoadRequest
{
    enum Type
    {
        none = 0,
        analyse = 1,
        cutLoop = 2
    };

    /** 0 none (the waiting slot is empty), 1 analyse the file, 2 cut the loop. */
    int type = none;

    /** Full path of the file. */
    juce::String path;

    /** Loop window in file seconds (cutLoop only). */
    double loopStart = 0.0;
    double loopEnd = 0.0;

    /** Rate the loop is resampled to, Hz (cutLoop only); 0 or less keeps the file's rate. */
    double targetSampleRate = 0.0;

    /** Stamped by the loader when the request is posted; any value set before is replaced. */
    int generation = 0;
};
