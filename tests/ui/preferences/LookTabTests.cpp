/*
 * Tests the Look page of the preferences panel against the fixture's spectrum, scope, waterfall,
 * display-state model and the shared Theme and SkinBackground state. Theme, fill and tooltip act
 * on the views at once but reach the settings file only on Save. UI scale, text size, the toggles,
 * brightness and the background are written as soon as they change; a slider being dragged writes
 * once, at the end of the drag. Cancel puts back the first group plus the two splits and the dB
 * cursor, as the page found them, and keeps the rest. showPictureChooser is replaced so a test can
 * answer the picture dialog, even after the panel is gone.
 */
#include "FindControl.h"
#include "PreferenceTestSupport.h"
#include "ScopedSkinSettings.h"
#include "ui/look/Theme.h"

#include <tuple>

namespace LookTabTests
{
using namespace PreferenceTestSupport;
using LookTabTest = PanelTest;

namespace
{
/** A small valid PNG in the test's home folder. */
juce::File writePicture (const juce::File& folder, const juce::String& name)
{
    // An 8 by 8 RGB image written as PNG, so the file decodes as a real picture. The stream
    // flushes when it is destroyed at the end of the function, before the caller reads the file.
    juce::Image image (juce::Image::RGB, 8, 8, true);
    auto file = folder.getChildFile (name);
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

// Item texts in list order, so a whole combo can be compared with one expected list.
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
    // Each case stores a UI scale, a text scale and a theme, opens the panel and checks which item
    // each combo shows. For example, scale 1.3 shows item 4 and 0.6 shows item 1. Text scales 1.2
    // and 1.1 both show item 2, and theme id 12 shows item 1.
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

        // The page reads the values set just above when the panel opens.
        auto& t = openPanel().getLookTab();
        EXPECT_EQ (FindControl::comboBox (t, "UI Scale").getSelectedId(), c.uiItem) << c.uiScale;
        EXPECT_EQ (FindControl::comboBox (t, "Text Size").getSelectedId(), c.textItem) << c.textScale;
        EXPECT_EQ (FindControl::comboBox (t, "Theme").getSelectedId(), c.themeItem) << c.theme;
    }

    auto& t = panel->getLookTab();
    EXPECT_EQ (itemTexts (FindControl::comboBox (t, "Theme")),
               juce::StringArray ({"Balanced", "Dark", "Light", "Halloween", "Merry Christmas", "Techno",
                                   "DnB", "Hip-Hop", "SynthWave", "Corvalune"}));
    EXPECT_EQ (itemTexts (FindControl::comboBox (t, "Fill")),
               juce::StringArray ({"No Fill", "Gradient (high CPU)", "Solid"}));
    // Opening the page and reading its combos must call none of the handlers that write to the
    // log.
    EXPECT_EQ (log.total(), 0);
}

TEST_F (LookTabTest, ThemeFillAndTooltipAreLiveAndWaitForSave)
{
    auto& p = openPanel();
    auto& t = p.getLookTab();

    // Item 9 is "SynthWave", the ninth theme in the list. It is saved later as theme id 8, so
    // stored theme ids run one below the item ids.
    FindControl::comboBox (t, "Theme").setSelectedId (9, juce::sendNotificationSync); // "SynthWave"
    // Fill item 3 ("Solid") sets fill mode 2, so fill items are also one above the mode.
    FindControl::comboBox (t, "Fill").setSelectedId (3, juce::sendNotificationSync);
    FindControl::button (t, "Show Tooltip").setToggleState (false, juce::sendNotificationSync);

    // The theme is applied and its palette copied into Theme at once, through one call of the
    // theme handler, but the file stays untouched until Save.
    EXPECT_EQ (Theme::currentThemeId, Theme::synthWave);
    EXPECT_EQ (Theme::background, Theme::getPalette (Theme::synthWave).background);
    EXPECT_EQ (themeHandlerCalls, 1);
    EXPECT_EQ (spectrum.getFillMode(), 2);
    EXPECT_FALSE (spectrum.getShowTooltip());
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "<absent>");
    EXPECT_EQ (stored ("fillMode"), "<absent>");

