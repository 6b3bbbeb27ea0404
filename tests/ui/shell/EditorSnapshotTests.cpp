/*
 * Tests the snapshot export, which key E, the header's camera button and takeSnapshot all reach: a
 * PNG is written to the snapshot folder, revealed through the recording desktop, and announced by
 * a "Saved to" hint whose removal is queued on a scheduler. The fixture swaps that scheduler for a
 * manual one, so a test fires each queued removal itself with runNext and can check the hint
 * before and after. It can also replace an overlay with an empty component, so that only the
 * overlay's being held matters. useManualScheduler and plugPlainOverlay reach into the editor, so
 * each must come after openEditor.
 */
#include "EditorTestSupport.h"
#include "MessageLoop.h"
#include "SnapshotTestSupport.h"
#include "SyntheticMouse.h"
#include "ui/shell/SnapshotFile.h"
#include "ui/shell/WebPages.h"

// The editor's snapshot key and camera button, and the help menu's web pages, with the desktop
// replaced by a recording one.

namespace
{
class EditorSnapshot : public EditorTest
{
protected:
    juce::Array<juce::File> pictures() const
    {
        // Only PNG files directly in the folder are listed, and sorting keeps the index of each
        // file the same between calls.
        auto files = juce::File (getSnapshotFolder()).findChildFiles (juce::File::findFiles, false, "*.png");
        files.sort();
        return files;
    }

    // The hint the bar shows is the top entry of the hint manager, so this is what the user sees
    // at that moment.
    juce::String hintText() { return editor->getHintManager().getTopContent().text; }

    SnapshotTestSupport::ManualScheduler scheduler;

    void useManualScheduler()
    {
        // Callbacks are only queued here, never run on a timer; a test decides when a message's
        // removal fires.
        editor->getSnapshotExport().setScheduler ([this] (int ms, std::function<void()> callback)
                                                  { scheduler.schedule (ms, std::move (callback)); });
    }

    /** An empty component in place of an overlay that is not under test here. */
    void plugPlainOverlay (OverlayKind kind)
    {
        auto& host = editor->getOverlayHost();
        auto description = host.getDefinition (kind);
        // The host's definition is copied, given a plain component and no dismiss action, then
        // defined again under the same kind.
        description.create = [] { return std::make_unique<juce::Component>(); };
        description.dismiss = {};
        host.define (kind, std::move (description));
    }
};
} // namespace

TEST_F (EditorSnapshot, KeyEWritesTheWholeContentAtTwiceItsSizeWithTheBand)
{
    auto& e = openEditor();
    useManualScheduler();
    const auto content = e.getContentRoot().getLocalBounds();

    EXPECT_TRUE (press ('e'));

    const auto files = pictures();
    ASSERT_EQ (files.size(), 1);
    // The name is "Tessarin-" then eight characters, a dash and six more, with no numbered suffix
    // for the first snapshot of a second.
    EXPECT_TRUE (
        files[0].getFileName().matchesWildcard ("Tessarin-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?.png", false));
    const auto picture = juce::ImageFileFormat::loadFrom (files[0]);
    EXPECT_EQ (picture.getWidth(), content.getWidth() * 2);
    // The band adds 60 rows to twice the content's height: content 630 rows high gives a picture
    // of 1320 rows.
    EXPECT_EQ (picture.getHeight(), content.getHeight() * 2 + 60);

    ASSERT_EQ (desktop.revealedFiles.size(), 1u);
    EXPECT_EQ (desktop.revealedFiles[0], files[0]);
    EXPECT_TRUE (hintText().startsWith ("Saved to ")) << hintText();
    EXPECT_EQ (e.getHintBar().getText(), hintText());
    EXPECT_EQ (e.getHintBar().getKeys(), "KEY E");

    // Running the one queued removal takes the saved message away and leaves the hint that was
    // beneath it.
    scheduler.runNext();
    EXPECT_EQ (hintText(), "To see tooltips");
}

TEST_F (EditorSnapshot, TheCameraButtonTakesTheSameSnapshot)
{
    auto& e = openEditor();
    useManualScheduler();
    auto& button = e.getHeader()->snapshotButton;

    SyntheticMouse::click (button, button.getLocalBounds().getCentre().toFloat());

    EXPECT_EQ (pictures().size(), 1);
    EXPECT_EQ (desktop.revealedFiles.size(), 1u);
}

