/*
 * Tests the DisplayState model against its DisplayValues declarations. It checks the declared
 * defaults, the limits applied on each way in (set, preview, restore, fromTree,
 * loadStoredSettings), and which calls write to the settings store: only set and toggle of values
 * that have a key. It also checks that followers hear each real change once, even if one
 * unsubscribes or makes a nested change while it is being told, or outlives its model. Further
 * tests cover the one-panel meter column and snapshots that restore quietly. Tests that touch
 * settings keep an OfflineHome in scope, and storedText reads the file back as text.
 */
#include "OfflineHome.h"
#include "RawSettings.h"
#include "core/DisplayStateIds.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui/common/DisplayState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace DisplayStateTests
{

namespace
{
using Value = DisplayState::Value;
using Column = DisplayState::MeterColumn;
namespace V = DisplayValues;

/** Every change the model reports for the values followed, in order. */
struct DisplayStateModelLog
{
    // Subscribes at construction, so every notification for the chosen values from then on lands
    // in heard, in delivery order.
    DisplayStateModelLog (DisplayState& s, const std::vector<Value>& which)
        : subscription (s.follow (which, [this] (Value v) { heard.push_back (v); }))
    {
    }

    std::vector<Value> heard;
    // Declared after heard, so the subscription is built after the vector exists and ends before
    // the vector is destroyed; the callback can never push into a dead vector.
    DisplayState::Subscription subscription;
};

// Casts each slot index 0..numValues-1 to a Value, giving every value in slot order; tests use it
// as the expected visit order and to follow everything at once.
std::vector<Value> allValues()
{
    std::vector<Value> all;
    for (int i = 0; i < DisplayState::numValues; ++i)
        all.push_back (static_cast<Value> (i));
    return all;
}

// Opens the store afresh on each call and returns the marker "<absent>" when the store cannot be
// opened or lacks the key, so a key never written can be told from one written as empty text.
juce::String storedText (const juce::String& key)
{
    auto access = SettingsStore::open();
    return access && access->containsKey (key) ? access->getValue (key) : juce::String ("<absent>");
}

// Used to check that a non-finite float leaves a value where it was, rather than being clamped.
constexpr float displayStateModelNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

// forEach must visit the declarations in slot order, so visited equals allValues. Tree properties
// and settings are compared by pointer, so two declarations sharing one Identifier or one setting
// object fail the insert check.
TEST (DisplayStateModel, EveryValueIsDeclaredOnceInItsSlotOrder)
{
    std::vector<Value> visited;
    std::set<const juce::Identifier*> treeProperties;
    std::set<const void*> settings;
    DisplayValues::forEach (
        [&] (const auto& value)
        {
            visited.push_back (value.id);
            if (value.treeProperty != nullptr)
            {
                EXPECT_TRUE (treeProperties.insert (value.treeProperty).second)
                    << value.treeProperty->toString();
                // Each declared tree property must exist in the default tree, holding the declared
                // default after toVar converts it.
                EXPECT_TRUE (makeDefaultDisplayState().hasProperty (*value.treeProperty));
                // The default tree takes each default from the declaration.
                EXPECT_EQ (makeDefaultDisplayState()[*value.treeProperty], value.toVar (value.defaultValue()))
                    << value.treeProperty->toString();
            }
            if (value.setting != nullptr)
            {
                EXPECT_TRUE (settings.insert (value.setting).second) << value.setting->key;
            }
        });

    EXPECT_EQ (visited, allValues());
    // Counts distinct pointers, so this also fails if a declaration is duplicated or missing.
    EXPECT_EQ (treeProperties.size(), 21u)
        << "the 28 tree properties less the seven the model leaves to owners";
    EXPECT_EQ (settings.size(), 12u);
}

TEST (DisplayStateModel, StartsAtTheDeclaredDefaults)
{
    // Every default is read through get, so this checks what a fresh model reports, not only the
    // raw declarations.
    DisplayState s;
    EXPECT_EQ (s.get (V::channelMode), 0);
    EXPECT_EQ (s.get (V::viewMode), 0);
    EXPECT_TRUE (s.get (V::primaryVisible) && s.get (V::secondaryVisible) && s.get (V::ghostVisible));
    EXPECT_FALSE (s.get (V::frozen) || s.get (V::infinitePeak) || s.get (V::spectralColouring));
    EXPECT_EQ (s.get (V::verticalScale), 1);
    EXPECT_EQ (s.get (V::syncMode), 0);
    EXPECT_EQ (s.get (V::timeDivision), 2);
    EXPECT_EQ (s.get (V::freeWindow), 1);
    EXPECT_EQ (s.get (V::waterfallFftSize), 1);
    EXPECT_EQ (s.get (V::waterfallScrollSpeed), 2);
    EXPECT_TRUE (s.get (V::waterfallSharpen));
    EXPECT_EQ (s.get (V::waterfallColourScheme), 0);
    EXPECT_EQ (s.get (V::fftOrder), 13);
    EXPECT_EQ (s.get (V::overlapFactor), 4);
    EXPECT_EQ (s.get (V::curveDecay), 0.95f);
    EXPECT_EQ (s.get (V::slope), 0.0f);
    EXPECT_EQ (s.get (V::smoothingMode), 0);
    EXPECT_FALSE (s.get (V::referencePanelShown));
    EXPECT_EQ (s.getMeterColumn(), Column::none);
    EXPECT_FALSE (s.get (V::scopeSplitView) || s.get (V::spectrumSplit));
    EXPECT_EQ (s.get (V::brightness), 1.0f);
    EXPECT_TRUE (s.get (V::bandHints) && s.get (V::highDpiSpectrum) && s.get (V::scopeDbCursor));
    EXPECT_FALSE (s.get (V::pianoKeyboard) || s.get (V::compact) || s.get (V::performanceShown));
    EXPECT_FALSE (s.get (V::referenceAvailable));
}

// Each case drives one entry path and checks the result. Depending on the value, an integer
// outside its range either clamps to the nearer end (scale 9 gives 4, FFT order 20 gives 16, and 3
// gives 8) or falls back to the default (channel mode 7 and view 5 give 0). Overlap 12 is kept as
// it is. A NaN or infinite float keeps the current value. Brightness is limited the same way
// through preview and restore as through set.
TEST (DisplayStateModel, EveryWayInLimitsAValueAsItsDeclarationSays)
{
    struct Case
    {
        const char* what;
        std::function<void (DisplayState&)> set;
        std::function<bool (const DisplayState&)> holds;
    };
    const Case cases[] {
        {"channel mode 7 is M/S", [] (auto& s) { s.set (V::channelMode, 7); },
         [] (auto& s) { return s.get (V::channelMode) == 0; }},
        {"channel mode -1 is M/S", [] (auto& s) { s.set (V::channelMode, -1); },
         [] (auto& s) { return s.get (V::channelMode) == 0; }},
        {"view 5 is the spectrum", [] (auto& s) { s.set (V::viewMode, 5); },
         [] (auto& s) { return s.get (V::viewMode) == 0; }},
        {"scale 9 is the last", [] (auto& s) { s.set (V::verticalScale, 9); },
         [] (auto& s) { return s.get (V::verticalScale) == 4; }},
        {"sync -3 is host", [] (auto& s) { s.set (V::syncMode, -3); },
         [] (auto& s) { return s.get (V::syncMode) == 0; }},
        {"division 12 is 8 bars", [] (auto& s) { s.set (V::timeDivision, 12); },
         [] (auto& s) { return s.get (V::timeDivision) == 7; }},
        {"window 6 is 10 s", [] (auto& s) { s.set (V::freeWindow, 6); },
         [] (auto& s) { return s.get (V::freeWindow) == 5; }},
        {"waterfall FFT 9 is 8k", [] (auto& s) { s.set (V::waterfallFftSize, 9); },
         [] (auto& s) { return s.get (V::waterfallFftSize) == 2; }},
        {"speed -1 is 30", [] (auto& s) { s.set (V::waterfallScrollSpeed, -1); },
         [] (auto& s) { return s.get (V::waterfallScrollSpeed) == 0; }},
        {"colours 4 is mono", [] (auto& s) { s.set (V::waterfallColourScheme, 4); },
         [] (auto& s) { return s.get (V::waterfallColourScheme) == 3; }},
        {"FFT order 20 is 16", [] (auto& s) { s.set (V::fftOrder, 20); },
         [] (auto& s) { return s.get (V::fftOrder) == 16; }},
        {"FFT order 3 is 8", [] (auto& s) { s.set (V::fftOrder, 3); },
         [] (auto& s) { return s.get (V::fftOrder) == 8; }},
        {"overlap 1 is 2", [] (auto& s) { s.set (V::overlapFactor, 1); },
         [] (auto& s) { return s.get (V::overlapFactor) == 2; }},
        {"overlap 12 stays 12", [] (auto& s) { s.set (V::overlapFactor, 12); },
         [] (auto& s) { return s.get (V::overlapFactor) == 12; }},
        {"decay 1.5 is 1", [] (auto& s) { s.set (V::curveDecay, 1.5f); },
         [] (auto& s) { return s.get (V::curveDecay) == 1.0f; }},
        {"decay NaN keeps 0.95", [] (auto& s) { s.set (V::curveDecay, displayStateModelNaN); },
         [] (auto& s) { return s.get (V::curveDecay) == 0.95f; }},
        {"slope 20 is 9", [] (auto& s) { s.set (V::slope, 20.0f); },
         [] (auto& s) { return s.get (V::slope) == 9.0f; }},
        {"slope NaN keeps 0", [] (auto& s) { s.set (V::slope, displayStateModelNaN); },
         [] (auto& s) { return s.get (V::slope) == 0.0f; }},
        {"smoothing 9 keeps off", [] (auto& s) { s.set (V::smoothingMode, 9); },
         [] (auto& s) { return s.get (V::smoothingMode) == 0; }},
        {"brightness 3 is 2", [] (auto& s) { s.preview (V::brightness, 3.0f); },
         [] (auto& s) { return s.get (V::brightness) == 2.0f; }},
        {"brightness -1 is 0", [] (auto& s) { s.restore (V::brightness, -1.0f); },
         [] (auto& s) { return s.get (V::brightness) == 0.0f; }},
        {"brightness infinite keeps 1", [] (auto& s) { s.set (V::brightness, INFINITY); },
         [] (auto& s) { return s.get (V::brightness) == 1.0f; }},
    };

    // Needed because set writes values that have a settings key.
    OfflineHome home;
    for (const auto& c : cases)
    {
        // A fresh model per case, so each check starts from the defaults and no case leaks into
        // the next.
        DisplayState s;
        c.set (s);
        EXPECT_TRUE (c.holds (s)) << c.what;
    }
}

// fromTree follows its own rules, which differ from set. Channel mode and smoothing clamp into
// 0..3 (7 and 12 give 3, -2 gives 0), while set maps channel mode 7 to 0. Overlap keeps 2, 16 and
// 64, but 3, 7 and 12 read as the default 4, although set keeps 12. The string "64" is parsed as
// 64. Text that is not a number reads as 0 for channel mode and smoothing and as 4 for overlap.
TEST (DisplayStateModel, ATreeReadsChannelModeAndSmoothingClampedAndAnOverlapOffTheListAsTheDefault)
{
    struct Case
    {
        juce::var stored;
        int channelMode, smoothing, overlap;
    };
    for (const auto& c : {Case {7, 3, 3, 4}, Case {-2, 0, 0, 4}, Case {2, 2, 2, 2}, Case {12, 3, 3, 4},
                          Case {16, 3, 3, 16}, Case {"64", 3, 3, 64}, Case {"text", 0, 0, 4}})
    {
        SCOPED_TRACE (c.stored.toString());
        EXPECT_EQ (V::channelMode.fromTree (c.stored), c.channelMode);
        EXPECT_EQ (V::smoothingMode.fromTree (c.stored), c.smoothing);
        EXPECT_EQ (V::overlapFactor.fromTree (c.stored), c.overlap);
    }
}

TEST (DisplayStateModel, SetStoresAValueBackedByASettingPreviewRestoreAndLoadStoreNothing)
{
    OfflineHome home;
    DisplayState s;

    // preview and restore change the model only; none of the three keys may be written.
    s.preview (V::brightness, 0.4f);
    s.restore (V::fftOrder, 15);
    s.restore (V::scopeSplitView, true);
    EXPECT_EQ (storedText ("displayBrightness"), "<absent>");
    EXPECT_EQ (storedText ("fftOrder"), "<absent>");
    EXPECT_EQ (storedText ("splitView"), "<absent>");

    // The end of a drag: the value previewed is the one stored, though it did not change.
    s.set (V::brightness, 0.4f);
    EXPECT_NEAR (storedText ("displayBrightness").getDoubleValue(), 0.4, 1.0e-6);
    // toggle writes as set does: bandHints starts true, so the stored text becomes "0".
    s.toggle (V::bandHints);
    EXPECT_EQ (storedText ("bandHints"), "0");
    s.set (V::fftOrder, 9);
    EXPECT_EQ (storedText ("fftOrder"), "9");
    EXPECT_EQ (storedText ("overlapFactor"), "<absent>") << "only the value chosen";

    // Values without a key store nothing.
    const auto before = SettingsStore::getSettingsFile().loadFileAsString();
    s.set (V::viewMode, 2);
    s.toggle (V::frozen);
    EXPECT_EQ (SettingsStore::getSettingsFile().loadFileAsString(), before);

    // A new model takes what the file holds, limited, and a damaged key as its default.
    {
        auto access = SettingsStore::open();
        access->setValue ("overlapFactor", 500);
        access->setValue ("slopeDb", "steep");
        access->setValue ("smoothingMode", 2);
        access->saveIfNeeded();
    }
    DisplayState next;
    // The log is attached before loading, so the notices that loading sends are caught.
    DisplayStateModelLog log (next, {Value::fftOrder});
    // Traced: the stored fftOrder 9 differs from the new model's 13, so the follower hears it.
    // Overlap 500 clamps to 64 and "steep" falls back to slope 0. Smoothing 2 is within range and
    // is kept.
    next.loadStoredSettings();
    EXPECT_EQ (next.get (V::fftOrder), 9);
    EXPECT_EQ (next.get (V::overlapFactor), 64);
    EXPECT_EQ (next.get (V::slope), 0.0f);
    EXPECT_EQ (next.get (V::smoothingMode), 2);
    EXPECT_NEAR (next.get (V::brightness), 0.4f, 1.0e-6f);
    EXPECT_FALSE (next.get (V::bandHints));
    EXPECT_EQ (next.get (V::viewMode), 0) << "no key of its own";
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::fftOrder}));
    // The clamped 64 is not written back; the file keeps the raw 500 until a later set.
    EXPECT_EQ (storedText ("overlapFactor"), "500") << "loading writes nothing";
}

