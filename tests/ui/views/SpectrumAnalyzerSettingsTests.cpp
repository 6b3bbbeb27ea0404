/*
 * Checks how the spectrum view clamps what its setters and its one-copy display settings receive,
 * and how its preferences go through the settings store and come back. The two helpers in the
 * anonymous namespace write pairs into the store and read one key back as text. Each test works in
 * a fresh home, from a ViewFixture or a TemporaryHome, so keys stored by one case never reach the
 * next. Store tests follow one order: set values on a view, call saveSpectrumSettings, inspect the
 * keys, then call loadSpectrumSettings on a new SpectrumAnalyzer and compare its getters.
 */
#include "SpectrumAnalyzerTestSupport.h"

#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/look/Theme.h"
#include "ui/preferences/SpectrumSettings.h"

#include <gtest/gtest.h>

namespace SpectrumAnalyzerSettingsTests
{
using namespace SpectrumViewTest;

namespace
{
// Writes every pair and then saves once; ASSERT_TRUE here returns only from this helper, so a
// store that fails to open still lets the calling test run on.
void store (const std::vector<std::pair<juce::String, juce::var>>& values)
{
    auto access = SettingsStore::open();
    ASSERT_TRUE (access);
    for (const auto& [key, value] : values)
        access->setValue (key, value);
    access->saveIfNeeded();
}

// A key that is missing, or a store that cannot be opened, reads as "<absent>", so tests can tell
// a removed key from one stored as an empty string.
juce::String stored (const juce::String& key)
{
    auto access = SettingsStore::open();
    return access && access->containsKey (key) ? access->getValue (key) : juce::String ("<absent>");
}
} // namespace

//==============================================================================
TEST (SpectrumAnalyzerControls, SettersClampAndRangesFollowTheirRules)
{
    ViewFixture f;
    auto& v = f.view;

    // A maximum below the minimum does not swap them: minDb keeps -60 and maxDb becomes minDb + 1
    // = -59, and the engine's floor follows minDb.
    v.setLevelRange (-60.0f, -70.0f);
    EXPECT_EQ (v.getMinDb(), -60.0f);
    EXPECT_EQ (v.getMaxDb(), -59.0f);
    EXPECT_EQ (Access::engine (v).getFloorDb(), -60.0f);

    // A minimum of 0 becomes 1 Hz; with followNyquist the effective top is 48000 / 2 = 24000 Hz,
    // while the stored maximum keeps the 30000 asked for.
    v.setFrequencyRange (0.0f, 30000.0f); // followNyquist is on at 48 kHz
    EXPECT_EQ (v.getMinFrequency(), 1.0f);
    EXPECT_EQ (v.getEffectiveMaxFrequency(), 24000.0f);
    EXPECT_EQ (v.getMaxFrequency(), 30000.0f);

    v.setFollowNyquist (false);
    // With followNyquist off, an infinite top falls back to 20000 Hz, and 500000 Hz is held at
    // 400000 Hz.
    v.setFrequencyRange (20.0f, INFINITY);
    EXPECT_EQ (v.getEffectiveMaxFrequency(), 20000.0f);
    v.setFrequencyRange (20.0f, 500000.0f);
    EXPECT_EQ (v.getEffectiveMaxFrequency(), 400000.0f);

    // Each row holds setter, getter, input and expected value: slope held to ±9 dB/oct, curve
    // decay to at most 1, brightness to at least 0, and a NaN brightness ignored.
    const std::tuple<std::function<void (float)>, std::function<float()>, float, float> clamps[] = {
        {[&] (float x) { v.setSlope (x); }, [&] { return v.getSlope(); }, 12.0f, 9.0f},
        {[&] (float x) { v.setSlope (x); }, [&] { return v.getSlope(); }, -12.0f, -9.0f},
        {[&] (float x) { v.setCurveDecay (x); }, [&] { return v.getCurveDecay(); }, 1.5f, 1.0f},
        {[&] (float x) { v.setBrightness (x); }, [&] { return v.getBrightness(); }, -1.0f, 0.0f},
        {[&] (float x) { v.setBrightness (x); }, [&] { return v.getBrightness(); }, NAN, 0.0f}, // ignored
    };
    // Rows run in order, so the NaN row expects the 0 left by the row before it.
    for (const auto& [set, get, value, expected] : clamps)
    {
        set (value);
        EXPECT_EQ (get(), expected) << value;
    }
    // The last slope row set -12, clamped to -9, and the engine holds the same value.
    EXPECT_EQ (Access::engine (v).slopeDbPerOct, -9.0f);

    // Mode 7 is out of range and turns into 0, while mode 2 reaches the engine as given.
    v.setSmoothingMode (7);
    EXPECT_EQ (v.getSmoothingMode(), 0);
    v.setSmoothingMode (2);
    EXPECT_EQ (Access::engine (v).getSmoothingMode(), 2);
}

TEST (SpectrumAnalyzerControls, GuideLinesGrowBackWithDefaultsAndIgnoreBadIndices)
{
    ViewFixture f;
    auto& v = f.view;
    // A fresh view starts with four guide lines, and its third line carries a name of its own.
    ASSERT_EQ (v.getLineCount(), 4);
    EXPECT_EQ (v.getLineLabel (2), "Beige");

    v.setLineCount (2);
    v.setLineCount (4);
    EXPECT_EQ (v.getLineLabel (2), "Line 3");
    EXPECT_EQ (v.getLineLabel (3), "Line 4");
    EXPECT_EQ (v.getLineSlope (3), 0.0f);
    EXPECT_EQ (v.getLineAnchorDb (3), -30.0f);

    v.setLineCount (4);
    v.removeLine (0);
    EXPECT_EQ (v.getLineCount(), 3);
    EXPECT_EQ (v.getLineLabel (0), "Pink");

    // A slope of 20 is held to 12; index 9 does not exist and is ignored; a NaN anchor leaves -30
    // in place.
    v.setLineSlope (0, 20.0f);
    EXPECT_EQ (v.getLineSlope (0), 12.0f);
    v.setLineSlope (9, 3.0f);
    v.setLineAnchorDb (0, NAN);
    EXPECT_EQ (v.getLineAnchorDb (0), -30.0f);
    // Getters given a bad index give neutral values: grey, an empty label, disabled.
    EXPECT_EQ (v.getLineColour (9), juce::Colour (0xff808080));
    EXPECT_EQ (v.getLineLabel (-1), "");
    EXPECT_FALSE (v.isLineEnabled (7));

    // Six lines is the limit: addLine answers -1 when full, and asking for 12 leaves the count at
    // 6.
    v.setLineCount (6);
    EXPECT_EQ (v.addLine(), -1);
    v.setLineCount (12);
    EXPECT_EQ (v.getLineCount(), 6);
}

TEST (SpectrumAnalyzerControls, DisplaySettingsComeOutAndGoBackInOneCopy)
{
    // The dark theme is applied before the view is built, so its defaults take that theme's trace
    // colours.
    ScopedThemeState theme;
    Theme::applyTheme (Theme::dark);
    ViewFixture f;
    auto& v = f.view;

    // A fresh view holds the defaults, with the theme's trace colours.
    const auto opened = v.getDisplaySettings();
    EXPECT_TRUE (opened == SpectrumDisplaySettings::makeDefault());
    EXPECT_EQ (opened.midColour, juce::Colour (Theme::primaryTrace));
    EXPECT_EQ (opened.referenceLines.count, 4);
    EXPECT_EQ (opened.referenceLines.lines[1].label, "Pink");

    // What a page changes while open...
    v.setLevelRange (-70.0f, 0.0f);
    v.setFollowNyquist (false);
    v.setFrequencyRange (40.0f, 16000.0f);
    v.setMidColour (juce::Colour (0xff102030));
    v.setSmoothingMode (1);
    v.setOverlapFactor (16);
    v.setCurveDecay (0.5f);
    v.setSlope (3.0f);
    v.setFillMode (2);
    v.setHighDpi (false);
    v.setShowTooltip (false);
    v.setInterpolation (true);
    v.setCurveSimplify (true);
    v.setBrightness (1.5f);
    v.setLinearFrequencyScale (true);
    v.setSplitSpectrum (true);
    v.setLineCount (6);
    v.setLineLabel (0, "Mine");

    // ...is read back as one value, equal to what the getters say...
    const auto changed = v.getDisplaySettings();
    EXPECT_TRUE (changed != opened);
    EXPECT_EQ (changed.minDb, v.getMinDb());
    EXPECT_EQ (changed.maxFrequency, v.getMaxFrequency());
    EXPECT_EQ (changed.midColour, v.getMidColour());
    EXPECT_EQ (changed.overlapFactor, v.getOverlapFactor());
    EXPECT_EQ (changed.slopeDbPerOct, v.getSlope());
    EXPECT_EQ (changed.brightness, v.getBrightness());
    EXPECT_EQ (changed.linearFrequencyScale, v.getLinearFrequencyScale());
    EXPECT_EQ (changed.referenceLines.count, v.getLineCount());
    EXPECT_EQ (changed.referenceLines.lines[0].label, v.getLineLabel (0));

    // ...and Cancel puts the opened values back in one call, ranges and axis included.
    const auto tone = sine (1000.0, 0.5f);
    // Settles the analysis on a 1 kHz tone so there is a raw curve to compare once the settings
    // are applied.
    f.feed (f.ticksToSettle(), tone, tone);
    const auto curve = Access::rawPrimary (v);
    // Applying the opened copy restores the axis too: -90 dB floor, 24000 Hz top again because
    // followNyquist is back on, log scale, zero slope, mode 0 and a 2048 hop.
    v.applyDisplaySettings (opened);
    EXPECT_TRUE (v.getDisplaySettings() == opened);
    EXPECT_EQ (v.getMinDb(), -90.0f);
    EXPECT_EQ (Access::axis (v).minDb, -90.0f);
    EXPECT_EQ (Access::axis (v).maxHz, 24000.0f);
    EXPECT_EQ (Access::axis (v).scale, FrequencyAxis::logarithmicScale);
    EXPECT_EQ (Access::engine (v).slopeDbPerOct, 0.0f);
    EXPECT_EQ (Access::engine (v).getSmoothingMode(), 0);
    EXPECT_EQ (Access::hopSize (v), 2048);
    EXPECT_EQ (v.getLineLabel (0), "Flat");
    // The FFT order did not change: the analysis ran on.
    EXPECT_EQ (Access::rawPrimary (v), curve);

    // Values out of range are clamped as the setters clamp them.
    auto wild = opened;
    // Each field goes outside its range: fftOrder 30 becomes 16 (fftSize 2^16 = 65536), overlap 1
    // becomes 2, maxDb -200 becomes minDb + 1 = -89, the count 12 becomes 6, and a line slope of
    // 50 becomes 12.
    wild.fftOrder = 30;
    wild.overlapFactor = 1;
    wild.curveDecay = 4.0f;
    wild.slopeDbPerOct = -20.0f;
    wild.brightness = 9.0f;
    wild.minFrequency = 0.0f;
    wild.maxDb = -200.0f;
    wild.referenceLines.count = 12;
    wild.referenceLines.lines[0].slopeDbPerOct = 50.0f;
    v.applyDisplaySettings (wild);
    const auto clamped = v.getDisplaySettings();
    EXPECT_EQ (clamped.fftOrder, 16);
    EXPECT_EQ (clamped.overlapFactor, 2);
    EXPECT_EQ (clamped.curveDecay, 1.0f);
    EXPECT_EQ (clamped.slopeDbPerOct, -9.0f);
    EXPECT_EQ (clamped.brightness, 2.0f);
    EXPECT_EQ (clamped.minFrequency, 1.0f);
    EXPECT_EQ (clamped.maxDb, -89.0f);
    EXPECT_EQ (clamped.referenceLines.count, 6);
    EXPECT_EQ (clamped.referenceLines.lines[0].slopeDbPerOct, 12.0f);
    EXPECT_EQ (Access::fftSize (v), 65536);
}

//==============================================================================
TEST (SpectrumSettings, EveryKeyRoundTripsThroughTheStore)
{
    ScopedThemeState theme;
    Theme::applyTheme (Theme::dark);
    ViewFixture f;
    auto& v = f.view;
    v.setLevelRange (-100.0f, 6.0f);
    v.setFollowNyquist (false);
    v.setFrequencyRange (30.0f, 18000.0f);
    v.setMidColour (juce::Colour (0xff123456));
    // This side colour equals the dark palette's secondary trace, so saving leaves its key
    // unwritten.
    v.setSideColour (juce::Colour (Theme::getPalette (Theme::dark).secondaryTrace));
    v.setSmoothingMode (2);
    v.setFftOrder (15);
    v.setOverlapFactor (8);
    v.setCurveDecay (0.8f);
    v.setSlope (4.5f);
    v.setFillMode (1);
    v.setShowTooltip (false);
    v.setInterpolation (true);
    v.setCurveSimplify (true);
    v.setLinearFrequencyScale (true);
    v.setLineCount (3);
    v.setLineEnabled (1, true);
    v.setLineSlope (1, -2.5f);
    v.setLineAnchorDb (1, -24.0f);
    v.setLineColour (1, juce::Colour (0x80ff0000));
    v.setLineLabel (1, "Target");

    saveSpectrumSettings (v);
    EXPECT_EQ (stored ("midColour_0"), juce::String ((int) 0xff123456));
    EXPECT_EQ (stored ("sideColour_0"), "<absent>") << "a palette colour is not stored";
    EXPECT_EQ (stored ("refLine3Slope"), "<absent>");
    EXPECT_EQ (stored ("frequencyScale"), "1");
    for (const auto* key : {"smoothingMode", "fftOrder", "overlapFactor", "curveDecay", "slopeDb"})
        EXPECT_EQ (stored (key), "<absent>") << key << ": the display model stores the user's analysis";

    // A fresh view built in the same home sees only what the store now holds.
    SpectrumAnalyzer loaded;
    loadSpectrumSettings (loaded);
    EXPECT_EQ (loaded.getMinDb(), -100.0f);
    EXPECT_EQ (loaded.getMaxDb(), 6.0f);
    EXPECT_FALSE (loaded.getFollowNyquist());
    EXPECT_EQ (loaded.getMinFrequency(), 30.0f);
    EXPECT_EQ (loaded.getMaxFrequency(), 18000.0f);
    EXPECT_EQ (loaded.getMidColour(), juce::Colour (0xff123456));
    EXPECT_EQ (loaded.getFillMode(), 1);
    EXPECT_FALSE (loaded.getShowTooltip());
    EXPECT_TRUE (loaded.getInterpolation());
    EXPECT_TRUE (loaded.getCurveSimplify());
    EXPECT_TRUE (loaded.getLinearFrequencyScale());
    EXPECT_EQ (loaded.getLineCount(), 3);
    EXPECT_TRUE (loaded.isLineEnabled (1));
    EXPECT_FLOAT_EQ (loaded.getLineSlope (1), -2.5f);
    EXPECT_FLOAT_EQ (loaded.getLineAnchorDb (1), -24.0f);
    EXPECT_EQ (loaded.getLineColour (1), juce::Colour (0x80ff0000));
    EXPECT_EQ (loaded.getLineLabel (1), "Target");
}

TEST (SpectrumSettings, OlderFilesAndFillModeFallbacks)
{
    // Each row gives stored pairs, the line count expected after loading, the slopes expected for
    // the first lines, and the fill mode expected.
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::var>> values;
        int lines;
        std::vector<float> slopes;
        int fillMode;
    };
    // With no count key the four default lines remain and stored per-line keys overlay them; a
    // count of 9 becomes 6 and -3 becomes 0; the older solidFill flag means fill mode 2 unless a
    // fillMode key is present.
    const Case cases[] = {
        {"no guide-line keys", {}, 4, {0.0f, -3.0f, -4.5f, -6.0f}, 0},
        {"lines without a count",
         {{"refLine0Enabled", true}, {"refLine2Slope", 1.5}},
         4,
         {0.0f, -3.0f, 1.5f, -6.0f},
         0},
        {"count above six", {{"refLineCount", 9}}, 6, {}, 0},
        {"negative count", {{"refLineCount", -3}, {"refLine0Slope", 5.0}}, 0, {}, 0},
        {"solid fill of older files", {{"solidFill", true}}, 4, {}, 2},
        {"fill mode wins", {{"solidFill", true}, {"fillMode", 1}}, 4, {}, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new home for each row, so keys stored by one row never reach the next.
        TemporaryHome home;
        store (c.values);
        SpectrumAnalyzer view;
        loadSpectrumSettings (view);
        EXPECT_EQ (view.getLineCount(), c.lines);
        for (size_t i = 0; i < c.slopes.size(); ++i)
            EXPECT_FLOAT_EQ (view.getLineSlope ((int) i), c.slopes[i]) << "line " << i;
        EXPECT_EQ (view.getFillMode(), c.fillMode);
    }
}

TEST (SpectrumSettings, HostileStoredValuesLoadAsDefaultsOrClamped)
{
    struct Case
    {
        const char* key;
        juce::var value;
        std::function<bool (const SpectrumAnalyzer&)> check;
    };
    // Text that fails to parse, such as "NaN", "twenty", "maybe", "red" or "-inf", leaves the
    // default in place; numbers out of range are clamped (-1e30 dB gives -120, 0 Hz gives 1, fill
    // mode 57 gives 0); an unsigned colour written as a 64-bit string still loads.
    const Case cases[] = {
        {"minDb", "NaN", [] (auto& v) { return v.getMinDb() == -90.0f && v.getMaxDb() == 3.0f; }},
        {"minDb", -1.0e30, [] (auto& v) { return v.getMinDb() == -120.0f; }},
        {"minFreq", 0.0, [] (auto& v) { return v.getMinFrequency() == 1.0f; }},
        {"minFreq", "twenty", [] (auto& v) { return v.getMinFrequency() == 20.0f; }},
        {"fillMode", 57, [] (auto& v) { return v.getFillMode() == 0; }},
        {"showTooltip", "maybe", [] (auto& v) { return v.getShowTooltip(); }},
        {"midColour_2", "red",
         [] (auto& v) { return v.getMidColour() == juce::Colour (Theme::getPalette (2).primaryTrace); }},
        {"midColour_2", juce::String ((juce::int64) 0xff102030u), // unsigned, as older versions wrote it
         [] (auto& v) { return v.getMidColour() == juce::Colour (0xff102030u); }},
        {"refLineCount", "four", [] (auto& v) { return v.getLineCount() == 4; }},
        {"refLine1AnchorDb", "-inf", [] (auto& v) { return v.getLineAnchorDb (1) == -30.0f; }},
        {"refLine1Colour", "blue", [] (auto& v) { return v.getLineColour (1) == juce::Colour (0xff44aa88); }},
    };

    ScopedThemeState theme;
    // Theme 2 makes the midColour_2 rows the current theme's key.
    Theme::applyTheme (2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.key << " = " << c.value.toString());
        TemporaryHome home;
        store ({{c.key, c.value}});
        SpectrumAnalyzer view;
        loadSpectrumSettings (view);
        EXPECT_TRUE (c.check (view));
    }