    // Picking the same theme again applies it again.
    FindControl::comboBox (t, "Theme").setSelectedId (9, juce::sendNotificationSync);
    // Selecting the id already shown sends no change notification in JUCE, so onChange is called
    // by hand to check that the theme is applied a second time.
    FindControl::comboBox (t, "Theme").onChange();
    EXPECT_EQ (themeHandlerCalls, 2);

    p.save();
    EXPECT_EQ (stored (SettingsKeys::uiTheme.key), "8");
    EXPECT_EQ (stored ("fillMode"), "2");
    EXPECT_EQ (stored ("showTooltip"), "0");
}

TEST_F (LookTabTest, ScaleTextSizeTogglesAndBackgroundAreStoredAtOnce)
{
    auto& t = openPanel().getLookTab();

    // UI scale item 5 is stored at once as 1.5, and the uiScale handler is logged with "1.50".
    FindControl::comboBox (t, "UI Scale").setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (stored (SettingsKeys::uiScale.key), "1.5");
    EXPECT_EQ (log.last["uiScale"], "1.50");

    // Text size item 3 sets 1.3 and is stored at once. Because a text-scale handler is set, the
    // theme handler is not called.
    FindControl::comboBox (t, "Text Size").setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (Theme::textScale, 1.3f);
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::textScale.key).getDoubleValue(), 1.3f);
    EXPECT_EQ (log.count ("textScale"), 1);
    EXPECT_EQ (themeHandlerCalls, 0) << "the text-scale handler's owner re-colours, once";

    // Each toggle reaches its view or model and the file at once; piano keys and band hints go
    // through displayState to the spectrum.
    FindControl::button (t, "Split Scope").setToggleState (true, juce::sendNotificationSync);
    FindControl::button (t, "Split Spectrum").setToggleState (true, juce::sendNotificationSync);
    FindControl::button (t, "Scope dB Cursor").setToggleState (false, juce::sendNotificationSync);
    FindControl::button (t, "Piano Keys").setToggleState (true, juce::sendNotificationSync);
    FindControl::button (t, "Band Hints").setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (scope.getSplitView());
    EXPECT_TRUE (spectrum.getDisplaySettings().splitSpectrum);
    EXPECT_FALSE (scope.getDbCursor());
    EXPECT_EQ (stored (SettingsKeys::splitView.key), "1");
    EXPECT_EQ (stored (SettingsKeys::splitSpectrum.key), "1");
    EXPECT_EQ (stored (SettingsKeys::scopeDbCursor.key), "0");
    EXPECT_EQ (stored (SettingsKeys::pianoKeyboard.key), "1");
    EXPECT_EQ (stored (SettingsKeys::bandHints.key), "0");
    EXPECT_TRUE (displayState.get (DisplayValues::pianoKeyboard));
    EXPECT_TRUE (SpectrumAnalyzerTestAccess::pianoKeyboard (spectrum));
    EXPECT_FALSE (displayState.get (DisplayValues::bandHints));
    EXPECT_FALSE (spectrum.getBandHints());

    // Animate reaches the shared SkinBackground and the file at once.
    FindControl::button (t, "Animate").setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (SkinBackground::instance().getAnimate());
    EXPECT_EQ (stored (SettingsKeys::skinBgAnimate.key), "0");
}

TEST_F (LookTabTest, WithoutATextScaleHandlerATextSizeReColoursThroughTheThemeHandler)
{
    auto& p = openPanel();
    // With no text-scale handler, a text size change falls back to the theme handler, which runs
    // once; item 2 is 1.15.
    p.onTextScaleChanged = nullptr;

    FindControl::comboBox (p.getLookTab(), "Text Size").setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (Theme::textScale, 1.15f);
    EXPECT_EQ (themeHandlerCalls, 1);
}

