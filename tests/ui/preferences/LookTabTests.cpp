#include "ScopedSkinSettings.h"
#include "PreferenceTestSupport.h"
#include "ui/look/Theme.h"

namespace LookTabTests
{
using namespace PreferenceTestSupport;
using LookTabTest = PanelTest;

namespace
{
/** A small valid PNG in the test's home folder. */
juce::File writePicture (const juce::File& folder, const juce::String& name)
{
    juce::Image image (juce::Image::RGB, 8, 8, true);
    auto file = folder.getChildFile (name);
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}
} // namespace

TEST_F (LookTabTest, ChoicesShowTheStoredAndCurrentValues)
{
    struct Case
    {
        double uiScale;
        int uiItem;
        float textScale;
        int textItem;
        int theme;
        int themeItem;
    };
    for (const auto& c : {Case {1.3, 4, 1.2f, 2, Theme::balanced, 1}, Case {1.8, 6, 1.0f, 1, Theme::dark, 2},
                          Case {0.6, 1, 1.3f, 3, Theme::corvalune, 10}, Case {1.0, 3, 1.1f, 2, 12, 1}})
    {
        RawSettings::write (SettingsKeys::uiScale.key, c.uiScale);
        Theme::setTextScale (c.textScale);
        Theme::applyTheme (c.theme);

        auto& t = openPanel().getLookTab();
        EXPECT_EQ (t.uiScaleBox.getSelectedId(), c.uiItem) << c.uiScale;
        EXPECT_EQ (t.textSizeBox.getSelectedId(), c.textItem) << c.textScale;
        EXPECT_EQ (t.themeBox.getSelectedId(), c.themeItem) << c.theme;
    }

    auto& t = panel->getLookTab();
    EXPECT_EQ (itemTexts (t.themeBox),
               juce::StringArray ({"Balanced", "Dark", "Light", "Halloween", "Merry Christmas", "Techno",
                                   "DnB", "Hip-Hop", "SynthWave", "Corvalune"}));
    EXPECT_EQ (itemTexts (t.fillBox), juce::StringArray ({"No Fill", "Gradient (high CPU)", "Solid"}));
    EXPECT_EQ (log.total(), 0);
}

TEST_F (LookTabTest, ThemeFillAndTooltipAreLiveAndWaitForSave)
{
    auto& p = openPanel();
    auto& t = p.getLookTab();

    t.themeBox.setSelectedId (9, juce::sendNotificationSync); // "SynthWave"
    t.fillBox.setSelectedId (3, juce::sendNotificationSync);
    t.tooltipToggle.setToggleState (false, juce::sendNotificationSync);

    EXPECT_EQ (Theme::currentThemeId, Theme::synthWave);
    EXPECT_EQ (Theme::background, Theme::getPalette (Theme::synthWave).background);
    EXPECT_EQ (themeHandlerCalls, 1);
    EXPECT_EQ (spectrum.getFillMode(), 2);
    EXPECT_FALSE (spectrum.getShowTooltip());
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "<absent>");
    EXPECT_EQ (stored ("fillMode"), "<absent>");

    // Picking the same theme again applies it again.
    t.themeBox.setSelectedId (9, juce::sendNotificationSync);
    t.themeBox.onChange();
    EXPECT_EQ (themeHandlerCalls, 2);

    p.save();
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "8");
    EXPECT_EQ (stored ("fillMode"), "2");
    EXPECT_EQ (stored ("showTooltip"), "0");
}

