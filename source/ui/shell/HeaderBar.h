#pragma once

#include "core/PresetInfo.h"
#include "ui/common/HintManager.h"
#include "ui/look/PillButton.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/VerticalDivider.h"
#include "ui/shell/Logo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PresetManager;

/** The strip across the top of the editor: the logo on the left and, against the right edge,
    the preset button (the current preset's name, opening the preset menu), a divider and the
    snapshot, calibration ("CAL", when the bar is given a calibration action), settings and help
    buttons. Every action leaves through a callback that the editor
    fills and that is called only when set.

    The preset menu loads a preset, resets to "Init", opens the save dialog (through
    `onSavePreset`) or deletes the current preset after a confirmation. A load or save that
    fails is reported in a short line beside the preset button, and the button keeps the name
    of the preset that is really current.

    Menus and the confirmation box are asynchronous; their results reach the bar through safe
    pointers and do nothing once it is gone. Message thread.
*/
class HeaderBar : public juce::Component, private juce::Timer
{
public:
    /** `onSettings` becomes the settings button's click, `onCalibration` the "CAL" pill's; the
        pill is shown (beside the settings button) only when `onCalibration` is set. */
    HeaderBar (std::function<void()> onSettings, std::function<void()> onCalibration);
    ~HeaderBar() override;

    //==============================================================================
    /** The logo's letter mark was clicked. */
    std::function<void()> onLogoHotspotClick;
    /** The logo's wobble was switched by a click elsewhere on it; argument: the new state. */
    std::function<void (bool)> onLogoAnimationChanged;
    /** Help menu: "About Tessarin". */
    std::function<void()> onAbout;
    /** Help menu: "Check for Updates" or "Update available: ...". */
    std::function<void()> onCheckForUpdates;
    /** Help menu: "Manual". */
    std::function<void()> onManual;
    /** Help menu: "Audio Settings..."; the item exists only while this is set. */
    std::function<void()> onAudioSettings;
    /** Preset menu: "Save Preset...". */
    std::function<void()> onSavePreset;
    /** A preset was loaded from the menu, or the state reset to "Init"; argument: its name.
        Not called when the preset could not be read. */
    std::function<void (const juce::String&)> onPresetLoaded;
    /** `savePreset` wrote the preset; argument: the name it was given. Not called when the
        file could not be written. */
    std::function<void (const juce::String&)> onPresetSaved;
    /** The snapshot button was clicked. */
    std::function<void()> onSnapshot;

    //==============================================================================
    /** Where hover hints go; listens to the mouse over the buttons. Call once. */
    void setHintManager (HintManager* manager);

    /** The presets the menu offers (not owned; may be null), then refreshes the label. */
    void setPresetManager (PresetManager* manager);

    /** The preset button shows the current preset's name, with "*" while it is modified, and
        the bar lays itself out again. Nothing without a preset manager. */
    void refreshPresetLabel();

    /** Whether an update is known and its version; repaints only when either changed. */
    void setUpdateStatus (bool available, const juce::String& latestVersion);
    bool isUpdateAvailable() const noexcept { return updateAvailable; }
    const juce::String& getLatestVersion() const noexcept { return latestVersion; }

    /** The buttons take the current theme's button text colour. */
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme changes) re-reads the
        colours: `applyThemeColours`. Message thread. */
    void lookAndFeelChanged() override;

    /** Opens the preset menu at the preset button. Nothing without a preset manager. */
    void showPresetMenu();

    /** Opens the help menu at the help button. */
    void showHelpMenu();

    /** Acts on a choice of the preset menu; `shownList` is the list the menu showed. */
    void handlePresetMenuResult (int result, const juce::Array<PresetInfo>& shownList);

    /** What a delete confirmation remembers while its box is open. */
    struct PendingDelete
    {
        juce::Component::SafePointer<HeaderBar> header;
        PresetInfo preset;
        /** Keeps the shared look alive until the box has closed. */
        std::shared_ptr<TessarinLnfHolder> look;
    };

    /** Deletes the preset when the box was answered with "Delete" (1) and the bar still
        exists; reports a file that could not be removed. */
    static void handleDeleteConfirmation (int result, const PendingDelete& pending);

    /** Saves the present state as a preset under an already checked name (the save dialog's
        result), refreshes the label, then calls `onPresetSaved` on success or reports the
        failure. Returns whether the preset was written. */
    bool savePreset (const juce::String& name);

    /** Shows a short notice beside the preset button for a few seconds; an empty text removes
        it. */
    void showStatusMessage (const juce::String& text);
    const juce::String& getStatusMessage() const noexcept { return statusMessage; }

    /** Where the status notice is drawn, in the bar's coordinates. */
    juce::Rectangle<int> getStatusMessageArea() const;

    //==============================================================================
    /** Preset menu item ids; list entry i has `firstPresetItemId` + i. */
    static constexpr int initItemId = 1;
    static constexpr int savePresetItemId = 50;
    static constexpr int deletePresetItemId = 51;
    static constexpr int firstPresetItemId = 100;

    /** Help menu item ids. */
    static constexpr int aboutItemId = 1;
    static constexpr int updatesItemId = 2;
    static constexpr int manualItemId = 3;
    static constexpr int audioSettingsItemId = 4;

    /** Height of the logo and the buttons, laid out from the top of the bar. */
    static constexpr int controlHeight = 28;

    /** How long a status notice stays, in milliseconds. */
    static constexpr int statusMessageMs = 5000;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    //==============================================================================
    Logo logo;
    PillButton presetButton;
    VerticalDivider divider;
    /** "CAL": opens and closes the calibration panel; a child only when the bar has the action. */
    PillButton calibrationButton;
    PillButton snapshotButton;
    PillButton settingsButton;
    PillButton helpButton;

protected:
    /** Shows a menu; `onResult` gets the chosen item id (0 when dismissed) and may run after the
        bar was deleted. Tests replace it to drive the menus headless. */
    virtual void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> onResult);

    /** Shows the delete confirmation box; `onResult` gets 1 for the first button ("Delete"),
        0 otherwise. Tests replace it to answer the box headless. */
    virtual void showConfirmation (const juce::MessageBoxOptions& options,
                                   std::function<void (int)> onResult);

private:
    void confirmDeleteOfCurrentPreset();
    void loadPresetFromMenu (const PresetInfo& preset);

    HintManager* hintManager = nullptr;
    HintManager::Handle hoverHint;
    PresetManager* presetManager = nullptr;

    bool updateAvailable = false;
    juce::String latestVersion;

    // The notice's removal is the bar's own timer, so that none is left pending once the bar
    // has gone.
    void timerCallback() override;

    juce::String statusMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};
