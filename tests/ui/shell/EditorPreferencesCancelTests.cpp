/*
 * Checks that the settings panel's Cancel, and Save where a slider drag is still under way, leave
 * the user's settings file and the open window as the panel's rules say. The fixture writes a file
 * in which every key the panel or its Reset may write holds a value from cancelTestUserValue,
 * opens the editor, and snapshots both the parsed file (storedSettings) and a text picture of the
 * window (windowState). Each test then drives the panel with synthetic clicks, drags and key
 * presses, closes it, and compares the file and window against those snapshots. It then reopens
 * the editor to prove the stored file reproduces what the window showed. The tables panelControls
 * and panelSliders pair each control with whether a plain Cancel puts its change back.
 */
#include "../preferences/PreferenceTestSupport.h"
#include "EditorTestSupport.h"
#include "FindControl.h"
#include "MessageLoop.h"
#include "SentAnalyticsLog.h"
#include "SettingsPanelAccess.h"
#include "core/DisplayStateIds.h"
#include "ui/common/ShortcutAction.h"
#include "ui/preferences/PreferenceCapture.h"

namespace EditorPreferencesCancelTests
{

// Cancel in the settings panel, over a user's whole settings file: whatever the panel and its
// Reset changed goes back, in the file and in the open window, and the next window opens as
// the first one did. A slider drag under way when the panel is cancelled or saved ends there.

using PreferenceTestSupport::spectrumValues;
using PreferenceTestSupport::storedSettings;

namespace
{
/** A small picture in the test's home, for the background. */
juce::File cancelTestPicture (const juce::File& folder)
{
    // The name is fixed, so the path is known to the caller only through the returned file; each
    // test case uses its own home folder.
    auto file = folder.getChildFile ("mine.png");
    // A blank 8x8 image is enough: only the file's existence and its path, stored as skinBgPath,
    // matter to the tests.
    juce::Image image (juce::Image::RGB, 8, 8, true);
    // The stream is destroyed as the function returns, which flushes the encoded PNG to disk
    // before the caller uses the path.
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

/** A value other than the default for a key the settings panel or its Reset may write; void
    for a key this table does not know yet. */
juce::var cancelTestUserValue (const juce::String& key, const juce::File& picture)
{
    // Built once on first call; plain keys are answered here, and only keys missing from it fall
    // through to the family rules below.
    static const std::map<juce::String, juce::var> named {
        {"uiTheme", (int) Theme::dark},
        {"uiScale", 1.25},
        {"textScale", 1.15},
        {"displayBrightness", 0.6},
        {"skinBgMode", 2},
        {"skinBgOpacity", 0.8},
        {"skinBgAnimate", false},
        {"splitView", true},
        {"splitSpectrum", true},
        {"scopeDbCursor", false},
        {"bandHints", false},
        {"pianoKeyboard", true},
        {"highDpiSpectrum", false},
        {"softwareRenderer", true},
        // Off the sliders' grids, as the meter's own drags leave them.
        {"lufsScaleMin", -20.5},
        {"lufsScaleMax", 3.0},
        {"lufsTarget", -14.3},
        {"lufsUnit", 1},
        {"lufsRelative", true},
        {"lufsStartupUnit", 2},
        {"lufsResetOnPlay", true},
        {"goniometerMode", 1},
        {"analyticsConsent", true},
        {"keyboardShortcutsEnabled", false},
        {"curveDrawOrder", "0,2,1,4,3"},
        {"minDb", -100.0},
        {"maxDb", 6.0},
        {"minFreq", 30.0},
        {"maxFreq", 16000.0},
        {"followNyquist", false},
        {"smoothingMode", 2},
        {"fftOrder", 14},
        {"overlapFactor", 8},
        {"curveDecay", 0.8},
        {"slopeDb", 3.0},
        {"fillMode", 2},
        {"showTooltip", false},
        {"interpolation", true},
        {"curveSimplify", true},
        {"frequencyScale", 1},
        {"refLineCount", 6},
    };

    // The picture's path depends on the test's home folder, so it cannot sit in the static table.
    if (key == "skinBgPath")
        return picture.getFullPathName();
    if (const auto found = named.find (key); found != named.end())
        return found->second;

    // Families: a key of their own per theme, per guide line and per shortcut.
    const char* const traces[] {SettingsKeys::midColour, SettingsKeys::sideColour, SettingsKeys::refMidColour,
                                SettingsKeys::refSideColour};
    // Each theme and trace pair gets its own colour: red byte 0x13 + 16 * theme, green byte 0x27 +
    // 40 * t, blue 0x5b. For example, theme 1 and trace 2 give 0xff23775b. The shifts bind tighter
    // than the ors, so each byte lands in its own place.
    for (int theme = 0; theme < Theme::numThemes; ++theme)
        for (int t = 0; t < 4; ++t)
            if (key == themedColourKey (traces[t], theme))
                return (int) (0xff000000u | (juce::uint32) (0x13 + 16 * theme) << 16 |
                              (juce::uint32) (0x27 + 40 * t) << 8 | 0x5bu);

    for (int line = 0; line < 6; ++line)
    {
        // Adding a juce::String to the literal gives a juce::String, so the comparisons below are
        // string comparisons.
        const auto prefix = "refLine" + juce::String (line);
        if (key == prefix + "Enabled")
            return true;
        if (key == prefix + "Slope")
            return -1.5 - line;
        if (key == prefix + "AnchorDb")
            return -20.0 - line;
        if (key == prefix + "Colour")
            return (int) (0xff204000u + (juce::uint32) line * 0x111111u);
        if (key == prefix + "Label")
            return "Mine " + juce::String (line);
    }

    // One character per shortcut action, indexed by the action number; the open test checks that
    // index 2's 'Q' reaches the editor's key codes.
    const juce::String ownKeys = "JKQLMNTUYIAJKLMNTUY"; // "keyRemap_2" = Q: their R is gone
    for (int action = 0; action < numShortcutActions; ++action)
        if (key == SettingsKeys::keyRemapKey (action))
            return (int) ownKeys[action];

    // A void var marks a key this table does not cover; writeUserFile turns that into a failing
    // expectation naming the key.
    return {};
}

// Fixture for the cancel tests: a processor whose analytics go to a local log, plus scoped guards
// over the theme and skin globals.
class EditorPreferencesCancel : public EditorTest
{
protected:
    // Runs the base setup first, so the processor exists before its analytics manager is replaced.
    void SetUp() override
    {
        EditorTest::SetUp();
        // A user who consents to analytics: what the window sends goes to this log, never out.
        processor->analytics = std::make_unique<AnalyticsManager> (sent.makeSender());
    }

    /** A settings file with every key the panel may write set by the user, and a project
        whose analysis differs from the stored one. */
    void writeUserFile (const juce::File& userFolder)
    {
        // The picture is written before the settings, so the stored skinBgPath points at a real
        // file.
        const auto picture = cancelTestPicture (userFolder);
        // ASSERT_TRUE in this void helper returns only from the helper, not from the test that
        // called it.
        auto access = SettingsStore::open();
        ASSERT_TRUE (access);

        // Every key in the capture lists gets a user value, so a Reset or a revert that touches
        // any of them shows up in the file comparison.
        for (const auto& key : coveredKeys())
        {
            const auto value = cancelTestUserValue (key, picture);
            EXPECT_FALSE (value.isVoid()) << "no user value for \"" << key << "\": add one to the table";
            access->setValue (key, value);
        }
        // So that no event of the window's writes a new id while the file is compared.
        access->setValue (SettingsKeys::analyticsClientId.key, "a-user");
        // The file is saved and the store closed before the editor opens, so the editor reads
        // these values from disk.
        access->saveIfNeeded();
        SettingsStore::close (access);
        // Clears the cached shortcuts flag so the next read sees the file's false rather than a
        // value cached by an earlier case.
        resetKeyboardShortcutsEnabledCache();

        // The project asks for fft order 15 and overlap 16 where the file holds 14 and 8, so the
        // tests can tell the project's analysis from the stored one.
        auto project = makeDefaultDisplayState();
        project.setProperty (DisplayStateIds::fftOrder, 15, nullptr);
        project.setProperty (DisplayStateIds::overlapFactor, 16, nullptr);
        processor->replaceDisplayState (project);
    }

    // The union of the keys written at once and those written on Save or Reset; addArray appends
    // without removing duplicates.
    static juce::StringArray coveredKeys()
    {
        auto keys = PreferenceCapture::keysStoredAtOnce();
        keys.addArray (PreferenceCapture::keysStoredBySaveOrReset());
        return keys;
    }

    // Null once the panel is gone; clickAndWaitForClose polls this to know the close has finished.
    PreferencePanel* panel() { return SettingsPanelAccess::panelOf (*editor); }

    PreferencePanel& clickSettings() { return SettingsPanelAccess::clickSettings (*editor); }

    // The panel does not vanish within the click: messages are pumped until panel() is null, with
    // 2000 as the limit. On a timeout the ASSERT ends only this helper.
    void clickAndWaitForClose (juce::Component& button)
    {
        SyntheticMouse::click (button, button.getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));
    }

    /** Everything the window shows of what the panel edits, one value per line. */
    std::vector<std::string> windowState()
    {
        // Each entry reads "name=value", appended after the spectrum's own values. Comparing two
        // snapshots compares both the values and their order.
        auto& e = *editor;
        auto values = spectrumValues (e.getSpectrum());
        const auto add = [&values] (const char* name, const juce::String& value)
        { values.push_back (std::string (name) + "=" + value.toStdString()); };
        const auto& background = SkinBackground::instance();
        auto& scope = e.getScope();
        auto& lufs = e.getLufsPanel();

        // Both the scale and the resulting bounds are recorded, so a change to either shows up.
        add ("uiScale", juce::String (e.getUiScale()));
        add ("size", e.getBounds().toString());
        add ("theme", juce::String (Theme::currentThemeId));
        add ("textScale", juce::String (Theme::textScale));
        add ("skin", juce::String (background.getMode()) + " " + background.getPath() + " " +
                         juce::String (background.getOpacity()) + " " +
                         juce::String ((int) background.getAnimate()));
        add ("bandHints", juce::String ((int) e.getSpectrum().getBandHints()));
        add ("piano", juce::String ((int) SpectrumAnalyzerTestAccess::pianoKeyboard (e.getSpectrum())));
        add ("highDpi", juce::String ((int) e.getSpectrum().getDisplaySettings().highDpi));
        add ("spectrumOrder", CurveDrawOrder::toText (e.getSpectrum().getDrawOrder().getOrder()));
        add ("scope", juce::String ((int) scope.getSplitView()) + juce::String ((int) scope.getDbCursor()) +
                          " " + juce::String (scope.getBrightness()) + " " +
                          CurveDrawOrder::toText (scope.getCurveOrder()) + " " +
                          scope.primaryColour.toString() + " " + scope.referenceSecondaryColour.toString());
        add ("waterfall", juce::String ((int) e.getWaterfall().getFollowNyquist()) + " " +
                              juce::String (e.getWaterfall().getBrightness()));
        add ("goniometer", juce::String ((int) e.getStereoPanel().getGoniometerMode()));
        add ("lufs", juce::String (lufs.getScaleMin()) + ".." + juce::String (lufs.getScaleMax()) +
                         " target " + juce::String (lufs.getTarget()) + " unit " +
                         juce::String ((int) lufs.getUnit()));
        // The processor's flag is atomic, so it is read with load.
        add ("resetOnPlay", juce::String ((int) processor->resetLoudnessOnPlay.load()));
        // The parameter's getValue is normalised to 0..1, so this records the host-side position
        // rather than the value in its own unit.
        add ("transientLength",
             juce::String (processor->parameters.getParameter ("transientLength")->getValue()));
        juce::String keys;
        for (auto code : e.getUIController().keyCodes)
            keys << code << ",";
        add ("keys", keys);
        // Read through loadKeyboardShortcutsEnabled, so a stale cache would show here as a
        // difference.
        add ("shortcuts", juce::String ((int) loadKeyboardShortcutsEnabled()));
        return values;
    }

    // The raw bytes, compared where nothing may have rewritten the file at all; storedSettings
    // compares only the parsed keys and values.
    static juce::String fileBytes() { return SettingsStore::getSettingsFile().loadFileAsString(); }

    // These members are built before SetUp and destroyed after the test, so the theme and skin
    // globals return to what they were before it.
    ScopedThemeState theme;
    PreferenceTestSupport::ScopedSkinState skin;
    SentAnalyticsLog sent;
};
} // namespace

// Two cases over the same user file: opening the panel and cancelling, and opening it, pressing
// Reset, then cancelling.
TEST_F (EditorPreferencesCancel, OpenAndResetThenCancelLeaveTheWholeFileAndTheWindowAsTheyWere)
{
    struct Case
    {
        const char* name;
        bool reset;
    };
    for (const auto& c : {Case {"open, Cancel", false}, Case {"open, Reset, Cancel", true}})
    {
        SCOPED_TRACE (c.name);
        // A fresh home per case, so the second case starts from a newly written file and not from
        // what the first left behind.
        OfflineHome userHome;
        writeUserFile (userHome.path());
        openEditor();

        // The window opens at the user's scale, text size, keys and theme.
        ASSERT_FLOAT_EQ (editor->getUiScale(), 1.25f);
        // The width follows from the stored uiScale of 1.25, so this proves the scale was applied
        // to the window and not only read.
        ASSERT_EQ (editor->getWidth(), 1375);
        ASSERT_FLOAT_EQ (Theme::textScale, 1.15f);
        ASSERT_EQ (Theme::currentThemeId, Theme::dark);
        ASSERT_EQ (editor->getUIController().keyCodes[referenceAction], 'Q');
        ASSERT_FALSE (loadKeyboardShortcutsEnabled());
        // The file holds order 14 and the project 15, so 15 here shows the window uses the
        // project's analysis.
        ASSERT_EQ (editor->getSpectrum().getFftOrder(), 15) << "the project's analysis, not the file's";

        // The snapshots are taken after the editor opens and before the panel does, so they hold
        // what the user saw before any panel action.
        const auto fileBefore = storedSettings();
        const auto bytesBefore = fileBytes();
        const auto windowBefore = windowState();

        auto& opened = clickSettings();
        if (c.reset)
        {
            // (10, 10) lies inside the button, so the synthetic click presses it.
            SyntheticMouse::click (opened.getResetButton(), {10.0f, 10.0f});

            // Reset changed every key the capture covers (all but the last used unit, which
            // only the "Default Unit" choice writes, and the analysis, which no page holds: the
            // window shows the project's, the file keeps the user's), and the window with them.
            auto afterReset = storedSettings();
            // These analysis keys are held by no page, so Reset must leave the file's values for
            // them untouched.
            const juce::StringArray analysisKeys {SettingsKeys::fftOrder.key, SettingsKeys::overlapFactor.key,
                                                  SettingsKeys::smoothingMode.key,
                                                  SettingsKeys::curveDecay.key, SettingsKeys::slopeDb.key};
            for (const auto& key : coveredKeys())
            {
                if (analysisKeys.contains (key))
                {
                    EXPECT_EQ (afterReset[key], fileBefore.at (key)) << key;
                }
                else if (key != SettingsKeys::lufsUnit.key && key != SettingsKeys::lufsRelative.key)
                {
                    // Every other covered key must differ after Reset, except the last used unit
                    // and its relative flag, which only the Default Unit choice writes.
                    EXPECT_NE (afterReset[key], fileBefore.at (key)) << key;
                }
            }
            // The scale dropping back to 1 shows Reset reached the open window, not just the file.
            ASSERT_FLOAT_EQ (editor->getUiScale(), 1.0f);
        }
        clickAndWaitForClose (opened.getCancelButton());

        EXPECT_EQ (storedSettings(), fileBefore);
        // The byte check applies only without Reset: after a Reset the file was rewritten, so only
        // its parsed values are held to match.
        if (!c.reset)
        {
            EXPECT_EQ (fileBytes(), bytesBefore) << "an untouched panel writes nothing";
        }
        EXPECT_EQ (windowState(), windowBefore);

        // The next window opens as this one did.
        editor.reset();
        openEditor();
        EXPECT_EQ (windowState(), windowBefore);
        editor.reset();
    }
}

// The meter's unit across a Default Unit change that is then cancelled, starting from different
// stored startup and last used units.
TEST_F (EditorPreferencesCancel, DefaultUnitThenCancelLeavesTheMeterAndTheLastUsedUnit)
{
    struct Case
    {
        const char* name;
        int startupUnit, lastUnit;
        LoudnessUnit clickedInMeter; // before the panel opens; lufs when none
        bool clickMeter;
        int chosenItem; // "Default Unit": 2 LUFS, 3 LU, 4 dBFS
        LoudnessUnit shown, nextWindow;
    };
    // In the second case the meter shows LUFS after the click, but the next window shows dBFS. So
    // it is the stored startup unit, not the meter click, that sets the next window.
    const Case cases[] {
        {"last used LU, dBFS chosen", -1, 1, LoudnessUnit::lufs, false, 4, LoudnessUnit::lu,
         LoudnessUnit::lu},
        {"start in dBFS, LUFS clicked in the meter, LU chosen", 2, 2, LoudnessUnit::lufs, true, 3,
         LoudnessUnit::lufs, LoudnessUnit::dbfs},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OfflineHome userHome;
        // The relative flag is true only when the last used unit is 1, keeping the two keys
        // consistent with each other.
        storeSettings ({{"lufsStartupUnit", c.startupUnit},
                        {"lufsUnit", c.lastUnit},
                        {"lufsRelative", c.lastUnit == 1}});
        auto& e = openEditor();
        // The pill is clicked before the panel opens, so the unit it sets is part of the state
        // that Cancel must restore.
        if (c.clickMeter)
        {
            auto& pill = e.getLufsPanel().getUnitPill (c.clickedInMeter);
            SyntheticMouse::click (pill, pill.getLocalBounds().getCentre().toFloat());
        }
        ASSERT_EQ (e.getLufsPanel().getUnit(), c.shown);
        const auto fileBefore = storedSettings();

        auto& opened = clickSettings();
        // A synchronous notification runs the panel's handler before the asserts below read the
        // meter and the file.
        FindControl::comboBox (opened.getMetersTab(), "Default Unit")
            .setSelectedId (c.chosenItem, juce::sendNotificationSync);
        // Both checks confirm the choice reached the meter and the file, so the later equalities
        // prove a real revert.
        ASSERT_NE (e.getLufsPanel().getUnit(), c.shown);
        ASSERT_NE (storedSettings(), fileBefore);
        clickAndWaitForClose (opened.getCancelButton());

        EXPECT_EQ (e.getLufsPanel().getUnit(), c.shown);
        EXPECT_EQ (storedSettings(), fileBefore);
        editor.reset();
        EXPECT_EQ (openEditor().getLufsPanel().getUnit(), c.nextWindow);
        editor.reset();
    }
}

// Meter values that lie off the sliders' grids must not be snapped by opening, visiting or
// resetting the panel and then cancelling.
TEST_F (EditorPreferencesCancel, MeterValuesOffTheSlidersGridSurviveCancel)
{
    struct Case
    {
        const char* name;
        bool visitMeters, reset;
    };
    for (const auto& c : {Case {"untouched", false, false}, Case {"Meters page shown", true, false},
                          Case {"after Reset", true, true}})
    {
        SCOPED_TRACE (c.name);
        OfflineHome userHome;
        // -14.3, -20.5 and 3.0 are the same off-grid values the user table uses.
        storeSettings ({{"lufsTarget", -14.3}, {"lufsScaleMin", -20.5}, {"lufsScaleMax", 3.0}});
        auto& e = openEditor();
        const auto bytesBefore = fileBytes();
        const auto fileBefore = storedSettings();
        ASSERT_FLOAT_EQ (e.getLufsPanel().getTarget(), -14.3f);
        ASSERT_FLOAT_EQ (e.getLufsPanel().getScaleMin(), -20.5f);

        auto& opened = clickSettings();
        // Showing the Meters page builds or updates its sliders, which would snap the values if
        // they were written back.
        if (c.visitMeters)
            SyntheticMouse::click (opened.getPageButton (PreferencePanel::metersPage), {10.0f, 10.0f});
        if (c.reset)
            SyntheticMouse::click (opened.getResetButton(), {10.0f, 10.0f});
        clickAndWaitForClose (opened.getCancelButton());

        EXPECT_FLOAT_EQ (e.getLufsPanel().getTarget(), -14.3f);
        EXPECT_FLOAT_EQ (e.getLufsPanel().getScaleMin(), -20.5f);
        EXPECT_FLOAT_EQ (e.getLufsPanel().getScaleMax(), 3.0f);
        EXPECT_EQ (storedSettings(), fileBefore);
        if (!c.reset)
        {
            // Without a Reset, not even the file's bytes may change.
            EXPECT_EQ (fileBytes(), bytesBefore);
        }

        editor.reset();
        EXPECT_FLOAT_EQ (openEditor().getLufsPanel().getTarget(), -14.3f);
        EXPECT_FLOAT_EQ (editor->getLufsPanel().getScaleMin(), -20.5f);
        editor.reset();
    }
}

namespace
{
// A synchronous notification runs the button's listeners before the caller reads the state.
void flip (juce::Button& button)
{
    button.setToggleState (!button.getToggleState(), juce::sendNotificationSync);
}

/** The first item that is not the one shown. */
void chooseAnother (juce::ComboBox& box)
{
    // Picks the first item whose id differs from the selected one. With one item or none, nothing
    // changes, and the caller's "nothing changed" expectation reports it.
    for (int i = 0; i < box.getNumItems(); ++i)
        if (const auto id = box.getItemId (i); id != box.getSelectedId())
        {
            box.setSelectedId (id, juce::sendNotificationSync);
            return;
        }
}

/** A value a third of the way along the slider's range (or two thirds, where it already is),
    taken as a click on the track sets it. */
void moveSlider (juce::Slider& slider)
{
    // A third of the way along the range, snapped as a track click would. For example, a range of
    // -120..0 gives -120 + 120 * 0.37 = -75.6 before snapping.
    const auto range = slider.getRange();
    auto value = slider.snapValue (range.getStart() + range.getLength() * 0.37, juce::Slider::absoluteDrag);
    // If the snapped value is already the current one, 0.63 of the range is used instead, so the
    // call always attempts a change.
    if (value == slider.getValue())
        value = range.getStart() + range.getLength() * 0.63;
    slider.setValue (value, juce::sendNotificationSync);
}

// What a plain Cancel does with a control's change: goesBack restores the value from before the
// panel opened, and stays keeps the new one.
enum class OnCancel
{
    goesBack,
    stays
};

/** One control of the panel, the change a user makes with it, and what a plain "Cancel" does
    with that change, as the page's revert list says. */
struct PanelControl
{
    const char* name;
    PreferencePanel::Page page;
    std::function<void (PreferenceTab& page)> change;
    OnCancel onCancel;
};

// The key press is passed in because a binding is captured through the editor's key handling,
// which the test fixture owns.
std::vector<PanelControl> panelControls (std::function<void (int)> pressKeyInEditor)
{
    using P = PreferencePanel;
    // Factories that turn a control title into a change on the page; the titles are string
    // literals, so capturing the pointers is enough.
    const auto toggle = [] (const char* title)
    { return [title] (PreferenceTab& t) { flip (FindControl::button (t, title)); }; };
    const auto combo = [] (const char* title)
    { return [title] (PreferenceTab& t) { chooseAnother (FindControl::comboBox (t, title)); }; };
    const auto slide = [] (const char* title)
    { return [title] (PreferenceTab& t) { moveSlider (FindControl::slider (t, title)); }; };
    const auto back = OnCancel::goesBack;
    const auto stays = OnCancel::stays;

    return {
        {"Min dB", P::analyzerPage, slide ("Min dB"), back},
        {"Max dB", P::analyzerPage, slide ("Max dB"), back},
        {"Min Hz", P::analyzerPage, slide ("Min Hz"), back},
        {"Max Hz", P::analyzerPage, slide ("Max Hz"), back},
        {"To Nyquist", P::analyzerPage, toggle ("To Nyquist"), back},
        {"Freq Scale", P::analyzerPage, combo ("Freq Scale"), back},
        {"Interpolation", P::analyzerPage, toggle ("Interpolation"), back},
        {"Simplify Curve", P::analyzerPage, toggle ("Simplify Curve"), back},
        {"Trans Len", P::analyzerPage, slide ("Trans Len"), back},
        {"a trace colour", P::tracesPage,
         [] (PreferenceTab& t)
         { PreferenceTestSupport::traceSwatch (t, 1).onColourChanged (juce::Colour (0xff405060)); },
         back},
        {"the stacking list", P::tracesPage,
         [] (PreferenceTab& t)
         {
             // The reference dynamic_cast throws if the traces page is not a TracesTab.
             auto& list = *dynamic_cast<TracesTab&> (t).getStackingPanel();
             // Presses at y 90 and drags to y 10 before releasing, moving the lowest row to the
             // top.
             SyntheticMouse::down (list, {50.0f, 90.0f}); // the bottom row to the top
             SyntheticMouse::drag (list, {50.0f, 10.0f});
             SyntheticMouse::up (list, {50.0f, 10.0f});
         },
         stays},
        {"a guide line", P::guidelinesPage,
         [] (PreferenceTab& t)
         { flip (FindControl::button (PreferenceTestSupport::guideLineRow (t, 0), "Enabled")); },
         back},
        {"Theme", P::displayPage, combo ("Theme"), back},
        {"Fill", P::displayPage, combo ("Fill"), back},
        {"Show Tooltip", P::displayPage, toggle ("Show Tooltip"), back},
        {"Split Scope", P::displayPage, toggle ("Split Scope"), back},
        {"Scope dB Cursor", P::displayPage, toggle ("Scope dB Cursor"), back},
        {"Split Spectrum", P::displayPage, toggle ("Split Spectrum"), back},
        {"UI Scale", P::displayPage, combo ("UI Scale"), stays},
        {"Text Size", P::displayPage, combo ("Text Size"), stays},
        {"Brightness", P::displayPage, slide ("Brightness"), stays},
        {"Background", P::displayPage,
         [] (PreferenceTab& t) {
             FindControl::comboBox (t, "Background")
                 .setSelectedId (LookTab::noneChoice, juce::sendNotificationSync);
         },
         stays},
        {"Image Opacity", P::displayPage, slide ("Image Opacity"), stays},
        {"Animate", P::displayPage, toggle ("Animate"), stays},
        {"Band Hints", P::displayPage, toggle ("Band Hints"), stays},
        {"Piano Keys", P::displayPage, toggle ("Piano Keys"), stays},
        {"LUFS Min", P::metersPage, slide ("LUFS Min"), back},
        {"LUFS Max", P::metersPage, slide ("LUFS Max"), back},
        {"LU Target", P::metersPage, slide ("LU Target"), back},
        {"Default Unit", P::metersPage, combo ("Default Unit"), back},
        {"Reset On Play", P::metersPage, toggle ("Reset On Play"), back},
        {"goniometer Display", P::metersPage, combo ("Display"), back},
        {"Analytics", P::systemPage, combo ("Analytics"), stays},
        {"High-DPI Spectrum", P::systemPage, combo ("High-DPI Spectrum"), stays},
        {"Renderer", P::systemPage, combo ("Renderer"), stays},
        {"Shortcuts", P::keysPage, combo ("Shortcuts"), stays},
        {"a key binding", P::keysPage,
         [pressKeyInEditor] (PreferenceTab& t)
         {
             // Clicking the primary action's key button starts capturing a key; the next press in
             // the editor becomes its binding.
             auto& button = PreferenceTestSupport::keyButton (t, primaryAction);
             SyntheticMouse::click (button, button.getLocalBounds().getCentre().toFloat());
             pressKeyInEditor ('7');
             // The button's text shows the captured key, which proves the press reached the
             // capture and not some other handler.
             EXPECT_EQ (button.getButtonText(), "7");
         },
         back},
    };
}
} // namespace

// Every control, first with a plain Cancel and then with Reset before Cancel. After a Reset every
// change goes back, whatever the control's own rule.
TEST_F (EditorPreferencesCancel, EachControlThenCancelKeepsOrPutsBackItsChoiceAndAfterResetEverythingGoesBack)
{
    const auto controls = panelControls ([this] (int code) { press (code); });
    for (const auto reset : {false, true})
    {
        for (const auto& control : controls)
        {
            SCOPED_TRACE (std::string (control.name) + (reset ? ", Reset, Cancel" : ", Cancel"));
            // Each control runs against a freshly written user file and a new editor, so one
            // control's leftovers cannot mask another's.
            OfflineHome userHome;
            writeUserFile (userHome.path());
            openEditor();
            const auto fileBefore = storedSettings();
            const auto windowBefore = windowState();

            auto& opened = clickSettings();
            opened.selectPage (control.page);
            control.change (opened.getPage (control.page));
            const auto fileChanged = storedSettings();
            const auto windowChanged = windowState();
            // The key binding, the only goesBack control on the keys page, is not held to the
            // "nothing changed" check; every other control must change the file or the window.
            if (control.page != PreferencePanel::keysPage || control.onCancel == OnCancel::stays)
            {
                EXPECT_TRUE (fileChanged != fileBefore || windowChanged != windowBefore) << "nothing changed";
            }

            if (reset)
                SyntheticMouse::click (opened.getResetButton(), {10.0f, 10.0f});
            clickAndWaitForClose (opened.getCancelButton());

            // The change is kept only for a stays control with no Reset; every other case must
            // match the snapshots taken before the panel opened.
            const auto kept = !reset && control.onCancel == OnCancel::stays;
            EXPECT_EQ (storedSettings(), kept ? fileChanged : fileBefore);
            EXPECT_EQ (windowState(), kept ? windowChanged : windowBefore);

            // The file holds what the window shows: the next window opens the same.
            const auto windowAfter = windowState();
            editor.reset();
            openEditor();
            EXPECT_EQ (windowState(), windowAfter);
            editor.reset();
        }
    }
}

namespace
{
/** Counts the host gestures of one parameter that began and have not ended. */
class OpenGestures : private juce::AudioProcessorParameter::Listener
{
public:
    // Registers on construction and removes itself on destruction, so the watched parameter must
    // outlive this object.
    explicit OpenGestures (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }
    ~OpenGestures() override { parameter.removeListener (this); }