TEST_F (LookTabTest, ASliderDragActsOnEveryStepAndStoresOnceAtTheRelease)
{
    auto& t = openPanel().getLookTab();
    // The page is given its size and laid out before its sliders are used.
    t.setBounds (0, 0, 596, 464);
    t.resized();

    int writes = 0;
    juce::String lastStored = "<absent>";
    // Sets a value and counts a write each time the stored text differs from the last text seen,
    // so a file left unchanged counts nothing.
    const auto step = [&] (juce::Slider& slider, double value, const juce::String& key)
    {
        slider.setValue (value, juce::sendNotificationSync);
        const auto now = stored (key);
        writes += now != lastStored ? 1 : 0;
        lastStored = now;
    };

    // Calls the slider's drag callbacks directly to mark a drag. Each step between them reaches
    // all three views, but no write happens until the drag ends, and then the last value, 1.8, is
    // stored.
    FindControl::slider (t, "Brightness").onDragStart();
    for (double v : {1.2, 1.4, 1.6, 1.8})
    {
        step (FindControl::slider (t, "Brightness"), v, SettingsKeys::displayBrightness.key);
        EXPECT_FLOAT_EQ (spectrum.getBrightness(), (float) v);
        EXPECT_FLOAT_EQ (scope.getBrightness(), (float) v);
        EXPECT_FLOAT_EQ (waterfall.getBrightness(), (float) v);
    }
    EXPECT_EQ (writes, 0);
    FindControl::slider (t, "Brightness").onDragEnd();
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::displayBrightness.key).getDoubleValue(), 1.8f);

    // Starts from the opacity text stored now, so the count only notes writes made by this drag.
    lastStored = stored (SettingsKeys::skinBgOpacity.key);
    FindControl::slider (t, "Image Opacity").onDragStart();
    for (double v : {0.5, 0.6, 0.7})
    {
        step (FindControl::slider (t, "Image Opacity"), v, SettingsKeys::skinBgOpacity.key);
        EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), (float) v);
    }
    EXPECT_EQ (writes, 0);
    FindControl::slider (t, "Image Opacity").onDragEnd();
    EXPECT_FLOAT_EQ ((float) stored (SettingsKeys::skinBgOpacity.key).getDoubleValue(), 0.7f);

    // A typed value stores at once.
    FindControl::slider (t, "Brightness").setValue (0.5, juce::sendNotificationSync);
    // With no drag under way, a value change is stored at once.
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
    // Begins from the theme-default background at opacity 0.35, and the list holds no picture yet.
    SkinBackground::instance().setBackground (SkinBackground::themeDefault, {}, 0.35f);
    EXPECT_EQ (itemTexts (FindControl::comboBox (t, "Background")),
               juce::StringArray ({"Theme default", "None", "Choose image..."}));

    // "Choose image..." goes back to the current choice and asks; cancelling stores nothing.
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    // Picking "Choose image..." moves the selection straight back to the current choice, since
    // nothing is chosen until the dialog answers. The dialog starts in the user's pictures folder.
    EXPECT_EQ (FindControl::comboBox (t, "Background").getSelectedId(), LookTab::themeDefaultChoice);
    EXPECT_EQ (startFolder, juce::File::getSpecialLocation (juce::File::userPicturesDirectory));
    // An empty File counts as a cancelled dialog: the background stays as it was and nothing is
    // stored.
    answer (juce::File());
    EXPECT_EQ (stored (SettingsKeys::skinBgMode.key), "<absent>");

    // A file that is no picture is ignored.
    auto notAPicture = home.path().getChildFile ("notes.png");
    // A file named like a PNG but holding text is rejected: the mode and the stored path stay
    // unchanged.
    notAPicture.replaceWithText ("not a picture");
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    answer (notAPicture);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::themeDefault);
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), "<absent>");

    // Stored at once, so the picture chosen next is shown at 0.6.
    FindControl::slider (t, "Image Opacity").setValue (0.6, juce::sendNotificationSync);
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    answer (picture);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::imageFile);
    EXPECT_EQ (SkinBackground::instance().getPath(), picture.getFullPathName());
    EXPECT_EQ (stored (SettingsKeys::skinBgMode.key), "2");
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), picture.getFullPathName());
    // The picture is listed by its name between "None" and "Choose image...", and it is selected
    // as pictureChoice.
    EXPECT_EQ (itemTexts (FindControl::comboBox (t, "Background")),
               juce::StringArray ({"Theme default", "None", "sunset.png", "Choose image..."}));
    EXPECT_EQ (FindControl::comboBox (t, "Background").getSelectedId(), LookTab::pictureChoice);

    // "None" keeps the file listed; choosing it again shows it with the same opacity.
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::noneChoice, juce::sendNotificationSync);
    // "None" hides the background but keeps the file in the list, and choosing it again brings
    // back image mode at the same opacity.
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::none);
    EXPECT_TRUE (itemTexts (FindControl::comboBox (t, "Background")).contains ("sunset.png"));
    FindControl::comboBox (t, "Background")
        .setSelectedId (LookTab::pictureChoice, juce::sendNotificationSync);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::imageFile);
    EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), 0.6f);

    // The next dialog starts in the picture's folder.
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    // The next dialog starts in the folder of the last picture instead of the pictures folder.
    EXPECT_EQ (startFolder, home.path());

    // "Reset" forgets the file.
    t.resetToDefaults();
    // Reset takes the picture out of the list and stores an empty path.
    EXPECT_EQ (itemTexts (FindControl::comboBox (t, "Background")),
               juce::StringArray ({"Theme default", "None", "Choose image..."}));
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), "");
}

