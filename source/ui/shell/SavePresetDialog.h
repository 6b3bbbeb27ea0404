#pragma once

#include "ui/look/PillButton.h"
#include "ui/look/TessarinLnfHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Asks for the name to save the present state under: a box with the title "Save Preset", the
    prompt "Enter preset name:", a text field named "name", and "Save" (Return) and "Cancel"
    (Escape) buttons, centred over a dimmed layer that covers its parent and keeps clicks away
    from what lies below.

    A name is refused, with the reason shown in the box, when nothing is left of it after
    trimming or after the preset store removes the characters a file name cannot hold, or when
    it would stand for the defaults ("Init"); the box then stays open. An accepted name goes to
    `onSave`, trimmed.

    The owner adds the dialog to the editor's content, sized to cover it, and deletes it after
    `onDismissed` (never inside that call). Handlers that can outlive the owner hold safe
    pointers. Message thread.
*/
class SavePresetDialog : public juce::Component
{
public:
    /** The field starts with the current preset's name, or empty while "Init" is current. */
    explicit SavePresetDialog (const juce::String& currentPresetName);
    ~SavePresetDialog() override;

    /** The user saved; argument: the accepted name, trimmed. */
    std::function<void (const juce::String&)> onSave;

    /** The dialog is done (saved or cancelled); called once. */
    std::function<void()> onDismissed;

    /** Why a typed name cannot be used, or empty when it can. */
    static juce::String checkName (const juce::String& typedName);

    /** The Save button and the Return key: saves an acceptable name, else shows why not. */
    void submit();

    /** The Cancel button and the Escape key. */
    void cancel();

    bool isDismissed() const noexcept { return dismissed; }

    /** The refusal shown in the box; empty when none. */
    const juce::String& getRefusal() const noexcept { return refusal; }

    /** The box within the dialog's bounds. */
    juce::Rectangle<int> getBoxBounds() const;

    static constexpr int boxWidth = 340;
    static constexpr int boxHeight = 176;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    juce::TextEditor nameEditor;
    PillButton saveButton;
    PillButton cancelButton;

private:
    void finish();
    void focusNameField();

    juce::String refusal;
    bool dismissed = false;

    // The box draws its fields in the product's look, which must outlive it.
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialog)
};
