/*
 * Lets the user bind each shown shortcut action to a single key, and switch shortcuts on or off
 * (that switch is saved at once). The page edits its own copy of the code table. loadKeyTable
 * fills the copy from the UI controller, or from the defaults when there is no controller. A click
 * on a key button installs a handler on the controller's keyCapture, and that handler writes the
 * next key into the copy. save writes the copy to the settings and back into the controller. After
 * each change the buttons are redrawn, and any key bound to two shown actions is coloured as a
 * conflict.
 */
#include "ui/preferences/KeysTab.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/preferences/KeyRemapSettings.h"
#include "core/SettingsKeys.h"
#include "ui/common/KeyCodes.h"
#include "ui/shell/UIController.h"

namespace
{
constexpr int keysTabLabelWidth = 120;
constexpr int listRowLabelWidth = 120;
constexpr int masterBoxHeight = 30;
constexpr int actionRowClearance = 38; // the panel's action row lies over the page's bottom
constexpr int listRowPitch = 34;
// 18 rows of 30 with 17 gaps of 4: 608 pixels, the same as 17 pitches of 34 plus one row of 30.
constexpr int listHeight = 18 * 30 + 17 * 4;
constexpr float keyFontHeight = 14.0f;

const char* const keyTooltip = "Click, then press a key. Backspace or Delete disables it, Escape cancels.";
const char* const idleHint = "Click a key to rebind  |  Bksp/Del: off";

// getDefaultKeyCodes fills a plain array, which is copied into the std::array the page keeps.
std::array<int, numShortcutActions> defaultTable()
{
    int table[numShortcutActions];
    getDefaultKeyCodes (table);
    std::array<int, numShortcutActions> codes {};
    std::copy (std::begin (table), std::end (table), codes.begin());
    return codes;
}

juce::Colour keyButtonColour()
{
    return juce::Colour (Theme::surface).brighter (0.15f);
}
} // namespace

// A toggled-on button is the one capturing a key; hovering brightens only buttons that are off.
void KeysTab::KeyButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto on = getToggleState();
    auto fill = findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    if (highlighted && !on)
        fill = fill.brighter (0.1f);

    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 4.0f);

    g.setColour (findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.setFont (Typography::makeBoldFont (keyFontHeight));
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (4, 0), juce::Justification::centred, 1);
}

//==============================================================================
KeysTab::KeysTab() : keyCodes (defaultTable())
{
    masterSwitch.addItem ("Off", 1);
    masterSwitch.addItem ("On", 2);
    // Item id 2 means On; no notification is sent, so the initial selection does not save
    // anything.
    masterSwitch.setSelectedId (loadKeyboardShortcutsEnabled() ? 2 : 1, juce::dontSendNotification);
    masterSwitch.onChange = [this] { saveKeyboardShortcutsEnabled (masterSwitch.getSelectedId() == 2); };

    masterLabel.setText ("Shortcuts", juce::dontSendNotification);
    masterLabel.setJustificationType (juce::Justification::centredRight);
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    hintLabel.setInterceptsMouseClicks (false, false);
    updateHint();

    // Hidden actions keep their slot in rows, indexed by action id, but get no components added.
    for (int id = 0; id < numShortcutActions; ++id)
    {
        if (!isShown (id))
            continue;

        auto& row = rows[(size_t) id];
        row.name.setText (getShortcutActionName (id), juce::dontSendNotification);
        row.name.setJustificationType (juce::Justification::centredRight);
        row.key.setButtonText (KeyCodes::toText (keyCodes[(size_t) id]));
        row.key.setTooltip (keyTooltip);
        row.key.onClick = [this, id] { beginCapture (id); };
        rowsContainer.addAndMakeVisible (row.name);
        rowsContainer.addAndMakeVisible (row.key);
    }

    // The viewport does not own the container, and the destructor detaches it.
    rowsViewport.setViewedComponent (&rowsContainer, false);
    rowsViewport.setScrollBarsShown (true, false);

    for (auto* c :
         std::initializer_list<juce::Component*> {&masterSwitch, &masterLabel, &hintLabel, &rowsViewport})
        addAndMakeVisible (c);
}