TEST (DisplayStateModel, AValueWithAKeyLoadsItsStoredTextLimitedOrElseItsDefault)
{
    using Read = std::function<juce::var (const DisplayState&)>;
    // Builds a reader from a declaration and converts through toVar. The cases compare by
    // toString, so bools, ints and floats can share one table.
    const auto of = [] (const auto& value)
    { return Read ([&value] (const DisplayState& s) { return value.toVar (s.get (value)); }); };
    struct Case
    {
        const char* key;
        Read read;
        juce::var absent;
        const char* stored;
        juce::var loaded;
    };
    const Case cases[] {
        {"splitView", of (V::scopeSplitView), false, "1", true},
        {"splitSpectrum", of (V::spectrumSplit), false, "1", true},
        {"scopeDbCursor", of (V::scopeDbCursor), true, "0", false},
        {"bandHints", of (V::bandHints), true, "0", false},
        {"pianoKeyboard", of (V::pianoKeyboard), false, "1", true},
        {"highDpiSpectrum", of (V::highDpiSpectrum), true, "0", false},
        {"highDpiSpectrum", of (V::highDpiSpectrum), true, "perhaps", true},
        {"displayBrightness", of (V::brightness), 1.0f, "1.6", 1.6f},
        {"displayBrightness", of (V::brightness), 1.0f, "3.5", 2.0f},
        {"displayBrightness", of (V::brightness), 1.0f, "bright", 1.0f},
        {"fftOrder", of (V::fftOrder), 13, "20", 16},
        {"fftOrder", of (V::fftOrder), 13, "-4", 8},
        {"fftOrder", of (V::fftOrder), 13, "lots", 13},
        {"overlapFactor", of (V::overlapFactor), 4, "100000", 64},
        {"smoothingMode", of (V::smoothingMode), 0, "9", 0},
        {"curveDecay", of (V::curveDecay), 0.95f, "nan", 0.95f},
        {"curveDecay", of (V::curveDecay), 0.95f, "7", 1.0f},
        {"slopeDb", of (V::slope), 0.0f, "inf", 0.0f},
    };

    OfflineHome home;
    // fftOrder 9 and brightness 0.3 stand in for values differing from the defaults. The file is
    // deleted afterwards, because set has just written it, so loading without a file must reset
    // each keyed value to its default rather than keep the current one.
    DisplayState withoutFile;
    withoutFile.set (V::fftOrder, 9); // not the default, so that the load has to replace it
    withoutFile.preview (V::brightness, 0.3f);
    SettingsStore::getSettingsFile().deleteFile();
    withoutFile.loadStoredSettings();
    for (const auto& c : cases)
        EXPECT_EQ (c.read (withoutFile).toString(), c.absent.toString()) << c.key << " without a file";
    // Loading from no file must not create one.
    EXPECT_FALSE (SettingsStore::getSettingsFile().exists()) << "loading writes nothing";

    for (const auto& c : cases)
    {
        // Each case writes one raw key, loads it into a fresh model and removes the key again, so
        // every case sees only its own text. "perhaps" is not a boolean and leaves highDpiSpectrum
        // at its default true.
        RawSettings::write (c.key, c.stored);
        DisplayState s;
        s.loadStoredSettings();
        EXPECT_EQ (c.read (s).toString(), c.loaded.toString()) << c.key << " = " << c.stored;
        RawSettings::remove (c.key);
    }
}

