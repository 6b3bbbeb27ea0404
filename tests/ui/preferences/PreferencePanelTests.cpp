/*
 * Tests the settings panel as a whole, each test on a PanelTest fixture that supplies the
 * spectrum, the oscilloscope, the key controller and a log of what the editor is told. It checks
 * the layout of the page area, the page-button row and the action row, at the standard size and
 * when narrow. The page buttons must act as a radio row, and Save and Cancel must close through
 * onSave and onClose. Opening and cancelling must leave settings, views, the parameter and the
 * theme as they were, while Save stores the spectrum settings, the theme and the key table.
 * Further tests cover a live theme change, the text scale, and Reset followed by Cancel, both in
 * the file and in what a later window loads.
 */
#include "ComponentRender.h"
#include "PreferenceTestSupport.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/SpectrumSettings.h"

namespace PreferencePanelTests
{
using namespace PreferenceTestSupport;
using PreferencePanelTest = PanelTest;

// At the standard size every page fills the same area, from x 8 to 604 and from y 78 to 542.
TEST_F (PreferencePanelTest, LaysOutThePageAreaAndTheActionRowOfAStandardPanel)
{
    auto& p = openPanel();

    for (int page = 0; page < PreferencePanel::numPages; ++page)
        EXPECT_EQ (p.getPage (page).getBounds(), juce::Rectangle<int> (8, 78, 596, 464));

    // Save and Cancel are 74 wide with a gap of 4 (128 + 74 + 4 = 206, and 206 + 74 + 4 = 284).
    // Reset runs from 284 to the page area's right edge at 604, a width of 320, and shares its
    // bottom of 542.
    EXPECT_EQ (p.getSaveButton().getBounds(), juce::Rectangle<int> (128, 512, 74, 30));
    EXPECT_EQ (p.getCancelButton().getBounds(), juce::Rectangle<int> (206, 512, 74, 30));
    EXPECT_EQ (p.getResetButton().getBounds(), juce::Rectangle<int> (284, 512, 320, 30));

    // Centred row at the buttons' ideal widths, gaps of 4 to 8.
    const auto& first = p.getPageButton (0);
    // The page buttons are read back after layout, so the checks below hold for whatever ideal
    // widths the buttons report.
    const auto& last = p.getPageButton (PreferencePanel::numPages - 1);
    EXPECT_EQ (first.getY(), 42);
    EXPECT_EQ (first.getHeight(), 28);
    // The row is centred: the space from 8 to the first button matches the space from the last
    // button to 604, to within a pixel for rounding.
    EXPECT_NEAR (first.getX() - 8, 604 - last.getRight(), 1);
    for (int i = 1; i < PreferencePanel::numPages; ++i)
    {
        const auto gap = p.getPageButton (i).getX() - p.getPageButton (i - 1).getRight();
        EXPECT_GE (gap, 4);
        EXPECT_LE (gap, 8);
        // At the standard size each button keeps its ideal width, so only the gaps vary.
        EXPECT_EQ (p.getPageButton (i).getWidth(), p.getPageButton (i).getIdealWidth());
    }
}

// When the ideal widths do not fit, the buttons are cut to equal widths with gaps of 4.
TEST_F (PreferencePanelTest, ANarrowPanelGetsSevenEqualPageButtons)
{
    auto& p = openPanel();
    p.setSize (300, 400);

    // (300 - 24 - 24) / 7 = 252 / 7 = 36, so button i starts at 8 + 40 * i. The last button ends
    // at 8 + 6 * 40 + 36 = 284, leaving the same 16-pixel right margin as at the standard size.
    const auto width = (300 - 24 - 24) / 7;
    for (int i = 0; i < PreferencePanel::numPages; ++i)
        EXPECT_EQ (p.getPageButton (i).getBounds(),
                   juce::Rectangle<int> (8 + i * (width + 4), 42, width, 28));

    // The action row keeps its indent and cuts its widths to what is left.
    EXPECT_EQ (p.getSaveButton().getBounds(), juce::Rectangle<int> (128, 362, 74, 30));
    // The row spans 276 pixels from 8 to 284. The 120-pixel indent, Save, Cancel and their gaps
    // take all of it, so Reset's width works out to 0 here.
    EXPECT_EQ (p.getResetButton().getWidth(), 276 - 120 - 74 - 4 - 74 - 4);
}

// The panel opens on the analyzer page with its button lit.
TEST_F (PreferencePanelTest, PageButtonsAreARadioRowThatNamesTheShownPage)
{
    auto& p = openPanel();
    EXPECT_EQ (p.getCurrentPage(), PreferencePanel::analyzerPage);
    EXPECT_TRUE (p.getPageButton (0).getToggleState());

    // The traces page is clicked twice, so a click on the page already shown must keep it shown
    // and lit.
    for (int page : {PreferencePanel::keysPage, PreferencePanel::displayPage, PreferencePanel::tracesPage,
                     PreferencePanel::tracesPage})
    {
        click (p.getPageButton (page));
        EXPECT_EQ (p.getCurrentPage(), page);
        for (int i = 0; i < PreferencePanel::numPages; ++i)
        {
            EXPECT_EQ (p.getPage (i).isVisible(), i == page) << "page " << i;
            EXPECT_EQ (p.getPageButton (i).getToggleState(), i == page) << "button " << i;
        }
    }

    // The actions never stay lit.
    click (p.getResetButton());
    // Reset is a plain button: it is not left toggled and does not close the panel.
    EXPECT_FALSE (p.getResetButton().getToggleState());
    EXPECT_EQ (log.count ("close"), 0);
}

// Save calls onSave before onClose, while Cancel calls only onClose.
TEST_F (PreferencePanelTest, SaveAndCancelCloseThroughTheirCallbacksInOrder)
{
    auto& p = openPanel();
    std::vector<std::string> order;
    p.onSave = [&order] { order.push_back ("save"); };
    p.onClose = [&order] { order.push_back ("close"); };

    click (p.getSaveButton());
    EXPECT_EQ (order, (std::vector<std::string> {"save", "close"}));

    order.clear();
    click (p.getCancelButton());
    EXPECT_EQ (order, (std::vector<std::string> {"close"}));

    // Unbound callbacks are skipped.
    p.onSave = nullptr;
    p.onClose = nullptr;
    // With both callbacks null, save and cancel must still run without calling anything.
    p.save();
    p.cancel();
}

TEST_F (PreferencePanelTest, OpeningAndCancellingOnEveryPageChangesNoSettingAndNoView)
{
    // Settings a previous session left, none of them at their defaults.
    RawSettings::write (SettingsKeys::lufsScaleMin.key, -30.0);
    // Every value here differs from its default, so a page that wrote its defaults on opening or
    // cancelling would change the file.
    RawSettings::write (SettingsKeys::lufsScaleMax.key, 0.0);
    RawSettings::write (SettingsKeys::lufsTarget.key, -14.0);
    RawSettings::write (SettingsKeys::lufsStartupUnit.key, 1);
    RawSettings::write (SettingsKeys::goniometerMode.key, 1);
    RawSettings::write (SettingsKeys::uiScale.key, 1.25);
    RawSettings::write (SettingsKeys::splitView.key, true);
    Theme::applyTheme (Theme::synthWave);
    spectrum.setLevelRange (-70.0f, 0.0f);
    spectrum.setFillMode (2);
    scope.setSplitView (true);

    // A fresh panel is opened for each page, and the settings, the spectrum view and the parameter
    // are captured before it opens.
    for (int page = 0; page < PreferencePanel::numPages; ++page)
    {
        const auto settingsBefore = storedSettings();
        const auto viewBefore = spectrumValues (spectrum);
        const auto parameterBefore = transientLength().getValue();

        auto& p = openPanel();
        p.selectPage (page);
        click (p.getCancelButton());

        EXPECT_EQ (storedSettings(), settingsBefore) << "page " << page;
        EXPECT_EQ (spectrumValues (spectrum), viewBefore) << "page " << page;
        EXPECT_EQ (transientLength().getValue(), parameterBefore);
        EXPECT_TRUE (scope.getSplitView());
        EXPECT_EQ (Theme::currentThemeId, Theme::synthWave);
        // Nothing else was told but the oscilloscope, whose trace colours the Traces page puts
        // back on Cancel.
        EXPECT_EQ (log.calls["traceColours"], 1) << "page " << page;
        // The total of 2 is the one traceColours call plus the close.
        EXPECT_EQ (log.total(), 2) << "only onClose, page " << page;
        // The theme was not changed, so Cancel must not re-apply it.
        EXPECT_EQ (themeHandlerCalls, 0);
        log = {};
    }
}

TEST_F (PreferencePanelTest, SaveStoresTheSpectrumSettingsTheThemeAndTheKeyTable)
{
    auto& p = openPanel();
    p.setLiveKeyTable (&controller);
    p.loadKeyTable();

    spectrum.setLevelRange (-80.0f, -6.0f);
    // Choosing a theme applies it at once but stores nothing until Save.
    p.getLookTab().themeBox.setSelectedId (3, juce::sendNotificationSync); // "Light"
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "<absent>");
    EXPECT_EQ (stored ("minDb"), "<absent>");