    int count() const noexcept { return open; }

private:
    void parameterValueChanged (int, float) override {}
    // Each begin adds one and each end subtracts one, so zero means every gesture the host was
    // told of has ended.
    void parameterGestureChanged (int, bool starting) override { open += starting ? 1 : -1; }

    juce::AudioProcessorParameter& parameter;
    int open = 0;
};

/** Where on the slider's track a press or drag sets `proportion` of its range. */
juce::Point<float> pointOnTrack (juce::Slider& slider, double proportion)
{
    const auto range = slider.getRange();
    return {(float) slider.getPositionOfValue (range.getStart() + proportion * range.getLength()),
            (float) slider.getHeight() * 0.5f};
}

/** A slider of the panel, the key its value is stored under (none for the transient length,
    a parameter the host keeps) and what a plain "Cancel" does with what its drag set. */
struct PanelSlider
{
    const char* name;
    PreferencePanel::Page page;
    std::function<juce::Slider&(PreferenceTab&)> find;
    // Null for the transient length, whose value lives in a host parameter rather than the
    // settings file.
    const char* storedKey;
    OnCancel onCancel;
};

std::vector<PanelSlider> panelSliders()
{
    using P = PreferencePanel;
    const auto titled = [] (const char* title)
    {
        return [title] (PreferenceTab& t) -> juce::Slider& { return FindControl::slider (t, title); };
    };
    // Guide line row 1 matches the refLine1 keys stored for these sliders below.
    const auto onGuideLine = [] (const char* title)
    {
        return [title] (PreferenceTab& t) -> juce::Slider&
        { return FindControl::slider (PreferenceTestSupport::guideLineRow (t, 1), title); };
    };
    const auto back = OnCancel::goesBack;
    return {
        {"Min dB", P::analyzerPage, titled ("Min dB"), "minDb", back},
        {"Max dB", P::analyzerPage, titled ("Max dB"), "maxDb", back},
        {"Min Hz", P::analyzerPage, titled ("Min Hz"), "minFreq", back},
        {"Max Hz", P::analyzerPage, titled ("Max Hz"), "maxFreq", back},
        {"Trans Len", P::analyzerPage, titled ("Trans Len"), nullptr, back},
        {"a guide line's slope", P::guidelinesPage, onGuideLine ("Slope"), "refLine1Slope", back},
        {"a guide line's anchor", P::guidelinesPage, onGuideLine ("Anchor"), "refLine1AnchorDb", back},
        {"Brightness", P::displayPage, titled ("Brightness"), "displayBrightness", OnCancel::stays},
        {"Image Opacity", P::displayPage, titled ("Image Opacity"), "skinBgOpacity", OnCancel::stays},
        {"LUFS Min", P::metersPage, titled ("LUFS Min"), "lufsScaleMin", back},
        {"LUFS Max", P::metersPage, titled ("LUFS Max"), "lufsScaleMax", back},
        {"LU Target", P::metersPage, titled ("LU Target"), "lufsTarget", back},
    };
}
} // namespace

// For each slider and each way out (Escape cancels, Ctrl+S saves), a drag is left half done when
// the panel closes, then the pointer keeps moving and releases.
TEST_F (EditorPreferencesCancel, ASliderDragUnderWayWhenThePanelIsCancelledOrSavedChangesNothingAfterIt)
{
    struct WayOut
    {
        const char* name;
        juce::KeyPress key;
        bool saves;
    };
    const WayOut waysOut[] {
        {"Escape", juce::KeyPress (juce::KeyPress::escapeKey), false},
        {"Ctrl+S", juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0), true},
    };
    for (const auto& way : waysOut)
    {
        for (const auto& s : panelSliders())
        {
            SCOPED_TRACE (std::string (s.name) + ", " + way.name);
            OfflineHome userHome;
            writeUserFile (userHome.path());
            openEditor();
            const auto fileBefore = storedSettings();
            const auto windowBefore = windowState();
            // Watches the transient length parameter from before the drag, so a gesture begun by
            // that slider and never ended shows up as a count above zero.
            const OpenGestures gestures (*processor->parameters.getParameter ("transientLength"));

            auto& opened = clickSettings();
            opened.selectPage (s.page);
            auto& slider = s.find (opened.getPage (s.page));
            // Presses at 0.2 and drags to 0.4 without releasing, leaving the drag under way when
            // the key closes the panel.
            SyntheticMouse::down (slider, pointOnTrack (slider, 0.2));
            SyntheticMouse::drag (slider, pointOnTrack (slider, 0.4));
            const auto windowShown = windowState();
            const auto valueShown = slider.getValue();
            // The drag must change the window before the close; otherwise the checks after the
            // close would prove nothing.
            ASSERT_NE (windowShown, windowBefore) << "the drag acts on the window at once";

            // What the user sees when the panel closes is what stays: Save keeps it, and so does
            // Cancel where the page's revert list keeps the slider's value.
            ASSERT_TRUE (pressKey (way.key));
            // Only a cancel on a goesBack slider restores the earlier window; a save, or a stays
            // slider, keeps what the drag showed.
            const auto goesBack = !way.saves && s.onCancel == OnCancel::goesBack;
            const auto windowKept = goesBack ? windowBefore : windowShown;
            EXPECT_EQ (windowState(), windowKept);
            const auto fileAtClose = storedSettings();
            // The close itself must end any host gesture the drag opened, before the mouse is ever
            // released.
            EXPECT_EQ (gestures.count(), 0) << "the close ends the gesture the drag began";
            if (goesBack)
            {
                EXPECT_EQ (fileAtClose, fileBefore);
            }
            else if (s.storedKey != nullptr)
            {
                // The value is compared with a small tolerance, since the file stores it as text
                // and the slider holds a double.
                EXPECT_NEAR (PreferenceTestSupport::stored (s.storedKey).getDoubleValue(), valueShown, 1.0e-3)
                    << "the file holds the value the window shows";
            }

            // The pointer goes on moving and lets go: the hidden page's slider follows it alone.
            SyntheticMouse::drag (slider, pointOnTrack (slider, 0.8));
            SyntheticMouse::up (slider, pointOnTrack (slider, 0.8));
            EXPECT_EQ (windowState(), windowKept);
            EXPECT_EQ (storedSettings(), fileAtClose);
            EXPECT_EQ (gestures.count(), 0) << "every gesture the host was told of ended";

            // The panel may still exist after the key; the reopen below waits until it is gone.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return panel() == nullptr; }, 2000));
            EXPECT_EQ (windowState(), windowKept);
            editor.reset();
            openEditor();
            EXPECT_EQ (windowState(), windowKept) << "the next window opens as this one shows";
            editor.reset();
        }
    }
}

