/*
 * Checks the processor's parameter layout and the listener that forwards parameter changes to the
 * processing chain. The first test walks getParameters() in host order against the
 * expectedParameters table, then checks the two skewed ranges. The listener tests use
 * RecordingDsp, a chain double that logs each setter call and its argument, to see which setters
 * run at creation, on parameterChanged and through the tree. A state round trip checks that a
 * restore reaches the chain, and the choice test pins the item indices that saved sessions rely
 * on.
 */
#include "OfflineHome.h"
#include "ParameterHost.h"
#include "core/ParameterListener.h"
#include "core/TessarinAudioProcessor.h"
#include "core/TestSignalChoices.h"
#include "dsp/IDSPProcessor.h"
#include "dsp/TestSignalGenerator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One row per parameter, in the order the processor exposes them; the test indexes the table by
// the parameter's position, so a reorder on either side breaks the match.
struct ParameterRow
{
    const char* id;
    const char* name;
    // Plain-value range ends and default, compared with the normalisable range and the default
    // converted back from 0..1.
    float minimum, maximum, defaultValue;
    // Expected text of the default value; for testSignalFreq only the decimal count and the number
    // are checked, because its round trip through the skew is inexact.
    const char* defaultText;
    const char* label;
    // Whether a host may automate the parameter; every test-signal row is false and every
    // processing row true.
    bool automatable;
};

// Texts come from the framework's default conversions: a float shows as many
// decimals as its step needs (seven without a step), a switch "On"/"Off".
const ParameterRow expectedParameters[] = {
    {"gain", "Gain", -60.0f, 12.0f, 0.0f, "0.0", " dB", true},
    {"dryWet", "Dry/Wet", 0.0f, 100.0f, 100.0f, "100", "%", true},
    {"bypass", "Bypass", 0.0f, 1.0f, 0.0f, "Off", "", true},
    {"outputPrimaryEnable", "mid", 0.0f, 1.0f, 1.0f, "On", "", true},
    {"outputSecondaryEnable", "Side", 0.0f, 1.0f, 1.0f, "On", "", true},
    {"transientLength", "Transient Length", 0.1f, 10.0f, 1.0f, "1.0", " ms", true},
    {"testSignalEnable", "Test Signal", 0.0f, 1.0f, 0.0f, "Off", "", false},
    {"testSignalType", "Test Type", 0.0f, 4.0f, 0.0f, "Sine", "", false},
    {"testSignalFreq", "Test Freq", 20.0f, 20000.0f, 1000.0f, "1000.0000000", " Hz", false},
    {"testSignalLevelDb", "Test Level", -60.0f, 0.0f, -18.0f, "-18.0", " dBFS", false},
    {"testSignalStereoMode", "Stereo", 0.0f, 5.0f, 0.0f, "Mono", "", false},
    {"testSignalSweepRate", "Sweep Rate", 1.0f, 60.0f, 10.0f, "10.0", " s/dec", false},
    {"testSignalDcOffset", "DC Offset", -10.0f, 10.0f, 0.0f, "0.00", " %", false},
};

/** Records the chain setters that the listener calls, in order. */
class RecordingDsp : public IDSPProcessor
{
public:
    // Both peak meters report a constant -100 dB, so nothing in these tests reads real levels.
    float getMidPeakDb() const override { return -100.0f; }
    float getSidePeakDb() const override { return -100.0f; }
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (juce::AudioBuffer<float>&) noexcept override {}
    void reset() override {}
    // Logs only the call name and no value, so a call here would leave calls longer than values;
    // none of the expected lists contains it.
    void setChannelMode (int) override { calls.push_back ("channelMode"); }
    void setGainDb (float v) override { record ("gain", v); }
    void setMix (float v) override { record ("mix", v); }
    // Booleans are logged as 1 or 0 so that every setter fits the one float log.
    void setBypassed (bool v) override { record ("bypassed", v ? 1.0f : 0.0f); }
    void setPrimaryOutputEnabled (bool v) override { record ("primary", v ? 1.0f : 0.0f); }
    void setSecondaryOutputEnabled (bool v) override { record ("secondary", v ? 1.0f : 0.0f); }
    void setTransientLengthMs (float v) override { record ("transient", v); }

    // Setter names in call order; values holds the matching arguments at the same index.
    std::vector<juce::String> calls;
    std::vector<float> values;

private:
    // Appends to both logs together, keeping index i of each on the same call.
    void record (const char* what, float value)
    {
        calls.push_back (what);
        values.push_back (value);
    }
};

} // namespace