KeysTab::~KeysTab()
{
    rowsViewport.setViewedComponent (nullptr, false);
}

//==============================================================================
void KeysTab::loadKeyTable()
{
    if (uiController != nullptr)
        std::copy (std::begin (uiController->keyCodes), std::end (uiController->keyCodes), keyCodes.begin());
    else
        keyCodes = defaultTable();

    for (int id = 0; id < numShortcutActions; ++id)
        showKey (id);
    // Conflicts can only be judged once every shown key has been loaded.
    highlightConflicts();
}

void KeysTab::save()
{
    int table[numShortcutActions];
    std::copy (keyCodes.begin(), keyCodes.end(), std::begin (table));
    saveKeyRemap (table);

    // Gives the controller the new table, so the bindings apply without reloading the settings.
    if (uiController != nullptr)
        std::copy (keyCodes.begin(), keyCodes.end(), std::begin (uiController->keyCodes));
}

void KeysTab::showKey (int id)
{
    auto& button = rows[(size_t) id].key;
    button.setToggleState (false, juce::dontSendNotification);
    button.setButtonText (KeyCodes::toText (keyCodes[(size_t) id]));
}

//==============================================================================
void KeysTab::beginCapture (int id)
{
    // Ends any capture still running on another row and restores that row's text first.
    stopCapture();

    // Without a controller there is nowhere to hook the next key press, so the click does nothing.
    if (uiController == nullptr || !isShown (id))
        return;

    capturingIndex = id;
    auto& button = rows[(size_t) id].key;
    button.setToggleState (true, juce::dontSendNotification);
    button.setButtonText ("?");
    updateHint();

    // The editor hands the next key press to this before any other key handling; the page may
    // be gone by then (the panel closed without Save or Cancel), which the safe pointer tells.
    uiController->keyCapture =
        [safeThis = juce::Component::SafePointer<KeysTab> (this), id] (const juce::KeyPress& key)
    {
        // The page has been destroyed: the press is reported as not taken.
        if (safeThis == nullptr)
            return false;
        safeThis->takeCapturedKey (id, key);
        return true;
    };
}

void KeysTab::takeCapturedKey (int id, const juce::KeyPress& key)
{
    // Modifiers are never part of a binding.
    const auto code = KeyCodes::fromKeyPress (key);

    // Escape leaves the old binding; Backspace or Delete store none, which switches the action
    // off.
    if (code != KeyCodes::escape)
    {
        const auto switchesOff = code == KeyCodes::backspace || code == KeyCodes::deleteKey;
        keyCodes[(size_t) id] = switchesOff ? KeyCodes::none : code;
    }

    showKey (id);
    capturingIndex = -1;
    updateHint();
    highlightConflicts();
}

void KeysTab::stopCapture()
{
    // Restores the capturing row's toggle and key text, discarding the "?".
    if (isShown (capturingIndex))
        showKey (capturingIndex);

    capturingIndex = -1;
    updateHint();

    if (uiController != nullptr)
        uiController->keyCapture = nullptr;
}

void KeysTab::updateHint()
{
    const auto text = isShown (capturingIndex) ? "Press key for " + getShortcutActionName (capturingIndex) +
                                                     "  |  Bksp/Del: off  |  Esc: cancel"
                                               : juce::String (idleHint);
    hintLabel.setText (text, juce::dontSendNotification);
}

//==============================================================================
bool KeysTab::isInConflict (int id) const
{
    // An unbound key never conflicts, and hidden actions are neither checked nor counted against
    // others.
    if (!isShown (id) || keyCodes[(size_t) id] == KeyCodes::none)
        return false;

    // Compared as stored codes: a table from an older file may hold 'a' where this page
    // would store 'A', and both are the same key.
    const auto code = KeyCodes::fromAnyPlatformCode (keyCodes[(size_t) id]);
    // Example: one action holding 97 and another holding 65 both map to 65 and are flagged as a
    // conflict.
    for (int other = 0; other < numShortcutActions; ++other)
        if (other != id && isShown (other) &&
            KeyCodes::fromAnyPlatformCode (keyCodes[(size_t) other]) == code)
            return true;
    return false;
}

