#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Receiver of the processor's main bus, registered with the processor's
    AudioSinkRegistry.

    Every call arrives while the registry's lock is held, so implementations
    must return quickly: no blocking, no allocation, no calls back into the
    registry.
*/
class IAudioDataSink
{
public:
    virtual ~IAudioDataSink() = default;

    /** One block of the main bus. The buffer refers to memory that is valid only
        during the call; copy whatever must be kept. Audio thread. */
    virtual void pushAudio (const juce::AudioBuffer<float>& buffer) = 0;

    /** The sample rate in Hz exactly as the host passed it to prepareToPlay (not
        range-checked). Thread that prepares the processor. */
    virtual void setSampleRate (double sampleRate) = 0;

    /** The host transport after the block: play position in quarter notes at the
        block's end, whether the host plays, loop length and loop start in quarter
        notes (a length of 0 or less means no loop). Each value is 0 when the host
        does not report it. Audio thread. Ignored unless a sink needs it. */
    virtual void setTransportInfo (double ppqPosition, bool isPlaying, double loopLengthPpq, double loopStartPpq)
    {
        juce::ignoreUnused (ppqPosition, isPlaying, loopLengthPpq, loopStartPpq);
    }
};
