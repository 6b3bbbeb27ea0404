/*
 * Forwards the six processing parameters from the parameter tree into the processing chain.
 * createParameterListener builds a listener, registers it for those six ids, and then pushes their
 * present values once. After that, parameterChanged maps each change to the matching chain setter.
 * The destructor removes the listener from the same six ids that the factory registered.
 */
#include "core/ParameterListener.h"

#include "core/ParameterIds.h"

#include <iterator>

ParameterListener::ParameterListener (juce::AudioProcessorValueTreeState& parametersToUse,
                                      IDSPProcessor& dspToUse)
    : parameters (&parametersToUse), dsp (&dspToUse)
{
}

ParameterListener::~ParameterListener()
{
    // These are the same ids the factory registered, so every registration is undone.
    for (const auto& id : processingParameterIds())
        parameters->removeParameterListener (id, this);
}

const juce::StringArray& ParameterListener::processingParameterIds()
{
    // This is built once on its first call. C++ makes the static's initialisation thread-safe.
    static const juce::StringArray ids (ParameterIds::processing,
                                        static_cast<int> (std::size (ParameterIds::processing)));
    return ids;
}

void ParameterListener::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Switches arrive as 0 or 1; anything not above one half counts as off.
    if (parameterID == ParameterIds::gain)
        dsp->setGainDb (newValue);
    else if (parameterID == ParameterIds::dryWet)
        dsp->setMix (newValue / 100.0f);
    else if (parameterID == ParameterIds::bypass)
        dsp->setBypassed (newValue > 0.5f);
    else if (parameterID == ParameterIds::outputPrimaryEnable)
        dsp->setPrimaryOutputEnabled (newValue > 0.5f);
    else if (parameterID == ParameterIds::outputSecondaryEnable)
        dsp->setSecondaryOutputEnabled (newValue > 0.5f);
    else if (parameterID == ParameterIds::transientLength)
        dsp->setTransientLengthMs (newValue);
}

void ParameterListener::syncAll()
{
    for (const auto& id : processingParameterIds())
        if (const auto* value = parameters->getRawParameterValue (id))
            parameterChanged (id, value->load());
}

std::unique_ptr<ParameterListener> createParameterListener (juce::AudioProcessorValueTreeState& parameters,
                                                            IDSPProcessor& dsp)
{
    auto listener = std::make_unique<ParameterListener> (parameters, dsp);

    // Registering before syncAll means a change that arrives in between still reaches the chain.
    for (const auto& id : ParameterListener::processingParameterIds())
        parameters.addParameterListener (id, listener.get());

    listener->syncAll();
    return listener;
}
