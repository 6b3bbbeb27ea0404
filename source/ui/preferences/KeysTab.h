#pragma once

#include "ui/common/ShortcutAction.h"
#include "ui/preferences/PreferenceTab.h"

#include <array>

class UIController;

/** The "Keys" page: the shortcuts' master switch and one row per action with the key bound
    to it. Clicking a key button captures the next key press (through the editor's
    `UIController::keyCapture`) as the new binding: Backspace or Delete switch the action off,
    Escape keeps the old key. The page edits its own copy of the key table, which reaches the
    settings file and the live table through "Save" (`save`) or this page's "Reset"; the master
    switch is stored at once. Keys are stored codes (`KeyCodes`), so a binding made here reads
    the same on every platform. Message thread. */
class KeysTab : public PreferenceTab
{
public:
    KeysTab();
    ~KeysTab() override;

    void applyThemeColours() override;
    /** Ends a key capture in progress ("Cancel"). */
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    /** The editor's controller (not owned; may be null): its table is what `loadKeyTable`
        copies and `save` makes live, and its capture slot reads the keys. */
    void setUiController (UIController* controller) noexcept { uiController = controller; }

    /** The working table becomes a copy of the live one (the defaults without one); every key
        button shows its key, off; conflicts are marked. */
    void loadKeyTable();

    /** Stores the working table and, with a controller, makes it live. */
    void save();

    /** Starts capturing the next key for action `id`; ends any capture in progress first.
        Without a controller nothing happens. */
    void beginCapture (int id);

    /** Ends a capture in progress, keeping the action's key. */
    void stopCapture();

    /** Marks every shown key that another shown action also uses. */
    void highlightConflicts();

    /** The action being captured, -1 when none. */
    int getCapturingIndex() const noexcept { return capturingIndex; }

    /** The working table (stored codes, 0 = off). */
    const std::array<int, numShortcutActions>& getKeyCodes() const noexcept { return keyCodes; }

    /** True when action `id`'s key is bound and another shown action uses the same key. */
    bool isInConflict (int id) const;

    static constexpr juce::uint32 conflictColour = 0xffcc5500;
    static constexpr juce::uint32 capturingColour = 0xffe8a020;

    // The master switch is titled "Shortcuts", each key button the name of its action, the
    // label that says what a click does "Hint".

private:
    /** A key button: it draws its own fill and text colours, which mark conflicts and the
        capture. */
    class KeyButton : public juce::TextButton
    {
    public:
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    /** One action: its name and its key. */
    struct Row
    {
        juce::Label name;
        KeyButton key;
    };

    std::array<Row, numShortcutActions> rows;
    juce::ComboBox masterSwitch;
    juce::Label masterLabel;
    juce::Label hintLabel;
    juce::Component rowsContainer;
    juce::Viewport rowsViewport;

    static bool isShown (int id) noexcept { return id != unusedAction && id >= 0 && id < numShortcutActions; }
    void takeCapturedKey (int id, const juce::KeyPress& key);
    void showKey (int id);
    void updateHint();

    UIController* uiController = nullptr;
    std::array<int, numShortcutActions> keyCodes {};
    int capturingIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeysTab)
};
