/*
 * Builds and runs the "Display" preferences page. The constructor sets up the default picture
 * dialog, builds the controls and shows the stored values without notification. Only after that
 * does it install the handlers and bind the `DisplayState` values, so building the page stores
 * nothing. Each handler writes its value to one of four places: `SkinBackground::instance()`, the
 * spectrum settings, the display model or a stored key. It then repaints the window or calls the
 * owner's callbacks. Slider drags only preview their value, and a counter drops answers from
 * picture dialogs that the page no longer waits for.
 */
#include "ui/preferences/LookTab.h"

#include "core/SettingsKeys.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/preferences/SpectrumSettings.h"

namespace
{
// Pixel sizes used by `resized`: the row label width, the slider text box, the gaps between
// columns and sections, and the heights of the two-row boxes and the toggle band.
constexpr int lookTabLabelWidth = 110;
constexpr int sliderBoxWidth = 50;
constexpr int sliderBoxHeight = 20;
constexpr int columnGap = 12;
constexpr int sectionGap = 8;
constexpr int twoRowBoxHeight = 98;
constexpr int toggleBandHeight = 148;

// Item values in list order: combo id n stands for index n-1, so these must match the texts that
// `buildControls` adds in the same order.
constexpr float uiScales[] {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};
constexpr float textScales[] {1.0f, 1.15f, 1.3f};

// Horizontal slider from 0 to `max` in steps of 0.01, with an editable value box on the right.
void makeUnitSlider (juce::Slider& slider, double max)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, sliderBoxWidth, sliderBoxHeight);
    slider.setRange (0.0, max, 0.01);
}

// Combo ids are 1-based positions in the theme display order; for example, the theme at index 2
// gets id 3.
int themeItemId (int themeId)
{
    const auto& order = Theme::getDisplayOrder();
    const auto found = std::find (order.begin(), order.end(), themeId);
    // Balanced, and any id the list does not hold, select the first item.
    return found == order.end() ? 1 : (int) std::distance (order.begin(), found) + 1;
}

// The reverse of `themeItemId`; an id outside 1..size, such as 0 when nothing is selected, gives
// `Theme::balanced`.
int themeForItem (int itemId)
{
    const auto& order = Theme::getDisplayOrder();
    return itemId >= 1 && itemId <= (int) order.size() ? order[(size_t) itemId - 1] : Theme::balanced;
}

// Item 2 gives mode 1 and item 3 gives mode 2; item 1 and any other id give mode 0.
int fillModeForItem (int itemId)
{
    return itemId == 2 ? 1 : (itemId == 3 ? 2 : 0);
}

// The reverse mapping; an unknown mode shows item 1 ("No Fill").
int itemForFillMode (int mode)
{
    return mode == 1 ? 2 : (mode == 2 ? 3 : 1);
}

// Only an absolute path becomes a file; an empty or relative path gives the empty `juce::File`.
juce::File fileOf (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

} // namespace

