#pragma once

#include "core/PresetManager.h"
#include "reference/ReferencePanel.h"
#include "ui/common/DisplayBindings.h"
#include "ui/common/HintManager.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/meters/LufsMeterPanel.h"
#include "ui/meters/PerformanceDisplay.h"
#include "ui/meters/StereoMeteringPanel.h"
#include "ui/shell/DesktopServices.h"
#include "ui/shell/DisplayStateBinder.h"
#include "ui/shell/DropOverlay.h"
#include "ui/shell/EditorLayout.h"
#include "ui/shell/FooterBar.h"
#include "ui/shell/HintBar.h"
#include "ui/shell/KeyboardEngagement.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/PanelDivider.h"
#include "ui/shell/SnapshotExport.h"
#include "ui/shell/UIController.h"
#include "ui/shell/ViewMode.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"
#include "ui/views/WaterfallView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class HeaderBar;
class PreferencePanel;
class SavePresetDialog;
class TessarinAudioProcessor;

/** The plug-in's window. The host creates one through `createEditor` each time it opens the
    window and deletes it when the window closes; hosts may open, close, resize and re-scale it
    in any order, with several instances open at once.

    Every component lives in the content root, the editor's single child, which is laid out
    in unscaled design pixels and drawn through one scale transform (the user's interface
    scale). Every display toggle and choice lives once, in the editor's `DisplayState`: the
    footer, the hint bar, the keys and the preference pages show and write it, one binder per
    consumer hands it to the spectrum, the oscilloscope, the waterfall and the processor, and
    the editor follows it for the layout (view, meter column, reference strip, full-window
    view, load readout). The editor registers its views with the processor's sink registry for its
    whole life, keeps the processor's "Display" tree in step with the model every 200 ms, and
    re-applies that tree after the host restored a state.

    Message thread only.
*/
class TessarinAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::KeyListener,
                                     public juce::ChangeListener,
                                     public juce::FileDragAndDropTarget,
                                     private juce::Timer
{
public:
    /** The editor's only direct child; one transform scales everything in it. It owns the
        window's animated skin frame, which every component under it draws its background from. */
    class ContentRoot : public juce::Component, public SkinBackdrop::Owner
    {
    public:
        /** Called from `resized` when set. */
        std::function<void()> onResized;

        void resized() override
        {
            if (onResized)
                onResized();
        }

        SkinBackdrop& getSkinBackdrop() noexcept override { return backdrop; }

    private:
        SkinBackdrop backdrop;
    };

    explicit TessarinAudioProcessorEditor (TessarinAudioProcessor& owner);
    ~TessarinAudioProcessorEditor() override;

    //==============================================================================
    /** Hands the interface state to the processor as its "Display" tree, unless a display
        state is being applied or the host restored a state that the editor has not applied
        yet. Called every timer tick and by the processor before it saves its state. */
    void storeUiState();

    /** Applies a "Display" tree to the interface (a deep copy is applied; an invalid tree
        changes nothing). */
    void applyDisplayState (const juce::ValueTree& tree);

    /** Switches the active view (a `ViewMode`; other values give the spectrum) through the
        model. Sends "view_mode_changed" on a change. */
    void setViewMode (int mode);

    /** The interface scale change: keeps the unscaled window size, moves the limits. */
    void setUiScale (float newScale);
    float getUiScale() const noexcept { return uiScale; }

    /** Re-fonts, re-colours and re-lays out the whole window after the text scale changed. */
    void applyTextScale();

    /** The theme handler: re-colours the look and feel from the current theme, then sends a
        look-and-feel change through the window, on which every component re-reads its
        colours and repaints. Message thread. */
    void applyThemeColours();

    /** Copies the spectrum's four trace colours into the oscilloscope. */
    void syncScopeTraceColours();

    /** Arranges the content root's children over `bounds` (content-root coordinates). */
    void layoutContent (juce::Rectangle<int> bounds);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Redraws the reference indicator: the footer's REF pill and the reference strip's
        source toggles follow which reference the processor plays. */
    void refreshReferenceControls();

    /** Listening to the reference instead of the mix: the processor and the spectrum's mark. */
    void setReferenceListening (bool listening);

    /** Opens the box that asks for a preset name (the header's "Save Preset..."). */
    void showSavePresetDialog();

    /** The name the REF pill shows for a reference file: the file name without its last
        extension ("song.final" for ".../song.final.wav"); a name that is only an extension
        stays whole. Both path separators count. */
    static juce::String referenceFileLabel (const juce::String& path);

    /** Selects the software renderer or the hardware one as "softwareRenderer" says, when the
        window offers both. */
    void applyRendererSetting();

    /** Saves the window content as a PNG with its information band (the camera button and the
        snapshot key); the outcome shows in the hint bar. */
    void takeSnapshot();

    /** Where web pages and saved files are handed to the desktop from now on (the system's
        browser and file browser until replaced; must outlive the editor). */
    void setDesktopServices (DesktopServices& services);

    //==============================================================================
    // Overlays: the settings, calibration and about panels (one at a time, each on a backdrop
    // that closes it when clicked) and the mini-game (no backdrop, over everything). The
    // overlay host owns their lifecycle; these are the editor's actions on it, bound to the
    // header, the logo, Escape and each overlay's own close callback.
    //
    // Plugging an overlay in takes one factory and one line, both in
    // TessarinAudioProcessorEditorPanels.cpp: fill its `create...` factory (build it, bind its
    // callbacks, and its close callback to its `close...` action below), and, for a panel that
    // closes itself in its own way (the settings panel's cancel), set `dismiss` in its entry of
    // `defineOverlays`. Toggles, backdrop, layout, Escape and the deferred deletion need nothing.

    /** Opens the settings panel, or cancels it when held. */
    void togglePreferencePanel();
    /** Opens the test-signal panel, or closes it when held. */
    void toggleCalibrationPanel();
    /** Opens the about panel, or closes it when held. */
    void toggleAboutPanel();
    /** Hides a panel and its backdrop now; they are deleted from the message loop later. */
    void closePreferencePanel();
    void closeCalibrationPanel();
    void closeAboutPanel();

    /** Opens the mini-game over the whole content, or closes it when held. */
    void toggleGameOverlay();
    /** Hides the game now and deletes it from the message loop; the editor then takes the
        keyboard focus. */
    void closeGameOverlayAsync();

    OverlayHost& getOverlayHost() noexcept { return overlays; }

    PerformanceDisplay& getPerformanceDisplay() noexcept { return performanceDisplay; }

    //==============================================================================
    // Read access for tests and for the pieces that attach to the editor later.
    ContentRoot& getContentRoot() noexcept { return contentRoot; }
    /** The one model of every display toggle and choice; `DisplayState::createSnapshot` and
        `DisplayState::restore` take and put back all of them in one step. */
    DisplayState& getDisplayState() noexcept { return displayState; }
    SpectrumAnalyzer& getSpectrum() noexcept { return spectrum; }
    OscilloscopeView& getScope() noexcept { return scope; }
    WaterfallView& getWaterfall() noexcept { return waterfall; }
    StereoMeteringPanel& getStereoPanel() noexcept { return stereoPanel; }
    LufsMeterPanel& getLufsPanel() noexcept { return lufsPanel; }
    HintBar& getHintBar() noexcept { return hintBar; }
    HintManager& getHintManager() noexcept { return hintManager; }
    PanelDivider& getDivider() noexcept { return divider; }
    DropOverlay& getDropOverlay() noexcept { return dropOverlay; }
    UIController& getUIController() noexcept { return uiController; }
    KeyboardEngagement& getKeyboardEngagement() noexcept { return keyboardEngagement; }
    PresetManager& getPresetManager() noexcept { return presetManager; }
    FooterBar& getFooter() noexcept { return footer; }
    HeaderBar* getHeader() noexcept { return header.get(); }
    ReferencePanel& getReferencePanel() noexcept { return referencePanel; }
    SavePresetDialog* getSavePresetDialog() noexcept { return savePresetDialog.get(); }
    SnapshotExport& getSnapshotExport() noexcept { return snapshotExport; }

    int getMeteringPanelWidth() const noexcept { return meteringPanelWidth; }
    int getAppliedStateVersion() const noexcept { return stateVersion; }

private:
    /** Repaints the window at 25 Hz while an animated skin shows, else checks twice a second. */
    class BackgroundPacer : public juce::Timer
    {
    public:
        explicit BackgroundPacer (std::function<void()> callback) : onTick (std::move (callback)) {}
        ~BackgroundPacer() override { stopTimer(); }
        void timerCallback() override { onTick(); }

    private:
        std::function<void()> onTick;
    };

    // Construction steps
    void applyLookSettings();
    void defineOverlays();
    void addViews();
    void registerSinks();
    void setUpMeterPanels();
    void setUpDivider();
    void loadDisplaySources();
    void followLayout();
    void bindSpectrumCallbacks();
    void bindFooterCallbacks();
    void createHeader();
    void bindPresetCallbacks();
    void bindHeaderCallbacks();
    void bindUpdateChecker();
    void bindReferencePanel();
    void restoreMeterColumn();
    void restoreWindowSize();
    void bindKeyCallbacks();
    UIController::Callbacks makeKeyCallbacks();

    // Overlays (TessarinAudioProcessorEditorPanels.cpp)
    std::unique_ptr<juce::Component> createPreferencePanel();
    std::unique_ptr<juce::Component> createCalibrationPanel();
    std::unique_ptr<juce::Component> createAboutPanel();
    std::unique_ptr<juce::Component> createGameOverlay();
    void attachPerformanceDisplay();
    static bool isPlainEscape (const juce::KeyPress& key);
    bool dismissPanelForEscape();

    // The settings panel's callbacks and keys (TessarinAudioProcessorEditorPreferences.cpp)
    void bindPreferenceCallbacks (PreferencePanel& panel);
    PreferencePanel* getOpenPreferencePanel() const;
    bool savePreferencePanelForKey (const juce::KeyPress& key);

    // Following the model (TessarinAudioProcessorEditorHandlers.cpp)
    void showViewMode();
    void showMeterColumn();

    // Lifecycle
    void timerCallback() override;
    void paceBackground();
    void repaintBackdropChanges (juce::RectangleList<int> changed);
    void storeStateOnClose();
    void unregisterSinks();
    void saveWindowSettings();

    // Handlers
    void handleReferenceAvailability (bool available);
    void handleChannelModeChange (int mode);
    void toggleReferencePanel();
    bool isFileReferencePlaying() const;
    void closeSavePresetDialog();
    void trackPresetLoaded (const juce::String& name);
    void trackNamedEvent (const juce::String& event, const juce::String& key, const juce::String& value);
    void openWebPage (const juce::URL& page);
    void dragMeterColumn (float dx);
    void cycleViewMode();
    void toggleSplitView();
    void saveSpectrumSettingsNow();

    juce::Rectangle<int> contentBounds() const { return contentRoot.getLocalBounds(); }
    // What the layout reads of the model.
    int getViewMode() const { return displayState.get (DisplayValues::viewMode); }
    bool isCompactMode() const { return displayState.get (DisplayValues::compact); }
    bool isMeteringVisible() const { return displayState.isStereoPanelShown(); }
    bool isLufsVisible() const { return displayState.isLufsPanelShown(); }
    bool isReferencePanelVisible() const { return displayState.get (DisplayValues::referencePanelShown); }

    //==============================================================================
    TessarinAudioProcessor& processorRef;
    UIController uiController;
    KeyboardEngagement keyboardEngagement;
    std::shared_ptr<TessarinLnfHolder> lnfHolder;
    SkinBackground::ScopedUser skinUser;
    ContentRoot contentRoot;
    float uiScale = 1.0f;
    float textScale = 1.0f;
    HintManager hintManager;
    // Outlives everything bound to it.
    DisplayState displayState;
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    WaterfallView waterfall;
    // The one way from the model to the three views and the processor, built with the views.
    struct Binders;
    std::unique_ptr<Binders> binders;
    StereoMeteringPanel stereoPanel;
    LufsMeterPanel lufsPanel;
    ReferencePanel referencePanel;
    int meteringPanelWidth = EditorLayout::defaultMeterColumnWidth;
    PresetManager presetManager;
    std::unique_ptr<HeaderBar> header;
    FooterBar footer;
    HintBar hintBar;
    DisplayStateBinder displayStateBinder;
    // The panels, their backdrop and the mini-game; destroyed before the views they refer to.
    OverlayHost overlays;
    std::unique_ptr<SavePresetDialog> savePresetDialog;
    DesktopServices* desktopServices = &DesktopServices::system();
    SnapshotExport snapshotExport {hintManager, *desktopServices};
    PanelDivider divider;
    PerformanceDisplay performanceDisplay;
    DropOverlay dropOverlay;
    // The layout's share of the model; destroyed before the components it lays out.
    DisplayBindings layoutBindings {displayState};
    int stateVersion = 0;
    bool applyingDisplayState = false;
    int lastReferenceAvailable = 0;
    bool lastSidechainConnected = false;
    double lastSampleRate = 0.0;
    // The meter column's width when the current divider drag began, and the distance the
    // pointer travelled since, in unscaled pixels: the column follows the pointer exactly at
    // every interface scale instead of rounding each step.
    int dragStartWidth = EditorLayout::defaultMeterColumnWidth;
    float dragDistance = 0.0f;
    BackgroundPacer backgroundPacer;
    // Whether the window showed at the pacer's last look, and the ticks until it looks again.
    bool pacerSawShowing = false;
    int pacerTicksUntilLook = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessarinAudioProcessorEditor)
};

/** The editor a safe pointer refers to (null when it is gone or is another component). */
TessarinAudioProcessorEditor* findEditor (const juce::Component::SafePointer<juce::Component>& pointer);