void KeysTab::highlightConflicts()
{
    for (int id = 0; id < numShortcutActions; ++id)
    {
        if (!isShown (id))
            continue;

        auto& button = rows[(size_t) id].key;
        // Conflicting rows take the conflict colour; unbound keys are written in the dim text
        // colour.
        button.setColour (juce::TextButton::buttonColourId,
                          isInConflict (id) ? juce::Colour (conflictColour) : keyButtonColour());
        button.setColour (
            juce::TextButton::textColourOffId,
            juce::Colour (keyCodes[(size_t) id] != KeyCodes::none ? Theme::textBright : Theme::textDim));
        button.repaint();
    }
}

//==============================================================================
void KeysTab::resetToDefaults()
{
    // The capture is stopped first so that a pending key press cannot overwrite the defaults.
    // Unlike edits, which wait for save(), the switch and the table are saved here at once.
    stopCapture();

    const auto enabled = SettingsKeys::keyboardShortcutsEnabled.defaultValue;
    saveKeyboardShortcutsEnabled (enabled);
    masterSwitch.setSelectedId (enabled ? 2 : 1, juce::dontSendNotification);

    keyCodes = defaultTable();
    save();

    for (int id = 0; id < numShortcutActions; ++id)
        showKey (id);
    highlightConflicts();
}

void KeysTab::applyThemeColours()
{
    styleRowLabel (masterLabel);
    styleRowLabel (hintLabel);
    hintLabel.setColour (juce::Label::textColourId, juce::Colour (Theme::buttonText));

    styleComboBox (masterSwitch, juce::Colour (Theme::textBright), juce::Colour (Theme::surface));

    for (int id = 0; id < numShortcutActions; ++id)
    {
        auto& row = rows[(size_t) id];
        styleRowLabel (row.name);
        row.key.setColour (juce::TextButton::buttonColourId, keyButtonColour());
        row.key.setColour (juce::TextButton::textColourOffId, juce::Colour (Theme::textBright));
        row.key.setColour (juce::TextButton::buttonOnColourId, juce::Colour (capturingColour));
        row.key.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    }

    // Run last because it overrides the button and text colours just set on shown rows.
    highlightConflicts();
}

void KeysTab::resized()
{
    // The section boxes are rebuilt on every layout, so they are cleared first.
    sectionBoxes.clear();
    auto area = getLocalBounds();

    auto master = addSectionBox (area, masterBoxHeight);
    layoutRow (master, masterLabel, masterSwitch, keysTabLabelWidth);

    cutTop (area, rowGap);
    hintLabel.setBounds (cutTop (area, rowHeight));
    cutTop (area, rowGap);

    // Leaves actionRowClearance free at the bottom for the panel's action row, and never gives a
    // negative height.
    auto listBox = area.withHeight (juce::jmax (0, area.getHeight() - actionRowClearance));
    rowsViewport.setBounds (addSectionBoxAt (listBox));

    // Sized once to let the viewport decide on its scroll bar, then to the width it leaves.
    rowsContainer.setSize (rowsViewport.getWidth(), listHeight);
    const auto width = rowsViewport.getMaximumVisibleWidth();
    rowsContainer.setSize (width, listHeight);

    int shown = 0;
    for (int id = 0; id < numShortcutActions; ++id)
    {
        if (!isShown (id))
            continue;

        // Counts only shown rows, so hidden actions leave no gap: the nth shown row starts at y =
        // 34 × n.
        auto row = juce::Rectangle<int> (0, listRowPitch * shown++, width, rowHeight);
        // The label is capped at the row's width so that a narrow viewport cannot make the key
        // button's width negative.
        rows[(size_t) id].name.setBounds (
            row.removeFromLeft (juce::jmin (listRowLabelWidth, row.getWidth())));
        rows[(size_t) id].key.setBounds (row);
    }
}
