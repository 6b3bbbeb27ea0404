/*
 * Checks the snapshot file helpers: the PNG name built from a local time, writing a picture into a
 * folder that may not exist yet, and the failures, where the result is an empty juce::File and the
 * folder is left as it was. It also checks the default folder lookup and its short description.
 * Each fixture test gets a fresh TemporaryHome, and the default folders it expects are children of
 * that home.
 */
#include "SnapshotTestSupport.h"
#include "TemporaryHome.h"
#include "ui/shell/SnapshotFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

using SnapshotTestSupport::itemsIn;

namespace
{
// A 64 x 40 orange picture; the write tests check that size and that colour after reading the file
// back, so a change here must be matched there.
juce::Image testPicture()
{
    juce::Image picture (juce::Image::RGB, 64, 40, true);
    juce::Graphics (picture).fillAll (juce::Colours::orange);
    return picture;
}

// The last argument true reads the fields as local time; month index 1 is the second month, which
// the expected names write as 02.
const juce::Time noon (2024, 1, 29, 12, 5, 9, 0, true); // months count from 0: 1 is February

class SnapshotFileTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    // Only a path, never created here, so writes must create it and NoFolderOrNoPictureFails can
    // check it never appears.
    juce::File folder = home.path().getChildFile ("Shots");
};
} // namespace

TEST_F (SnapshotFileTest, NamesTheFileAfterTheLocalTime)
{
    // A fixed prefix, then the date and the time as zero-padded digits, then .png.
    EXPECT_EQ (snapshotFileName (noon), "Tessarin-20240229-120509.png");
}

TEST_F (SnapshotFileTest, WritesAReadablePngAndNumbersTheNameWhenItIsTaken)
{
    // Same time twice: the second write finds the first name taken and must choose another name in
    // the same folder with the same stem and extension.
    const auto first = writeSnapshotFile (testPicture(), folder, noon);
    const auto second = writeSnapshotFile (testPicture(), folder, noon);

    EXPECT_EQ (first, folder.getChildFile ("Tessarin-20240229-120509.png"));
    EXPECT_EQ (second.getParentDirectory(), folder);
    EXPECT_NE (second, first);
    EXPECT_TRUE (second.getFileName().startsWith ("Tessarin-20240229-120509"));
    EXPECT_TRUE (second.hasFileExtension ("png"));

    // Both files must decode at full size with the right colour, so the second is a complete
    // picture too.
    for (const auto& file : {first, second})
    {
        const auto read = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (read.isValid());
        EXPECT_EQ (read.getWidth(), 64);
        EXPECT_EQ (read.getHeight(), 40);
        EXPECT_EQ (read.getPixelAt (10, 10), juce::Colours::orange);
    }

    // Only the two pictures: no temporary file left beside them.
    EXPECT_EQ (itemsIn (folder).size(), 2);
}

TEST_F (SnapshotFileTest, CreatesMissingParentFolders)
{
    const auto deep = folder.getChildFile ("a").getChildFile ("b");
    EXPECT_TRUE (writeSnapshotFile (testPicture(), deep, noon).existsAsFile());
}

TEST_F (SnapshotFileTest, AFolderInTheFilesPlaceFailsAndLeavesNothingBehind)
{
    // A directory takes the exact name the write would choose first.
    const auto blocked = folder.getChildFile (snapshotFileName (noon));
    ASSERT_TRUE (blocked.createDirectory().wasOk());

    // Unlike an existing file, a directory under the name gives no numbered name: the write fails.
    EXPECT_EQ (writeSnapshotFile (testPicture(), folder, noon), juce::File());

    // The folder is untouched, and no picture, finished or not, sits beside it.
    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_EQ (itemsIn (folder), juce::Array<juce::File> {blocked});
}

TEST_F (SnapshotFileTest, AFolderThatCannotBeWrittenFailsAndLeavesNothingBehind)
{
    folder.createDirectory();
    // ASSERT, because without the permission change the checks below would prove nothing.
    ASSERT_TRUE (folder.setReadOnly (true));
    // Permissions do not stop the superuser: a folder of a file system that takes no new
    // files stands in for it there. This process's own /proc folder, since the entries of
    // /proc itself come and go with the other processes of the machine.
    const auto readOnly = ::geteuid() == 0 ? juce::File ("/proc/self") : folder;

    // The entries before the write are compared with those after it, so entries already present do
    // not matter.
    const auto before = itemsIn (readOnly);
    EXPECT_EQ (writeSnapshotFile (testPicture(), readOnly, noon), juce::File());
    EXPECT_EQ (itemsIn (readOnly), before);

    // Reached even when an EXPECT above fails, since EXPECT does not end the test.
    folder.setReadOnly (false);
}

TEST_F (SnapshotFileTest, NoFolderOrNoPictureFails)
{
    const auto aFile = home.path().getChildFile ("plain");
    ASSERT_TRUE (aFile.replaceWithText ("x"));

    // No folder at all, a plain file where the folder should be, and an empty image: all three
    // fail.
    EXPECT_EQ (writeSnapshotFile (testPicture(), juce::File(), noon), juce::File());
    EXPECT_EQ (writeSnapshotFile (testPicture(), aFile, noon), juce::File());
    EXPECT_EQ (writeSnapshotFile (juce::Image(), folder, noon), juce::File());
    // Not even the call with a valid folder path and an empty image creates the folder.
    EXPECT_FALSE (folder.exists());
}

TEST_F (SnapshotFileTest, TheFolderIsTessarinInPicturesElseDesktopElseHome)
{
    // With neither Pictures nor Desktop in the home, the folder sits directly in it; the lookup
    // returns a full path string.
    EXPECT_EQ (getSnapshotFolder(), home.path().getChildFile ("Tessarin").getFullPathName());
    EXPECT_FALSE (home.path().getChildFile ("Tessarin").exists()) << "not created by the lookup";

    home.path().getChildFile ("Desktop").createDirectory();
    EXPECT_EQ (getSnapshotFolder(), home.path().getChildFile ("Desktop/Tessarin").getFullPathName());

    // Pictures wins while Desktop exists as well.
    home.path().getChildFile ("Pictures").createDirectory();
    EXPECT_EQ (getSnapshotFolder(), home.path().getChildFile ("Pictures/Tessarin").getFullPathName());
}

TEST (SnapshotFolder, IsDescribedByItsParentAndItsOwnName)
{
    // The description keeps the last two path components; with only one, the leading slash stays.
    EXPECT_EQ (describeSnapshotFolder ("/home/ana/Pictures/Tessarin"), "Pictures/Tessarin");
    EXPECT_EQ (describeSnapshotFolder ("/home/ana/Tessarin"), "ana/Tessarin");
    EXPECT_EQ (describeSnapshotFolder ("/Tessarin"), "/Tessarin");
    EXPECT_EQ (describeSnapshotFolder (""), "");
}
