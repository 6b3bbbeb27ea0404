/*
 * Checks the typed load and save functions declared through SettingsKeys against a private
 * settings file. It covers defaults with no file, validation and clamping of stored text, paired
 * and older keys, the key-remap table, the cached shortcuts switch, the recent-files list, the
 * browse folder, concurrent writers and recovery from an unreadable file. The fixture gives every
 * test a TemporaryHome and clears the shortcuts cache around it, because that cache outlives a
 * single test. Small helpers fold loaders with several outputs into one text so that table rows
 * can compare juce::var values.
 */
#include "RawSettings.h"
#include "TemporaryHome.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/preferences/KeyRemapSettings.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Fixture shared by all tests here; its home member is built before SetUp runs.
class SettingsKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test if the settings file lies outside the temporary home, so a broken home
        // setup can never touch the user's real file.
        ASSERT_TRUE (SettingsStore::getSettingsFile().isAChildOf (home.path()));
        // The shortcuts switch is cached once the file holds it, so a value cached by an earlier
        // test would otherwise leak into this one.
        resetKeyboardShortcutsEnabledCache();
    }

    void TearDown() override { resetKeyboardShortcutsEnabledCache(); }

    // Deletes the settings file so the next row starts with every key absent.
    static void forgetFile() { SettingsStore::getSettingsFile().deleteFile(); }

    TemporaryHome home;
};

/** The fixture's tests that run code on two threads at once (ctest label "threads"). */
using SettingsKeysThreaded = SettingsKeysTest;

using Reader = std::function<juce::var()>;

// Editor size as "WxH", for example "1100x600" with nothing stored.
juce::var editorSizeText()
{
    const auto s = loadEditorSize();
    return juce::String (s.width) + "x" + juce::String (s.height);
}

// Skin background as "mode|path|opacity|on/off"; nothing stored gives "0||0.35|on".
juce::var skinText()
{
    const auto s = loadSkinBackground();
    return juce::String (s.mode) + "|" + s.path + "|" + juce::String (s.opacity) + "|" +
           (s.animate ? "on" : "off");
}

// width and visible are in-out arguments: with nothing stored, 180 comes back unchanged and
// visible comes back false, although it starts as true.
juce::var meteringLayoutText (int width)
{
    bool visible = true;
    loadMeteringPanelLayout (width, visible);
    return juce::String (width) + (visible ? " shown" : " hidden");
}

juce::var lufsScaleText()
{
    // These starting values match the defaults the tests expect, "-15..2".
    float min = -15.0f, max = 2.0f;
    loadLufsScale (min, max);
    return juce::String (min) + ".." + juce::String (max);
}

juce::var lufsTargetValue()
{
    // -7 starts the target and is the expected result when nothing valid is stored.
    float target = -7.0f;
    loadLufsTarget (target);
    return target;
}
} // namespace

// With no settings file at all, every loader returns its default, and reading alone must not
// create the file.
TEST_F (SettingsKeysTest, EveryReaderGivesItsDefaultWithoutAFileAndCreatesNone)
{
    // Each row holds a name for the failure message, the loader and its expected value. Comparing
    // as text lets int, float, bool and string results share one table.
    const std::pair<const char*, std::pair<Reader, juce::var>> cases[] {
        {"uiTheme", {[] { return loadUiTheme(); }, 2}},
        {"uiScale", {[] { return loadUiScale (1.25f); }, 1.25f}},
        {"textScale", {[] { return loadTextScale(); }, 1.0f}},
        {"skin", {skinText, "0||0.35|on"}},
        {"editorSize", {editorSizeText, "1100x600"}},
        {"meteringPanel", {[] { return meteringLayoutText (180); }, "180 hidden"}},
        {"lufsVisible", {[] { return loadLufsVisible(); }, false}},
        {"softwareRenderer", {[] { return loadSoftwareRenderer(); }, false}},
        {"lufsScale", {lufsScaleText, "-15..2"}},
        {"lufsTarget", {lufsTargetValue, -7.0f}},
        {"lufsUnit", {[] { return loadLufsUnit(); }, 0}},
        {"lufsStartupUnit", {[] { return loadLufsStartupUnit(); }, -1}},
        {"lufsResetOnPlay", {[] { return loadLufsResetOnPlay(); }, false}},
        {"goniometerMode", {[] { return loadGoniometerMode(); }, 0}},
        {"keyboardShortcutsEnabled", {[] { return loadKeyboardShortcutsEnabled(); }, true}},
        {"refRecentFiles", {[] { return loadRecentReferenceFiles().size(); }, 0}},
        {"refBrowseDir", {[] { return loadReferenceBrowseFolder().getFullPathName(); }, ""}},
        {"curveDrawOrder", {[] { return loadCurveDrawOrderText(); }, ""}},
        {"analyticsConsent", {[] { return loadAnalyticsConsent(); }, false}},
        {"lastUpdateCheckDate", {[] { return loadLastUpdateCheckDate(); }, ""}},
        {"latestKnownVersion", {[] { return loadLatestKnownVersion(); }, ""}},
    };

    for (const auto& [name, c] : cases)
        EXPECT_EQ (c.first().toString(), c.second.toString()) << name;

    // Reading must never create the file.
    EXPECT_FALSE (SettingsStore::getSettingsFile().exists());
}

