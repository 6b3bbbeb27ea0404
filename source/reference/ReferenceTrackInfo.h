#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What the analysis of a reference file found: a copyable value record. */
struct ReferenceTrackInfo
{
    /** Error texts a failed analysis carries, shown to the user as they are. */
    static constexpr const char* unreadableError = "Unsupported or unreadable file";
    static constexpr const char* noAudioError = "File contains no audio";

    /** Bins of the overview. */
    static constexpr int overviewSize = 2048;

    /** The file the record describes. */
    juce::String path;

    /** Length in frames divided by the sample rate, seconds. */
    double lengthSeconds = 0.0;

    /** The file's own sample rate, Hz. */
    double sampleRate = 0.0;

    /** The file's channel count (any count; only the first two are used). */
    int numChannels = 0;

    /** Integrated loudness of the whole file, LUFS; -100 means none. */
    float integratedLufs = -100.0f;

    /** Per-bin minima and maxima of (left + right) / 2 over the file, 2048 each after a
        successful analysis. Every bin includes 0, so minima are never above 0 and maxima
        never below. */
    std::vector<float> overviewMin;
    std::vector<float> overviewMax;

    /** The analysis succeeded. */
    bool ok = false;

    /** The error text of a failed analysis. */
    juce::String error;
};