TEST_F (LookTabTest, ScaleTextSizeTogglesAndBackgroundAreStoredAtOnce)
{
    auto& t = openPanel().getLookTab();

    t.uiScaleBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::uiScale.key), "1.5");
    EXPECT_EQ (log.last["uiScale"], "1.50");

    t.textSizeBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (Theme::textScale, 1.3f);
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::textScale.key).getDoubleValue(), 1.3f);
    EXPECT_EQ (log.count ("textScale"), 1);
    EXPECT_EQ (themeHandlerCalls, 0) << "the text-scale handler's owner re-colours, once";

    t.splitScopeToggle.setToggleState (true, juce::sendNotificationSync);
    t.splitSpectrumToggle.setToggleState (true, juce::sendNotificationSync);
    t.dbCursorToggle.setToggleState (false, juce::sendNotificationSync);
    t.pianoKeysToggle.setToggleState (true, juce::sendNotificationSync);
    t.bandHintsToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (scope.getSplitView());
    EXPECT_TRUE (spectrum.getSplitSpectrum());
    EXPECT_FALSE (scope.getDbCursor());
    EXPECT_EQ (stored (SettingsKeys::splitView.key), "1");
    EXPECT_EQ (stored (SettingsKeys::splitSpectrum.key), "1");
    EXPECT_EQ (stored (SettingsKeys::scopeDbCursor.key), "0");
    EXPECT_EQ (stored (SettingsKeys::pianoKeyboard.key), "1");
    EXPECT_EQ (stored (SettingsKeys::bandHints.key), "0");
    EXPECT_EQ (log.last["piano"], "true");
    EXPECT_EQ (log.last["bandHints"], "false");

    t.animateToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (SkinBackground::instance().getAnimate());
    EXPECT_EQ (stored (SettingsKeys::skinBgAnimate.key), "0");
}

TEST_F (LookTabTest, WithoutATextScaleHandlerATextSizeReColoursThroughTheThemeHandler)
{
    auto& p = openPanel();
    p.onTextScaleChanged = nullptr;

    p.getLookTab().textSizeBox.setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (Theme::textScale, 1.15f);
    EXPECT_EQ (themeHandlerCalls, 1);
}

TEST_F (LookTabTest, ASliderDragActsOnEveryStepAndStoresOnceAtTheRelease)
{
    auto& t = openPanel().getLookTab();
    t.setBounds (0, 0, 596, 464);
    t.resized();

    int writes = 0;
    juce::String lastStored = "<absent>";
    const auto step = [&] (juce::Slider& slider, double value, const juce::String& key)
    {
        slider.setValue (value, juce::sendNotificationSync);
        const auto now = stored (key);
        writes += now != lastStored ? 1 : 0;
        lastStored = now;
    };

    t.brightnessSlider.onDragStart();
    for (double v : {1.2, 1.4, 1.6, 1.8})
    {
        step (t.brightnessSlider, v, SettingsKeys::displayBrightness.key);
        EXPECT_FLOAT_EQ (spectrum.getBrightness(), (float) v);
        EXPECT_FLOAT_EQ (scope.getBrightness(), (float) v);
        EXPECT_EQ (log.last["brightness"], BarTestSupport::arg ((float) v));
    }
    EXPECT_EQ (writes, 0);
    t.brightnessSlider.onDragEnd();
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::displayBrightness.key).getDoubleValue(), 1.8f);

    lastStored = stored (SettingsKeys::skinBgOpacity.key);
    t.opacitySlider.onDragStart();
    for (double v : {0.5, 0.6, 0.7})
    {
        step (t.opacitySlider, v, SettingsKeys::skinBgOpacity.key);
        EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), (float) v);
    }
    EXPECT_EQ (writes, 0);
    t.opacitySlider.onDragEnd();
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::skinBgOpacity.key).getDoubleValue(), 0.7f);

    // A typed value stores at once.
    t.brightnessSlider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::displayBrightness.key).getDoubleValue(), 0.5f);
}