// Each row stores one raw value under one key and checks what the loader makes of it.
TEST_F (SettingsKeysTest, ReadersValidateWhatIsStored)
{
    struct Case
    {
        const char* key;
        const char* stored;
        Reader read;
        juce::var expected;
    };
    // Traced rows: uiScale "0.2" is clamped up to 0.5 and "3" down to 2.0, while "0", "-2" and
    // "abc" are refused, so the fallback argument returns. textScale "2" clamps to 1.3, and "0.5"
    // clamps to its minimum 1.0. skinBgMode 7 becomes 2 and -3 becomes 0. With lufsUnit absent,
    // the older lufsRelative flag picks unit 1 or 0. Blank lines in refRecentFiles are dropped. A
    // relative or missing refBrowseDir gives an empty path.
    const Case cases[] {
        {"uiTheme", "12", [] { return loadUiTheme(); }, 2},
        {"uiTheme", "-1", [] { return loadUiTheme(); }, 2},
        {"uiTheme", "9", [] { return loadUiTheme(); }, 9},
        {"uiTheme", "not a number", [] { return loadUiTheme(); }, 0}, // the framework reads text as 0
        {"uiScale", "0", [] { return loadUiScale (1.0f); }, 1.0f},
        {"uiScale", "-2", [] { return loadUiScale (1.0f); }, 1.0f},
        {"uiScale", "abc", [] { return loadUiScale (1.1f); }, 1.1f},
        {"uiScale", "3", [] { return loadUiScale (1.0f); }, 2.0f},
        {"uiScale", "0.2", [] { return loadUiScale (1.0f); }, 0.5f},
        {"uiScale", "1.5", [] { return loadUiScale (1.0f); }, 1.5f},
        {"textScale", "0", [] { return loadTextScale(); }, 1.0f},
        {"textScale", "0.5", [] { return loadTextScale(); }, 1.0f},
        {"textScale", "1.15", [] { return loadTextScale(); }, 1.15f},
        {"textScale", "2", [] { return loadTextScale(); }, 1.3f},
        {"textScale", "1e999", [] { return loadTextScale(); }, 1.0f},
        {"skinBgMode", "7", skinText, "2||0.35|on"},
        {"skinBgMode", "-3", skinText, "0||0.35|on"},
        {"skinBgOpacity", "1.5", skinText, "0||1|on"},
        {"skinBgOpacity", "-0.5", skinText, "0||0|on"},
        {"skinBgAnimate", "0", skinText, "0||0.35|off"},
        {"meteringPanelW", "400", [] { return meteringLayoutText (180); }, "400 hidden"},
        {"meteringVisible", "1", [] { return meteringLayoutText (180); }, "180 shown"},
        {"lufsTarget", "-14", lufsTargetValue, -14.0f},
        {"lufsTarget", "1e999", lufsTargetValue, -7.0f},
        {"lufsUnit", "5", [] { return loadLufsUnit(); }, 0},
        {"lufsUnit", "2", [] { return loadLufsUnit(); }, 2},
        {"lufsRelative", "1", [] { return loadLufsUnit(); }, 1},
        {"lufsRelative", "0", [] { return loadLufsUnit(); }, 0},
        {"lufsStartupUnit", "5", [] { return loadLufsStartupUnit(); }, -1},
        {"lufsStartupUnit", "2", [] { return loadLufsStartupUnit(); }, 2},
        {"goniometerMode", "2", [] { return loadGoniometerMode(); }, 0},
        {"goniometerMode", "1", [] { return loadGoniometerMode(); }, 1},
        {"refRecentFiles", "/a.wav\n\n/b.wav\n",
         [] { return loadRecentReferenceFiles().joinIntoString ("|"); }, "/a.wav|/b.wav"},
        {"refBrowseDir", "relative/folder", [] { return loadReferenceBrowseFolder().getFullPathName(); }, ""},
        {"refBrowseDir", "/no/such/folder/anywhere",
         [] { return loadReferenceBrowseFolder().getFullPathName(); }, ""},
    };

    for (const auto& c : cases)
    {
        // A fresh file per row, so only this row's key is present.
        forgetFile();
        RawSettings::write (c.key, c.stored);
        EXPECT_EQ (c.read().toString(), c.expected.toString()) << c.key << " = " << c.stored;
    }
}