TEST_F (LookTabTest, ADialogAnsweringAfterThePanelClosedChangesNothing)
{
    std::function<void (const juce::File&)> answer;
    // The dialog's callback is kept, the panel is destroyed, and then the dialog answers. The late
    // answer must neither set the background nor store a path.
    auto& t = openPanel().getLookTab();
    t.showPictureChooser = [&] (const juce::File&, std::function<void (const juce::File&)> onChosen)
    { answer = std::move (onChosen); };
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);

    panel.reset();
    answer (writePicture (home.path(), "late.png"));
    EXPECT_NE (SkinBackground::instance().getPath(), home.path().getChildFile ("late.png").getFullPathName());
    EXPECT_EQ (stored (SettingsKeys::skinBgPath.key), "<absent>");
}

TEST_F (LookTabTest, PictureNamesAreTheTextAfterTheLastSeparator)
{
    // Both separators count, so Windows and POSIX paths give the same name.
    EXPECT_EQ (LookTab::pictureDisplayName ("C:\\Users\\me\\Pictures\\sky.jpg"), "sky.jpg");
    EXPECT_EQ (LookTab::pictureDisplayName ("/home/me/Pictures/sky.jpg"), "sky.jpg");
    EXPECT_EQ (LookTab::pictureDisplayName ("sky.jpg"), "sky.jpg");
    // A path ending in a separator gives an empty name.
    EXPECT_EQ (LookTab::pictureDisplayName ("/home/me/"), "");
}