TEST_F (LookTabTest, APictureChosenInTheDialogBecomesTheBackground)
{
    auto& t = openPanel().getLookTab();
    const auto picture = writePicture (home.path(), "sunset.png");
    juce::File startFolder;
    std::function<void (const juce::File&)> answer;
    t.showPictureChooser = [&] (const juce::File& start, std::function<void (const juce::File&)> onChosen)
    {
        startFolder = start;
        answer = std::move (onChosen);
    };
    SkinBackground::instance().setBackground (SkinBackground::themeDefault, {}, 0.35f);
    EXPECT_EQ (itemTexts (t.backgroundBox), juce::StringArray ({"Theme default", "None", "Choose image..."}));

    // "Choose image..." goes back to the current choice and asks; cancelling stores nothing.
    t.backgroundBox.setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    EXPECT_EQ (t.backgroundBox.getSelectedId(), LookTab::themeDefaultChoice);
    EXPECT_EQ (startFolder, juce::File::getSpecialLocation (juce::File::userPicturesDirectory));
    answer (juce::File());
    EXPECT_EQ (stored (SettingsKeys::skinBgMode.key), "<absent>");

    // A file that is no picture is ignored.
    auto notAPicture = home.path().getChildFile ("notes.png");
    notAPicture.replaceWithText ("not a picture");
    t.backgroundBox.setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    answer (notAPicture);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::themeDefault);
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), "<absent>");

    t.opacitySlider.setValue (0.6, juce::sendNotificationSync);
    t.backgroundBox.setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    answer (picture);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::imageFile);
    EXPECT_EQ (SkinBackground::instance().getPath(), picture.getFullPathName());
    EXPECT_EQ (stored (SettingsKeys::skinBgMode.key), "2");
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), picture.getFullPathName());
    EXPECT_EQ (itemTexts (t.backgroundBox),
               juce::StringArray ({"Theme default", "None", "sunset.png", "Choose image..."}));
    EXPECT_EQ (t.backgroundBox.getSelectedId(), LookTab::pictureChoice);

    // "None" keeps the file listed; choosing it again shows it with the same opacity.
    t.backgroundBox.setSelectedId (LookTab::noneChoice, juce::sendNotificationSync);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::none);
    EXPECT_TRUE (itemTexts (t.backgroundBox).contains ("sunset.png"));
    t.backgroundBox.setSelectedId (LookTab::pictureChoice, juce::sendNotificationSync);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::imageFile);
    EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), 0.6f);

    // The next dialog starts in the picture's folder.
    t.backgroundBox.setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    EXPECT_EQ (startFolder, home.path());

    // "Reset" forgets the file.
    t.resetToDefaults();
    EXPECT_EQ (itemTexts (t.backgroundBox), juce::StringArray ({"Theme default", "None", "Choose image..."}));
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), "");
}

TEST_F (LookTabTest, ADialogAnsweringAfterThePanelClosedChangesNothing)
{
    std::function<void (const juce::File&)> answer;
    auto& t = openPanel().getLookTab();
    t.showPictureChooser = [&] (const juce::File&, std::function<void (const juce::File&)> onChosen)
    { answer = std::move (onChosen); };
    t.backgroundBox.setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);

    panel.reset();
    answer (writePicture (home.path(), "late.png"));
    EXPECT_NE (SkinBackground::instance().getPath(), home.path().getChildFile ("late.png").getFullPathName());
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), "<absent>");
}

TEST_F (LookTabTest, PictureNamesAreTheTextAfterTheLastSeparator)
{
    EXPECT_EQ (LookTab::pictureDisplayName ("C:\\Users\\me\\Pictures\\sky.jpg"), "sky.jpg");
    EXPECT_EQ (LookTab::pictureDisplayName ("/home/me/Pictures/sky.jpg"), "sky.jpg");
    EXPECT_EQ (LookTab::pictureDisplayName ("sky.jpg"), "sky.jpg");
    EXPECT_EQ (LookTab::pictureDisplayName ("/home/me/"), "");
}

TEST_F (LookTabTest, CancelPutsBackThemeFillTooltipAndLayoutsButNotTheScale)
{
    Theme::applyTheme (Theme::dark);
    spectrum.setFillMode (1);
    auto& p = openPanel();
    auto& t = p.getLookTab();

    t.themeBox.setSelectedId (3, juce::sendNotificationSync);
    t.fillBox.setSelectedId (3, juce::sendNotificationSync);
    t.tooltipToggle.setToggleState (false, juce::sendNotificationSync);
    t.splitScopeToggle.setToggleState (true, juce::sendNotificationSync);
    t.dbCursorToggle.setToggleState (false, juce::sendNotificationSync);
    t.splitSpectrumToggle.setToggleState (true, juce::sendNotificationSync);
    t.uiScaleBox.setSelectedId (5, juce::sendNotificationSync);
    t.pianoKeysToggle.setToggleState (true, juce::sendNotificationSync);

    p.cancel();

    EXPECT_EQ (Theme::currentThemeId, Theme::dark);
    EXPECT_EQ (spectrum.getFillMode(), 1);
    EXPECT_TRUE (spectrum.getShowTooltip());
    EXPECT_FALSE (scope.getSplitView());
    EXPECT_TRUE (scope.getDbCursor());
    EXPECT_FALSE (spectrum.getSplitSpectrum());
    EXPECT_EQ (stored (SettingsKeys::splitView.key), "0");
    EXPECT_EQ (stored (SettingsKeys::scopeDbCursor.key), "1");
    EXPECT_EQ (stored (SettingsKeys::splitSpectrum.key), "0");
    EXPECT_EQ (stored (SettingsKeys::uiScale.key), "1.5");
    EXPECT_EQ (stored (SettingsKeys::pianoKeyboard.key), "1");
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "<absent>");
}

