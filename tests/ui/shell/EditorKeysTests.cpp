/*
 * Tests how key presses and held modifiers on the editor drive the views, the window, the hint-bar
 * pills, the output and trace toggles, reference listening and key remaps. `press` and `pressKey`
 * report whether the editor consumed a key. `storeSettings` writes the settings file before
 * `openEditor` reads it, and `storedSetting` reads back what the editor saved. `keyStateChanged`
 * gets no key event, so `HeldModifiers` sets the framework's global modifier state around those
 * calls. The hosted and standalone cases swap in a processor of a chosen wrapper type before
 * opening the editor, because that type decides whether keys wait for a click.
 */
#include "../views/OscilloscopeViewTestAccess.h"
#include "../views/SpectrumAnalyzerTestSupport.h"
#include "../views/WaterfallViewTestAccess.h"
#include "EditorTestSupport.h"
#include "FooterControls.h"
#include "HintBarPills.h"
#include "Modifiers.h"
#include "SyntheticMouse.h"
#include "ui/common/KeyCodes.h"

namespace
{
/** Sets the framework's notion of the held modifiers for one key-state change. */
class HeldModifiers
{
public:
    // Writes the global `juce::ModifierKeys::currentModifiers` that `keyStateChanged` consults.
    // The destructor resets it to none, so a release sent after the scope ends sees no modifier,
    // and no later test inherits a held key.
    explicit HeldModifiers (juce::ModifierKeys held) { juce::ModifierKeys::currentModifiers = held; }
    ~HeldModifiers() { juce::ModifierKeys::currentModifiers = {}; }
};

// Returns the parameter's normalised 0..1 value, so an enabled toggle reads 1.0 and a disabled one
// 0.0. The id must name an existing parameter, because the result of `getParameter` is
// dereferenced unchecked.
float parameterValue (TessarinAudioProcessor& p, const char* id)
{
    return p.parameters.getParameter (id)->getValue();
}
} // namespace

TEST_F (EditorTest, KeysThatDriveTheViewsAndTheWindow)
{
    auto& e = openEditor();

    // A single 'z' freezes all three views at once, not only the spectrum that is showing.
    EXPECT_TRUE (press ('z'));
    EXPECT_TRUE (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()));
    EXPECT_TRUE (OscilloscopeViewTestAccess::frozen (e.getScope()));
    EXPECT_TRUE (WaterfallViewTestAccess::frozen (e.getWaterfall()));
    // The second 'z' thaws them again; the scope is not rechecked here.
    press ('z');
    EXPECT_FALSE (SpectrumAnalyzerTestAccess::frozen (e.getSpectrum()));
    EXPECT_FALSE (WaterfallViewTestAccess::frozen (e.getWaterfall()));

    press ('w');
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::compact));
    press ('w');
    EXPECT_FALSE (e.getDisplayState().get (DisplayValues::compact));

    // From the default spectrum view, 'v' steps to the oscilloscope, then the waterfall, then
    // wraps back to the spectrum after three presses.
    for (auto expected : {oscilloscopeView, waterfallView, spectrumView})
    {
        press ('v');
        EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), expected);
    }

    // Split view belongs to the view shown, and is remembered.
    press ('x');
    EXPECT_TRUE (e.getSpectrum().getDisplaySettings().splitSpectrum);
    EXPECT_TRUE ((bool) storedSetting ("splitSpectrum"));
    // `setViewMode` switches without a key, so the next 'x' applies to the scope and leaves the
    // spectrum's split as it was.
    e.setViewMode (oscilloscopeView);
    press ('x');
    EXPECT_TRUE (e.getScope().getSplitView());
    EXPECT_TRUE ((bool) storedSetting ("splitView"));
    e.setViewMode (waterfallView);
    // The later checks show that on the waterfall, 'x' changes neither stored split.
    EXPECT_TRUE (press ('x')) << "consumed, though the waterfall has no split";
    EXPECT_TRUE (e.getScope().getSplitView());
    EXPECT_TRUE (e.getSpectrum().getDisplaySettings().splitSpectrum);
}

TEST_F (EditorTest, CycleKeysStepTheHintBarPillsAndSave)
{
    auto& e = openEditor();
    auto& state = e.getDisplayState();
    auto pills = pillsOf (e.getHintBar());

    // Slope 6 sits at the end of the cycle, so 's' wraps to index 0, a slope of 0. The next press
    // gives 1.5.
    state.set (DisplayValues::slope, 6.0f);
    press ('s');
    EXPECT_EQ (pills.slopePill.getSelectedIndex(), 0);
    EXPECT_FLOAT_EQ (e.getSpectrum().getSlope(), 0.0f);
    press ('s');
    EXPECT_FLOAT_EQ (e.getSpectrum().getSlope(), 1.5f);

    state.set (DisplayValues::curveDecay,
               0.5f); // off the list: the pill shows Med, the key goes on from there
    press ('d');
    EXPECT_FLOAT_EQ (e.getSpectrum().getCurveDecay(), 0.99f);

    state.set (DisplayValues::overlapFactor, 64); // wraps to 2
    press ('o');
    EXPECT_EQ (e.getSpectrum().getOverlapFactor(), 2);

    state.set (DisplayValues::fftOrder, 16); // 65536 points wrap to 256
    // Order 8 is 2^8 = 256 points, at pill index 0. The saved overlap of 2 comes from the earlier
    // 'o' press, so each cycle key saves as it goes.
    press ('f');
    EXPECT_EQ (pills.fftSizePill.getSelectedIndex(), 0);
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 8);
    EXPECT_EQ ((int) storedSetting ("fftOrder"), 8);
    EXPECT_EQ ((int) storedSetting ("overlapFactor"), 2);
}

