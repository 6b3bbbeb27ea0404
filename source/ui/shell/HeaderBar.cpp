/*
 * Lays out and runs the editor's top bar: logo, preset menu button, snapshot, optional
 * calibration, settings and help. Clicks either open async menus through `showMenu` and
 * `showConfirmation`, or forward to `std::function` members the owner assigns. Preset actions go
 * through the `PresetManager` passed to `setPresetManager`; every preset method does nothing while
 * it is null. Each preset action refreshes the button label and may post a short status notice,
 * which the timer clears. Menu and dialog callbacks hold a `SafePointer`, so a header destroyed
 * while one is open is not touched.
 */
#include "ui/shell/HeaderBar.h"

#include "ui/shell/BarIcons.h"
#include "core/PresetManager.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <iterator>

namespace
{
// One font height shared by all five header buttons.
constexpr float headerBarFontHeight = 14.0f;
constexpr float headerBarDividerWidth = 12.0f;
// The snapshot, settings and help buttons are square icons of this side; the preset and
// calibration buttons size to their text.
constexpr float iconButtonSide = 28.0f;
constexpr float iconButtonGap = 8.0f;

constexpr juce::uint8 bottomLineAlpha = 76; // 0.3

// The update badge: a dot at the help button's top right.
constexpr float badgeSize = 6.0f;
// The badge starts this far left of the help button's right edge. At 6 wide, it ends 2 pixels
// inside the button.
constexpr float badgeInsetFromRight = 8.0f;
constexpr float badgeInsetFromTop = 2.0f;

// Keeps the help menu readable even though the help button is only `iconButtonSide` wide.
constexpr int helpMenuMinimumWidth = 160;

// The status notice: between the logo's mark and the preset button.
constexpr float statusFontHeight = 12.0f;
// Left and right margin between the notice and its neighbours, used by `getStatusMessageArea`.
constexpr int statusGap = 12;

juce::String quoted (const juce::String& name)
{
    // Used in status notices and the delete prompt, so a preset named Bass reads as "Bass".
    return "\"" + name + "\"";
}
} // namespace

HeaderBar::HeaderBar (std::function<void()> onSettings, std::function<void()> onCalibration)
    : presetButton (PresetManager::initName, juce::Colour (Theme::buttonText), headerBarFontHeight)
    , calibrationButton ("CAL", juce::Colour (Theme::buttonText), headerBarFontHeight)
    , snapshotButton ("SNAPSHOT", juce::Colour (Theme::buttonText), headerBarFontHeight)
    , settingsButton ("SETTINGS", juce::Colour (Theme::buttonText), headerBarFontHeight)
    , helpButton ("Help", juce::Colour (Theme::buttonText), headerBarFontHeight)
{
    // The logo's callbacks read the members when they run, so later assignments count.
    addAndMakeVisible (logo);
    // The lambdas read `onLogoHotspotClick` and `onLogoAnimationChanged` at call time, so the
    // owner may assign them after construction.
    logo.onHotspotClick = [this]
    {
        if (onLogoHotspotClick)
            onLogoHotspotClick();
    };
    logo.onAnimationToggled = [this] (bool animating)
    {
        if (onLogoAnimationChanged)
            onLogoAnimationChanged (animating);
    };

    // Turns a pill button into a plain push button, so clicking it never leaves it lit.
    const auto makePushButton = [] (PillButton& button)
    {
        button.setToggleable (false);
        button.setClickingTogglesState (false);
        button.setToggleState (false, juce::dontSendNotification);
    };

    makePushButton (presetButton);
    presetButton.onClick = [this] { showPresetMenu(); };
    addAndMakeVisible (presetButton);

    addAndMakeVisible (divider);

    snapshotButton.setIcon (BarIcons::camera());
    makePushButton (snapshotButton);
    snapshotButton.onClick = [this]
    {
        if (onSnapshot)
            onSnapshot();
    };
    addAndMakeVisible (snapshotButton);

    settingsButton.setIcon (BarIcons::gear());
    makePushButton (settingsButton);
    // Settings runs the owner's callback directly; the other buttons go through the header's own
    // handlers.
    settingsButton.onClick = std::move (onSettings);
    addAndMakeVisible (settingsButton);

    helpButton.setIcon (BarIcons::questionMark());
    makePushButton (helpButton);
    helpButton.onClick = [this] { showHelpMenu(); };
    addAndMakeVisible (helpButton);

    makePushButton (calibrationButton);
    // Without an `onCalibration` the CAL button is never made visible, and `resized` then leaves
    // out both it and its gap.
    if (onCalibration)
    {
        calibrationButton.onClick = std::move (onCalibration);
        addAndMakeVisible (calibrationButton);
    }
}