    // Both level bounds are read together, each clamped to the preferences' own ranges.
    TemporaryHome home;
    // Each bound is clamped to its own range, -500 to -120 and 80 to 12, rather than one bound
    // being moved to fit the other.
    store ({{"minDb", -500.0}, {"maxDb", 80.0}});
    SpectrumAnalyzer view;
    loadSpectrumSettings (view);
    EXPECT_EQ (view.getMinDb(), -120.0f);
    EXPECT_EQ (view.getMaxDb(), 12.0f);
}

TEST (SpectrumSettings, SavingRemovesDroppedLinesAndTouchesOnlyTheCurrentTheme)
{
    ScopedThemeState theme;
    Theme::applyTheme (Theme::light);
    TemporaryHome home;
    store (
        {{"refLine5Label", "stale"}, {"midColour_0", (int) 0xff00ff00}, {"midColour_1", (int) 0xff00ff00}});

    SpectrumAnalyzer view;
    view.setMidColour (juce::Colour (Theme::getPalette (Theme::light).primaryTrace));
    view.setLineCount (3);
    saveSpectrumSettings (view);

    for (const auto* field : {"Enabled", "Slope", "AnchorDb", "Colour", "Label"})
        for (const int line : {3, 4, 5})
            EXPECT_EQ (stored ("refLine" + juce::String (line) + field), "<absent>") << line << field;
    // The light theme's mid colour equals its palette, so its key goes away; the other theme's key
    // is left as stored.
    EXPECT_EQ (stored ("midColour_1"), "<absent>");
    EXPECT_EQ (stored ("midColour_0"), juce::String ((int) 0xff00ff00));
}

