/*
 * Tests the settings store against a temporary home folder: where the file lives, the options it
 * is opened with, and how RawSettings reads and writes single keys through it. Access objects from
 * open() hold a lock that closing or destroying them releases, and they write any pending value
 * when they close, so writes from several threads all persist. An unreadable file reads as
 * defaults, is copied to a backup before the first write replaces it, and is left in place when no
 * backup can be made.
 */
#include "RawSettings.h"
#include "TemporaryHome.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Guard against ever writing into the real user's configuration.
        ASSERT_TRUE (SettingsStore::getSettingsFile().isAChildOf (home.path()));
    }

    static juce::File settingsFile() { return SettingsStore::getSettingsFile(); }

    TemporaryHome home;
};

/** The fixture's tests that run code on two threads at once (ctest label "threads"). */
using SettingsStoreThreaded = SettingsStoreTest;
} // namespace

TEST_F (SettingsStoreTest, FileLivesInTheVendorFolderOfTheConfigDirectory)
{
    // The expected path is the .config folder of the home, then vendor and product folders, then
    // the settings file.
    EXPECT_EQ (settingsFile(), home.path().getChildFile (".config/Kestrelfen/Tessarin/Tessarin.settings"));
    EXPECT_EQ (SettingsStore::getSettingsFolder(), settingsFile().getParentDirectory());
}

TEST_F (SettingsStoreTest, OptionsMatchTheStoredFormat)
{
    // Pins every option field, since a change to the name, folder, suffix or format would move or
    // reshape the file that earlier runs wrote.
    const auto o = SettingsStore::makeSettingsOptions();
    EXPECT_EQ (o.applicationName, "Tessarin");
    EXPECT_EQ (o.filenameSuffix, ".settings");
    EXPECT_EQ (o.folderName, "Kestrelfen/Tessarin");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    // A 3000 ms save delay; tests that need the file on disk call saveIfNeeded or close the
    // access.
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);
}

TEST_F (SettingsStoreTest, ReadingWithoutAFileCreatesNothing)
{
    {
        auto access = SettingsStore::open();
        ASSERT_TRUE (access);
        // Reading a missing key returns the given default and does not add the key.
        EXPECT_EQ (access->getIntValue ("uiTheme", 2), 2);
        EXPECT_FALSE (access->containsKey ("uiTheme"));
    }

    // After the access closes, neither the file nor its folder exists: only a write creates them.
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_FALSE (settingsFile().getParentDirectory().exists());
}

TEST_F (SettingsStoreTest, WriterCreatesAnXmlFileAndKeepsOtherKeys)
{
    // alpha is written twice; the file must end with two entries, the later alpha value replacing
    // the earlier one.
    RawSettings::write ("alpha", 1);
    RawSettings::write ("beta", "two");
    RawSettings::write ("alpha", 3);

    ASSERT_TRUE (settingsFile().existsAsFile());
    const auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));
    EXPECT_EQ (xml->getNumChildElements(), 2);

    // The same bytes as the Windows build writes, so a copied settings file stays readable.
    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE (text.contains ("<VALUE name=\"beta\" val=\"two\"/>\r\n")) << text;

    EXPECT_EQ (RawSettings::read ("alpha"), "3");
    EXPECT_EQ (RawSettings::read ("beta"), "two");
}

TEST_F (SettingsStoreTest, WriteIsOnDiskBeforeTheAccessCloses)
{
    auto access = SettingsStore::open();
    access->setValue ("gamma", true);
    // saveIfNeeded writes while the access is still open, so the raw file can be parsed before the
    // scope ends.
    access->saveIfNeeded();

    // Another instance would read the raw file; the value must already be there.
    const auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByAttribute ("name", "gamma"), nullptr);
}