//==============================================================================
LookTab::LookTab (ISpectrumDisplaySettings& settingsToUse, DisplayState& displayStateToUse)
    : settings (settingsToUse), displayState (displayStateToUse)
{
    // The chooser is kept in `backgroundChooser` so it stays alive while the asynchronous dialog
    // is open, and `revertChanges` destroys it. A cancelled dialog returns an empty file, which
    // the caller ignores.
    showPictureChooser =
        [this] (const juce::File& startFolder, std::function<void (const juce::File&)> onChosen)
    {
        backgroundChooser = std::make_unique<juce::FileChooser> ("Choose a background image", startFolder,
                                                                 SkinBackground::getImageFileFilter(), true);
        backgroundChooser->launchAsync (
            juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
            [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    };

    // The order matters: the background list only gets its items in `showInitialValues`.
    buildControls();
    showInitialValues();

    // After every initial value is in place: building the page changes nothing.
    installHandlers();
    // Binds the five model toggles and the brightness to `displayState`, and also installs the
    // toggles' own click handlers.
    followModel();
}

LookTab::~LookTab() = default;

void LookTab::buildControls()
{
    setHeading (skinHeading, "Skin");
    setHeading (appearanceHeading, "Appearance");
    setHeading (layoutHeading, "Layout");
    setHeading (helpHeading, "On-screen help");

    for (auto id : Theme::getDisplayOrder())
        themeBox.addItem (Theme::getName (id), themeItemId (id));
    setRowLabel (themeLabel, "Theme", themeBox);

    // Ids start at 1 and follow `uiScales`, so id 3 ("100%") maps to `uiScales[2]` = 1.0.
    int id = 1;
    for (const auto* text : {"50%", "75%", "100%", "125%", "150%", "200%"})
        uiScaleBox.addItem (text, id++);
    setRowLabel (uiScaleLabel, "UI Scale", uiScaleBox);

    id = 1;
    for (const auto* text : {"100%", "115%", "130%"})
        textSizeBox.addItem (text, id++);
    setRowLabel (textSizeLabel, "Text Size", textSizeBox);

    makeUnitSlider (brightnessSlider, 2.0);
    setRowLabel (brightnessLabel, "Brightness", brightnessSlider);

    setRowLabel (backgroundLabel, "Background", backgroundBox);
    makeUnitSlider (opacitySlider, 1.0);
    setRowLabel (opacityLabel, "Image Opacity", opacitySlider);
    setRowLabel (animateLabel, "Animate", animateToggle);

    // These ids 1..3 are the ones `fillModeForItem` and `itemForFillMode` translate.
    fillBox.addItem ("No Fill", 1);
    fillBox.addItem ("Gradient (high CPU)", 2);
    fillBox.addItem ("Solid", 3);
    setRowLabel (fillLabel, "Fill", fillBox);

    setRowLabel (tooltipLabel, "Show Tooltip", tooltipToggle);
    setRowLabel (bandHintsLabel, "Band Hints", bandHintsToggle);
    setRowLabel (pianoKeysLabel, "Piano Keys", pianoKeysToggle);
    setRowLabel (splitScopeLabel, "Split Scope", splitScopeToggle);
    setRowLabel (dbCursorLabel, "Scope dB Cursor", dbCursorToggle);
    setRowLabel (splitSpectrumLabel, "Split Spectrum", splitSpectrumToggle);

    // `backgroundBox` is added while still empty; `refreshBackgroundChoices` fills it.
    for (auto* c : std::initializer_list<juce::Component*> {
             &skinHeading,         &appearanceHeading, &layoutHeading,   &helpHeading,     &themeBox,
             &themeLabel,          &uiScaleBox,        &uiScaleLabel,    &textSizeBox,     &textSizeLabel,
             &brightnessSlider,    &brightnessLabel,   &backgroundBox,   &backgroundLabel, &opacitySlider,
             &opacityLabel,        &animateToggle,     &animateLabel,    &fillBox,         &fillLabel,
             &tooltipToggle,       &tooltipLabel,      &bandHintsToggle, &bandHintsLabel,  &pianoKeysToggle,
             &pianoKeysLabel,      &splitScopeToggle,  &splitScopeLabel, &dbCursorToggle,  &dbCursorLabel,
             &splitSpectrumToggle, &splitSpectrumLabel})
        addAndMakeVisible (c);
}

// Every value is set with `dontSendNotification`, so no handler stores or applies anything here.
void LookTab::showInitialValues()
{
    const auto& background = SkinBackground::instance();

    themeBox.setSelectedId (themeItemId (Theme::currentThemeId), juce::dontSendNotification);
    refreshBackgroundChoices();
    opacitySlider.setValue (background.getOpacity(), juce::dontSendNotification);
    animateToggle.setToggleState (background.getAnimate(), juce::dontSendNotification);
    // The stored scale snaps to the nearest item: 1.3 lies between 1.15 and 1.4, so it shows item
    // 4 ("125%").
    uiScaleBox.setSelectedId (idForUiScale (loadUiScale (1.0f)), juce::dontSendNotification);
    showTextScale();
    brightnessSlider.setValue (displayState.get (DisplayValues::brightness), juce::dontSendNotification);
    fillBox.setSelectedId (itemForFillMode (settings.getFillMode()), juce::dontSendNotification);
    tooltipToggle.setToggleState (settings.getShowTooltip(), juce::dontSendNotification);
}

void LookTab::installHandlers()
{
    // Goes through `applyTheme`, which reselects the box without notification and then tells the
    // owner.
    themeBox.onChange = [this] { applyTheme (themeForItem (themeBox.getSelectedId())); };

    backgroundBox.onChange = [this]
    {
        // The current path is read first, so switching to "Theme default" or "None" keeps the
        // picture path and the list still offers the picture to return to.
        const auto path = SkinBackground::instance().getPath();
        switch (backgroundBox.getSelectedId())
        {
            case themeDefaultChoice:
                setBackgroundMode (SkinBackground::themeDefault, path);
                break;
            case noneChoice:
                setBackgroundMode (SkinBackground::none, path);
                break;
            case pictureChoice:
                setBackgroundMode (SkinBackground::imageFile, path);
                break;
            case chooseChoice:
                // The list goes back to what shows now; the dialog's answer may change it.
                refreshBackgroundChoices();
                chooseBackgroundImage();
                break;
            default:
                break;
        }
    };

    // Each value change applies and repaints at once. Storing waits for the end of a drag, while a
    // change typed in the value box is stored immediately.
    opacitySlider.onValueChange = [this]
    {
        SkinBackground::instance().setOpacity ((float) opacitySlider.getValue());
        repaintWindow();
        if (!draggingOpacity)
            saveBackground();
    };
    opacitySlider.onDragStart = [this] { draggingOpacity = true; };
    opacitySlider.onDragEnd = [this]
    {
        draggingOpacity = false;
        saveBackground();
    };

    animateToggle.onClick = [this]
    {
        SkinBackground::instance().setAnimate (animateToggle.getToggleState());
        saveBackground();
        repaintWindow();
    };

    uiScaleBox.onChange = [this]
    {
        // An id outside the list, such as 0, gives 1.0.
        const auto scale = uiScaleForId (uiScaleBox.getSelectedId());
        saveUiScale (scale);
        notify (onUiScaleChanged, scale);
    };

    textSizeBox.onChange = [this]
    {
        // The scale is stored and set in `Theme` before the owner hears of it, so the owner's
        // re-font reads the new value.
        const auto scale = textScaleForId (textSizeBox.getSelectedId());
        saveTextScale (scale);
        Theme::setTextScale (scale);

        // The text-scale handler's owner (the editor) re-fonts and re-colours its whole window,
        // this panel included, with one look-and-feel change; the theme handler would send
        // another before it. Without that handler the panel re-colours itself.
        if (onTextScaleChanged)
            onTextScaleChanged (scale);
        else
            notify (onThemeChanged);
    };

    // The model stores the brightness once, when a drag ends.
    brightnessSlider.onValueChange = [this]
    {
        const auto brightness = (float) brightnessSlider.getValue();
        // `preview` shows the value without storing it; `set` writes it to the model, as happens
        // for a value typed into the box.
        if (draggingBrightness)
            displayState.preview (DisplayValues::brightness, brightness);
        else
            displayState.set (DisplayValues::brightness, brightness);
    };
    brightnessSlider.onDragStart = [this] { draggingBrightness = true; };
    brightnessSlider.onDragEnd = [this]
    {
        draggingBrightness = false;
        // The final value is written once, from the slider's position at release.
        displayState.set (DisplayValues::brightness, (float) brightnessSlider.getValue());
    };

    // Fill and tooltip go straight to the settings object, not to a stored key or the model.
    fillBox.onChange = [this] { settings.setFillMode (fillModeForItem (fillBox.getSelectedId())); };
    tooltipToggle.onClick = [this] { settings.setShowTooltip (tooltipToggle.getToggleState()); };
}

void LookTab::followModel()
{
    // A key may change a split while the page is open: the page shows what the model holds.
    bindings.follow (DisplayValues::brightness, [this] (float brightness)
                     { brightnessSlider.setValue (brightness, juce::dontSendNotification); });

    // Each of these shows the model's value and writes the user's choice there, which stores it
    // and which the views' binders follow.
    const std::pair<juce::ToggleButton*, const DisplayValue<bool>*> modelToggles[] {
        {&splitScopeToggle, &DisplayValues::scopeSplitView},
        {&splitSpectrumToggle, &DisplayValues::spectrumSplit},
        {&dbCursorToggle, &DisplayValues::scopeDbCursor},
        {&bandHintsToggle, &DisplayValues::bandHints},
        {&pianoKeysToggle, &DisplayValues::pianoKeyboard}};
    // Structured bindings cannot be captured by a C++17 lambda, so each lambda copies `toggle` and
    // `value` into its own captures. The copied pointers refer to members and static model values,
    // which outlive the loop.
    for (const auto& [toggle, value] : modelToggles)
    {
        bindings.show (*value, [button = toggle] (bool on)
                       { button->setToggleState (on, juce::dontSendNotification); });
        toggle->onClick = [this, button = toggle, value = value]
        { displayState.set (*value, button->getToggleState()); };
    }
}

//==============================================================================
void LookTab::applyTheme (int themeId)
{
    // The box is reselected without notification, so a call from `resetToDefaults` does not come
    // back through `themeBox.onChange`.
    Theme::applyTheme (themeId);
    themeBox.setSelectedId (themeItemId (themeId), juce::dontSendNotification);
    if (onThemeChanged)
        onThemeChanged();
}

void LookTab::showTextScale()
{
    // Snaps to the nearest item; for example, 1.2 is at least 1.075 but below 1.225, so item 2
    // ("115%").
    textSizeBox.setSelectedId (idForTextScale (Theme::textScale), juce::dontSendNotification);
}

//==============================================================================
// Background picture

juce::String LookTab::pictureDisplayName (const juce::String& path)
{
    // The larger index of the two separators wins, so a mixed path such as "C:\pics/sky.png" gives
    // "sky.png", and "dir/" gives an empty name.
    const auto separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    return separator < 0 ? path : path.substring (separator + 1);
}

void LookTab::refreshBackgroundChoices()
{
    const auto& background = SkinBackground::instance();
    const auto path = background.getPath();
    const auto name = pictureDisplayName (path);

    // Ids stay fixed whether or not the picture item is present, so the `BackgroundChoice` values
    // always match the handler's switch.
    backgroundBox.clear (juce::dontSendNotification);
    backgroundBox.addItem ("Theme default", themeDefaultChoice);
    backgroundBox.addItem ("None", noneChoice);
    if (path.isNotEmpty() && name.isNotEmpty())
        backgroundBox.addItem (name, pictureChoice);
    backgroundBox.addItem ("Choose image...", chooseChoice);

    const auto mode = background.getMode();
    // Mode "none" selects "None", and an image mode with a path selects the picture. Any other
    // mode, including an image mode with an empty path, shows "Theme default".
    const auto selected = mode == SkinBackground::none                             ? noneChoice
                          : mode == SkinBackground::imageFile && path.isNotEmpty() ? pictureChoice
                                                                                   : themeDefaultChoice;
    backgroundBox.setSelectedId (selected, juce::dontSendNotification);
}

void LookTab::setBackgroundMode (int mode, const juce::String& path)
{
    auto& background = SkinBackground::instance();
    // Only the mode and file change; the current opacity is passed back unchanged.
    background.setBackground (mode, fileOf (path), background.getOpacity());
    refreshBackgroundChoices();
    saveBackground();
    repaintWindow();
}

void LookTab::chooseBackgroundImage()
{
    const auto path = SkinBackground::instance().getPath();
    // Starts in the current picture's folder, or in the user's pictures folder when no picture is
    // set.
    const auto start = path.isNotEmpty() ? fileOf (path).getParentDirectory()
                                         : juce::File::getSpecialLocation (juce::File::userPicturesDirectory);

    // With no chooser function there is no dialog and the background stays as it is.
    if (!showPictureChooser)
        return;

    // The dialog may answer after the panel closed or was cancelled: the page is asked for by a
    // safe pointer, and the answer counts only while the page still waits for it.
    showPictureChooser (start,
                        [safeThis = juce::Component::SafePointer<LookTab> (this),
                         request = ++pictureRequest] (const juce::File& chosen)
                        {
                            // For example, a dialog opened when `pictureRequest` becomes 3 is
                            // dropped once a later dialog or "Cancel" raises the count to 4. An
                            // empty file (a cancelled dialog) is ignored as well.
                            if (safeThis != nullptr && safeThis->pictureRequest == request &&
                                chosen != juce::File())
                                safeThis->takeChosenPicture (chosen);
                        });
}

void LookTab::takeChosenPicture (const juce::File& file)
{
    // A file that is not a valid image leaves the background, the list and the stored keys
    // untouched.
    if (!SkinBackground::isValidImageFile (file))
        return;

    auto& background = SkinBackground::instance();
    background.setBackground (SkinBackground::imageFile, file, background.getOpacity());
    refreshBackgroundChoices();
    saveBackground();
    repaintWindow();
}

void LookTab::saveBackground()
{
    const auto& background = SkinBackground::instance();
    // Mode, path, opacity and animation are written together, so the stored keys always describe
    // one consistent background.
    saveSkinBackground (
        {background.getMode(), background.getPath(), background.getOpacity(), background.getAnimate()});
}

void LookTab::repaintWindow()
{
    repaintWindowOf (*this);
}

//==============================================================================
float LookTab::uiScaleForId (int id)
{
    // An id outside 1..6, such as 0 when nothing is selected, gives 1.0.
    return id >= 1 && id <= (int) std::size (uiScales) ? uiScales[id - 1] : 1.0f;
}

int LookTab::idForUiScale (float scale)
{
    // Each threshold lies halfway between two neighbouring items (for example, 1.75 lies between
    // 1.5 and 2.0), so any scale snaps to the nearest item, with ties going up; 1.6 gives 5
    // ("150%").
    return scale >= 1.75f    ? 6
           : scale >= 1.4f   ? 5
           : scale >= 1.15f  ? 4
           : scale >= 0.875f ? 3
           : scale >= 0.625f ? 2
                             : 1;
}

float LookTab::textScaleForId (int id)
{
    return id >= 1 && id <= (int) std::size (textScales) ? textScales[id - 1] : 1.0f;
}

int LookTab::idForTextScale (float scale)
{
    // The thresholds 1.075 and 1.225 are the midpoints between 1.0, 1.15 and 1.3.
    return scale >= 1.225f ? 3 : scale >= 1.075f ? 2 : 1;
}

//==============================================================================
void LookTab::revertChanges()
{
    // An open dialog's answer would land after the panel closed: it is dropped.
    ++pictureRequest;
    // Destroying the chooser also drops the dialog it holds.
    backgroundChooser.reset();

    // Brightness and opacity are kept by "Cancel".
    endSliderDrags();
}

void LookTab::commitChanges()
{
    // A drag still under way is stored before the panel saves.
    endSliderDrags();
}

void LookTab::endSliderDrags()
{
    // A drag still under way already shows its value: it ends here, stored, so that the file
    // holds what the window shows, and the slider reaches nothing afterwards.
    if (draggingBrightness)
        displayState.set (DisplayValues::brightness, (float) brightnessSlider.getValue());
    if (draggingOpacity)
        saveBackground();

    // With all three callbacks cleared, a later release cannot store the value a second time.
    for (auto* slider : {&brightnessSlider, &opacitySlider})
    {
        slider->onValueChange = nullptr;
        slider->onDragStart = nullptr;
        slider->onDragEnd = nullptr;
    }
    // Cleared even when no drag was under way, so no flag outlives the panel's answer.
    draggingBrightness = draggingOpacity = false;
}

void LookTab::resetToDefaults()
{
    using namespace SettingsKeys;

    // Each default is written to the settings and shown without notification, so the control's
    // handler does not run again.
    const auto fill = SpectrumKeys::fillMode.defaultValue;
    settings.setFillMode (fill);
    fillBox.setSelectedId (itemForFillMode (fill), juce::dontSendNotification);
    const auto tooltip = SpectrumKeys::showTooltip.defaultValue;
    settings.setShowTooltip (tooltip);
    tooltipToggle.setToggleState (tooltip, juce::dontSendNotification);
    // These toggles follow the model through `bindings`, so setting the model is enough to update
    // them.
    for (const auto* value :
         {&DisplayValues::scopeSplitView, &DisplayValues::scopeDbCursor, &DisplayValues::spectrumSplit})
        displayState.set (*value, value->defaultValue());

    // The text scale is stored and set in `Theme` before `applyTheme`, and the owner only hears of
    // both scales afterwards.
    const auto text = (float) textScale.defaultValue;
    saveTextScale (text);
    textSizeBox.setSelectedId (idForTextScale (text), juce::dontSendNotification);
    Theme::setTextScale (text);

    applyTheme (uiTheme.defaultValue);

    const auto scale = (float) uiScale.defaultValue;
    saveUiScale (scale);
    uiScaleBox.setSelectedId (idForUiScale (scale), juce::dontSendNotification);
    notify (onUiScaleChanged, scale);
    notify (onTextScaleChanged, text);

    for (const auto* value : {&DisplayValues::bandHints, &DisplayValues::pianoKeyboard})
        displayState.set (*value, value->defaultValue());

    auto& background = SkinBackground::instance();
    // The picture path is dropped (empty file), so `refreshBackgroundChoices` no longer offers the
    // picture item.
    background.setBackground (skinBgMode.defaultValue, juce::File(), skinBgOpacity.defaultValue);
    background.setAnimate (skinBgAnimate.defaultValue);
    opacitySlider.setValue (background.getOpacity(), juce::dontSendNotification);
    animateToggle.setToggleState (background.getAnimate(), juce::dontSendNotification);
    refreshBackgroundChoices();
    saveBackground();
    repaintWindow();

    // Set last through the model, which the slider follows through `bindings.follow`.
    displayState.set (DisplayValues::brightness, DisplayValues::brightness.defaultValue());
}

//==============================================================================
void LookTab::applyThemeColours()
{
    // Re-styles every label, heading and combo box with the current theme colours, after a theme
    // or text-size change.
    for (auto* label : {&themeLabel, &uiScaleLabel, &textSizeLabel, &brightnessLabel, &backgroundLabel,
                        &opacityLabel, &animateLabel, &fillLabel, &tooltipLabel, &bandHintsLabel,
                        &pianoKeysLabel, &splitScopeLabel, &dbCursorLabel, &splitSpectrumLabel})
        styleRowLabel (*label);

    for (auto* heading : {&skinHeading, &appearanceHeading, &layoutHeading, &helpHeading})
        styleHeading (*heading);

    for (auto* box : {&themeBox, &uiScaleBox, &textSizeBox, &fillBox, &backgroundBox})
        styleComboBox (*box, juce::Colour (Theme::textBright), juce::Colour (Theme::surface));
}

void LookTab::resized()
{
    // `addSectionBox` records a box on each layout, so the old boxes are cleared first.
    sectionBoxes.clear();
    auto area = getLocalBounds();

    // Two boxes of a heading over two columns of two rows each.
    const auto twoColumnBox = [this, &area] (juce::Label& heading, juce::Label& l1, juce::Component& c1,
                                             juce::Label& l2, juce::Component& c2, juce::Label& r1,
                                             juce::Component& d1, juce::Label& r2, juce::Component& d2)
    {
        auto content = addSectionBox (area, twoRowBoxHeight);
        heading.setBounds (cutTop (content, rowHeight));
        cutTop (content, rowGap);
        // For a width of 400, the left column gets (400 - 12) / 2 = 194, the gap 12 and the right
        // column 194; `jmax` and `jmin` keep a very narrow width from going negative.
        auto left = content.removeFromLeft (juce::jmax (0, (content.getWidth() - columnGap) / 2));
        content.removeFromLeft (juce::jmin (columnGap, content.getWidth()));
        auto right = content;
        layoutRows (left, {{&l1, &c1}, {&l2, &c2}}, lookTabLabelWidth);
        layoutRows (right, {{&r1, &d1}, {&r2, &d2}}, lookTabLabelWidth);
    };

    twoColumnBox (skinHeading, themeLabel, themeBox, opacityLabel, opacitySlider, backgroundLabel,
                  backgroundBox, animateLabel, animateToggle);
    cutTop (area, sectionGap);
    twoColumnBox (appearanceHeading, uiScaleLabel, uiScaleBox, brightnessLabel, brightnessSlider,
                  textSizeLabel, textSizeBox, fillLabel, fillBox);
    cutTop (area, sectionGap);

    // Below the two boxes, a fixed-height band is split into the same two columns, one box of
    // three toggles each.
    auto band = cutTop (area, toggleBandHeight);
    auto leftBox = band.removeFromLeft (juce::jmax (0, (band.getWidth() - columnGap) / 2));
    band.removeFromLeft (juce::jmin (columnGap, band.getWidth()));

    const auto toggleBox =
        [this] (juce::Rectangle<int> box, juce::Label& heading, std::initializer_list<Row> rows)
    {
        auto content = addSectionBoxAt (box);
        heading.setBounds (cutTop (content, rowHeight));
        cutTop (content, rowGap);
        layoutRows (content, rows, lookTabLabelWidth);
    };

    toggleBox (leftBox, layoutHeading,
               {{&splitScopeLabel, &splitScopeToggle},
                {&splitSpectrumLabel, &splitSpectrumToggle},
                {&pianoKeysLabel, &pianoKeysToggle}});
    toggleBox (band, helpHeading,
               {{&tooltipLabel, &tooltipToggle},
                {&dbCursorLabel, &dbCursorToggle},
                {&bandHintsLabel, &bandHintsToggle}});
}