// Both LUFS scale keys must be present and finite, with min below max, or neither is used.
TEST_F (SettingsKeysTest, LufsScaleIsTakenOnlyAsAFiniteOrderedPair)
{
    struct Case
    {
        const char* min;
        const char* max;
        const char* expected;
    };
    // Traced: -20 and -30 are out of order, equal values are refused, either key alone is refused,
    // and -1e999 overflows to an infinite min; each of these gives the default "-15..2".
    const Case cases[] {
        {"-20", "-5", "-20..-5"},  {"-20", "-30", "-15..2"}, {"-20", nullptr, "-15..2"},
        {nullptr, "-5", "-15..2"}, {"-20", "-20", "-15..2"}, {"-1e999", "0", "-15..2"},
    };

    for (const auto& c : cases)
    {
        forgetFile();
        if (c.min != nullptr)
            RawSettings::write (SettingsKeys::lufsScaleMin.key, c.min);
        if (c.max != nullptr)
            RawSettings::write (SettingsKeys::lufsScaleMax.key, c.max);
        EXPECT_EQ (lufsScaleText().toString(), c.expected)
            << (c.min ? c.min : "-") << " / " << (c.max ? c.max : "-");
    }
}

TEST_F (SettingsKeysTest, WritersPersistAtOnceAndLeaveOtherKeysAlone)
{
    // All writes go into one file, so a writer that clobbered another key shows up in the
    // final check, and every read comes from a freshly loaded file.
    saveUiTheme (7);
    saveUiScale (1.25f);
    saveTextScale (1.15f);
    saveSkinBackground ({2, "/pictures/sky.png", 0.5f, false});
    saveEditorSize ({1400, 800});
    saveMeteringPanelLayout (240, true);
    saveLufsVisible (true);
    saveSoftwareRenderer (true);
    saveLufsScale (-30.0f, 0.0f);
    saveLufsTarget (-14.0f);
    saveLufsStartupUnit (2);
    saveLufsResetOnPlay (true);
    saveGoniometerMode (1);
    saveCurveDrawOrderText ("ref,peak,main");
    saveAnalyticsConsent (true);
    // Stores the check date and the version text exactly as passed.
    saveUpdateCheckResult ("2026-12-14", "1.4.0");

    const std::pair<const char*, std::pair<Reader, juce::var>> expected[] {
        {"uiTheme", {[] { return loadUiTheme(); }, 7}},
        {"uiScale", {[] { return loadUiScale (1.0f); }, 1.25f}},
        {"textScale", {[] { return loadTextScale(); }, 1.15f}},
        {"skin", {skinText, "2|/pictures/sky.png|0.5|off"}},
        {"editorSize", {editorSizeText, "1400x800"}},
        {"meteringPanel", {[] { return meteringLayoutText (180); }, "240 shown"}},
        {"lufsVisible", {[] { return loadLufsVisible(); }, true}},
        {"softwareRenderer", {[] { return loadSoftwareRenderer(); }, true}},
        {"lufsScale", {lufsScaleText, "-30..0"}},
        {"lufsTarget", {lufsTargetValue, -14.0f}},
        {"lufsStartupUnit", {[] { return loadLufsStartupUnit(); }, 2}},
        {"lufsResetOnPlay", {[] { return loadLufsResetOnPlay(); }, true}},
        {"goniometerMode", {[] { return loadGoniometerMode(); }, 1}},
        {"curveDrawOrder", {[] { return loadCurveDrawOrderText(); }, "ref,peak,main"}},
        {"analyticsConsent", {[] { return loadAnalyticsConsent(); }, true}},
        {"lastUpdateCheckDate", {[] { return loadLastUpdateCheckDate(); }, "2026-12-14"}},
        {"latestKnownVersion", {[] { return loadLatestKnownVersion(); }, "1.4.0"}},
    };

    for (const auto& [name, c] : expected)
        EXPECT_EQ (c.first().toString(), c.second.toString()) << name;
}

