#pragma once

#include "core/TessarinAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

/** An empty processor hosting an AudioProcessorValueTreeState of the product's parameter layout:
    what the bars, the parameter listener and the preset code need of a processor, without the
    engine, its threads or its settings. Message thread. */
class ParameterHost : public juce::AudioProcessor
{
public:
    /** The product's layout, or another one for a test that needs parameters missing. */
    explicit ParameterHost (juce::AudioProcessorValueTreeState::ParameterLayout layout =
                                TessarinAudioProcessor::createParameterLayout())
        : parameters (*this, nullptr, "Parameters", std::move (layout))
    {
        // As the product's processor does, so that the parameters notify as they do there.
        TessarinAudioProcessor::prepareParameterNotifications (parameters);
    }

    /** The normalised value (0..1) of a parameter by its id. */
    float value (const char* id) const { return parameters.getParameter (id)->getValue(); }

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};
