#include "EditorTestSupport.h"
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
        auto files = juce::File (getSnapshotFolder()).findChildFiles (juce::File::findFiles, false, "*.png");
        files.sort();
        return files;
    }

    juce::String hintText() { return editor->getHintManager().getTopContent().text; }

    SnapshotTestSupport::ManualScheduler scheduler;

    void useManualScheduler()
    {
        editor->getSnapshotExport().setScheduler ([this] (int ms, std::function<void()> callback)
                                                  { scheduler.schedule (ms, std::move (callback)); });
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
    EXPECT_TRUE (files[0].getFileName().matchesWildcard ("Tessarin-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?.png", false));
    const auto picture = juce::ImageFileFormat::loadFrom (files[0]);
    EXPECT_EQ (picture.getWidth(), content.getWidth() * 2);
    EXPECT_EQ (picture.getHeight(), content.getHeight() * 2 + 60);

    ASSERT_EQ (desktop.revealedFiles.size(), 1u);
    EXPECT_EQ (desktop.revealedFiles[0], files[0]);
    EXPECT_TRUE (hintText().startsWith ("Saved to ")) << hintText();
    EXPECT_EQ (e.getHintBar().getText(), hintText());
    EXPECT_EQ (e.getHintBar().getKeys(), "KEY E");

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
    EXPECT_EQ (desktop.openedPages,
               (std::vector<juce::String> {site + "/plugins/tessarin.html#download", site + "/documentation.html"}));
}