// Builds a full processor inside an OfflineHome and compares each of the 13 parameters with its
// table row by position.
TEST (Parameters, ThirteenInHostOrderWithRangesDefaultsTextsAndAutomation)
{
    OfflineHome home;
    TessarinAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 13);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        // Every parameter must be ranged; the cast gives access to the ID and the normalisable
        // range.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_EQ (parameter->isAutomatable(), expected.automatable);
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_FLOAT_EQ (parameter->getNormalisableRange().start, expected.minimum);
        EXPECT_FLOAT_EQ (parameter->getNormalisableRange().end, expected.maximum);
        // The default is held in normalised form, so it is converted back to plain units before it
        // is compared with the row.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        // The test frequency's default comes back from its skewed normalised
        // value a hair below 1000; its text still has the seven decimals.
        const auto text = parameter->getCurrentValueAsText();
        // Frequency is the only row whose text is not compared exactly: it needs seven digits
        // after the point and a value within 1e-4 of 1000.
        if (juce::String (expected.id) == "testSignalFreq")
        {
            EXPECT_EQ (text.fromFirstOccurrenceOf (".", false, false).length(), 7) << text;
            EXPECT_NEAR (text.getDoubleValue(), 1000.0, 1.0e-4);
        }
        else
        {
            EXPECT_EQ (text, expected.defaultText);
        }
    }

    // The skew puts 1000 Hz at the middle of 20..20000: at 0.5 the range returns 20 + 19980 *
    // 0.5^(1/skew) = 20 + 19980 * (980 / 19980) = 1000.
    const auto& frequency = processor.parameters.getParameterRange ("testSignalFreq");
    EXPECT_NEAR (frequency.skew, std::log (0.5) / std::log (980.0 / 19980.0), 1.0e-5);
    EXPECT_NEAR (frequency.convertFrom0to1 (0.5f), 1000.0f, 0.01f);
    const auto& dcOffset = processor.parameters.getParameterRange ("testSignalDcOffset");
    // The DC offset range uses a symmetric skew of 0.4, so the curve mirrors around its centre and
    // 0.5 lands exactly on 0 %.
    EXPECT_FLOAT_EQ (dcOffset.skew, 0.4f);
    EXPECT_TRUE (dcOffset.symmetricSkew);
    EXPECT_FLOAT_EQ (dcOffset.convertFrom0to1 (0.5f), 0.0f);
}

// Runs the listener over the tree that ParameterHost provides, with no processor, so the recorder
// sees only the listener's own calls.
TEST (ParameterListener, PushesAllSixOnCreationAndRoutesChanges)
{
    ParameterHost host;
    auto& tree = host.parameters;
    RecordingDsp dsp;

    // Creating the listener pushes the six processing values once, in a set order, from the
    // defaults: dry/wet 100 % arrives as mix 1.0, switches as 1 or 0, and transient length as 1
    // ms.
    auto listener = createParameterListener (tree, dsp);
    EXPECT_EQ (dsp.calls,
               (std::vector<juce::String> {"gain", "mix", "bypassed", "primary", "secondary", "transient"}));
    EXPECT_EQ (dsp.values, (std::vector<float> {0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f}));

    struct Change
    {
        const char* id;
        float value;
        const char* call;
        float argument;
    };
    // Each row calls parameterChanged with a plain value and expects exactly one setter call;
    // dry/wet 50 arrives divided by 100 as mix 0.5, and bypass turns on only above one half.
    const Change changes[] = {
        {"gain", -6.5f, "gain", -6.5f},
        {"dryWet", 50.0f, "mix", 0.5f},
        {"bypass", 0.5f, "bypassed", 0.0f}, // exactly one half is off
        {"bypass", 0.51f, "bypassed", 1.0f},
        {"outputPrimaryEnable", 0.0f, "primary", 0.0f},
        {"outputSecondaryEnable", 1.0f, "secondary", 1.0f},
        {"transientLength", 2.5f, "transient", 2.5f},
    };
    for (const auto& change : changes)
    {
        // Both logs are cleared for every row so the single-call check sees only this change.
        dsp.calls.clear();
        dsp.values.clear();
        listener->parameterChanged (change.id, change.value);
        ASSERT_EQ (dsp.calls.size(), 1u) << change.id;
        EXPECT_EQ (dsp.calls[0], change.call);
        EXPECT_FLOAT_EQ (dsp.values[0], change.argument) << change.id;
    }

    // Through the tree: a processing parameter reaches the chain, a test-signal
    // parameter does not.
    dsp.calls.clear();
    dsp.values.clear();
    auto* dryWet = tree.getParameter ("dryWet");
    // setValueNotifyingHost takes a normalised value, so 25 % is converted first; the listener
    // then gets the plain 25 and passes mix 0.25.
    dryWet->setValueNotifyingHost (dryWet->convertTo0to1 (25.0f));
    // The test-signal parameters are moved to an arbitrary normalised 0.7; none of them may reach
    // the chain.
    for (const char* id : {"testSignalEnable", "testSignalFreq", "testSignalType", "testSignalDcOffset"})
        tree.getParameter (id)->setValueNotifyingHost (0.7f);
    EXPECT_EQ (dsp.calls, std::vector<juce::String> {"mix"});
    EXPECT_FLOAT_EQ (dsp.values[0], 0.25f);

    // Once destroyed the listener is gone from the tree.
    listener.reset();
    dsp.calls.clear();
    // With the listener destroyed, this move must leave the recorder's log empty.
    dryWet->setValueNotifyingHost (0.1f);
    EXPECT_TRUE (dsp.calls.empty());
}

