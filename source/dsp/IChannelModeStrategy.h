#pragma once

#include <juce_dsp/juce_dsp.h>

/** The last stage of the processing chain: splits the block by channel mode and applies the
    primary and secondary output enables.

    A strategy holds no state. Everything that must survive from one block to the next (enables,
    ramps, envelope coefficients and states) belongs to the chain and is passed into each call,
    so the chain can swap strategies without a click. L is channel 0, R channel 1; other
    channels are never touched unless a strategy says otherwise.
*/
class IChannelModeStrategy
{
public:
    using Context = juce::dsp::ProcessContextReplacing<float>;

    virtual ~IChannelModeStrategy() = default;

    /** Called on the message thread when the chain makes the strategy while prepared. */
    virtual void prepare (const juce::dsp::ProcessSpec& spec) = 0;

    /** Processes one block in place. Audio thread; never allocates or locks.
        @param primaryEnabled, secondaryEnabled  the output enables for this block
        @param primaryRamp, secondaryRamp        10 ms linear gain ramps owned by the chain
        @param fastCoefficient, slowCoefficient  one-pole envelope coefficients (0..1)
        @param fastEnvelope, slowEnvelope        envelope states owned by the chain */
    virtual void process (const Context& context, const bool& primaryEnabled, const bool& secondaryEnabled,
                          juce::SmoothedValue<float>& primaryRamp, juce::SmoothedValue<float>& secondaryRamp,
                          float fastCoefficient, float slowCoefficient, float& fastEnvelope,
                          float& slowEnvelope) noexcept = 0;

    /** Called when the host resets the chain. Message thread, never during process. */
    virtual void reset() = 0;
};