TEST (SpectrumSettings, TraceColoursAreKeptPerThemeOnlyWhileTheyDifferFromThePalette)
{
    ScopedThemeState theme;
    TemporaryHome home;
    // Theme 2's key is here only to show that saving under another theme leaves it alone.
    store ({{"midColour_2", -1}}); // another theme's key
    Theme::applyTheme (Theme::hipHop);
    const auto& palette = Theme::getPalette (Theme::hipHop);

    SpectrumAnalyzer view;
    view.setSideColour (juce::Colour (0xff123456u));
    view.setRefSideColour (juce::Colour (0x80abcdefu));
    saveSpectrumSettings (view);
    // The hipHop theme's keys end in _7.
    EXPECT_EQ (themedColourKey (SettingsKeys::sideColour, Theme::hipHop), "sideColour_7");
    EXPECT_EQ (stored ("midColour_7"), "<absent>");
    EXPECT_EQ (stored ("refMidColour_7"), "<absent>");
    // An opaque colour has alpha 0xff, so its int form is negative.
    EXPECT_EQ (stored ("sideColour_7"), juce::String ((int) 0xff123456u))
        << "opaque colours are negative ints";
    EXPECT_EQ (stored ("refSideColour_7"), juce::String ((int) 0x80abcdefu));
    EXPECT_EQ (stored ("midColour_2"), "-1");

    // A new view takes the colours stored for the current theme, and the palette for the rest.
    SpectrumAnalyzer next;
    EXPECT_EQ (next.getMidColour(), juce::Colour (palette.primaryTrace));
    EXPECT_EQ (next.getSideColour(), juce::Colour (0xff123456u));
    EXPECT_EQ (next.getRefMidColour(), juce::Colour (palette.referencePrimaryTrace));
    EXPECT_EQ (next.getRefSideColour(), juce::Colour (0x80abcdefu));

    // Back at the palette's colours, the keys go again, so that a later palette shows through.
    view.setSideColour (juce::Colour (palette.secondaryTrace));
    view.setRefSideColour (juce::Colour (palette.referenceSecondaryTrace));
    saveSpectrumSettings (view);
    EXPECT_EQ (stored ("sideColour_7"), "<absent>");
    EXPECT_EQ (stored ("refSideColour_7"), "<absent>");
    EXPECT_EQ (stored ("midColour_2"), "-1");
}