    p.save();

    // Save stores the chosen Light theme as "1", and the spectrum range set directly on the view,
    // as minDb and maxDb.
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "1");
    EXPECT_EQ (stored ("minDb"), "-80.0");
    EXPECT_EQ (stored ("maxDb"), "-6.0");
    EXPECT_EQ (stored (SettingsKeys::keyRemapKey (2)), "82");
}

TEST_F (PreferencePanelTest, AThemeChosenOnTheDisplayPageReColoursEveryPageAndCancelPutsItBack)
{
    Theme::applyTheme (Theme::dark);
    auto& p = openPanel();
    p.selectPage (PreferencePanel::metersPage);

    p.getLookTab().themeBox.setSelectedId (3, juce::sendNotificationSync); // "Light"
    EXPECT_EQ (Theme::currentThemeId, Theme::light);
    // The theme handler runs once for the change, and the meters label and the Save button take
    // the Light palette while the meters page is shown.
    EXPECT_EQ (themeHandlerCalls, 1);
    EXPECT_EQ (p.getMetersTab().scaleMinLabel.findColour (juce::Label::textColourId),
               juce::Colour (Theme::getPalette (Theme::light).textBright));
    EXPECT_EQ (p.getSaveButton().colour, juce::Colour (Theme::getPalette (Theme::light).buttonText));

    // Cancel re-applies Dark, which calls the handler a second time, and the theme key is still
    // absent because nothing was saved.
    p.cancel();
    EXPECT_EQ (Theme::currentThemeId, Theme::dark);
    EXPECT_EQ (themeHandlerCalls, 2);
    EXPECT_EQ (p.getMetersTab().scaleMinLabel.findColour (juce::Label::textColourId),
               juce::Colour (Theme::getPalette (Theme::dark).textBright));
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "<absent>");
}