TEST_F (EditorSnapshot, AFolderThatCannotBeMadeReportsTheFailure)
{
    auto& e = openEditor();
    useManualScheduler();
    // A file at the folder's path keeps the folder from being made, so nothing is revealed and no
    // removal is queued.
    ASSERT_TRUE (juce::File (getSnapshotFolder()).replaceWithText ("a file where the folder goes"));

    e.takeSnapshot();

    EXPECT_EQ (hintText(), "Snapshot failed to save");
    EXPECT_TRUE (desktop.revealedFiles.empty());
    EXPECT_TRUE (scheduler.pending.empty());
}

TEST_F (EditorSnapshot, HelpMenuPagesGoThroughTheDesktopServices)
{
    auto& e = openEditor();
    auto* header = e.getHeader();
    ASSERT_TRUE (header->onCheckForUpdates && header->onManual);

    header->onCheckForUpdates();
    header->onManual();

    const auto site = "https://" + WebPages::siteHost();
    EXPECT_EQ (desktop.openedPages, (std::vector<juce::String> {site + "/plugins/tessarin.html#download",
                                                                site + "/documentation.html"}));
}

TEST_F (EditorSnapshot, IsRefusedWhileAPanelOrTheGameIsOpen)
{
    auto& e = openEditor();
    useManualScheduler();
    // The about overlay keeps its real definition; the other three are plain components here.
    for (auto kind : {OverlayKind::preferences, OverlayKind::calibration, OverlayKind::game})
        plugPlainOverlay (kind);

    struct Case
    {
        const char* name;
        OverlayKind kind;
    };
    for (const auto& [name, kind] :
         {Case {"settings", OverlayKind::preferences}, Case {"test signal", OverlayKind::calibration},
          Case {"about", OverlayKind::about}, Case {"game", OverlayKind::game}})
    {
        SCOPED_TRACE (name);
        if (kind == OverlayKind::game)
            e.toggleGameOverlay();
        else
            e.getOverlayHost().toggle (kind);
        ASSERT_TRUE (e.getOverlayHost().isHeld (kind));

        // The game keeps every key to itself, so only the camera's action reaches the editor.
        if (kind != OverlayKind::game)
        {
            EXPECT_TRUE (press ('e'));
            EXPECT_EQ (hintText(), "Close the panel first");
        }
        // The camera button's action is called directly, which also covers the game, where key E
        // never reaches the editor.
        e.getHeader()->onSnapshot();
        EXPECT_EQ (hintText(), "Close the panel first");
        EXPECT_EQ (e.getHintBar().getKeys(), "KEY E");
        // A refused snapshot does not even create the folder.
        EXPECT_FALSE (juce::File (getSnapshotFolder()).exists());
        EXPECT_TRUE (desktop.revealedFiles.empty());
        EXPECT_TRUE (scheduler.pending.empty());

        e.getOverlayHost().dismiss (kind);
        // Dismissal may finish only after messages run, so the loop waits until no overlay is held
        // before the next case.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return !e.getOverlayHost().isAnyHeld(); }, 1000));
    }

    // Nothing open any more: the same key saves.
    EXPECT_TRUE (press ('e'));
    EXPECT_EQ (pictures().size(), 1);
    EXPECT_TRUE (hintText().startsWith ("Saved to ")) << hintText();
}

TEST_F (EditorSnapshot, TwoSnapshotsASecondApartEachKeepTheirMessage)
{
    auto& e = openEditor();
    useManualScheduler();

    EXPECT_TRUE (press ('e')); // t = 0
    EXPECT_TRUE (press ('e')); // t = 1 s, the same second: a numbered sibling
    EXPECT_EQ (pictures().size(), 2);
    // Each saved message queues its own removal.
    ASSERT_EQ (scheduler.pending.size(), 2u);

    scheduler.runNext(); // t = 2.5 s: the first one's removal leaves the second's message
    EXPECT_TRUE (hintText().startsWith ("Saved to ")) << hintText();
    EXPECT_TRUE (e.getSnapshotExport().isShowingMessage());

    scheduler.runNext(); // t = 3.5 s
    EXPECT_FALSE (e.getSnapshotExport().isShowingMessage());
}

TEST_F (EditorSnapshot, ARemovalDueAfterTheWindowClosedDoesNothing)
{
    openEditor();
    useManualScheduler();
    EXPECT_TRUE (press ('e'));
    ASSERT_EQ (scheduler.pending.size(), 1u);

    // Closing the window before its removal runs; the queued callback must then do nothing, and
    // the test passes by not crashing.
    editor.reset();
    scheduler.runNext();
}