TEST_F (LookTabTest, CancelPutsBackThemeFillTooltipSplitsAndDbCursorAndKeepsTheRest)
{
    // Sets a known state before the panel opens and snapshots the file, the spectrum's values and
    // the model, so each later check can be compared with them.
    Theme::applyTheme (Theme::dark);
    spectrum.setFillMode (1);
    RawSettings::write (SettingsKeys::uiScale.key, 1.25);
    const auto fileBefore = storedSettings();
    const auto viewBefore = spectrumValues (spectrum);
    const auto modelBefore = displayState.createSnapshot();
    auto& p = openPanel();
    auto& t = p.getLookTab();

    // Changes every control on the page, including Theme item 3 and Fill item 3.
    FindControl::comboBox (t, "Theme").setSelectedId (3, juce::sendNotificationSync);
    FindControl::comboBox (t, "Fill").setSelectedId (3, juce::sendNotificationSync);
    FindControl::comboBox (t, "Text Size").setSelectedId (3, juce::sendNotificationSync);
    FindControl::comboBox (t, "UI Scale").setSelectedId (5, juce::sendNotificationSync);
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::noneChoice, juce::sendNotificationSync);
    FindControl::slider (t, "Brightness").setValue (0.4, juce::sendNotificationSync);
    // Flips each toggle from whatever it shows, so the test does not depend on starting values.
    for (const auto* toggle : {"Show Tooltip", "Split Scope", "Scope dB Cursor", "Split Spectrum",
                               "Piano Keys", "Band Hints", "Animate"})
    {
        auto& button = FindControl::button (t, toggle);
        button.setToggleState (!button.getToggleState(), juce::sendNotificationSync);
    }
    // A dialog still open and a drag still under way when the panel is cancelled.
    std::function<void (const juce::File&)> answer;
    // Leaves a picture dialog open and an opacity drag unfinished at the moment of Cancel.
    t.showPictureChooser = [&] (const juce::File&, std::function<void (const juce::File&)> onChosen)
    { answer = std::move (onChosen); };
    FindControl::comboBox (t, "Background").setSelectedId (LookTab::chooseChoice, juce::sendNotificationSync);
    auto& opacity = FindControl::slider (t, "Image Opacity");
    opacity.onDragStart();
    opacity.setValue (0.9, juce::sendNotificationSync);
    const auto animate = SkinBackground::instance().getAnimate();
    // The log and the handler count are cleared so that only what Cancel does is counted.
    log = {};
    themeHandlerCalls = 0;

    // After Cancel, the late dialog answer and the end of the drag are delivered; the drag end is
    // called only if the callback is still set.
    p.cancel();
    answer (writePicture (home.path(), "late.png"));
    if (opacity.onDragEnd)
        opacity.onDragEnd();

    // Put back: the theme, the fill, the tooltip, the two splits and the dB cursor, in the views
    // and the file; the theme is re-applied through its handler and the trace colours follow.
    EXPECT_EQ (Theme::currentThemeId, Theme::dark);
    EXPECT_EQ (spectrum.getFillMode(), 1);
    EXPECT_TRUE (spectrum.getShowTooltip());
    EXPECT_FALSE (spectrum.getDisplaySettings().splitSpectrum);
    EXPECT_FALSE (scope.getSplitView());
    EXPECT_TRUE (scope.getDbCursor());
    // The model's scope split, spectrum split and dB cursor equal their snapshot before the panel
    // opened.
    for (const auto value : {DisplayState::Value::scopeSplitView, DisplayState::Value::spectrumSplit,
                             DisplayState::Value::scopeDbCursor})
        EXPECT_EQ (displayState.createSnapshot().values[(size_t) value], modelBefore.values[(size_t) value]);
    // These file entries are as they were, or absent where they were absent.
    for (const auto& key : {SettingsKeys::splitView.key, SettingsKeys::splitSpectrum.key,
                            SettingsKeys::scopeDbCursor.key, SettingsKeys::uiTheme.key})
        EXPECT_EQ (stored (key), fileBefore.count (key) != 0 ? fileBefore.at (key) : "<absent>") << key;
    // Putting the theme back runs the theme handler once, sets the trace colours once, and logs
    // one "restoreWindow" with an empty argument.
    EXPECT_EQ (themeHandlerCalls, 1);
    EXPECT_EQ (log.count ("traceColours"), 1);
    EXPECT_EQ (log.count ("restoreWindow"), 1);
    EXPECT_EQ (log.last["restoreWindow"], "");

    // Kept, in the window and the file: UI scale, text size, brightness, background (the drag
    // under way ends with its value), band hints and piano keys. Nothing re-applies them.
    EXPECT_EQ (Theme::textScale, 1.3f);
    // Brightness keeps 0.4 in all three views, and band hints and piano keys keep their flipped
    // values.
    EXPECT_EQ (spectrum.getBrightness(), 0.4f);
    EXPECT_EQ (scope.getBrightness(), 0.4f);
    EXPECT_EQ (waterfall.getBrightness(), 0.4f);
    EXPECT_EQ (displayState.get (DisplayValues::bandHints),
               !modelBefore.values[(size_t) DisplayState::Value::bandHints]);
    EXPECT_EQ (displayState.get (DisplayValues::pianoKeyboard),
               !modelBefore.values[(size_t) DisplayState::Value::pianoKeyboard]);
    // The background stays "None" and takes 0.9 from the unfinished drag, while the late picture
    // does not land.
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::none);
    EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), 0.9f);
    EXPECT_EQ (SkinBackground::instance().getAnimate(), animate);
    EXPECT_NE (SkinBackground::instance().getPath(), home.path().getChildFile ("late.png").getFullPathName())
        << "the dialog's late answer does not land";
    // The kept settings stay in the file: UI scale 1.5 from item 5, text 1.3, brightness 0.4,
    // opacity 0.9, and the model's current band hints and piano keys.
    for (const auto& [key, value] :
         {std::pair {SettingsKeys::uiScale.key, 1.5},
          {SettingsKeys::textScale.key, 1.3},
          {SettingsKeys::displayBrightness.key, 0.4},
          {SettingsKeys::skinBgMode.key, (double) SkinBackground::none},
          {SettingsKeys::skinBgOpacity.key, 0.9},
          {SettingsKeys::skinBgAnimate.key, animate ? 1.0 : 0.0},
          {SettingsKeys::bandHints.key, displayState.get (DisplayValues::bandHints) ? 1.0 : 0.0},
          {SettingsKeys::pianoKeyboard.key, displayState.get (DisplayValues::pianoKeyboard) ? 1.0 : 0.0}})
        EXPECT_NEAR (stored (key).getDoubleValue(), value, 1.0e-6) << key;
    // Nothing kept is applied again: neither the text-scale nor the UI-scale handler runs.
    EXPECT_EQ (log.count ("textScale"), 0);
    EXPECT_EQ (log.count ("uiScale"), 0);
    // The spectrum's values differ from before because the brightness was kept.
    EXPECT_NE (spectrumValues (spectrum), viewBefore) << "the brightness stayed";
}

