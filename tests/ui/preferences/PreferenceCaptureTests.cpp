#include "PreferenceTestSupport.h"
#include "ui/preferences/PreferenceCapture.h"
#include "ui/preferences/SpectrumSettings.h"
#include "ui/preferences/StoredKeySnapshot.h"

namespace PreferenceCaptureTests
{

// What the settings panel captures when it opens, and how it puts it back: the keys it covers
// are the ones its pages and its Reset write, and putting back touches only what changed.

using namespace PreferenceTestSupport;
using PreferenceCaptureTest = PanelTest;

namespace
{
juce::StringArray preferenceCaptureKeys()
{
    auto keys = PreferenceCapture::keysStoredAtOnce();
    keys.addArray (PreferenceCapture::keysStoredBySaveOrReset());
    return keys;
}
} // namespace

TEST_F (PreferenceCaptureTest, CoversEveryKeyResetAndSaveWriteAndNoKeyTwice)
{
    // The fresh home holds only what keeps the processor offline.
    const auto atStart = storedSettings();

    auto& p = openPanel();
    p.setLiveKeyTable (&controller);
    p.loadKeyTable();
    p.resetAll();
    // A colour of the user's own, and six guide lines: Save writes them too.
    spectrum.setMidColour (juce::Colour (0xff123456));
    spectrum.setLineCount (6);
    p.save();

    const auto covered = preferenceCaptureKeys();
    for (const auto& [key, value] : storedSettings())
    {
        if (atStart.count (key) == 0)
        {
            EXPECT_TRUE (covered.contains (key)) << key << " is written but not captured";
        }
    }

    auto unique = covered;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), covered.size());
}

TEST_F (PreferenceCaptureTest, TheSpectrumKeysAreExactlyWhatItsSettingsAndItsAnalysisWrite)
{
    spectrum.setLineCount (6);
    spectrum.setMidColour (juce::Colour (0xff010203));
    spectrum.setSideColour (juce::Colour (0xff040506));
    spectrum.setRefMidColour (juce::Colour (0xff070809));
    spectrum.setRefSideColour (juce::Colour (0xff0a0b0c));
    const auto atStart = storedSettings();
    saveSpectrumSettings (spectrum);
    // The analysis is the display model's to store, each value as the user chooses it.
    displayState.set (DisplayValues::fftOrder, 14);
    displayState.set (DisplayValues::overlapFactor, 8);
    displayState.set (DisplayValues::smoothingMode, 1);
    displayState.set (DisplayValues::curveDecay, 0.5f);
    displayState.set (DisplayValues::slope, 3.0f);

    auto expected = spectrumSettingsKeys();
    for (const auto* name : {SettingsKeys::midColour, SettingsKeys::sideColour, SettingsKeys::refMidColour,
                             SettingsKeys::refSideColour})
        expected.add (themedColourKey (name, Theme::currentThemeId));

    juce::StringArray written;
    for (const auto& [key, value] : storedSettings())
        if (atStart.count (key) == 0)
            written.add (key);
    expected.sort (false);
    written.sort (false);
    EXPECT_EQ (written, expected);
}

TEST (StoredKeySnapshot, PutsBackOnlyWhatChangedAndWritesNothingOtherwise)
{
    OfflineHome home;
    RawSettings::write ("kept", 1);
    RawSettings::write ("changed", "mine");
    RawSettings::write ("removed", 0.5);
    RawSettings::write ("notCaptured", "before");
    const auto snapshot = StoredKeySnapshot::capture ({"kept", "changed", "removed", "added"});
    ASSERT_TRUE (snapshot.wasCaptured());
    const auto bytes = SettingsStore::getSettingsFile().loadFileAsString();

    // Untouched: nothing to put back, and the file is not rewritten.
    EXPECT_TRUE (snapshot.restore().isEmpty());
    EXPECT_EQ (SettingsStore::getSettingsFile().loadFileAsString(), bytes);

    RawSettings::write ("changed", "theirs");
    RawSettings::remove ("removed");
    RawSettings::write ("added", true);
    RawSettings::write ("notCaptured", "after");

    auto putBack = snapshot.restore();
    putBack.sort (false);
    EXPECT_EQ (putBack, juce::StringArray ({"added", "changed", "removed"}));
    EXPECT_EQ (RawSettings::read ("kept"), "1");
    EXPECT_EQ (RawSettings::read ("changed"), "mine");
    EXPECT_EQ (RawSettings::read ("removed"), "0.5");
    EXPECT_EQ (RawSettings::read ("added"), "<absent>");
    EXPECT_EQ (RawSettings::read ("notCaptured"), "after");

    // A filter leaves the keys it refuses.
    RawSettings::write ("changed", "theirs");
    RawSettings::write ("kept", 2);
    EXPECT_EQ (snapshot.restoreWhere ([] (const juce::String& key) { return key == "kept"; }),
               juce::StringArray ({"kept"}));
    EXPECT_EQ (RawSettings::read ("changed"), "theirs");
}

} // namespace PreferenceCaptureTests