HeaderBar::~HeaderBar()
{
    // Stops the status timer so `timerCallback` cannot fire during destruction. The hover hint
    // handle is dropped explicitly before the members go away.
    stopTimer();
    hoverHint.reset();
}

//==============================================================================
void HeaderBar::setHintManager (HintManager* manager)
{
    hintManager = manager;

    // The header listens to its own buttons so `mouseEnter` and `mouseExit` can push hover hints
    // for them.
    for (auto* button : {&presetButton, &calibrationButton, &snapshotButton, &settingsButton, &helpButton})
        button->addMouseListener (this, false);
}

void HeaderBar::setPresetManager (PresetManager* manager)
{
    presetManager = manager;
    refreshPresetLabel();
}

void HeaderBar::refreshPresetLabel()
{
    if (presetManager == nullptr)
        return;

    // A modified preset shows a trailing asterisk, e.g. "Bass*".
    auto label = presetManager->getCurrentPresetName();
    if (presetManager->isModified())
        label << "*";

    presetButton.setButtonText (label);
    // The button's ideal width depends on its text, so the row is re-laid out.
    resized();
}

void HeaderBar::setUpdateStatus (bool available, const juce::String& version)
{
    // Skips the repaint when nothing changed. The badge is painted in `paintOverChildren`, and the
    // help menu reads `latestVersion` each time it is built.
    if (available == updateAvailable && version == latestVersion)
        return;

    updateAvailable = available;
    latestVersion = version;
    repaint();
}

void HeaderBar::applyThemeColours()
{
    for (auto* button : {&presetButton, &calibrationButton, &snapshotButton, &settingsButton, &helpButton})
    {
        button->colour = juce::Colour (Theme::buttonText);
        button->repaint();
    }
    repaint();
}

void HeaderBar::lookAndFeelChanged()
{
    applyThemeColours();
}

//==============================================================================
void HeaderBar::showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                          std::function<void (int)> onResult)
{
    // Every menu goes through this one method; the result arrives later on the message thread.
    menu.showMenuAsync (options, std::move (onResult));
}

void HeaderBar::showConfirmation (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
{
    juce::AlertWindow::showAsync (options, std::move (onResult));
}

void HeaderBar::showHelpMenu()
{
    juce::PopupMenu menu;
    // The four item ids map, in this order, onto the `actions` array in the result callback below.
    menu.addItem (aboutItemId, "About Tessarin");
    menu.addItem (updatesItemId,
                  updateAvailable ? "Update available: " + latestVersion : "Check for Updates");
    menu.addSeparator();
    menu.addItem (manualItemId, "Manual");

    // The audio settings entry exists only while its callback is assigned.
    if (onAudioSettings)
    {
        menu.addSeparator();
        menu.addItem (audioSettingsItemId, "Audio Settings...");
    }

    const auto options =
        juce::PopupMenu::Options().withTargetComponent (&helpButton).withMinimumWidth (helpMenuMinimumWidth);

    showMenu (menu, options,
              [safeThis = juce::Component::SafePointer<HeaderBar> (this)] (int result)
              {
                  auto* header = safeThis.getComponent();
                  if (header == nullptr)
                      return;

                  // The item is looked up at `actions[result - aboutItemId]`, so a result two past
                  // `aboutItemId` runs `onManual`. Any result outside the four entries, or an
                  // entry whose callback is empty, runs nothing.
                  const std::function<void()>* actions[] {&header->onAbout, &header->onCheckForUpdates,
                                                          &header->onManual, &header->onAudioSettings};
                  if (juce::isPositiveAndBelow (result - aboutItemId, (int) std::size (actions)))
                      if (const auto& action = *actions[result - aboutItemId])
                          action();
              });
}

void HeaderBar::showPresetMenu()
{
    if (presetManager == nullptr)
        return;

    const auto currentName = presetManager->getCurrentPresetName();
    const auto presets = presetManager->getPresetList();
    const auto modified = presetManager->isModified();

    juce::PopupMenu menu;
    // The init entry is never ticked, even when it is the current state.
    menu.addItem (initItemId, PresetManager::initName, true, false);
    menu.addSeparator();

    for (int i = 0; i < presets.size(); ++i)
    {
        const auto& name = presets.getReference (i).name;
        // A preset is ticked only when unmodified and current. After edits, "Bass*" ticks nothing.
        menu.addItem (firstPresetItemId + i, name, true, !modified && name == currentName);
    }

    if (!presets.isEmpty())
        menu.addSeparator();

    menu.addItem (savePresetItemId, "Save Preset...", true, false);
    // Deleting is disabled while the init state is current.
    menu.addItem (deletePresetItemId, "Delete " + quoted (currentName),
                  currentName != PresetManager::initName, false);

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&presetButton)
                             .withMinimumWidth (presetButton.getWidth());

    showMenu (menu, options,
              [safeThis = juce::Component::SafePointer<HeaderBar> (this), presets] (int result)
              {
                  if (auto* header = safeThis.getComponent())
                      header->handlePresetMenuResult (result, presets);
              });
}

