#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Receiver of the reference signal (the rendered reference loop or the
    sidechain), which the views draw as the ghost trace.

    Called while the processor's AudioSinkRegistry lock is held: return quickly,
    never block or allocate.
*/
class IGhostDataSink
{
public:
    virtual ~IGhostDataSink() = default;

    /** The reference signal of one block, valid only during the call. Audio thread. */
    virtual void pushGhostAudio (const juce::AudioBuffer<float>& buffer) = 0;
};
