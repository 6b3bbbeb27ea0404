#pragma once

#include "ui/common/DisplayBindings.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <functional>
#include <memory>

/** The "Display" page: colour theme, background picture (mode, opacity, animation), UI scale,
    text size, brightness, the spectrum's fill, the tooltip and band hints, the oscilloscope's
    dB cursor, piano keys and the two split layouts. Every control acts on the editor at once.
    The brightness, the split layouts, the dB cursor, band hints and piano keys are the editor's
    `DisplayState`'s: the page shows them from the model, follows it (a key may change a split
    while the page is open) and writes them there. The theme, fill and tooltip are stored by the
    panel's "Save" and "Reset"; every other control stores its key at once. "Cancel" is the
    panel's: it puts back the theme, fill, tooltip, split layouts and dB cursor and keeps the
    rest (everything goes back after a "Reset"); the page only ends what is under way. Message
    thread. */
class LookTab : public PreferenceTab
{
public:
    /** `displayState` must outlive the page. */
    LookTab (ISpectrumDisplaySettings& settings, DisplayState& displayState);
    ~LookTab() override;

    //==============================================================================
    // What the owner fills; each may be left empty.

    /** "UI Scale" (0.5..2), after storing it. */
    std::function<void (float)> onUiScaleChanged;

    /** "Text Size" (1..1.3), after storing it and setting `Theme::textScale`. Its owner
        re-fonts and re-colours the window; without it the page calls `onThemeChanged`. */
    std::function<void (float)> onTextScaleChanged;

    /** After a theme was applied (the owner re-colours). */
    std::function<void()> onThemeChanged;

    /** Shows the picture chooser and calls `onChosen` with the picked file, or with an empty
        file when the user cancelled. The default opens the system's dialog asynchronously
        ("Choose a background image", "*.png;*.jpg;*.jpeg;*.gif;*.svg"); tests replace it. */
    std::function<void (const juce::File& startFolder, std::function<void (const juce::File&)> onChosen)>
        showPictureChooser;

    //==============================================================================
    void applyThemeColours() override;
    void revertChanges() override;

    /** Ends a brightness or opacity drag under way with its value stored. */
    void commitChanges() override;

    void resetToDefaults() override;
    void resized() override;

    /** Selects the "Text Size" item of `Theme::textScale`, without notification. */
    void showTextScale();

    /** Writes the four skin-background keys from the shared `SkinBackground`. */
    static void saveBackground();

    /** The name the background list shows for a picture path: the text after the last path
        separator (either kind), or the whole path without one. */
    static juce::String pictureDisplayName (const juce::String& path);

    /** UI scale and text size of a combo item and back. */
    static float uiScaleForId (int id);
    static int idForUiScale (float scale);
    static float textScaleForId (int id);
    static int idForTextScale (float scale);

    /** Background list ids. */
    enum BackgroundChoice
    {
        themeDefaultChoice = 1,
        noneChoice = 2,
        pictureChoice = 3,
        chooseChoice = 4
    };

private:
    void buildControls();
    void showInitialValues();
    void installHandlers();
    void refreshBackgroundChoices();
    void chooseBackgroundImage();
    void takeChosenPicture (const juce::File& file);
    void setBackgroundMode (int mode, const juce::String& path);
    void repaintWindow();
    void applyTheme (int themeId);
    void followModel();
    void endSliderDrags();

    ISpectrumDisplaySettings& settings;
    DisplayState& displayState;

    juce::Label skinHeading, appearanceHeading, layoutHeading, helpHeading;
    juce::ComboBox themeBox;
    juce::Label themeLabel;
    juce::ComboBox uiScaleBox;
    juce::Label uiScaleLabel;
    juce::ComboBox textSizeBox;
    juce::Label textSizeLabel;
    juce::Slider brightnessSlider;
    juce::Label brightnessLabel;
    juce::ComboBox backgroundBox;
    juce::Label backgroundLabel;
    juce::Slider opacitySlider;
    juce::Label opacityLabel;
    juce::ToggleButton animateToggle;
    juce::Label animateLabel;
    juce::ComboBox fillBox;
    juce::Label fillLabel;
    juce::ToggleButton tooltipToggle, bandHintsToggle, pianoKeysToggle, splitScopeToggle, dbCursorToggle,
        splitSpectrumToggle;
    juce::Label tooltipLabel, bandHintsLabel, pianoKeysLabel, splitScopeLabel, dbCursorLabel,
        splitSpectrumLabel;

    // A slider drag stores its key once, at the release.
    bool draggingBrightness = false, draggingOpacity = false;
    std::unique_ptr<juce::FileChooser> backgroundChooser;
    // Counts the dialogs the page stopped listening to: an answer carries the count it was
    // asked under, and only the latest question's answer is taken.
    int pictureRequest = 0;
    // Destroyed first: nothing reaches the controls once they go.
    DisplayBindings bindings {displayState};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookTab)
};
