/*
 * Checks the Setting template against a private settings file in a TemporaryHome. It covers how
 * its three readers treat absent, out-of-range, malformed and overflowing text under ValidRange
 * and ClampRange limits, and how load treats its fallback. It also checks that save writes each
 * type in its own form at once, and that the key declarations match the look's constants. Rows
 * write raw text through RawSettings, then compare the readers' results joined into one string.
 */
#include "RawSettings.h"
#include "TemporaryHome.h"
#include "ui/look/Theme.h"
#include "core/Setting.h"
#include "core/SettingsKeys.h"

#include <gtest/gtest.h>

namespace
{
// ValidRange rejects anything outside 0..9 outright, so 12 or -1 gives the default 2 from read and
// nothing from the other two readers.
const Setting<int> themeSetting {"testTheme", 2, ValidRange {0, 9}};
// ClampRange pulls out-of-range values to the nearer end instead of rejecting them: 30 reads as 16
// and 3 as 8, from all three readers.
const Setting<int> orderSetting {"testOrder", 13, ClampRange {8, 16}};
// Validity is checked before clamping: 0 fails aboveZero and gives the default 1.0, while 3 passes
// and is clamped to 2.0.
const Setting<double> scaleSetting {"testScale", 1.0, ValidRange<double>::aboveZero(), ClampRange {0.5, 2.0}};
// finite() refuses text that cannot become a finite float: 1e300 overflows float and falls back to
// -7.
const Setting<float> targetSetting {"testTarget", -7.0f, ValidRange<float>::finite()};
const Setting<bool> flagSetting {"testFlag", true};
// The default juce::Colour() shows as "0" through toString.
const Setting<juce::Colour> colourSetting {"testColour", juce::Colour()};

template <typename T> juce::String show (const std::optional<T>& v)
{
    if (!v)
        return "<none>";

    if constexpr (std::is_same_v<T, juce::Colour>)
        return v->toString();
    else if constexpr (std::is_same_v<T, bool>)
        return *v ? "1" : "0";
    else
        return juce::String (*v);
}

/** What each of the three readers makes of one stored text, in one access. */
template <typename T> juce::String readAll (const Setting<T>& setting)
{
    // The file is a reference into access, so access must stay alive across all three reads, and
    // all three see the same stored text.
    auto access = SettingsStore::open();
    const auto& file = *access.get();
    // read always returns a value and is wrapped in an optional only to reuse show; the other two
    // may come back empty.
    return show (std::optional<T> (setting.read (file))) + " | " + show (setting.readIfStored (file)) +
           " | " + show (setting.readIfWellFormed (file));
}
} // namespace

TEST (Setting, ReadersApplyTheDeclaredLimitsInBothDialects)
{
    // Each test gets its own home folder, so the settings file starts out absent and the user's
    // own file is never read.
    TemporaryHome home;

    // read | readIfStored (the framework's conversions) | readIfWellFormed (typed text only)
    struct Case
    {
        // Produces the joined "read | readIfStored | readIfWellFormed" text for this row's
        // setting.
        std::function<juce::String()> read;
        const char* key;
        // Raw text written under key before reading; nullptr leaves the key absent.
        const char* stored;
        const char* expected;
    };
    // Example rows: "5abc" gives 5 from the framework conversion, which is inside 0..9, but the
    // typed reader refuses the trailing letters. "-16777216" and "4278190080" are the signed and
    // unsigned forms of the same 32-bit value 0xff000000, so both read as the same colour.
    const Case cases[] {
        {[] { return readAll (themeSetting); }, "testTheme", nullptr, "2 | <none> | <none>"},
        {[] { return readAll (themeSetting); }, "testTheme", "7", "7 | 7 | 7"},
        {[] { return readAll (themeSetting); }, "testTheme", "12", "2 | <none> | <none>"},
        {[] { return readAll (themeSetting); }, "testTheme", "-1", "2 | <none> | <none>"},
        {[] { return readAll (themeSetting); }, "testTheme", "abc", "0 | 0 | <none>"}, // text reads as 0
        {[] { return readAll (themeSetting); }, "testTheme", "5abc", "5 | 5 | <none>"},
        {[] { return readAll (orderSetting); }, "testOrder", "30", "16 | 16 | 16"},
        {[] { return readAll (orderSetting); }, "testOrder", "3", "8 | 8 | 8"},
        {[] { return readAll (scaleSetting); }, "testScale", "0", "1 | <none> | <none>"},
        {[] { return readAll (scaleSetting); }, "testScale", "3", "2 | 2 | 2"},
        {[] { return readAll (scaleSetting); }, "testScale", "1e999", "1 | <none> | <none>"},
        {[] { return readAll (targetSetting); }, "testTarget", "-14", "-14 | -14 | -14"},
        {[] { return readAll (targetSetting); }, "testTarget", "1e300", "-7 | <none> | <none>"}, // no float
        {[] { return readAll (flagSetting); }, "testFlag", "0", "0 | 0 | 0"},
        {[] { return readAll (flagSetting); }, "testFlag", "true",
         "0 | 0 | 1"}, // the framework wants a number
        {[] { return readAll (flagSetting); }, "testFlag", "maybe", "0 | 0 | <none>"},
        {[] { return readAll (colourSetting); }, "testColour", "-16777216", "ff000000 | ff000000 | ff000000"},
        {[] { return readAll (colourSetting); }, "testColour", "4278190080",
         "ff000000 | ff000000 | ff000000"},
        {[] { return readAll (colourSetting); }, "testColour", "red", "0 | 0 | <none>"}, // transparent black,
    };

    // Deleting the file first keeps rows independent; a key left by one row would change the next
    // row's result.
    for (const auto& c : cases)
    {
        SettingsStore::getSettingsFile().deleteFile();
        if (c.stored != nullptr)
            RawSettings::write (c.key, c.stored);
        EXPECT_EQ (c.read(), c.expected) << c.key << " = " << (c.stored ? c.stored : "<absent>");
    }
}