TEST (DisplayStateModel, TheViewOptionsTheUserChoseOpenTheNextModelAsChosen)
{
    OfflineHome home;
    {
        // Scoped so the first model is destroyed; only what reached the file can carry the choices
        // to the next model.
        DisplayState chosen;
        chosen.set (V::scopeSplitView, true);
        chosen.set (V::spectrumSplit, true);
        chosen.set (V::scopeDbCursor, false);
        chosen.set (V::bandHints, false);
        chosen.set (V::pianoKeyboard, true);
        chosen.set (V::highDpiSpectrum, false);
        chosen.set (V::brightness, 1.6f);
    }

    DisplayState next;
    next.loadStoredSettings();
    EXPECT_TRUE (next.get (V::scopeSplitView) && next.get (V::spectrumSplit) && next.get (V::pianoKeyboard));
    EXPECT_FALSE (next.get (V::scopeDbCursor) || next.get (V::bandHints) || next.get (V::highDpiSpectrum));
    EXPECT_FLOAT_EQ (next.get (V::brightness), 1.6f);
    // Every key must have been written, including scopeDbCursor, bandHints and highDpiSpectrum,
    // which hold their off values.
    for (const auto* key : {"splitView", "splitSpectrum", "scopeDbCursor", "bandHints", "pianoKeyboard",
                            "highDpiSpectrum", "displayBrightness"})
        EXPECT_NE (storedText (key), "<absent>") << key;
}

