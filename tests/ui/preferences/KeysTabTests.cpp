/*
 * Tests the Keys page of the preferences panel. Each shortcut action's button shows the key from a
 * live key table (the fixture's controller), or the defaults when no table is given. Clicking a
 * button starts a capture: the next key the controller handles goes into the page's own copy of
 * the table. That copy reaches the controller and the settings file only through the panel's Save.
 * Cancel and closing the panel end any capture without writing keys, while Reset and the
 * "Shortcuts" master switch write at once.
 */
#include "FindControl.h"
#include "PreferenceTestSupport.h"
#include "ui/common/KeyCodes.h"
#include "ui/preferences/KeyRemapSettings.h"

namespace KeysTabTests
{
using namespace PreferenceTestSupport;

namespace
{
class KeysTabTest : public PanelTest
{
protected:
    // Attaches the controller as the live key table, or none, then loads the table and only then
    // selects the page, so the page is built from the table just loaded. The page returned lives
    // only as long as panel.
    KeysTab& openKeys (bool withController = true)
    {
        auto& p = openPanel();
        p.setLiveKeyTable (withController ? &controller : nullptr);
        p.loadKeyTable();
        p.selectPage (PreferencePanel::keysPage);
        return p.getKeysTab();
    }

    // Looks the button up through panel on every call instead of keeping it, so it stays right
    // after the panel is reopened.
    juce::TextButton& key (int action) { return keyButton (panel->getKeysTab(), action); }

    /** A key as Linux delivers it (letters in lower case), through the editor's controller. */
    bool press (int code, juce::ModifierKeys modifiers = {})
    {
        // The result is whether the controller took the key; the code goes in as given, so a
        // letter arrives in lower case.
        return controller.handleKey (juce::KeyPress (code, modifiers, 0));
    }