TEST_F (LookTabTest, ResetAppliesAndStoresTheDefaults)
{
    ScopedSkinSettings restoreSkin;
    Theme::applyTheme (Theme::techno);
    Theme::setTextScale (1.3f);
    spectrum.setFillMode (2);
    spectrum.setShowTooltip (false);
    displayState.set (DisplayValues::scopeSplitView, true);
    displayState.set (DisplayValues::brightness, 0.4f);
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.8f);
    SkinBackground::instance().setAnimate (false);
    auto& t = openPanel().getLookTab();

    // Reset applies the defaults to the theme, views, model, background and controls, and it
    // stores them at once without Save.
    t.resetToDefaults();

    EXPECT_EQ (Theme::currentThemeId, Theme::balanced);
    EXPECT_EQ (Theme::textScale, 1.0f);
    EXPECT_EQ (spectrum.getFillMode(), 0);
    EXPECT_TRUE (spectrum.getShowTooltip());
    EXPECT_FALSE (scope.getSplitView());
    EXPECT_TRUE (scope.getDbCursor());
    EXPECT_EQ (spectrum.getBrightness(), 1.0f);
    EXPECT_EQ (FindControl::slider (t, "Brightness").getValue(), 1.0);
    EXPECT_EQ (SkinBackground::instance().getMode(), SkinBackground::themeDefault);
    EXPECT_FLOAT_EQ (SkinBackground::instance().getOpacity(), 0.35f);
    EXPECT_TRUE (SkinBackground::instance().getAnimate());
    EXPECT_NEAR (FindControl::slider (t, "Image Opacity").getValue(), 0.35, 1.0e-6);
    EXPECT_EQ (FindControl::comboBox (t, "Theme").getSelectedId(), 1);
    EXPECT_EQ (FindControl::comboBox (t, "UI Scale").getSelectedId(), 3);
    EXPECT_EQ (FindControl::comboBox (t, "Text Size").getSelectedId(), 1);

    // Each default is stored in the text shown, for example UI scale "1.0" and skin mode "0".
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

    // Both scale handlers are logged with "1.00", and the theme handler runs once.
    EXPECT_EQ (log.last["uiScale"], "1.00");
    EXPECT_EQ (log.last["textScale"], "1.00");
    EXPECT_TRUE (displayState.get (DisplayValues::bandHints));
    EXPECT_FALSE (displayState.get (DisplayValues::pianoKeyboard));
    EXPECT_EQ (themeHandlerCalls, 1);
}