TEST (SpectrumSettings, NothingIsWrittenWhenNothingChanged)
{
    // The first save writes the file; its time is set back one hour, and an unchanged second save
    // must leave that earlier time in place.
    TemporaryHome home;
    SpectrumAnalyzer view;
    saveSpectrumSettings (view);
    const auto file = SettingsStore::getSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    const auto firstWrite = file.getLastModificationTime();
    file.setLastModificationTime (firstWrite - juce::RelativeTime::hours (1));
    saveSpectrumSettings (view);
    EXPECT_EQ (file.getLastModificationTime(), firstWrite - juce::RelativeTime::hours (1));
}

TEST (SpectrumAnalyzerControls, ThemeChangeTakesThePaletteAndTheColoursStoredForThatTheme)
{
    ScopedThemeState theme;
    TemporaryHome home;
    // A colour stored for the light theme only.
    store ({{"midColour_1", (int) 0xff336699}});

    Theme::applyTheme (Theme::dark);
    SpectrumAnalyzer view;
    EXPECT_EQ (view.getMidColour(), juce::Colour (Theme::getPalette (Theme::dark).primaryTrace));

    // applyThemeColours reads the new theme: the stored mid colour for light, the light palette
    // for the side.
    Theme::applyTheme (Theme::light);
    view.applyThemeColours();
    EXPECT_EQ (view.getMidColour(), juce::Colour (0xff336699));
    EXPECT_EQ (view.getSideColour(), juce::Colour (Theme::getPalette (Theme::light).secondaryTrace));
}

TEST (SpectrumAnalyzerControls, FullScreenButtonReportsClicksButNotTheEditorsOwnState)
{
    ViewFixture f;
    std::vector<bool> calls;
    // Records the value passed by each callback.
    f.view.onFullscreenToggled = [&] (bool on) { calls.push_back (on); };

    // The first child is the full-screen button, placed 50 px from the right edge of the 1600 px
    // view.
    auto* button = dynamic_cast<juce::Button*> (f.view.getChildComponent (0));
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (1600 - 50, 28, 24, 24));

    // Clicks report through the message loop, so the test pumps messages for up to 2000 ms each
    // time.
    button->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return calls.size() == 1; }, 2000));
    // The editor's own report of its state resets the button, so the next click asks for full
    // screen again and both reports are true.
    f.view.setFullscreenState (false);
    button->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return calls.size() == 2; }, 2000));
    EXPECT_EQ (calls, (std::vector<bool> {true, true}));
}

} // namespace SpectrumAnalyzerSettingsTests