void HeaderBar::handlePresetMenuResult (int result, const juce::Array<PresetInfo>& shownList)
{
    if (presetManager == nullptr)
        return;

    if (result == initItemId)
    {
        presetManager->resetToDefaults();
        showStatusMessage ({});
        refreshPresetLabel();
        if (onPresetLoaded)
            onPresetLoaded (PresetManager::initName);
    }
    else if (result == savePresetItemId)
    {
        if (onSavePreset)
            onSavePreset();
    }
    else if (result == deletePresetItemId)
    {
        confirmDeleteOfCurrentPreset();
    }
    else if (juce::isPositiveAndBelow (result - firstPresetItemId, shownList.size()))
    {
        loadPresetFromMenu (shownList.getReference (result - firstPresetItemId));
    }
}

void HeaderBar::loadPresetFromMenu (const PresetInfo& preset)
{
    // Called only from `handlePresetMenuResult`, which has already checked `presetManager`.
    const auto loaded = presetManager->loadPreset (preset);

    // A preset that could not be read changed nothing, so the label keeps the current name.
    refreshPresetLabel();

    if (!loaded)
    {
        // A failed load reports the name and skips `onPresetLoaded`.
        showStatusMessage ("Could not load " + quoted (preset.name));
        return;
    }

    // A successful load also clears any earlier error notice.
    showStatusMessage ({});
    if (onPresetLoaded)
        onPresetLoaded (preset.name);
}

void HeaderBar::confirmDeleteOfCurrentPreset()
{
    const auto currentName = presetManager->getCurrentPresetName();
    const auto presets = presetManager->getPresetList();

    // The current preset is looked up in a fresh list; an unsaved state with no matching file
    // leaves the prompt unshown.
    const auto* match = std::find_if (presets.begin(), presets.end(),
                                      [&] (const PresetInfo& preset) { return preset.name == currentName; });
    if (match == presets.end())
        return;

    // The first button returns 1, the second 0.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("Delete Preset")
                             .withMessage ("Delete " + quoted (currentName) + "? This cannot be undone.")
                             .withButton ("Delete")
                             .withButton ("Cancel")
                             .withAssociatedComponent (this);

    // The handler takes everything it needs through `pending`, because the dialog can outlive the
    // header. The `SafePointer` inside is checked before use.
    showConfirmation (options, [pending = PendingDelete {this, *match, getSharedLnfHolder()}] (int result)
                      { handleDeleteConfirmation (result, pending); });
}

void HeaderBar::handleDeleteConfirmation (int result, const PendingDelete& pending)
{
    auto* header = pending.header.getComponent();
    // Only the Delete button (result 1) proceeds. Cancel, dismissal or a destroyed header do
    // nothing.
    if (result != 1 || header == nullptr || header->presetManager == nullptr)
        return;

    const auto deleted = header->presetManager->deletePreset (pending.preset);

    // A file that is already gone is what the user asked for; one that is still there is not.
    if (!deleted && pending.preset.file.existsAsFile())
        header->showStatusMessage ("Could not delete " + quoted (pending.preset.name));

    // The label is refreshed even after a failure, since the manager may have changed the current
    // preset.
    header->refreshPresetLabel();
}

// The boolean tells the caller whether the save worked, so it can react as well as see the notice.
bool HeaderBar::savePreset (const juce::String& name)
{
    if (presetManager == nullptr)
        return false;

    const auto saved = presetManager->savePreset (name);
    refreshPresetLabel();

    if (!saved)
    {
        showStatusMessage ("Could not save " + quoted (name));
        return false;
    }

    showStatusMessage ({});
    if (onPresetSaved)
        onPresetSaved (name);
    return true;
}

//==============================================================================
void HeaderBar::showStatusMessage (const juce::String& text)
{
    // An empty text cancels the pending clear. Any non-empty text restarts the timer, even if it
    // repeats the current notice.
    if (text.isEmpty())
        stopTimer();
    else
        startTimer (statusMessageMs); // a newer notice gets its full time

    if (text == statusMessage)
        return;

    statusMessage = text;
    // Only the notice's strip is repainted, not the whole bar.
    repaint (getStatusMessageArea());
}

