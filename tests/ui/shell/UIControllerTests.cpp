/*
 * Tests UIController's keyboard handling: the action names and default keys, which callback slot
 * each key runs, and what happens with conflicts, chords, empty slots and one-shot key captures.
 * It also covers the Ctrl press that toggles reference listening, the reference presence poll, and
 * keys remapped in a settings file. RecordingController fills every callback with a lambda that
 * appends a fixed slot number to calls, so a test can read which slots a key ran. Slots 0 and 3
 * are state queries, and actionsOf leaves them out. Some callbacks also keep their bool in
 * lastBool, and setListening writes it into pills so that later keys read the new state.
 */
#include "Modifiers.h"
#include "TemporaryHome.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/common/KeyCodes.h"
#include "ui/preferences/KeyRemapSettings.h"
#include "ui/shell/UIController.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Keys as Linux delivers them: letters lower case, Shift+digit as the symbol. */
juce::KeyPress key (int code, juce::ModifierKeys mods = {})
{
    // The code doubles as the character, as Linux gives it: the tests pass lower-case letters
    // without Shift, and the shifted symbol or capital with it.
    return juce::KeyPress (code, mods, (juce::juce_wchar) code);
}

/** Every slot records its index (and a bool argument where it has one). */
class RecordingController
{
public:
    // Slot numbers belong to this test and differ from the action ids: Ghost, id 3, runs slot 10,
    // and Freeze, id 4, runs slot 4.
    RecordingController()
    {
        UIController::Callbacks c;
        // Returns referencePresent, which the tests change to drive the Ctrl toggle and the
        // presence poll.
        c.isReferencePresent = [this]
        {
            calls.push_back (0);
            return referencePresent;
        };
        c.setReferenceListening = [this] (bool) { calls.push_back (1); };
        c.referenceAvailability = [this] (bool b)
        {
            calls.push_back (2);
            lastBool = b;
        };
        c.getPillState = [this]
        {
            calls.push_back (3);
            return pills;
        };
        c.setFrozen = [this] (bool b)
        {
            calls.push_back (4);
            lastBool = b;
        };
        c.togglePrimary = record (5);
        c.toggleSecondary = record (6);
        c.togglePrimaryOutput = record (7);
        c.toggleSecondaryOutput = record (8);
        // Writing the value back into pills lets the next Reference key read the new listening
        // state.
        c.setListening = [this] (bool b)
        {
            calls.push_back (9);
            lastBool = b;
            pills.listening = b;
        };
        c.toggleGhost = record (10);
        c.toggleHold = record (11);
        c.toggleFullscreen = record (12);
        c.cycleChannelMode = record (13);
        c.cycleSlope = record (14);
        c.cycleDecay = record (15);
        c.cycleOverlap = record (16);
        c.cycleFftSize = record (17);
        c.setStereoPanelShown = [this] (bool) { calls.push_back (18); };
        c.togglePerformance = record (19);
        c.cycleViewMode = record (20);
        c.toggleSpectralColour = record (21);
        c.toggleSplitView = record (22);
        c.takeSnapshot = record (23);
        c.toggleReferencePanel = record (24);
        controller.setCallbacks (std::move (c));
    }

    /** The slots a key ran, ignoring the state queries 0 and 3. */
    std::vector<int> actionsOf (const juce::KeyPress& k, bool* handled = nullptr)
    {
        // Cleared for each key, so the result holds only what this key ran.
        calls.clear();
        const bool result = controller.handleKey (k);
        if (handled != nullptr)
            *handled = result;
        std::vector<int> actions;
        for (auto c : calls)
            if (c != 0 && c != 3)
                actions.push_back (c);
        return actions;
    }

    UIController controller;
    UIController::PillState pills;
    bool referencePresent = true;
    bool lastBool = false;
    std::vector<int> calls;

private:
    // Captures this; the lambdas live in the controller member, so they go away with the recorder.
    std::function<void()> record (int index)
    {
        return [this, index] { calls.push_back (index); };
    }
};
} // namespace