// Load with no stored key versus load with a stored but invalid value.
TEST (Setting, AFallbackIsLimitedOnlyWhenItStandsInForAnAbsentKey)
{
    TemporaryHome home;

    // Absent: the fallback is read as if stored, so it is clamped (or replaced when invalid).
    EXPECT_DOUBLE_EQ (scaleSetting.load (5.0), 2.0);
    // -1.0 fails aboveZero, yet the fallback comes back unchanged rather than being clamped to
    // 0.5.
    EXPECT_DOUBLE_EQ (scaleSetting.load (-1.0), -1.0);

    // Stored but invalid: the fallback as given.
    RawSettings::write (scaleSetting.key, "0");
    // With the key present but invalid, 5.0 is returned as passed and not clamped to 2.0; with no
    // argument the declared default 1.0 is used.
    EXPECT_DOUBLE_EQ (scaleSetting.load (5.0), 5.0);
    EXPECT_DOUBLE_EQ (scaleSetting.load(), 1.0);
}

TEST (Setting, SaveWritesAtOnceInTheKeysTypeAndLeavesOtherKeysAlone)
{
    TemporaryHome home;
    // A key no setting declares, checked at the end to prove that each save rewrites only its own
    // key.
    RawSettings::write ("other", "kept");

    // Each value is read back from the raw file with no reload in between, so save must write
    // through to disk before it returns.
    targetSetting.save (-14.5f);
    flagSetting.save (false);
    colourSetting.save (juce::Colour (0xff102030u));

    EXPECT_EQ (RawSettings::read (targetSetting.key), "-14.5");
    EXPECT_EQ (RawSettings::read (flagSetting.key), "0");
    // 0xff102030 has its top bit set, so as an int it is negative, and that signed decimal is the
    // stored form.
    EXPECT_EQ (RawSettings::read (colourSetting.key), juce::String ((int) 0xff102030u))
        << "opaque colours are negative ints";
    EXPECT_EQ (RawSettings::read ("other"), "kept");

    // load turns each stored text back into the exact value that was saved.
    EXPECT_FLOAT_EQ (targetSetting.load(), -14.5f);
    EXPECT_FALSE (flagSetting.load());
    EXPECT_EQ (colourSetting.load(), juce::Colour (0xff102030u));
}

TEST (Setting, DeclarationsAgreeWithTheClassesThatOwnTheValues)
{
    // The settings keys cannot see the look's constants, so their copies are checked here.
    EXPECT_EQ (SettingsKeys::uiTheme.defaultValue, Theme::defaultThemeId);
    EXPECT_EQ (SettingsKeys::uiTheme.valid->min, 0);
    EXPECT_EQ (SettingsKeys::uiTheme.valid->max, Theme::numThemes - 1);
    // textScale holds doubles; the casts let EXPECT_FLOAT_EQ compare them with the Theme
    // constants.
    EXPECT_FLOAT_EQ ((float) SettingsKeys::textScale.clamp->min, Theme::minTextScale);
    EXPECT_FLOAT_EQ ((float) SettingsKeys::textScale.clamp->max, Theme::maxTextScale);
    // The default text scale is also its lower limit.
    EXPECT_FLOAT_EQ ((float) SettingsKeys::textScale.defaultValue, Theme::minTextScale);

    // Numbered keys are the base name, an underscore and the index.
    EXPECT_EQ (SettingsKeys::keyRemap (6).key, "keyRemap_6");
    EXPECT_EQ (SettingsKeys::themedColour (SettingsKeys::refSideColour, 7).key, "refSideColour_7");
}