TEST_F (LookTabTest, ResetAppliesAndStoresTheDefaults)
{
    ScopedSkinSettings restoreSkin;
    Theme::applyTheme (Theme::techno);
    Theme::setTextScale (1.3f);
    spectrum.setFillMode (2);
    spectrum.setShowTooltip (false);
    scope.setSplitView (true);
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.8f);
    SkinBackground::instance().setAnimate (false);
    auto& t = openPanel().getLookTab();

    t.resetToDefaults();

    EXPECT_EQ (Theme::currentThemeId, Theme::balanced);
    EXPECT_EQ (Theme::textScale, 1.0f);
    EXPECT_EQ (spectrum.getFillMode(), 0);
    EXPECT_TRUE (spectrum.getShowTooltip());
    EXPECT_FALSE (scope.getSplitView());
    EXPECT_TRUE (scope.getDbCursor());
    EXPECT_EQ (spectrum.getBrightness(), 1.0f);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::themeDefault);
    EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), 0.35f);
    EXPECT_TRUE (SkinBackground::instance().getAnimate());
    EXPECT_NEAR (t.opacitySlider.getValue(), 0.35, 1.0e-6);
    EXPECT_EQ (t.themeBox.getSelectedId(), 1);
    EXPECT_EQ (t.uiScaleBox.getSelectedId(), 3);
    EXPECT_EQ (t.textSizeBox.getSelectedId(), 1);

    for (const auto& [key, value] : {std::pair {SettingsKeys::uiScale.key, "1.0"},
                                     {SettingsKeys::textScale.key, "1.0"},
                                     {SettingsKeys::splitView.key, "0"},
                                     {SettingsKeys::scopeDbCursor.key, "1"},
                                     {SettingsKeys::splitSpectrum.key, "0"},
                                     {SettingsKeys::bandHints.key, "1"},
                                     {SettingsKeys::pianoKeyboard.key, "0"},
                                     {SettingsKeys::skinBgMode.key, "0"},
                                     {SettingsKeys::skinBgAnimate.key, "1"},
                                     {SettingsKeys::displayBrightness.key, "1.0"}})
        EXPECT_EQ (stored (key), value) << key;

    EXPECT_EQ (log.last["uiScale"], "1.00");
    EXPECT_EQ (log.last["textScale"], "1.00");
    EXPECT_EQ (log.last["bandHints"], "true");
    EXPECT_EQ (log.last["piano"], "false");
    EXPECT_EQ (themeHandlerCalls, 1);
}

TEST_F (LookTabTest, WithoutAnOscilloscopeTheScopeTogglesReadAndStoreTheirKeys)
{
    RawSettings::write (SettingsKeys::splitView.key, true);
    RawSettings::write (SettingsKeys::scopeDbCursor.key, false);
    auto& t = openPanel (false).getLookTab();

    EXPECT_TRUE (t.splitScopeToggle.getToggleState());
    EXPECT_FALSE (t.dbCursorToggle.getToggleState());
    t.splitScopeToggle.setToggleState (false, juce::sendNotificationSync);
    t.brightnessSlider.setValue (0.3, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::splitView.key), "0");
    EXPECT_FLOAT_EQ (spectrum.getBrightness(), 0.3f);
}

} // namespace LookTabTests