TEST_F (EditorTest, ShiftWithATraceKeyFlipsThatOutputOnly)
{
    openEditor();
    // The primary output starts enabled, so the first Shift+1 must turn it off.
    ASSERT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 1.0f);

    // The shifted symbol has to be mapped back to trace 1. Only the primary output flips; the
    // secondary stays on.
    EXPECT_TRUE (press ('!', Modifiers::shift)); // Shift+1 as Linux delivers it
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputSecondaryEnable"), 1.0f);
    press ('!', Modifiers::shift);
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 1.0f);

    processor->parameters.getParameter ("outputSecondaryEnable")->setValueNotifyingHost (0.5f);
    // Starting from 0.5, Shift+2 flips the output to 0.0, so 0.5 was read as on.
    press ('@', Modifiers::shift);
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputSecondaryEnable"), 0.0f)
        << "exactly 0.5 counts as on";
}

TEST_F (EditorTest, ReferenceKeyAndCtrlToggleListening)
{
    auto& e = openEditor();
    // Listening toggles only while a reference is active. The last block clears this flag and
    // shows that Ctrl then does nothing.
    processor->referenceActive = true;

    press ('r');
    EXPECT_TRUE (processor->listenToReference.load());
    press ('r');
    EXPECT_FALSE (processor->listenToReference.load());

    {
        // Ctrl held while a key state changes flips listening once. The second change during the
        // same hold does not flip it back until Ctrl has been released.
        HeldModifiers held (Modifiers::ctrl);
        e.keyStateChanged (true, &e);
        e.keyStateChanged (true, &e); // another key while Ctrl is held
    }
    EXPECT_TRUE (processor->listenToReference.load()) << "one press, one flip";
    // The release changes nothing; it only lets the next Ctrl press flip again.
    e.keyStateChanged (false, &e); // Ctrl released
    EXPECT_TRUE (processor->listenToReference.load());

    {
        HeldModifiers held (Modifiers::ctrl);
        // A fresh Ctrl press after the release flips listening back off.
        e.keyStateChanged (true, &e);
    }
    EXPECT_FALSE (processor->listenToReference.load());
    e.keyStateChanged (false, &e);

    // Ctrl together with a letter is not a listening toggle, and the editor leaves the key
    // unconsumed.
    EXPECT_FALSE (press ('r', Modifiers::ctrl)) << "Ctrl+R goes back to the host";

    processor->referenceActive = false;
    {
        HeldModifiers held (Modifiers::ctrl);
        e.keyStateChanged (true, &e);
    }
    EXPECT_FALSE (processor->listenToReference.load()) << "nothing to listen to";
}

TEST_F (EditorTest, ShortcutsSwitchedOffLetEveryKeyThroughExceptACapture)
{
    // Written before the editor opens, because the editor reads shortcut settings when it is
    // built.
    storeSettings ({{"keyboardShortcutsEnabled", false}});
    auto& e = openEditor();

    EXPECT_FALSE (press ('v'));
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), spectrumView);

    int captured = -1;
    // The capture hook sees the key even with shortcuts off. Returning true consumes it. Ctrl+s is
    // stored as upper-case 'S'. The hook lasts for one key only, as the following 'v' shows.
    e.getUIController().keyCapture = [&captured] (const juce::KeyPress& key)
    {
        captured = KeyCodes::fromKeyPress (key);
        return true;
    };
    EXPECT_TRUE (press ('s', Modifiers::ctrl));
    EXPECT_EQ (captured, 'S');
    EXPECT_FALSE (press ('v')) << "the capture was one key";
}