TEST (DisplayStateModel, FollowersHearEachChangeOfTheirValuesOnceAndNothingElse)
{
    OfflineHome home;
    DisplayState s;
    DisplayStateModelLog log (s, {Value::frozen, Value::fftOrder, Value::smoothingMode, Value::curveDecay});
    std::vector<int> orders;
    // The typed follow hands the callback the limited int, not the raw argument.
    auto typed = s.follow (V::fftOrder, [&orders] (int order) { orders.push_back (order); });

    // Traced: the second frozen set is no change. fftOrder 13 is already the default. 99 clamps to
    // 16 and is heard, then 17 clamps to 16 again and is silent. Smoothing 5 reads as the default
    // off and decay 0.95 is the default. viewMode is not followed. So only frozen and the single
    // fftOrder change are heard.
    s.set (V::frozen, true);
    s.set (V::frozen, true);
    s.set (V::fftOrder, 13); // already
    s.set (V::fftOrder, 99); // 16
    s.set (V::fftOrder, 17); // still 16
    s.set (V::smoothingMode, 5);
    s.set (V::curveDecay, 0.95f);
    s.set (V::viewMode, 2); // not followed
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::frozen, Value::fftOrder}));
    EXPECT_EQ (orders, (std::vector<int> {16}));

    // An ended subscription hears nothing more.
    typed.reset();
    log.subscription = {};
    s.set (V::fftOrder, 8);
    EXPECT_EQ (orders, (std::vector<int> {16}));
    EXPECT_EQ (log.heard.size(), 2u);
}