TEST (ShortcutActions, NamesAndDefaultKeys)
{
    // Id 12 has an empty name, and its default key below is 0, meaning unbound.
    const char* names[] = {"Primary",
                           "Secondary",
                           "Reference",
                           "Ghost",
                           "Freeze",
                           "Hold",
                           "Cycle Mode",
                           "Cycle Slope",
                           "Cycle Decay",
                           "Cycle Overlap",
                           "Cycle FFT",
                           "Fullscreen",
                           "",
                           "Performance",
                           "View Mode",
                           "Spectral Color",
                           "Split View",
                           "Snapshot",
                           "Reference Panel"};
    for (int id = 0; id < numShortcutActions; ++id)
        EXPECT_EQ (getShortcutActionName (id), names[id]) << id;
    // Any id outside 0 to 18 gives an empty name.
    EXPECT_EQ (getShortcutActionName (-1), "");
    EXPECT_EQ (getShortcutActionName (19), "");

    int table[numShortcutActions];
    getDefaultKeyCodes (table);
    // Letters are stored upper case; the 9 belongs to Cycle Mode, which the next test runs with
    // Tab.
    const int expected[] = {'1', '2', 'R', 'G', 'Z', 'H', 9,   'S', 'D', 'O',
                            'F', 'W', 0,   'P', 'V', 'C', 'X', 'E', 'B'};
    EXPECT_TRUE (std::equal (std::begin (table), std::end (table), std::begin (expected)));
}

TEST (UIController, EachActionRunsItsSlotByItsDefaultKey)
{
    RecordingController r;

    struct Case
    {
        juce::KeyPress key;
        int slot;
    };
    // With Shift, the digits 1 and 2 run the output toggles 7 and 8 instead of 5 and 6; Shift with
    // R, V or Tab runs the same slot as without it.
    const Case cases[] = {
        {key ('1'), 5},
        {key ('2'), 6},
        {key ('!', Modifiers::shift), 7}, // Linux delivers Shift+1 as '!'
        {key ('@', Modifiers::shift), 8},
        {key ('r'), 9},
        {key ('g'), 10},
        {key ('z'), 4},
        {key ('h'), 11},
        {juce::KeyPress (juce::KeyPress::tabKey), 13},
        {key ('s'), 14},
        {key ('d'), 15},
        {key ('o'), 16},
        {key ('f'), 17},
        {key ('w'), 12},
        {key ('p'), 19},
        {key ('v'), 20},
        {key ('c'), 21},
        {key ('x'), 22},
        {key ('e'), 23},
        {key ('b'), 24},
        {key ('R', Modifiers::shift), 9}, // Shift changes only the two trace keys
        {key ('V', Modifiers::shift), 20},
        {juce::KeyPress (juce::KeyPress::tabKey, Modifiers::shift, 0), 13},
    };

    for (const auto& c : cases)
    {
        bool handled = false;
        EXPECT_EQ (r.actionsOf (c.key, &handled), std::vector<int> {c.slot}) << c.key.getTextDescription();
        EXPECT_TRUE (handled) << c.key.getTextDescription();
    }
}

TEST (UIController, ReferenceAndFreezeKeysFlipTheCurrentState)
{
    RecordingController r;

    r.pills.listening = false;
    // The first press sends true; setListening stored it in pills, so the second press sends
    // false.
    r.actionsOf (key ('r'));
    EXPECT_TRUE (r.lastBool);
    r.actionsOf (key ('r'));
    EXPECT_FALSE (r.lastBool) << "the second press reads the new listening state";

    // "Freeze" flips the frozen state the pills report (the model's).
    r.pills.spectrumFrozen = false;
    // Set by hand, because setFrozen does not write the frozen state back into pills.
    r.actionsOf (key ('z'));
    EXPECT_TRUE (r.lastBool);
    r.pills.spectrumFrozen = true;
    r.actionsOf (key ('z'));
    EXPECT_FALSE (r.lastBool);

    // Without the state query "Freeze" has nothing to read: consumed, no call.
    auto callbacks = r.controller.getCallbacks();
    callbacks.getPillState = nullptr;
    r.controller.setCallbacks (callbacks);
    bool handled = false;
    EXPECT_TRUE (r.actionsOf (key ('z'), &handled).empty());
    EXPECT_TRUE (handled);
}