// saveLufsUnit also writes lufsRelative as "1" for unit 1 and "0" otherwise, and the pair reads
// back as the unit saved.
TEST_F (SettingsKeysTest, LufsUnitWritesTheOlderRelativeFlagAlongside)
{
    for (int unit : {0, 1, 2})
    {
        saveLufsUnit (unit);
        EXPECT_EQ (RawSettings::read (SettingsKeys::lufsUnit.key), juce::String (unit));
        EXPECT_EQ (RawSettings::read (SettingsKeys::lufsRelative.key), unit == 1 ? "1" : "0");
        EXPECT_EQ (loadLufsUnit(), unit);
    }
}

TEST_F (SettingsKeysTest, KeyTableRoundTripsAndLowerCaseLettersReadAsUpperCase)
{
    // Pre-filled with 1000 + i so the test can tell which entries loadKeyRemap overwrote.
    int table[SettingsKeys::numKeyCodes];
    for (int i = 0; i < SettingsKeys::numKeyCodes; ++i)
        table[i] = 1000 + i;

    RawSettings::write ("keyRemap_6", "103"); // 'g'
    RawSettings::write ("keyRemap_2", "9");   // tab
    RawSettings::write ("keyRemap_3", "0");   // unbound
    RawSettings::write ("keyRemap_4", "122"); // 'z'
    RawSettings::write ("keyRemap_5", "123"); // '{' is not a letter
    // Written by the Linux build: X11 codes of the arrows and Delete; a Windows code as is.
    RawSettings::write ("keyRemap_7", juce::String (0x10000000 | 0x51)); // left
    RawSettings::write ("keyRemap_8", juce::String (0x10000000 | 0xff)); // delete
    RawSettings::write ("keyRemap_9", "65576");                          // down, Windows code
    // Only entries whose keyRemap_N key is stored are overwritten; the rest keep the table's
    // current value.
    loadKeyRemap (table);

    // Entries 7 and 8 carry the 0x10000000 flag and are translated to other codes on load, while
    // entry 9, written without it, is kept as stored.
    EXPECT_EQ (table[7], 65573);
    EXPECT_EQ (table[8], 65582);
    EXPECT_EQ (table[9], 65576);

    // Lower-case letter codes are shifted down by 32 (103 to 71, 122 to 90); 123 lies outside the
    // letters and is kept.
    EXPECT_EQ (table[6], 71);
    EXPECT_EQ (table[2], 9);
    EXPECT_EQ (table[3], 0);
    EXPECT_EQ (table[4], 90);
    EXPECT_EQ (table[5], 123);
    EXPECT_EQ (table[0], 1000) << "absent keys keep the current entry";
    EXPECT_EQ (table[18], 1018);

    int saved[SettingsKeys::numKeyCodes];
    // Entries 65 + i, so the last index 18 holds 83, checked raw below.
    for (int i = 0; i < SettingsKeys::numKeyCodes; ++i)
        saved[i] = 65 + i;
    saved[0] = 65573; // an arrow key
    saveKeyRemap (saved);

    int reloaded[SettingsKeys::numKeyCodes] {};
    loadKeyRemap (reloaded);
    // Every saved entry, including the arrow code in entry 0, comes back unchanged after a save
    // and reload.
    EXPECT_TRUE (std::equal (std::begin (saved), std::end (saved), std::begin (reloaded)));
    // The file holds the plain decimal code.
    EXPECT_EQ (RawSettings::read ("keyRemap_18"), "83");
}

TEST_F (SettingsKeysTest, ShortcutsSwitchIsCachedOnlyOnceTheFileHoldsIt)
{
    // Absent: the answer is true and the file is asked again next time.
    EXPECT_TRUE (loadKeyboardShortcutsEnabled());
    RawSettings::write (SettingsKeys::keyboardShortcutsEnabled.key, "0");
    // The key is now in the file, so this read returns false and caches it.
    EXPECT_FALSE (loadKeyboardShortcutsEnabled());

    // Now cached: a change made behind the store's back is not seen.
    RawSettings::write (SettingsKeys::keyboardShortcutsEnabled.key, "1");
    // The cached false wins over the "1" written directly to the file.
    EXPECT_FALSE (loadKeyboardShortcutsEnabled());

    // Saving writes the file and moves the cache with it.
    saveKeyboardShortcutsEnabled (true);
    EXPECT_EQ (RawSettings::read (SettingsKeys::keyboardShortcutsEnabled.key), "1");
    forgetFile();
    // With the file deleted, the value cached by save is still returned.
    EXPECT_TRUE (loadKeyboardShortcutsEnabled());
    saveKeyboardShortcutsEnabled (false);
    EXPECT_FALSE (loadKeyboardShortcutsEnabled());
}

