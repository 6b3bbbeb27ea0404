#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** One cut and resampled reference loop, ready to play.

    Exactly one party owns a loop at any moment: the loader thread that cut it,
    then the reference panel, then the ReferencePlayer. It moves between them
    as a std::unique_ptr (or, inside the player, through atomic pointer slots).
*/
struct LoopBuffer
{
    /** Two channels; the length is the loop length in samples at the host rate. */
    juce::AudioBuffer<float> audio;

    /** Where the loop starts in the file, in seconds (after clamping to the file). */
    double loopStartSeconds = 0.0;

    /** The file's own sample rate in Hz, also when the audio was resampled. */
    double sourceSampleRate = 0.0;

    /** Integrated loudness of the whole file in LUFS; -100 means none. */
    float integratedLufs = -100.0f;
};