TEST (UIController, ChordsUnknownKeysAndEmptySlots)
{
    RecordingController r;
    // Starts true, so each check shows that the call set it to false.
    bool handled = true;

    // Ctrl and Alt chords are not shortcuts, even on a bound letter or digit.
    for (auto chord : {key ('r', Modifiers::ctrl), key ('r', Modifiers::alt), key ('s', Modifiers::ctrl),
                       key ('1', Modifiers::ctrl)})
    {
        EXPECT_TRUE (r.actionsOf (chord, &handled).empty()) << chord.getTextDescription();
        EXPECT_FALSE (handled) << "chords go back to the host: " << chord.getTextDescription();
    }

    EXPECT_TRUE (r.actionsOf (key ('q'), &handled).empty());
    EXPECT_FALSE (handled);
    // A default KeyPress has no code and matches nothing.
    EXPECT_TRUE (r.actionsOf (juce::KeyPress(), &handled).empty());
    EXPECT_FALSE (handled);

    // A matched key whose slot is empty is still consumed.
    r.controller.setCallbacks ({});
    EXPECT_TRUE (r.actionsOf (key ('g'), &handled).empty());
    EXPECT_TRUE (handled);
}

TEST (UIController, ConflictingKeysRunTheLowerIdAndActionTwelveNeverMatches)
{
    RecordingController r;

    // Ghost and Hold now share G; only the lower id, Ghost, runs.
    r.controller.keyCodes[holdAction] = 'G'; // Ghost (3) and Hold (5) on one key
    EXPECT_EQ (r.actionsOf (key ('g')), std::vector<int> {10});

    r.controller.keyCodes[ghostAction] = 0; // unbinding Ghost lets Hold through
    EXPECT_EQ (r.actionsOf (key ('g')), std::vector<int> {11});

    // Id 12 is skipped even when it has a key, so Q is not handled.
    r.controller.keyCodes[unusedAction] = 'Q';
    bool handled = true;
    EXPECT_TRUE (r.actionsOf (key ('q'), &handled).empty());
    EXPECT_FALSE (handled);

    // Entries are KeyCodes values, so a key without a character, such as Left, can be bound.
    r.controller.keyCodes[viewModeAction] = KeyCodes::left;
    EXPECT_EQ (r.actionsOf (juce::KeyPress (juce::KeyPress::leftKey)), std::vector<int> {20});
}

TEST (UIController, CaptureTakesTheNextKeyWhateverItIsThenEnds)
{
    RecordingController r;
    std::vector<int> captured;
    const auto capture = [&captured] (const juce::KeyPress& k)
    {
        captured.push_back (KeyCodes::fromKeyPress (k));
        return true;
    };

    // Every kind of key goes to the capture, stored as 'S', '1', escape and 0; the Ctrl of the
    // chord is not part of the stored code.
    for (auto k : {key ('s', Modifiers::ctrl), key ('1'), juce::KeyPress (juce::KeyPress::escapeKey),
                   juce::KeyPress()})
    {
        r.controller.keyCapture = capture;
        bool handled = false;
        EXPECT_TRUE (r.actionsOf (k, &handled).empty()) << "no shortcut runs while capturing";
        EXPECT_TRUE (handled);
        // The capture is cleared after one key, even when it returned true.
        EXPECT_FALSE (r.controller.keyCapture) << "one key only";
    }
    EXPECT_EQ (captured, (std::vector<int> {'S', '1', KeyCodes::escape, 0}));

    // The capture's own answer is the result; the next key is a shortcut again.
    r.controller.keyCapture = [] (const juce::KeyPress&) { return false; };
    bool handled = true;
    r.actionsOf (key ('g'), &handled);
    EXPECT_FALSE (handled);
    EXPECT_EQ (r.actionsOf (key ('g')), std::vector<int> {10});

    // A capture may install the next capture.
    int rounds = 0;
    // rounds can reach 2 only if a capture installed from inside the call survives it, so the
    // controller cannot clear the capture after running it.
    std::function<bool (const juce::KeyPress&)> chained = [&] (const juce::KeyPress&)
    {
        if (++rounds < 2)
            r.controller.keyCapture = chained;
        return true;
    };
    r.controller.keyCapture = chained;
    r.controller.handleKey (key ('a'));
    r.controller.handleKey (key ('b'));
    EXPECT_EQ (rounds, 2);
    EXPECT_FALSE (r.controller.keyCapture);
}

