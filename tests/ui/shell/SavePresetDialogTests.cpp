/*
 * Tests SavePresetDialog on its own: its starting name, the name rules in checkName, a refused
 * name keeping it open, and which keys and buttons save the trimmed name and dismiss it exactly
 * once. EditorStandIn wires a HeaderBar, a PresetManager and the dialog the way the editor does.
 * The last test uses it to check that a save after the header is gone writes no file. Return and
 * Escape in the text field arrive through the message loop, so those cases pump messages until the
 * dialog reports itself dismissed.
 */
#include "BarTestSupport.h"
#include "ui/shell/HeaderBar.h"
#include "MessageLoop.h"
#include "core/PresetManager.h"
#include "ui/shell/SavePresetDialog.h"
#include "SyntheticMouse.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace SavePresetDialogTests
{
using namespace BarTestSupport;

TEST (SavePresetDialog, StartsWithTheCurrentPresetsNameOrEmptyForInit)
{
    auto look = getSharedLnfHolder();
    // The name "Init" starts the field empty; any other name is put in as it is.
    EXPECT_EQ (SavePresetDialog ("Init").nameEditor.getText(), "");
    EXPECT_EQ (SavePresetDialog ("Keys").nameEditor.getText(), "Keys");
    EXPECT_EQ (SavePresetDialog ("Keys").nameEditor.getName(), "name");
}

TEST (SavePresetDialog, NamesGoThroughThePresetStoresRules)
{
    struct Case
    {
        const char* typed;
        bool accepted;
    };

    // Spaces around a name are trimmed and "Init" is refused whatever its case, so " init " and
    // "INIT" fail. A name made only of punctuation, like "///" or "..", is refused, while
    // "Drums/Bass" passes.
    const Case cases[] {
        {"Keys", true},    {"  Keys  ", true}, {"Drums/Bass", true}, {"Init 2", true}, {"", false},
        {"   \t ", false}, {"Init", false},    {" init ", false},    {"INIT", false},  {"Init?", false},
        {"///", false},    {"..", false},      {"<>:|", false},
    };

    for (const auto& c : cases)
    {
        const auto refusal = SavePresetDialog::checkName (c.typed);
        // An empty refusal means accepted; otherwise it is the reason the dialog shows.
        EXPECT_EQ (refusal.isEmpty(), c.accepted) << "\"" << c.typed << "\": " << refusal;
    }

    // A name that is blank after trimming gets the same reason as an empty one.
    EXPECT_EQ (SavePresetDialog::checkName (" "), "Type a name for the preset.");
    EXPECT_EQ (SavePresetDialog::checkName ("//"), "Use letters or digits in the name.");
    // The reason names the reserved word as "Init" whatever case was typed.
    EXPECT_EQ (SavePresetDialog::checkName ("init"), "\"Init\" is reserved for the defaults.");
}

TEST (SavePresetDialog, ARefusedNameKeepsTheDialogOpenWithItsReason)
{
    auto look = getSharedLnfHolder();
    SavePresetDialog dialog ("Init");
    dialog.setSize (600, 400);
    std::vector<juce::String> saves;
    int dismissals = 0;
    dialog.onSave = [&] (const juce::String& name) { saves.push_back (name); };
    dialog.onDismissed = [&] { ++dismissals; };

    // Submitting the empty starting field is refused without saving or dismissing.
    dialog.submit();
    EXPECT_EQ (dialog.getRefusal(), "Type a name for the preset.");
    dialog.nameEditor.setText ("Init", false);
    dialog.submit();
    EXPECT_EQ (dialog.getRefusal(), "\"Init\" is reserved for the defaults.");
    EXPECT_TRUE (saves.empty());
    EXPECT_EQ (dismissals, 0);
    EXPECT_FALSE (dialog.isDismissed());

    // Typing again takes the reason away.
    dialog.nameEditor.setText ("Init pad", true);
    // The reason is cleared on the change notification, which arrives through the message loop, so
    // the test pumps for up to 2000 ms.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return dialog.getRefusal().isEmpty(); }, 2000));
}

TEST (SavePresetDialog, ReturnAndSaveSaveTheTrimmedNameEscapeAndCancelDoNot)
{
    auto look = getSharedLnfHolder();

    struct Case
    {
        const char* name;
        std::function<void (SavePresetDialog&)> act;
        bool saves;
    };

    // Each route runs on its own fresh dialog. Return and Save are expected to save; Escape and
    // Cancel only dismiss.
    const Case cases[] {
        {"Return in the field",
         [] (SavePresetDialog& d) { d.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); },
         true},
        {"Return on the dialog",
         [] (SavePresetDialog& d) { d.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }, true},
        {"Save button",
         [] (SavePresetDialog& d) {
             SyntheticMouse::click (d.saveButton, {5.0f, 5.0f});
         },
         true},
        {"Escape in the field",
         [] (SavePresetDialog& d) { d.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },
         false},
        {"Escape on the dialog",
         [] (SavePresetDialog& d) { d.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, false},
        {"Cancel button",
         [] (SavePresetDialog& d) {
             SyntheticMouse::click (d.cancelButton, {5.0f, 5.0f});
         },
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SavePresetDialog dialog ("Init");
        dialog.setSize (600, 400);
        // Made visible so the test can see that finishing hides it.
        dialog.setVisible (true);
        // The spaces and tab around the name are trimmed, so a save records "Keys".
        dialog.nameEditor.setText ("  Keys \t", false);
        std::vector<juce::String> saves;
        int dismissals = 0;
        dialog.onSave = [&] (const juce::String& name) { saves.push_back (name); };
        dialog.onDismissed = [&] { ++dismissals; };

        // The field reports Return and Escape through the message loop.
        c.act (dialog);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return dialog.isDismissed(); }, 2000));
        c.act (dialog); // a second key or click on a finished dialog does nothing
        pumpMessagesFor (20);

        // Exactly one save or none, and one dismissal, even though the action ran twice.
        EXPECT_EQ (saves, c.saves ? std::vector<juce::String> {"Keys"} : std::vector<juce::String> {});
        EXPECT_EQ (dismissals, 1);
        EXPECT_TRUE (dialog.isDismissed());
        EXPECT_FALSE (dialog.isVisible());
    }
}