TEST_F (SettingsKeysTest, RecentReferenceFilesAreNewestFirstUniqueAndAtMostEight)
{
    // Ten paths, of which only the newest eight can be kept.
    for (int i = 0; i < 10; ++i)
        saveRecentReferenceFile ("/music/track" + juce::String (i) + ".wav");

    // Saving a path already in the list moves it to the front instead of adding a second copy.
    saveRecentReferenceFile ("/music/track5.wav");
    // Neither the empty path nor the path with a line break is added, since list[0] stays track5.
    // A break would split the newline-separated list.
    saveRecentReferenceFile ("");
    saveRecentReferenceFile ("/music/two\nlines.wav");

    const auto list = loadRecentReferenceFiles();
    ASSERT_EQ (list.size(), 8);
    // Resulting order: 5, 9, 8, 7, 6, 4, 3, 2, so track0 and track1 fell off the end.
    EXPECT_EQ (list[0], "/music/track5.wav");
    EXPECT_EQ (list[1], "/music/track9.wav");
    EXPECT_EQ (list[2], "/music/track8.wav");
    EXPECT_EQ (list[7], "/music/track2.wav");
    // Searching from index 1 finds no second track5.
    EXPECT_EQ (list.indexOf ("/music/track5.wav", false, 1), -1);
}

TEST_F (SettingsKeysTest, BrowseFolderIsUsedOnlyWhileItExists)
{
    const auto folder = home.path().getChildFile ("Music/References");
    ASSERT_TRUE (folder.createDirectory());

    // An existing folder is stored and returned unchanged.
    saveReferenceBrowseFolder (folder);
    EXPECT_EQ (loadReferenceBrowseFolder(), folder);

    ASSERT_TRUE (folder.deleteRecursively());
    // Once the folder is gone, the loader gives an empty juce::File instead of the stale path.
    EXPECT_EQ (loadReferenceBrowseFolder(), juce::File());
}

TEST_F (SettingsKeysThreaded, AnalyticsClientIdIsCreatedOnceAcrossThreads)
{
    // Counts calls to the id maker; exactly one call across both threads shows that creating the
    // id is not raced.
    std::atomic<int> created {0};
    const auto makeId = [&] { return "id" + juce::String (++created); };

    juce::String a, b;
    std::thread first ([&] { a = loadOrCreateAnalyticsClientId (makeId); });
    std::thread second ([&] { b = loadOrCreateAnalyticsClientId (makeId); });
    first.join();
    second.join();

    EXPECT_EQ (created.load(), 1);
    EXPECT_EQ (a, b);
    // Later calls find the stored id and do not call the maker again.
    EXPECT_EQ (loadOrCreateAnalyticsClientId (makeId), a);
}

TEST_F (SettingsKeysThreaded, ServiceThreadAndMessageThreadWritesBothPersist)
{
    // This thread writes the update keys while the test thread writes the editor size. Each write
    // must keep the other thread's keys intact, not lose them to a stale copy of the file.
    std::thread updater (
        []
        {
            for (int i = 0; i < 20; ++i)
                saveUpdateCheckResult ("2026-12-" + juce::String (10 + i), "1.4." + juce::String (i));
        });

    for (int i = 0; i < 20; ++i)
        saveEditorSize ({1100 + i, 600 + i});

    updater.join();

    // The last loop pass, i = 19, must be what both keys hold.
    EXPECT_EQ (loadLastUpdateCheckDate(), "2026-12-29");
    EXPECT_EQ (loadLatestKnownVersion(), "1.4.19");
    // The editor size likewise holds its last pass, 1119 by 619.
    EXPECT_EQ (editorSizeText().toString(), "1119x619");
}

TEST_F (SettingsKeysTest, UnreadableFileGivesDefaultsAndSurvivesAsBackup)
{
    const auto file = SettingsStore::getSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // Bytes that cannot be parsed as a settings file.
    ASSERT_TRUE (file.replaceWithText ("\x01\x02 binary junk"));

    // An unreadable file reads as defaults.
    EXPECT_EQ (loadUiTheme(), 2);
    EXPECT_EQ (editorSizeText().toString(), "1100x600");

    // Saving replaces the unreadable file, and its old contents survive unchanged in the backup
    // file.
    saveUiTheme (5);
    EXPECT_EQ (loadUiTheme(), 5);
    EXPECT_EQ (SettingsStore::getBackupFile().loadFileAsString(), "\x01\x02 binary junk");
}