TEST_F (LookTabTest, TheModelsTogglesShowWhatTheModelHoldsWhileThePageIsOpen)
{
    // Values the window has from elsewhere, not stored.
    displayState.restore (DisplayValues::scopeSplitView, true);
    // restore puts values into the model without storing them, so the file keeps none of them.
    displayState.restore (DisplayValues::scopeDbCursor, false);
    displayState.restore (DisplayValues::brightness, 0.7f);
    auto& p = openPanel (false);
    auto& t = p.getLookTab();

    // The toggles and the slider show what the model holds, not what the file holds.
    EXPECT_TRUE (FindControl::button (t, "Split Scope").getToggleState());
    EXPECT_FALSE (FindControl::button (t, "Scope dB Cursor").getToggleState());
    EXPECT_NEAR (FindControl::slider (t, "Brightness").getValue(), 0.7, 1.0e-6);

    // A key switches the spectrum's split while the page is open: the page shows it, and
    // Cancel puts back what the page found; band hints changed meanwhile stay.
    displayState.set (DisplayValues::spectrumSplit, true);
    // Changes made in the model while the page is open show on its toggles at once.
    EXPECT_TRUE (FindControl::button (t, "Split Spectrum").getToggleState());
    displayState.set (DisplayValues::bandHints, false);
    EXPECT_FALSE (FindControl::button (t, "Band Hints").getToggleState());

    // A toggle on the page changes the model and stores the value at once.
    FindControl::button (t, "Split Scope").setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (displayState.get (DisplayValues::scopeSplitView));
    EXPECT_EQ (stored (SettingsKeys::splitView.key), "0");

    // Cancel restores both splits as the page found them: scope split back to true, and spectrum
    // split back to false in the model and the view.
    p.cancel();
    EXPECT_TRUE (displayState.get (DisplayValues::scopeSplitView));
    EXPECT_FALSE (displayState.get (DisplayValues::spectrumSplit));
    EXPECT_FALSE (spectrum.getDisplaySettings().splitSpectrum);
    // Band hints, changed outside the page, keep that value; the stored "0" was written by the
    // model.
    EXPECT_FALSE (displayState.get (DisplayValues::bandHints));
    EXPECT_EQ (stored (SettingsKeys::bandHints.key), "0") << "the key's choice, stored by the model";
    // The scope split's entry goes back to absent, as it was in the file when the panel opened.
    EXPECT_EQ (stored (SettingsKeys::splitView.key), "<absent>") << "as the file was when the panel opened";
}

} // namespace LookTabTests