void HeaderBar::timerCallback()
{
    showStatusMessage ({});
}

juce::Rectangle<int> HeaderBar::getStatusMessageArea() const
{
    // The mark's width follows from the logo's height and its design aspect. A logo 30 high with a
    // design three times wider than high ends its mark 90 right of its x.
    const auto markRight =
        logo.getX() + juce::roundToInt ((float) logo.getHeight() / Logo::designHeight * Logo::designWidth);
    const auto left = markRight + statusGap;
    const auto right = presetButton.getX() - statusGap;
    // The width is clamped to 0 when the preset button sits closer than the two gaps, so nothing
    // is drawn.
    return {left, 0, juce::jmax (0, right - left), controlHeight};
}

//==============================================================================
void HeaderBar::resized()
{
    juce::FlexBox row; // the framework's defaults: a row, items stretched, packed from the left

    const auto height = (float) controlHeight;
    const auto item = [&] (juce::Component& c, float width)
    { row.items.add (juce::FlexItem (c).withWidth (width).withHeight (height)); };

    // The logo's flex of 1 takes all width the fixed-size items leave over, pushing the buttons to
    // the right edge.
    row.items.add (juce::FlexItem (logo).withFlex (1.0f).withHeight (height));
    item (presetButton, (float) presetButton.getIdealWidth());
    item (divider, headerBarDividerWidth);
    item (snapshotButton, iconButtonSide);
    // Fixed gaps between the icon buttons are empty flex items of `iconButtonGap` width.
    row.items.add (juce::FlexItem (iconButtonGap, height));
    if (calibrationButton.isVisible())
    {
        item (calibrationButton, (float) calibrationButton.getIdealWidth());
        row.items.add (juce::FlexItem (iconButtonGap, height));
    }
    item (settingsButton, iconButtonSide);
    row.items.add (juce::FlexItem (iconButtonGap, height));
    item (helpButton, iconButtonSide);

    row.performLayout (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()));
}

void HeaderBar::paint (juce::Graphics& g)
{
    SkinBackground::paintBehind (g, *this);

    const auto width = getWidth();
    // A zero-width bar skips the line and the notice, which both depend on the width.
    if (width <= 0)
        return;

    g.setColour (juce::Colour (Theme::outline).withAlpha (bottomLineAlpha));
    g.fillRect (0, getHeight() - 1, width, 1);

    if (statusMessage.isNotEmpty())
    {
        g.setColour (juce::Colour (Theme::accent));
        g.setFont (Typography::makeBoldFont (statusFontHeight));
        // Drawn right-aligned on one line, ending just before the preset button, at full
        // horizontal scale.
        g.drawFittedText (statusMessage, getStatusMessageArea(), juce::Justification::centredRight, 1, 1.0f);
    }
}

void HeaderBar::paintOverChildren (juce::Graphics& g)
{
    if (!updateAvailable)
        return;

    // The badge is painted over the children so the help button does not cover it.
    const auto help = helpButton.getBoundsInParent().toFloat();
    g.setColour (juce::Colour (Theme::primaryTrace));
    g.fillEllipse (help.getRight() - badgeInsetFromRight, help.getY() + badgeInsetFromTop, badgeSize,
                   badgeSize);
}

//==============================================================================
void HeaderBar::mouseEnter (const juce::MouseEvent& e)
{
    // Events on the header itself are skipped; only the buttons registered in `setHintManager`
    // produce hints.
    if (hintManager == nullptr || e.eventComponent == this)
        return;

    struct Hint
    {
        const juce::Component* button;
        const char* keys;
        const char* text;
    };

    const Hint hints[] {{&presetButton, "CLICK", "Preset menu"},
                        {&snapshotButton, "CLICK | KEY E", "Save a PNG of this view"},
                        {&calibrationButton, "CLICK", "Test signal: check the meters"},
                        {&settingsButton, "CLICK", "Analyzer settings"},
                        {&helpButton, "CLICK", "Help menu"}};

    for (const auto& hint : hints)
        if (hint.button == e.eventComponent)
            hoverHint = hintManager->push (hint.keys, hint.text, HintManager::hoverPriority);
}

void HeaderBar::mouseExit (const juce::MouseEvent& e)
{
    if (hintManager == nullptr || e.eventComponent == this)
        return;

    // An empty handle clears the hover hint when the pointer leaves a button.
    hoverHint = HintManager::Handle();
}