TEST (DisplayStateModel, TheMeterColumnShowsAtMostOnePanel)
{
    struct Step
    {
        std::function<void (DisplayState&)> act;
        Column after;
    };
    // Showing one panel replaces the other. Hiding the panel that is not shown leaves the column
    // as it is, and hiding twice does nothing.
    const Step steps[] {
        {[] (auto& s) { s.setLufsPanelShown (true); }, Column::loudness},
        {[] (auto& s) { s.setStereoPanelShown (true); }, Column::stereo},
        {[] (auto& s) { s.setLufsPanelShown (false); }, Column::stereo}, // not the one shown
        {[] (auto& s) { s.setStereoPanelShown (false); }, Column::none},
        {[] (auto& s) { s.setStereoPanelShown (false); }, Column::none},
        {[] (auto& s) { s.setLufsPanelShown (true); }, Column::loudness},
        {[] (auto& s) { s.setLufsPanelShown (false); }, Column::none},
    };

    DisplayState s;
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        steps[i].act (s);
        EXPECT_EQ (s.getMeterColumn(), steps[i].after) << i;
        EXPECT_EQ (s.isStereoPanelShown(), steps[i].after == Column::stereo);
        EXPECT_EQ (s.isLufsPanelShown(), steps[i].after == Column::loudness);
    }
}

