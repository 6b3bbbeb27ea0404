#pragma once

#include "dsp/IDSPProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Routes the six processing parameters into the processing chain.

    The seven test-signal parameters are deliberately not listened to: the
    block callback reads their raw values every block.
*/
class ParameterListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Does not register itself; createParameterListener does. */
    ParameterListener (juce::AudioProcessorValueTreeState& parameters, IDSPProcessor& dsp);

    /** Unregisters from the six parameters. Message thread. */
    ~ParameterListener() override;

    /** Forwards one change of a processing parameter (plain value) to the chain;
        other ids are ignored. Runs on whichever thread changed the parameter. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Pushes the current values of all six processing parameters to the chain,
        for values that arrived without change notifications (a state restore).
        Caller's thread, in practice the message thread. */
    void syncAll();

    /** The ids of the six processing parameters, in routing order. */
    static const juce::StringArray& processingParameterIds();

private:
    juce::AudioProcessorValueTreeState* parameters;
    IDSPProcessor* dsp;

    JUCE_DECLARE_NON_COPYABLE (ParameterListener)
};

/** Makes a listener, registers it for the six processing parameters and pushes
    their current values into dsp at once. Message thread. */
std::unique_ptr<ParameterListener> createParameterListener (juce::AudioProcessorValueTreeState& parameters,
                                                            IDSPProcessor& dsp);