TEST_F (SettingsStoreThreaded, AccessClosesItselfAndReleasesTheLock)
{
    {
        auto access = SettingsStore::open();
        access->setValue ("unsavedButPending", 7); // no saveIfNeeded: closing must write it
    }

    // A second thread can only get in once the first access released the lock.
    juce::String seen;
    std::thread other ([&] { seen = RawSettings::read ("unsavedButPending"); });
    other.join();
    EXPECT_EQ (seen, "7");

    // A moved-from access reports closed, and closing the target twice leaves it closed without
    // error.
    auto moved = SettingsStore::open();
    auto target = std::move (moved);
    EXPECT_FALSE (moved.isOpen());
    SettingsStore::close (target);
    SettingsStore::close (target); // a second close does nothing
    EXPECT_FALSE (target.isOpen());
}

TEST_F (SettingsStoreThreaded, ConcurrentWritersOfDifferentKeysAllPersist)
{
    // 100 distinct keys in all; the store must end with exactly those 100, each holding t * 1000 +
    // i, so thread 2's write 7 holds 2007.
    constexpr int threads = 4, writesPerThread = 25;
    std::vector<std::thread> workers;

    for (int t = 0; t < threads; ++t)
        workers.emplace_back (
            [t]
            {
                for (int i = 0; i < writesPerThread; ++i)
                    RawSettings::write ("thread" + juce::String (t) + "_" + juce::String (i), t * 1000 + i);
            });

    for (auto& w : workers)
        w.join();

    auto access = SettingsStore::open();
    EXPECT_EQ (access->getAllProperties().size(), threads * writesPerThread);

    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < writesPerThread; ++i)
            EXPECT_EQ (access->getIntValue ("thread" + juce::String (t) + "_" + juce::String (i), -1),
                       t * 1000 + i);
}

TEST_F (SettingsStoreTest, UnreadableFileReadsAsDefaultsAndIsKeptBeforeTheFirstWrite)
{
    const juce::String garbage = "this is not a settings file { \"uiTheme\": 5 }";
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText (garbage));

    // RawSettings reports a missing key as <absent>; the garbage text yields no readable uiTheme.
    EXPECT_EQ (RawSettings::read ("uiTheme"), "<absent>");
    EXPECT_FALSE (SettingsStore::getBackupFile().exists()) << "a read must not touch the disk";

    // The first write copies the unreadable file to the backup, then writes a new file that holds
    // only uiScale.
    RawSettings::write ("uiScale", 1.5);

    EXPECT_EQ (SettingsStore::getBackupFile().loadFileAsString(), garbage);
    EXPECT_EQ (RawSettings::read ("uiScale"), "1.5");

    auto access = SettingsStore::open();
    EXPECT_EQ (access->getAllProperties().size(), 1);
}

TEST_F (SettingsStoreTest, EarlierBackupIsNeverOverwrittenByALaterOne)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (SettingsStore::getBackupFile().replaceWithText ("first broken file"));
    ASSERT_TRUE (settingsFile().replaceWithText ("second broken file"));

    // The existing backup is kept and the newly broken file goes to a second .bak file in the same
    // folder; which listing position it takes is not set.
    RawSettings::write ("k", 1);

    EXPECT_EQ (SettingsStore::getBackupFile().loadFileAsString(), "first broken file");
    const auto backups =
        settingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.bak");
    ASSERT_EQ (backups.size(), 2);
    EXPECT_TRUE (backups[0].loadFileAsString() == "second broken file" ||
                 backups[1].loadFileAsString() == "second broken file");
}

TEST_F (SettingsStoreTest, UnreadableFileIsNotReplacedWhenNoBackupCanBeMade)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<not-properties/>"));
    // A non-empty folder where the backup should go makes the copy fail (even as root).
    ASSERT_TRUE (SettingsStore::getBackupFile().getChildFile ("occupied").create());

    // With the backup path taken by a non-empty folder the copy fails, and the write leaves the
    // unreadable file as it was.
    RawSettings::write ("k", 1);

    EXPECT_EQ (settingsFile().loadFileAsString(), "<not-properties/>");
}
