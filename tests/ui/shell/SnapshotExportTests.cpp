/*
 * Tests SnapshotExport. Taking a snapshot writes a PNG into the snapshot folder, reveals it
 * through the recording desktop services, and posts a status hint that a scheduled callback
 * removes later. A refusal or a failure posts its own message instead. The fixture hands the
 * export a ManualScheduler, so each test runs the delayed removals itself with runNext and can see
 * what each one finds. A temporary home gives each test an empty folder tree, so the picture's
 * folder depends only on which folders a test creates.
 */
#include "RecordingDesktopServices.h"
#include "ScopedThemeState.h"
#include "SnapshotTestSupport.h"
#include "TemporaryHome.h"
#include "ui/common/HintManager.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/shell/SnapshotExport.h"
#include "ui/shell/SnapshotFile.h"

#include <gtest/gtest.h>

using SnapshotTestSupport::CornerCutContent;
using SnapshotTestSupport::ManualScheduler;

namespace
{
class SnapshotExportTest : public ::testing::Test
{
protected:
    SnapshotExportTest()
    {
        content.setSize (300, 200);
        // Every delayed call goes to the manual scheduler, which keeps it with its delay until
        // runNext.
        snapshots.setScheduler ([this] (int ms, std::function<void()> callback)
                                { scheduler.schedule (ms, std::move (callback)); });
    }

    juce::String topText() const { return hints.getTopContent().text; }
    juce::String topKeys() const { return hints.getTopContent().keys; }

    /** The PNGs written so far, in name order. */
    juce::Array<juce::File> pictures() const
    {
        // Lists only files, not subfolders, and sorts them so the order is by name.
        auto files = juce::File (getSnapshotFolder()).findChildFiles (juce::File::findFiles, false, "*");
        files.sort();
        return files;
    }

    TemporaryHome home;
    ScopedThemeState restoreTheme;
    std::shared_ptr<TessarinLnfHolder> look = getSharedLnfHolder();
    HintManager hints;
    RecordingDesktopServices desktop;
    ManualScheduler scheduler;
    CornerCutContent content {juce::Colours::teal};
    SnapshotExport snapshots {hints, desktop};
    const SnapshotInfo info {"1.3.8", "Spectrum", "Mid/Side", "FFT 4096"};
};
} // namespace

TEST_F (SnapshotExportTest, SavesThePictureRevealsItAndSaysWhere)
{
    snapshots.take (content, info);

    const auto files = pictures();
    ASSERT_EQ (files.size(), 1);
    // A fixed prefix, then eight and six characters around a dash, then .png.
    EXPECT_TRUE (
        files[0].getFileName().matchesWildcard ("Tessarin-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?.png", false));

    const auto picture = juce::ImageFileFormat::loadFrom (files[0]);
    // Twice the content's 300 by 200 in each direction, plus 60 more rows.
    EXPECT_EQ (picture.getWidth(), 600);
    EXPECT_EQ (picture.getHeight(), 460);

    ASSERT_EQ (desktop.revealedFiles.size(), 1u);
    EXPECT_EQ (desktop.revealedFiles[0], files[0]);

    // No pictures or desktop folder in the fresh home: the folder is in the home itself.
    EXPECT_EQ (topText(), "Saved to " + home.path().getFileName() + "/Tessarin");
    EXPECT_EQ (topKeys(), "KEY E");
    ASSERT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (hints.getEntries()[0].priority, HintManager::statusPriority);

    ASSERT_EQ (scheduler.pending.size(), 1u);
    // The removal of the message is due 2500 ms after the save.
    EXPECT_EQ (scheduler.pending[0].first, 2500);
    scheduler.runNext();
    EXPECT_FALSE (snapshots.isShowingMessage());
    EXPECT_TRUE (hints.getEntries().empty());
}

TEST_F (SnapshotExportTest, ASecondSnapshotBeforeTheFirstMessageWentKeepsItsOwnMessage)
{
    // With a Pictures folder present, the snapshot folder goes inside it, as the message below
    // shows.
    home.path().getChildFile ("Pictures").createDirectory();

    snapshots.take (content, info); // t = 0
    snapshots.take (content, info); // t = 1 s
    ASSERT_EQ (scheduler.pending.size(), 2u);
    EXPECT_EQ (pictures().size(), 2);

    scheduler.runNext(); // t = 2.5 s: the first snapshot's removal
    // The first removal leaves the second snapshot's message, since each removal only takes away
    // its own.
    EXPECT_TRUE (snapshots.isShowingMessage());
    EXPECT_EQ (topText(), "Saved to Pictures/Tessarin");

    scheduler.runNext(); // t = 3.5 s: the second one's
    EXPECT_FALSE (snapshots.isShowingMessage());
}

