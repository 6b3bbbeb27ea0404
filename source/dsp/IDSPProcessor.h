#pragma once

#include "dsp/IPeakLevelSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** The plug-in's processing chain as the processor and the parameter listener see it. */
class IDSPProcessor : public IPeakLevelSource
{
public:
    ~IDSPProcessor() override = default;

    /** Sizes everything for the spec. Never while the audio thread is inside process. */
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    /** Processes the whole buffer in place. Audio thread; never allocates, locks or blocks. */
    virtual void process (juce::AudioBuffer<float>& buffer) noexcept = 0;

    /** Clears filter and envelope states. Never while the audio thread is inside process. */
    virtual void reset() = 0;

    /** Selects the channel mode (a ChannelMode; any other int runs as mid/side). Message thread. */
    virtual void setChannelMode (int mode) = 0;

    /** Output gain in dB; -100 or lower is exact silence. Any thread. */
    virtual void setGainDb (float gainDb) = 0;

    /** Wet proportion, 0 (dry, before the gain) to 1 (wet); limited to that range. Any thread. */
    virtual void setMix (float wetProportion) = 0;

    /** While true the chain leaves the audio untouched and the meters hold. Any thread. */
    virtual void setBypassed (bool shouldBypass) = 0;

    /** Enables the primary part (mid, left or transient, by mode). Any thread. */
    virtual void setPrimaryOutputEnabled (bool enabled) = 0;

    /** Enables the secondary part (side, right or tonal, by mode). Any thread. */
    virtual void setSecondaryOutputEnabled (bool enabled) = 0;

    /** Time constant of the transient detector, ms (0.1 .. 10). Any thread. */
    virtual void setTransientLengthMs (float milliseconds) = 0;
};