TEST (DisplayStateModel, ARestoredSnapshotTellsOnlyWhatDiffersStoresNothingAndComesBackEqual)
{
    OfflineHome home;
    DisplayState s;
    // Taken before any change, so it holds the defaults.
    const auto opened = s.createSnapshot();

    s.set (V::viewMode, 2);
    s.set (V::channelMode, 3);
    s.set (V::slope, 4.5f);
    s.setMeterColumn (Column::stereo);
    s.set (V::brightness, 0.25f);
    s.set (V::spectrumSplit, true);
    const auto changed = s.createSnapshot();
    EXPECT_NE (changed, opened);
    const auto fileWhenChanged = SettingsStore::getSettingsFile().loadFileAsString();

    DisplayStateModelLog log (s, allValues());
    // Notices arrive in slot order, not the order of the sets: channelMode comes before viewMode
    // although viewMode was set first. Brightness and spectrumSplit have keys, yet restoring
    // writes nothing; the file must match fileWhenChanged.
    s.restore (opened);
    EXPECT_EQ (s.createSnapshot(), opened);
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::channelMode, Value::viewMode, Value::slope,
                                               Value::meterColumn, Value::spectrumSplit, Value::brightness}));
    EXPECT_EQ (SettingsStore::getSettingsFile().loadFileAsString(), fileWhenChanged);

    log.heard.clear();
    s.restore (opened);
    EXPECT_TRUE (log.heard.empty()) << "an untouched model hears nothing";

    // Restoring the changed snapshot must give back the exact floats 4.5 and 0.25, not values near
    // them.
    s.restore (changed);
    EXPECT_EQ (s.createSnapshot(), changed);
    EXPECT_EQ (s.get (V::slope), 4.5f);
    EXPECT_EQ (s.get (V::brightness), 0.25f);
}

TEST (DisplayStateModel, AFollowerMayLeaveAndChangeAnotherValueWhileItHears)
{
    OfflineHome home;
    DisplayState s;
    int heard = 0;
    DisplayState::Subscription leaver;
    // This follower subscribes before the log, so it is told first. Inside the callback it ends
    // its own subscription and sets frozen.
    leaver = s.follow ({Value::viewMode},
                       [&] (Value)
                       {
                           ++heard;
                           leaver.reset();
                           s.set (V::frozen, true);
                       });
    DisplayStateModelLog log (s, {Value::viewMode, Value::frozen});

    // Traced: the first set reaches the leaver, whose nested frozen change is delivered to the log
    // at once; only then does the log hear this viewMode. The second set finds the leaver gone,
    // frozen is already true, and only the log hears viewMode, giving frozen, viewMode, viewMode.
    s.set (V::viewMode, 1);
    s.set (V::viewMode, 2);
    EXPECT_EQ (heard, 1);
    EXPECT_TRUE (s.get (V::frozen));
    EXPECT_EQ (log.heard, (std::vector<Value> {Value::frozen, Value::viewMode, Value::viewMode}));
}

TEST (DisplayStateModel, ASubscriptionThatOutlivesItsModelEndsQuietly)
{
    OfflineHome home;
    int heard = 0;
    DisplayState::Subscription outliving;
    {
        // Held in a unique_ptr so the model is destroyed at the brace while the subscription lives
        // on outside.
        auto first = std::make_unique<DisplayState>();
        outliving = first->follow ({Value::frozen}, [&heard] (Value) { ++heard; });
        first->set (V::frozen, true);
        EXPECT_EQ (heard, 1);
    }

    // Ending it reaches no model (the sanitizers watch this), and it hears no other model.
    outliving.reset();
    DisplayState next;
    next.set (V::frozen, true);
    EXPECT_EQ (heard, 1);
}

} // namespace DisplayStateTests