TEST (UIController, EachFreshCtrlPressFlipsListeningWhileAReferenceIsPresent)
{
    RecordingController r;
    // Slot 9 is setListening.
    const auto listenCalls = [&r] { return std::count (r.calls.begin(), r.calls.end(), 9); };

    r.referencePresent = true;
    r.controller.handleModifierChange (Modifiers::ctrl);
    EXPECT_EQ (listenCalls(), 1);
    EXPECT_TRUE (r.pills.listening);

    // A Ctrl state repeated without a release in between is not a new press.
    r.controller.handleModifierChange (Modifiers::ctrl); // still held (another key's state change)
    r.controller.handleModifierChange (Modifiers::none); // released
    EXPECT_EQ (listenCalls(), 1);

    r.controller.handleModifierChange (Modifiers::ctrl);
    EXPECT_EQ (listenCalls(), 2);
    EXPECT_FALSE (r.pills.listening);
    r.controller.handleModifierChange (Modifiers::none);

    // No reference: the press is remembered but flips nothing.
    r.referencePresent = false;
    // Pressed while no reference is present: nothing flips, yet Ctrl counts as held, so the next
    // Ctrl state without a release flips nothing either.
    r.controller.handleModifierChange (Modifiers::ctrl);
    r.referencePresent = true;
    r.controller.handleModifierChange (Modifiers::ctrl);
    EXPECT_EQ (listenCalls(), 2);

    // Forgetting the held Ctrl makes the next state a fresh press.
    r.controller.forgetCtrlState();
    r.controller.handleModifierChange (Modifiers::ctrl);
    EXPECT_EQ (listenCalls(), 3);
}

TEST (UIController, ReferencePollReportsTheFirstAnswerAndEachChange)
{
    RecordingController r;
    // Slot 2 is referenceAvailability.
    const auto reports = [&r] { return std::count (r.calls.begin(), r.calls.end(), 2); };

    r.referencePresent = false;
    r.controller.pollReferencePresence();
    EXPECT_EQ (reports(), 1) << "the first poll reports even 'absent'";
    EXPECT_FALSE (r.lastBool);

    // The same answer again: no report.
    r.controller.pollReferencePresence();
    EXPECT_EQ (reports(), 1);

    r.referencePresent = true;
    r.controller.pollReferencePresence();
    r.controller.pollReferencePresence();
    EXPECT_EQ (reports(), 2);
    EXPECT_TRUE (r.lastBool);
}

TEST (UIController, RemappedKeysFromASettingsFileOfEitherPlatform)
{
    TemporaryHome home;
    {
        // The settings are written and the store closed before the controller loads them, so
        // loadKeyRemap reads them back from the store.
        auto access = SettingsStore::open();
        ASSERT_TRUE (access);
        access->setValue ("keyRemap_4", 113);               // Freeze on 'q', stored lower case
        access->setValue ("keyRemap_7", 0x10000000 | 0x51); // Cycle Slope on Left, as Linux codes it
        access->setValue ("keyRemap_8", 65582);             // Cycle Decay on Delete, as Windows codes it
        access->setValue ("keyRemap_14", 65574);            // View Mode on Up, Windows code
        access->setValue ("keyRemap_3", juce::var (0));     // Ghost off
        access->setValue ("keyRemap_5", "not a key");       // reads as 0: Hold off
        access->saveIfNeeded();
        SettingsStore::close (access);
    }

    RecordingController r;
    // Fills the controller's keyCodes table, the same table the conflict test edits directly.
    loadKeyRemap (r.controller.keyCodes);

    EXPECT_EQ (r.actionsOf (key ('q')), std::vector<int> {4});
    // Stored lower case, yet both q and Shift+Q run Freeze.
    EXPECT_EQ (r.actionsOf (key ('Q', Modifiers::shift)), std::vector<int> {4});
    EXPECT_EQ (r.actionsOf (juce::KeyPress (juce::KeyPress::leftKey)), std::vector<int> {14});
    EXPECT_EQ (r.actionsOf (juce::KeyPress (juce::KeyPress::deleteKey)), std::vector<int> {15});
    EXPECT_EQ (r.actionsOf (juce::KeyPress (juce::KeyPress::upKey)), std::vector<int> {20});
    EXPECT_TRUE (r.actionsOf (key ('z')).empty()) << "Freeze moved away from Z";
    EXPECT_TRUE (r.actionsOf (key ('g')).empty());
    EXPECT_TRUE (r.actionsOf (key ('h')).empty());
    // A remap replaces the default key rather than adding a second one, so S now runs nothing.
    EXPECT_EQ (r.actionsOf (key ('s')), std::vector<int> {}) << "S lost Cycle Slope to Left";
    EXPECT_EQ (r.actionsOf (key ('1')), std::vector<int> {5}) << "keys not in the file keep their defaults";
}