TEST_F (PreferencePanelTest, TextScaleChangedSelectsTheTextSizeAndReFontsThePages)
{
    auto& p = openPanel();

    // Scales of 1.1 and 1.2 select item 2, while 1.225 and 1.3 select item 3. The switch between
    // the two items therefore lies between 1.2 and 1.225.
    for (const auto& [scale, item] : {std::pair {1.0f, 1}, {1.1f, 2}, {1.2f, 2}, {1.225f, 3}, {1.3f, 3}})
    {
        Theme::setTextScale (scale);
        p.textScaleChanged();
        EXPECT_EQ (p.getLookTab().textSizeBox.getSelectedId(), item) << scale;
        // The label's font follows the scale at 14 points times the scale, for example 14 * 1.3 =
        // 18.2.
        EXPECT_FLOAT_EQ (p.getSpectrumTab().minDbLabel.getFont().getHeight(), 14.0f * Theme::textScale);
    }
    // Changing the text scale reports nothing to the editor.
    EXPECT_EQ (log.total(), 0);
}

//==============================================================================
// Reset, then Cancel: the window goes back to what it showed at opening, and so does the file.

TEST_F (PreferencePanelTest, ResetThenCancelLeavesTheFileAsItWasForEverythingCancelPutsBack)
{
    // A user who saved their own look once: theme, ranges, fill, tooltip, colours of two themes.
    Theme::applyTheme (Theme::dark);
    // The saved look is built in Dark, so the colour keys written below are the Dark ones.
    spectrum.applyThemeColours();
    spectrum.setLevelRange (-70.0f, -3.0f);
    spectrum.setFrequencyRange (30.0f, 16000.0f);
    spectrum.setFollowNyquist (false);
    spectrum.setFillMode (2);
    spectrum.setShowTooltip (false);
    spectrum.setInterpolation (true);
    spectrum.setMidColour (juce::Colour (0xff112233));
    spectrum.setRefSideColour (juce::Colour (0xff445566));
    saveSpectrumSettings (spectrum);
    saveUiTheme (Theme::dark);
    // A colour stored for a theme that is not current, which Cancel must leave as it was.
    RawSettings::write (themedColourKey (SettingsKeys::sideColour, Theme::synthWave), (int) 0xff778899);

    const auto before = storedSettings();
    const auto viewBefore = spectrumValues (spectrum);

    auto& p = openPanel();
    // Reset applies and stores the balanced theme ("2") and the default fill mode at once, before
    // Save or Cancel.
    click (p.getResetButton());
    EXPECT_EQ (Theme::currentThemeId, Theme::balanced);
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "2");
    EXPECT_EQ (stored ("fillMode"), "0");
    click (p.getCancelButton());

    EXPECT_EQ (Theme::currentThemeId, Theme::dark);
    EXPECT_EQ (spectrumValues (spectrum), viewBefore);

    // Pages that store at once keep Reset's values where Cancel does not put them back (System,
    // Keys, the Display page's scale, text size, brightness, background, band hints and
    // piano keys, and the stacking order, which saves itself). Keys that Cancel stores again may have been added with their defaults;
    // everything else reads as before, and Reset's keys for other themes are gone.
    const auto keptFromReset = [] (const juce::String& key)
    {
        // These keys keep Reset's values after Cancel.
        static const juce::StringArray keys {
            SettingsKeys::analyticsConsent.key,  SettingsKeys::highDpiSpectrum.key,
            SettingsKeys::softwareRenderer.key,  SettingsKeys::keyboardShortcutsEnabled.key,
            SettingsKeys::uiScale.key,           SettingsKeys::textScale.key,
            SettingsKeys::displayBrightness.key, SettingsKeys::bandHints.key,
            SettingsKeys::pianoKeyboard.key,     SettingsKeys::curveDrawOrder.key};
        // Background keys and key remaps are matched by prefix, because they come in numbered or
        // named families.
        return keys.contains (key) || key.startsWith ("skinBg") ||
               key.startsWith (SettingsKeys::keyRemapPrefix);
    };
    // Cancel writes these keys again, so they may now exist with their default values even if they
    // were absent before.
    const auto storedAgainByCancel = [] (const juce::String& key)
    {
        static const juce::StringArray keys {
            SettingsKeys::lufsScaleMin.key,   SettingsKeys::lufsScaleMax.key,
            SettingsKeys::lufsTarget.key,     SettingsKeys::lufsResetOnPlay.key,
            SettingsKeys::goniometerMode.key, SettingsKeys::lufsStartupUnit.key,
            SettingsKeys::splitView.key,      SettingsKeys::splitSpectrum.key,
            SettingsKeys::scopeDbCursor.key};
        return keys.contains (key);
    };

    auto after = storedSettings();
    // Every key that existed before either keeps Reset's value or reads exactly as before.
    for (const auto& [key, value] : before)
    {
        if (keptFromReset (key))
            continue;
        EXPECT_EQ (after[key], value) << key;
    }
    // A key present after, other than those two groups, must have existed before. So any key Reset
    // wrote for another theme must be gone.
    for (const auto& [key, value] : after)
    {
        if (keptFromReset (key) || storedAgainByCancel (key))
            continue;
        EXPECT_EQ (before.count (key), 1u) << key << " was added";
    }
    // The synthWave colour written directly before opening survives the Reset and the Cancel.
    EXPECT_EQ (after[themedColourKey (SettingsKeys::sideColour, Theme::synthWave)],
               juce::String ((int) 0xff778899));
}

// After Reset and Cancel, the stored settings must rebuild the view the user still sees.
TEST_F (PreferencePanelTest, AfterResetAndCancelTheNextSpectrumLoadsWhatThisOneShows)
{
    Theme::applyTheme (Theme::light);
    spectrum.applyThemeColours();
    spectrum.setLevelRange (-100.0f, 6.0f);
    spectrum.setMidColour (juce::Colour (0xff102030));
    saveSpectrumSettings (spectrum);
    saveUiTheme (Theme::light);

    auto& p = openPanel();
    p.resetAll();
    p.cancel();

    // A second window opening now: the stored theme, then the stored spectrum settings.
    ScopedThemeState keep;
    // The stored theme is applied first so that the second analyzer reads its colours under the
    // Light theme's keys.
    Theme::applyTheme (loadUiTheme());
    SpectrumAnalyzer second;
    loadSpectrumSettings (second);
    EXPECT_EQ (Theme::currentThemeId, Theme::light);
    EXPECT_EQ (spectrumValues (second), spectrumValues (spectrum));
    // The mid colour saved under Light comes back, not Reset's default.
    EXPECT_EQ (second.getMidColour(), juce::Colour (0xff102030));
}

} // namespace PreferencePanelTests