TEST_F (SnapshotExportTest, AFailureAfterASuccessStaysUntilTheNextAttempt)
{
    snapshots.take (content, info);

    // The folder's name taken by a file: nothing can be saved any more.
    home.path().getChildFile ("Tessarin").deleteRecursively();
    ASSERT_TRUE (home.path().getChildFile ("Tessarin").replaceWithText ("in the way"));

    snapshots.take (content, info);
    EXPECT_EQ (topText(), "Snapshot failed to save");
    EXPECT_EQ (topKeys(), "KEY E");
    // A failed save reveals nothing; the one reveal is the first snapshot's.
    EXPECT_EQ (desktop.revealedFiles.size(), 1u);

    scheduler.runNext(); // the success's removal finds another message and leaves it
    EXPECT_EQ (topText(), "Snapshot failed to save");
    // The failure schedules no removal of its own, which is why it stays.
    EXPECT_EQ (scheduler.pending.size(), 0u);

    snapshots.take (content, info); // fails again: one message, still the failure
    // The repeated failure replaces the old one rather than adding a second entry.
    EXPECT_EQ (hints.getEntries().size(), 1u);
    EXPECT_EQ (topText(), "Snapshot failed to save");
}

TEST_F (SnapshotExportTest, RefusalSavesNothingAndStaysAboveHoverHints)
{
    // A hover hint sits in the registry first, so the refusal has to rank above it to show.
    auto hover = hints.push ("CLICK | KEY E", "Save a PNG of this view", HintManager::hoverPriority);

    snapshots.refuse();

    EXPECT_EQ (topText(), "Close the panel first");
    EXPECT_EQ (topKeys(), "KEY E");
    EXPECT_FALSE (home.path().getChildFile ("Tessarin").exists());
    EXPECT_TRUE (desktop.revealedFiles.empty());
    // A refusal schedules no removal, writes no folder and reveals nothing.
    EXPECT_TRUE (scheduler.pending.empty());

    snapshots.refuse();
    EXPECT_EQ (hints.getEntries().size(), 2u) << "the hover hint and one refusal";
}

TEST_F (SnapshotExportTest, TheEarlierMessageIsGoneBeforeTheCapture)
{
    // The message is drawn by a child that shows the registry's top, as the hint bar does.
    struct TopLine : juce::Component
    {
        juce::String text;
        void paint (juce::Graphics& g) override
        {
            if (text.isNotEmpty())
                g.fillAll (juce::Colours::yellow);
        }
    } line;
    content.addAndMakeVisible (line);
    line.setBounds (100, 150, 100, 20);
    // The listener copies the top message into the line, so the line is yellow exactly while a
    // message shows.
    hints.setListener ([&] (const HintManager::HintContent& c) { line.text = c.text; });

    snapshots.refuse();
    // The refusal's message is up before take. The capture below shows it was gone by the time the
    // picture was made.
    snapshots.take (content, info);

    const auto picture = juce::ImageFileFormat::loadFrom (pictures()[0]);
    // Picture pixel (300, 320) is content (150, 160) at twice the size, inside the line's 100 to
    // 200 by 150 to 170.
    EXPECT_NE (picture.getPixelAt (300, 320), juce::Colours::yellow);
    // The listener refers to the local line, so it is cleared before the line goes out of scope.
    hints.setListener ({});
}

TEST_F (SnapshotExportTest, ARemovalDueAfterTheExportWentDoesNothing)
{
    auto owned = std::make_unique<SnapshotExport> (hints, desktop);
    owned->setScheduler ([this] (int ms, std::function<void()> callback)
                         { scheduler.schedule (ms, std::move (callback)); });
    owned->take (content, info);
    // Destroying the export removes its message at once. The removal still pending in the
    // scheduler then finds nothing to do.
    owned.reset();

    EXPECT_TRUE (hints.getEntries().empty());
    scheduler.runNext();
    EXPECT_TRUE (hints.getEntries().empty());
}
