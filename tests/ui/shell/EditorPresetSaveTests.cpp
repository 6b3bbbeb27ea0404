/*
 * Tests that saving a preset through the editor's header menu and the save dialog writes the file,
 * relabels the preset button and records exactly one "preset_saved" event, and that a failed write
 * records none. The fixture turns analytics consent on and gives the processor an analytics
 * manager whose sender is the recorded log. saveAs finds the open dialog by walking the component
 * tree, types a name, presses Return and waits for the dialog to go. drainEvents relies on events
 * leaving in order, so once its marker arrives every earlier event has arrived too.
 */
#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "SentAnalyticsLog.h"
#include "core/PresetManager.h"
#include "online/AnalyticsManager.h"
#include "ui/shell/SavePresetDialog.h"

namespace
{
SavePresetDialog* findDialog (juce::Component& root)
{
    // A dismissed dialog counts as gone, so the wait in saveAs can end while it still sits in the
    // tree.
    if (auto* dialog = dynamic_cast<SavePresetDialog*> (&root))
        return dialog->isDismissed() ? nullptr : dialog;
    for (auto* child : root.getChildren())
        if (auto* dialog = findDialog (*child))
            return dialog;
    return nullptr;
}

class EditorPresetSave : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        saveAnalyticsConsent (true);
        processor->analytics = std::make_unique<AnalyticsManager> (sent.makeSender());
        openEditor().setSize (1100, 630);
    }

    /** Saves through the header's menu item and the dialog, as the user does. */
    void saveAs (const juce::String& typed)
    {
        editor->getHeader()->handlePresetMenuResult (HeaderBar::savePresetItemId, {});
        auto* dialog = findDialog (*editor);
        ASSERT_NE (dialog, nullptr);
        dialog->nameEditor.setText (typed, false);
        dialog->nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (pumpMessagesUntil ([this] { return findDialog (*editor) == nullptr; }, 2000));
    }

    /** Waits until every event offered so far has been handed on: they go out in order. */
    void drainEvents()
    {
        processor->analytics->trackEvent ({"drained", {}});
        EXPECT_TRUE (pumpMessagesUntil ([this] { return !sent.named ("drained").empty(); }, 10000));
    }

    SentAnalyticsLog sent;
};
} // namespace

TEST_F (EditorPresetSave, RecordsPresetSavedOnlyForAPresetThatWasWritten)
{
    // The padded name is trimmed: the file is "Keys.xml" and the event's name is "Keys".
    saveAs ("  Keys ");
    drainEvents();
    PresetManager presets (processor->parameters);
    EXPECT_TRUE (presets.getPresetsFolder().getChildFile ("Keys.xml").existsAsFile());
    EXPECT_EQ (editor->getHeader()->presetButton.getButtonText(), "Keys");
    auto saved = sent.named ("preset_saved");
    ASSERT_EQ (saved.size(), 1u);
    EXPECT_EQ (saved[0].params["name"], "Keys");

    // A folder in the file's place makes the write fail.
    ASSERT_TRUE (presets.getPresetsFolder().getChildFile ("Pads.xml").getChildFile ("keep").create());
    saveAs ("Pads");
    // This needs a new marker name, because the first "drained" marker is already in the log and
    // would end the wait at once.
    processor->analytics->trackEvent ({"drained-again", {}});
    EXPECT_TRUE (pumpMessagesUntil ([this] { return !sent.named ("drained-again").empty(); }, 10000));
    EXPECT_EQ (sent.named ("preset_saved").size(), 1u)
        << "no \"preset_saved\" for a preset that was not written";
    EXPECT_EQ (editor->getHeader()->getStatusMessage(), "Could not save \"Pads\"");
    EXPECT_EQ (editor->getHeader()->presetButton.getButtonText(), "Keys");
}