TEST_F (EditorTest, InAPluginWindowKeysBelongToTheHostUntilTheUserClicksIn)
{
    // Makes the next processor behave as a hosted VST3. The type is reset right after so that
    // processors made later are unaffected. The new processor is in place before `openEditor`, so
    // the editor binds to it.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    processor = std::make_unique<TessarinAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto& e = openEditor();
    processor->referenceActive = true;

    // Active engagement means keys are held back until the user clicks inside the editor.
    ASSERT_TRUE (e.getKeyboardEngagement().isActive());
    EXPECT_FALSE (e.getHeader()->onAudioSettings) << "a host has its own device settings";
    // Neither 'v' nor a Ctrl press has any effect before the click.
    EXPECT_FALSE (press ('v'));
    {
        HeldModifiers held (Modifiers::ctrl);
        e.keyStateChanged (true, &e);
    }
    EXPECT_FALSE (processor->listenToReference.load());

    // A capture is the Keys page's own request: it takes the key even then.
    bool captured = false;
    // The assignment yields true, so the lambda both records the key and consumes it.
    e.getUIController().keyCapture = [&captured] (const juce::KeyPress&) { return captured = true; };
    EXPECT_TRUE (press ('q'));
    EXPECT_TRUE (captured);

    // A mouse-down on the spectrum engages the keyboard. 'v' is then consumed and moves the view
    // from the spectrum to the oscilloscope.
    e.getKeyboardEngagement().mouseDown (SyntheticMouse::event (e.getSpectrum(), {10.0f, 10.0f}));
    EXPECT_TRUE (press ('v'));
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), oscilloscopeView);
}

TEST_F (EditorTest, TheStandaloneAppNeedsNoClickForKeys)
{
    // Same swap as in the hosted case, but as the standalone app, where engagement stays inactive
    // and keys work at once.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor = std::make_unique<TessarinAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    auto& e = openEditor();

    EXPECT_FALSE (e.getKeyboardEngagement().isActive());
    EXPECT_TRUE (press ('v'));
    EXPECT_TRUE (e.getHeader()->onAudioSettings) << "the app's device settings are in the header's menu";
}

TEST_F (EditorTest, TraceKeysFlipTheTracesAndNeverTheOutputs)
{
    auto& e = openEditor();
    // At the default 1100x600, the middle footer button is expected to show its split icon with a
    // speaker zone and to start toggled on.
    e.setSize (1100, 600);
    auto& mid = controlsOf (e.getFooter()).midButton;
    ASSERT_TRUE (mid.isSplitIcon());
    ASSERT_TRUE (mid.getToggleState());

    // The user mutes and unmutes the primary output on the pill's speaker; the key after that
    // must not land on the speaker again.
    const juce::Point<float> speaker {mid.getIconZoneWidth() * 0.5f, mid.getHeight() * 0.5f};
    SyntheticMouse::click (mid, speaker);
    ASSERT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 0.0f);
    SyntheticMouse::click (mid, speaker);
    ASSERT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 1.0f);

    // After two speaker clicks, '1' must still reach the trace toggle: the button's state flips,
    // while the output parameter stays 1.0.
    EXPECT_TRUE (press ('1'));
    EXPECT_FALSE (mid.getToggleState());
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 1.0f);

    {
        // Plain '1' arriving while Shift is globally held still flips the trace, not the output.
        // The key code decides, not the held modifier state.
        HeldModifiers held (Modifiers::shift); // still held from an earlier chord when the key arrives
        EXPECT_TRUE (press ('1'));
    }
    EXPECT_TRUE (mid.getToggleState());
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputPrimaryEnable"), 1.0f);

    // '2' does the same for the side button and leaves the secondary output enabled.
    EXPECT_TRUE (press ('2'));
    EXPECT_FALSE (controlsOf (e.getFooter()).sideButton.getToggleState());
    EXPECT_FLOAT_EQ (parameterValue (*processor, "outputSecondaryEnable"), 1.0f);
}

TEST_F (EditorTest, KeysRemappedInASettingsFileOfEitherPlatform)
{
    // Codes as each platform stores them: the Windows arrow, a lower-case letter, a Linux
    // arrow; and two actions on one key, where the lower id wins.
    storeSettings ({{"keyRemap_14", 65573},
                    {"keyRemap_11", (int) 'q'},
                    {"keyRemap_6", 0x10000000 | 0x52}, // Up as Linux delivers it
                    {"keyRemap_5", (int) 'V'}});
    // Remaps are read from the settings file when the editor opens.
    auto& e = openEditor();

    // Action 14 (View Mode) moved to the left arrow steps the view from the spectrum to the
    // oscilloscope.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (e.getDisplayState().get (DisplayValues::viewMode), oscilloscopeView);
    // Action 11 is moved to 'q', which now toggles compact; its default key 'w' is left unbound.
    EXPECT_TRUE (press ('q'));
    EXPECT_TRUE (e.getDisplayState().get (DisplayValues::compact));
    EXPECT_FALSE (press ('w')) << "the old key is free";

    const auto before = controlsOf (e.getFooter()).channelPill.getSelectedIndex();
    // The arrow stored for action 6 steps the channel pill by one, wrapping over three entries;
    // e.g. index 2 goes to 0.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (controlsOf (e.getFooter()).channelPill.getSelectedIndex(), (before + 1) % 3);

    // A lower-case 'v' matches the upper-case 'V' stored for action 5, so Hold toggles.
    EXPECT_TRUE (press ('v'));
    EXPECT_TRUE (controlsOf (e.getFooter()).holdButton.getToggleState())
        << "Hold (5) wins over View Mode (14)";
}