// Moves gain and bypass in one processor, restores its state into a fresh one, and checks that the
// fresh processor's chain is bypassed, which shows that the restore reached the chain.
TEST (ParameterListener, StateRestoreSyncsTheChainWithoutNotifications)
{
    OfflineHome home;
    TessarinAudioProcessor source;
    auto* gain = source.parameters.getParameter ("gain");
    gain->setValueNotifyingHost (gain->convertTo0to1 (-12.0f));
    auto* bypass = source.parameters.getParameter ("bypass");
    bypass->setValueNotifyingHost (1.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    TessarinAudioProcessor target;
    target.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (target.parameters.getRawParameterValue ("gain")->load(), -12.0f);
    // stateVersion counts accepted restores; a fresh processor restored once reads 1.
    EXPECT_EQ (target.stateVersion.load(), 1);

    // Bypassed, the chain must leave the audio alone.
    target.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // A lone 0.5 sample in a silent block; the restored -12 dB gain would change it if the chain
    // were not bypassed.
    block.setSample (0, 3, 0.5f);
    juce::MidiBuffer midi;
    target.processBlock (block, midi);
    EXPECT_EQ (block.getSample (0, 3), 0.5f);
}

// Pins the text and order of both test-signal choice lists, then restores a hand-written state
// holding indices 3 and 5 and checks that they name the same items and match the generator's
// enumerators.
TEST (Parameters, TestSignalChoicesKeepTheIndicesThatStoredSessionsHold)
{
    // The item lists as sessions and presets of every earlier version indexed them.
    const juce::StringArray storedTypes {"Sine", "Sweep", "White Noise", "Pink Noise", "Silence"};
    const juce::StringArray storedModes {"Mono",   "Anti-Phase",   "L Only",
                                         "R Only", "Decorrelated", "Quadrature"};
    EXPECT_EQ (TestSignalChoices::types(), storedTypes);
    EXPECT_EQ (TestSignalChoices::stereoModes(), storedModes);

    OfflineHome home;
    TessarinAudioProcessor processor;
    auto* type =
        dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter ("testSignalType"));
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (
        processor.parameters.getParameter ("testSignalStereoMode"));
    ASSERT_NE (type, nullptr);
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (type->choices, storedTypes);
    EXPECT_EQ (mode->choices, storedModes);

    // A session saved with "Pink Noise" and "Quadrature" stores their indices; restored, they
    // name the same items.
    const auto xml = juce::parseXML ("<PluginState version=\"1\"><Parameters>"
                                     "<PARAM id=\"testSignalType\" value=\"3.0\"/>"
                                     "<PARAM id=\"testSignalStereoMode\" value=\"5.0\"/>"
                                     "</Parameters></PluginState>");
    ASSERT_NE (xml, nullptr);
    juce::MemoryBlock blob;
    // Wraps the XML in the binary state format that setStateInformation reads.
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (type->getCurrentChoiceName(), "Pink Noise");
    EXPECT_EQ (mode->getCurrentChoiceName(), "Quadrature");
    // The stored index must equal the generator's enumerator, so the audio side and saved sessions
    // agree on what 3 and 5 mean.
    EXPECT_EQ (type->getIndex(), TestSignalGenerator::pinkNoise);
    EXPECT_EQ (mode->getIndex(), TestSignalGenerator::quadrature);
    // getText is called through the base-class interface, as a host calls it.
    const juce::AudioProcessorParameter& typeParameter = *type;
    const juce::AudioProcessorParameter& modeParameter = *mode;
    // Index i, converted to normalised form and back to text, must give item i for each of the
    // five types and six modes.
    for (int i = 0; i < storedTypes.size(); ++i)
        EXPECT_EQ (typeParameter.getText (type->convertTo0to1 ((float) i), 100), storedTypes[i]);
    for (int i = 0; i < storedModes.size(); ++i)
        EXPECT_EQ (modeParameter.getText (mode->convertTo0to1 ((float) i), 100), storedModes[i]);
}
