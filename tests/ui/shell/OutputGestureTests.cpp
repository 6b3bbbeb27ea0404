/*
 * Checks that each way of switching an output, a click on a footer pill's speaker zone or a
 * shifted digit key, reaches the host as exactly one begin, one value and one end for the matching
 * parameter. RecordingHost registers itself on the processor for its whole lifetime and turns
 * every parameter callback into a text line keyed by parameter id. Because of this, a whole
 * gesture compares as one vector of strings.
 */
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "SyntheticMouse.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
/** What a host sees of the processor's parameters: gestures and value changes, by id. */
class RecordingHost : public juce::AudioProcessorListener
{
public:
    explicit RecordingHost (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~RecordingHost() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The value is truncated to an int, so an on/off value records as 0 or 1, and any value
        // below 1 records as 0.
        events.push_back (idOf (index) + " = " + std::to_string ((int) value));
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back (idOf (index) + " begin");
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back (idOf (index) + " end");
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::string> events;

private:
    std::string idOf (int index) const
    {
        // When the parameter at this index isn't a HostedAudioProcessorParameter, the event uses
        // the index itself, e.g. "3 begin".
        auto* parameter =
            dynamic_cast<juce::HostedAudioProcessorParameter*> (processor.getParameters()[index]);
        return parameter != nullptr ? parameter->getParameterID().toStdString() : std::to_string (index);
    }

    juce::AudioProcessor& processor;
};
} // namespace

// Hosts that record automation take an output switch as one touch of its parameter: exactly
// one begin, one value and one end, whether it came from the footer's speaker or a key.
TEST_F (EditorTest, AnOutputSwitchReachesTheHostAsOneGesture)
{
    auto& e = openEditor();
    e.setSize (1100, 600);
    const auto controls = controlsOf (e.getFooter());

    const auto clickSpeaker = [] (ToggleButton& pill)
    {
        return [&pill] {
            // Clicks halfway across the icon zone's width and halfway down the pill, so the press
            // lands on the speaker and not elsewhere on the pill.
            SyntheticMouse::click (pill, {pill.getIconZoneWidth() * 0.5f, pill.getHeight() * 0.5f});
        };
    };

    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* id;
        int value;
    };
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    // The cases run in this order. Each speaker click is expected to send 0 for its output and the
    // key after it to send 1, so reordering them changes the expected values. The keys are given
    // as the characters Shift+1 and Shift+2 produce, with Shift held.
    const Case cases[] {
        {"MID's speaker", clickSpeaker (controls.midButton), "outputPrimaryEnable", 0},
        {"Shift+1", [&] { press ('!', shift); }, "outputPrimaryEnable", 1},
        {"SIDE's speaker", clickSpeaker (controls.sideButton), "outputSecondaryEnable", 0},
        {"Shift+2", [&] { press ('@', shift); }, "outputSecondaryEnable", 1},
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh recorder, built after the previous one removed itself, so it sees
        // only its own case's events.
        RecordingHost host (*processor);
        c.act();
        const std::string id = c.id;
        EXPECT_EQ (host.events, (std::vector<std::string> {
                                    id + " begin", id + " = " + std::to_string (c.value), id + " end"}))
            << c.what;
    }
}