// Display keys pressed while the panel is open: the spectrum split goes back with the Display
// page, while the analysis keys store at once and stay, with or without a Reset.
TEST_F (EditorPreferencesCancel,
        DisplayKeysWhileThePanelIsOpenFollowTheDisplayPagesRevertAndWindowAndFileAgree)
{
    struct Case
    {
        const char* name;
        int key;
        bool reset;
        OnCancel onCancel;
    };
    // X switches the spectrum's split (the Display page puts it back); S, D, O and F step the
    // analysis, which the hint bar owns and stores at once: it stays, a Reset or not.
    const Case cases[] {
        {"X", 'x', false, OnCancel::goesBack},    {"X, Reset", 'x', true, OnCancel::goesBack},
        {"F", 'f', false, OnCancel::stays},       {"F, Reset", 'f', true, OnCancel::stays},
        {"S, Reset", 's', true, OnCancel::stays}, {"D, Reset", 'd', true, OnCancel::stays},
        {"O, Reset", 'o', true, OnCancel::stays},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OfflineHome userHome;
        // No user file is written here, so the keys act on whatever the fresh home starts with.
        openEditor();
        const auto fileBefore = storedSettings();
        const auto windowBefore = windowState();

        auto& opened = clickSettings();
        // The key goes to the editor with the panel open, and must change the window before the
        // cancel.
        ASSERT_TRUE (press (c.key));
        const auto fileAfterKey = storedSettings();
        const auto windowAfterKey = windowState();
        ASSERT_NE (windowAfterKey, windowBefore);
        if (c.reset)
            SyntheticMouse::click (opened.getResetButton(), {10.0f, 10.0f});
        clickAndWaitForClose (opened.getCancelButton());

        EXPECT_EQ (windowState(), c.onCancel == OnCancel::stays ? windowAfterKey : windowBefore);
        if (c.onCancel == OnCancel::goesBack)
        {
            EXPECT_EQ (storedSettings(), fileBefore);
        }
        else
        {
            // The analysis as the key left it, in the window and the file.
            const auto textOf = [] (const std::map<juce::String, juce::String>& file, const char* key)
            {
                const auto found = file.find (key);
                return found == file.end() ? juce::String ("<absent>") : found->second;
            };
            const auto fileNow = storedSettings();
            // The five analysis keys the hint bar stores, checked one by one so a failure names
            // the key.
            for (const auto* key : {"fftOrder", "overlapFactor", "curveDecay", "slopeDb", "smoothingMode"})
            {
                EXPECT_EQ (textOf (fileNow, key), textOf (fileAfterKey, key)) << key;
            }
        }

        // The window after the cancel is the reference: reopening from the file must reproduce it.
        const auto windowAfter = windowState();
        editor.reset();
        openEditor();
        EXPECT_EQ (windowState(), windowAfter) << "the next window opens as this one shows";
        editor.reset();
    }
}

} // namespace EditorPreferencesCancelTests