namespace
{
/** The header over the presets and the save dialog opened over its content, wired as the
    editor wires them (the editor itself: EditorPresetSaveTests). */
struct EditorStandIn
{
    EditorStandIn()
    {
        content.setSize (1100, 600);
        content.addAndMakeVisible (header);
        header.setBounds (12, 0, 1076, 40);
        header.setPresetManager (&presets);
        header.onSavePreset = [this] { showSavePresetDialog(); };
    }

    void showSavePresetDialog()
    {
        // The dialog starts from the current preset's name, so a fresh manager on "Init" gives an
        // empty field.
        dialog = std::make_unique<SavePresetDialog> (presets.getCurrentPresetName());
        // The header is reached through a SafePointer, which reads null once the header is
        // deleted, so a save after that writes nothing.
        dialog->onSave =
            [safeHeader = juce::Component::SafePointer<HeaderBar> (&header)] (const juce::String& name)
        {
            if (auto* h = safeHeader.getComponent())
                h->savePreset (name);
        };
        // Never deleted inside its own callback.
        dialog->onDismissed = [this, safeContent = juce::Component::SafePointer<juce::Component> (&content)]
        {
            juce::MessageManager::callAsync (
                [this, safeContent]
                {
                    if (safeContent != nullptr)
                        dialog.reset();
                });
        };
        content.addAndMakeVisible (*dialog);
        dialog->setBounds (content.getLocalBounds());
    }

    // Declared first, so it is destroyed last, after the presets and the dialog.
    TemporaryHome home;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    ParameterHost host;
    PresetManager presets {host.parameters};
    juce::Component content;
    // Declared after presets, so it is destroyed before the PresetManager it points to; the
    // dialog, declared last, goes first.
    HeaderBar header {{}, {}};
    std::unique_ptr<SavePresetDialog> dialog;
};
} // namespace

TEST (SavePresetDialog, ADialogThatOutlivesTheHeaderOnlyClosesItself)
{
    EditorStandIn editor;
    editor.showSavePresetDialog();
    // Taking the dialog out and clearing its hook stops any posted reset of editor.dialog.
    // Removing the real header leaves it out of content.
    auto dialog = std::move (editor.dialog);
    dialog->onDismissed = nullptr;
    editor.content.removeChildComponent (&editor.header);

    {
        // The header goes while the dialog is open.
        auto doomed = std::make_unique<HeaderBar> (std::function<void()> {}, std::function<void()> {});
        doomed->setPresetManager (&editor.presets);
        // The SafePointer points at the doomed header, which is deleted at the end of this block,
        // so it reads null by the time of the save.
        dialog->onSave =
            [safeHeader = juce::Component::SafePointer<HeaderBar> (doomed.get())] (const juce::String& name)
        {
            if (auto* h = safeHeader.getComponent())
                h->savePreset (name);
        };
    }

    dialog->nameEditor.setText ("Keys", false);
    dialog->submit();
    // The dialog still dismisses itself although its save went nowhere.
    EXPECT_TRUE (dialog->isDismissed());
    EXPECT_FALSE (editor.presets.getPresetsFolder().getChildFile ("Keys.xml").exists());
}

} // namespace SavePresetDialogTests