    // The button's background, which tells a key marked as a conflict from an ordinary one.
    juce::Colour fill (int action) { return key (action).findColour (juce::TextButton::buttonColourId); }
};

const auto conflict = juce::Colour (KeysTab::conflictColour);
} // namespace

TEST_F (KeysTabTest, ShowsTheLiveTableAndMarksConflicts)
{
    // Binding hold to 'R' must mark both hold and the reference action, so reference's key is 'R'
    // as well.
    controller.keyCodes[holdAction] = 'R';
    // A switched-off action shows "Off" in the dim text colour instead of a key name.
    controller.keyCodes[ghostAction] = KeyCodes::none;
    auto& t = openKeys();

    EXPECT_EQ (key (primaryAction).getButtonText(), "1");
    EXPECT_EQ (key (cycleModeAction).getButtonText(), "Tab");
    EXPECT_EQ (key (holdAction).getButtonText(), "R");
    EXPECT_EQ (key (ghostAction).getButtonText(), "Off");
    EXPECT_EQ (key (ghostAction).findColour (juce::TextButton::textColourOffId),
               juce::Colour (Theme::textDim));
    EXPECT_EQ (fill (holdAction), conflict);
    EXPECT_EQ (fill (referenceAction), conflict);
    EXPECT_NE (fill (primaryAction), conflict);
    // A key with no conflict is drawn in the surface colour brightened by 0.15.
    EXPECT_EQ (fill (primaryAction), juce::Colour (Theme::surface).brighter (0.15f));
    // Each shown key sits beside its action's name; the action without a name has no key.
    EXPECT_EQ (FindControl::label (t, "Primary").getBounds().getCentreY(),
               key (primaryAction).getBounds().getCentreY());
    // Counts every text button on the page: one per action except unusedAction, which has no name
    // and so no button.
    const auto keys = FindControl::all<juce::TextButton> (t, [] (const juce::TextButton&) { return true; });
    EXPECT_EQ (keys.size(), (size_t) numShortcutActions - 1);
    for (int action = 0; action < numShortcutActions; ++action)
    {
        if (action != unusedAction)
        {
            // Every named action has exactly one button, found by its title.
            EXPECT_EQ (FindControl::all<juce::TextButton> (
                           t, [action] (const juce::TextButton& b)
                           { return b.getTitle() == getShortcutActionName (action); })
                           .size(),
                       1u)
                << action;
        }
    }
    EXPECT_EQ (FindControl::titled<juce::Label> (t, "Hint").getText(),
               "Click a key to rebind  |  Bksp/Del: off");
}

// Letters compare without case, so 'a' and 'A' are one key: both actions are marked, and the key
// is shown in upper case.
TEST_F (KeysTabTest, ALowerAndAnUpperCaseLetterAreOneKey)
{
    controller.keyCodes[ghostAction] = 'a';
    controller.keyCodes[holdAction] = 'A';
    auto& t = openKeys();
    EXPECT_TRUE (t.isInConflict (ghostAction));
    EXPECT_TRUE (t.isInConflict (holdAction));
    EXPECT_EQ (key (ghostAction).getButtonText(), "A");
}

TEST_F (KeysTabTest, ACapturedKeyRebindsTheActionAndMovesTheConflictMarks)
{
    auto& t = openKeys();

    // A click starts a capture, turns the button on, shows "?" and names the action in the hint.
    SyntheticMouse::click (key (holdAction), {5.0f, 5.0f});
    EXPECT_EQ (t.getCapturingIndex(), holdAction);
    EXPECT_TRUE (key (holdAction).getToggleState());
    EXPECT_EQ (key (holdAction).getButtonText(), "?");
    EXPECT_EQ (FindControl::titled<juce::Label> (t, "Hint").getText(),
               "Press key for Hold  |  Bksp/Del: off  |  Esc: cancel");

    // The lower-case 'r' is stored as 'R'. The capture ends, and so does the controller's
    // keyCapture flag, which keeps later keys from being swallowed.
    EXPECT_TRUE (press ('r'));
    EXPECT_EQ (t.getKeyCodes()[holdAction], 'R');
    EXPECT_EQ (key (holdAction).getButtonText(), "R");
    EXPECT_FALSE (key (holdAction).getToggleState());
    EXPECT_EQ (fill (holdAction), conflict);
    EXPECT_EQ (fill (referenceAction), conflict);
    EXPECT_EQ (t.getCapturingIndex(), -1);
    EXPECT_FALSE (controller.keyCapture);

    // The live table moves only with Save.
    EXPECT_EQ (controller.keyCodes[holdAction], 'H');

    SyntheticMouse::click (key (referenceAction), {5.0f, 5.0f});
    // Ctrl+Q is stored as plain 'Q'. Moving reference off 'R' leaves hold alone on it, so both
    // conflict marks go.
    EXPECT_TRUE (press ('q', juce::ModifierKeys::ctrlModifier)); // modifiers are never part of a binding
    EXPECT_EQ (t.getKeyCodes()[referenceAction], 'Q');
    EXPECT_NE (fill (holdAction), conflict);
    EXPECT_NE (fill (referenceAction), conflict);
}

TEST_F (KeysTabTest, BackspaceOrDeleteSwitchOffAndEscapeKeepsTheKey)
{
    auto& t = openKeys();

    // Backspace and delete each switch the captured action off, stored as 0 and shown as dim
    // "Off".
    for (const auto& [action, code] : {std::pair {primaryAction, (int) juce::KeyPress::backspaceKey},
                                       {secondaryAction, (int) juce::KeyPress::deleteKey}})
    {
        SyntheticMouse::click (key (action), {5.0f, 5.0f});
        EXPECT_TRUE (press (code));
        EXPECT_EQ (t.getKeyCodes()[(size_t) action], 0);
        EXPECT_EQ (key (action).getButtonText(), "Off");
        EXPECT_EQ (key (action).findColour (juce::TextButton::textColourOffId),
                   juce::Colour (Theme::textDim));
    }

    SyntheticMouse::click (key (freezeAction), {5.0f, 5.0f});
    // Escape only cancels the capture: the old key 'Z' stays, and the panel is not closed (no
    // "close" in the log).
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_EQ (t.getKeyCodes()[freezeAction], 'Z');
    EXPECT_EQ (key (freezeAction).getButtonText(), "Z");
    EXPECT_EQ (t.getCapturingIndex(), -1);
    EXPECT_EQ (log.count ("close"), 0);
}

TEST_F (KeysTabTest, ClickingASecondKeyWhileCapturingRestoresTheFirst)
{
    auto& t = openKeys();
    // A second click while capturing puts the first button back as it was, with its text and
    // toggle restored, and moves the capture to the second.
    SyntheticMouse::click (key (ghostAction), {5.0f, 5.0f});
    SyntheticMouse::click (key (snapshotAction), {5.0f, 5.0f});

    EXPECT_EQ (key (ghostAction).getButtonText(), "G");
    EXPECT_FALSE (key (ghostAction).getToggleState());
    EXPECT_EQ (t.getCapturingIndex(), snapshotAction);
    press ('k');
    EXPECT_EQ (t.getKeyCodes()[snapshotAction], 'K');
    EXPECT_EQ (t.getKeyCodes()[ghostAction], 'G');
}

TEST_F (KeysTabTest, ALinuxArrowIsStoredWithTheWindowsCodeAndSaveMakesItLive)
{
    openKeys();
    // An arrow key is shown by its name.
    SyntheticMouse::click (key (viewModeAction), {5.0f, 5.0f});
    press (juce::KeyPress::leftKey);
    EXPECT_EQ (key (viewModeAction).getButtonText(), "Left");

    // Save writes the page's table to the file and makes it live. The controller then finds the
    // action from an arrow KeyPress converted through KeyCodes::fromKeyPress.
    panel->save();
    EXPECT_EQ (stored (SettingsKeys::keyRemapKey (viewModeAction)), "65573");
    EXPECT_EQ (controller.keyCodes[viewModeAction], KeyCodes::left);
    EXPECT_EQ (controller.findAction (KeyCodes::fromKeyPress (juce::KeyPress (juce::KeyPress::leftKey))),
               viewModeAction);

    // Loading the stored remap over a table of defaults gives back the same code.
    int table[numShortcutActions];
    getDefaultKeyCodes (table);
    loadKeyRemap (table);
    EXPECT_EQ (table[viewModeAction], KeyCodes::left);
}

TEST_F (KeysTabTest, SaveEndsACaptureBeforeTheTableIsWritten)
{
    auto& t = openKeys();
    // Save during a capture ends the capture first. The captured action keeps its old key "F",
    // which is stored, and the panel closes once.
    SyntheticMouse::click (key (cycleFftAction), {5.0f, 5.0f});
    ASSERT_TRUE (controller.keyCapture);

    panel->save();
    EXPECT_FALSE (controller.keyCapture);
    EXPECT_EQ (t.getCapturingIndex(), -1);
    EXPECT_EQ (key (cycleFftAction).getButtonText(), "F");
    EXPECT_EQ (stored (SettingsKeys::keyRemapKey (cycleFftAction)), "70");
    EXPECT_EQ (log.count ("close"), 1);
}

TEST_F (KeysTabTest, CancelAfterEditingLeavesTheStoredAndLiveKeys)
{
    openKeys();
    // Cancel after an edit, with a capture still running, ends the capture. It puts nothing in the
    // file and leaves the live key as it was.
    SyntheticMouse::click (key (primaryAction), {5.0f, 5.0f});
    press ('9');
    SyntheticMouse::click (key (secondaryAction), {5.0f, 5.0f}); // capture still running

    panel->cancel();
    EXPECT_FALSE (controller.keyCapture);
    EXPECT_EQ (controller.keyCodes[primaryAction], '1');
    EXPECT_EQ (stored (SettingsKeys::keyRemapKey (primaryAction)), "<absent>");
}

TEST_F (KeysTabTest, ResetStoresTheDefaultsAndMakesThemLiveWithoutSave)
{
    // The live table and the file both hold 'Y' for primary, and the master switch is off (combo
    // item 1).
    controller.keyCodes[primaryAction] = 'Y';
    RawSettings::write (SettingsKeys::keyRemapKey (primaryAction), (int) 'Y');
    saveKeyboardShortcutsEnabled (false);
    auto& t = openKeys();
    EXPECT_EQ (FindControl::comboBox (t, "Shortcuts").getSelectedId(), 1);

    // Reset stores the defaults and makes them live without Save, and it switches shortcuts back
    // on (item 2).
    t.resetToDefaults();
    EXPECT_EQ (controller.keyCodes[primaryAction], '1');
    EXPECT_EQ (stored (SettingsKeys::keyRemapKey (primaryAction)), "49");
    EXPECT_EQ (key (primaryAction).getButtonText(), "1");
    EXPECT_EQ (FindControl::comboBox (t, "Shortcuts").getSelectedId(), 2);
    EXPECT_TRUE (loadKeyboardShortcutsEnabled());
}

TEST_F (KeysTabTest, TheMasterSwitchIsStoredAtOnceAndCancelKeepsIt)
{
    auto& t = openKeys();
    // The master switch is stored as soon as it changes, and a plain Cancel does not undo it.
    FindControl::comboBox (t, "Shortcuts").setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::keyboardShortcutsEnabled.key), "0");
    EXPECT_FALSE (loadKeyboardShortcutsEnabled());
    panel->cancel();
    EXPECT_EQ (stored (SettingsKeys::keyboardShortcutsEnabled.key), "0");
    EXPECT_FALSE (loadKeyboardShortcutsEnabled());

    // After a Reset, Cancel gives back what the Reset changed, and the cached switch follows.
    openKeys();
    // After resetAll, Cancel puts back what the reset changed. The switch returns to "0", both in
    // the file and in the value that loadKeyboardShortcutsEnabled returns.
    panel->resetAll();
    EXPECT_TRUE (loadKeyboardShortcutsEnabled());
    panel->cancel();
    EXPECT_EQ (stored (SettingsKeys::keyboardShortcutsEnabled.key), "0");
    EXPECT_FALSE (loadKeyboardShortcutsEnabled()) << "the cached switch follows the file";
}

TEST_F (KeysTabTest, WithoutALiveTableTheDefaultsShowAndNothingCaptures)
{
    controller.keyCodes[primaryAction] = 'Y';
    // With no live table the page shows the defaults, not the controller's 'Y', and a click starts
    // no capture.
    auto& t = openKeys (false);
    EXPECT_EQ (key (primaryAction).getButtonText(), "1");
    SyntheticMouse::click (key (primaryAction), {5.0f, 5.0f});
    EXPECT_EQ (t.getCapturingIndex(), -1);

    // Save still writes the shown defaults to the file but leaves the controller's table alone.
    panel->save();
    EXPECT_EQ (stored (SettingsKeys::keyRemapKey (primaryAction)), "49");
    EXPECT_EQ (controller.keyCodes[primaryAction], 'Y');
}

TEST_F (KeysTabTest, ACaptureLeftPendingByAClosedPanelTakesNoKey)
{
    openKeys();
    SyntheticMouse::click (key (primaryAction), {5.0f, 5.0f});
    // Destroying the panel in the middle of a capture must release it: the controller then refuses
    // the next key.
    panel.reset();
    EXPECT_FALSE (controller.handleKey (juce::KeyPress ('x')));
}

} // namespace KeysTabTests
