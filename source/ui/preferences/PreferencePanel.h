#pragma once

#include "ui/look/PillButton.h"
#include "ui/meters/GoniometerMode.h"
#include "ui/preferences/KeysTab.h"
#include "ui/preferences/LookTab.h"
#include "ui/preferences/MetersTab.h"
#include "ui/preferences/PreferenceCapture.h"
#include "ui/preferences/RefLinesTab.h"
#include "ui/preferences/SpectrumTab.h"
#include "ui/preferences/SystemTab.h"
#include "ui/preferences/TracesTab.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class DisplayState;
class SpectrumAnalyzer;
class UIController;

/** The settings overlay: a titled, opaque panel with seven pages chosen by a row of page
    buttons, and the actions "Save", "Cancel" and "Reset".

    Changes are live while the panel is open. The Analyzer, Traces and Guidelines pages,
    the theme and the Display page's fill and tooltip become persistent by "Save" (with the
    key table) or "Reset"; the other controls store their keys at once. "Cancel" puts back
    what the pages' revert lists name (the Analyzer, Traces colours, Guidelines, the theme,
    fill, tooltip, split and dB-cursor toggles, the Meters page) and keeps what the pages store
    at once and keep (scales, brightness, background, band hints, piano keys, System, the
    shortcuts' switch, the stacking order); after a "Reset" it puts back everything the panel
    and the Reset changed. Either way the settings file and the window agree afterwards. Every
    way out calls `onClose`; the owner hides the panel and deletes it later.
    Message thread only. */
class PreferencePanel : public juce::Component
{
public:
    /** The pages, in page order (the index `selectPage` takes). */
    enum Page
    {
        analyzerPage,
        tracesPage,
        guidelinesPage,
        displayPage,
        metersPage,
        systemPage,
        keysPage,
        numPages
    };

    /** The panel's size as the editor places it. */
    static constexpr int defaultWidth = 620;
    static constexpr int defaultHeight = 550;

    /** `settings` is the spectrum view's, `displayState` the editor's display model (the
        Display page's layouts, brightness and view options, the System page's high-resolution
        drawing), `parameters` the processor's tree (for the transient length); `spectrum` and
        `scope` may be null (no stacking list, no oscilloscope trace colours).
        `onThemeChangedCallback` runs after the Display page applied a theme or text size, before
        the pages re-colour. */
    PreferencePanel (ISpectrumDisplaySettings& settings, DisplayState& displayState,
                     juce::AudioProcessorValueTreeState& parameters, SpectrumAnalyzer* spectrum,
                     IOscilloscopeControls* scope, std::function<void()> onThemeChangedCallback);
    ~PreferencePanel() override;

    //==============================================================================
    // Callbacks the editor binds; each may be left empty, and each is looked up when a page
    // calls it, so one bound after construction is the one called.
    std::function<void()> onSave;                                 ///< "Save", before onClose
    std::function<void()> onClose;                                ///< every way out
    std::function<void()> onTraceColoursChanged;                  ///< Traces page
    std::function<void (float)> onUiScaleChanged;                 ///< Display: 0.5..2
    std::function<void (float)> onTextScaleChanged;               ///< Display: 1..1.3
    std::function<void (bool)> onRendererChanged;                 ///< System, after storing it
    std::function<void (bool)> onFollowNyquistChanged;            ///< Analyzer
    std::function<void (GoniometerMode)> onGoniometerModeChanged; ///< Meters
    std::function<void (float, float)> onLufsRangeChanged;        ///< Meters: min, max in LUFS
    std::function<void (float)> onLufsTargetChanged;              ///< Meters: LUFS
    std::function<void (bool)> onLufsResetOnPlayChanged;          ///< Meters
    std::function<void (int)> onLufsUnitChanged;                  ///< Meters: -1 "Last used", else a unit
    /** "Cancel", after the panel put back the settings file, the display model's values it
        edits and what it edits itself: the owner puts back what the callbacks above changed in
        its window, as it was when it built the panel, where it differs: the meters and the
        waterfall's range always, the UI scale only when `afterReset` (a "Reset" came since the
        panel opened; a scale chosen directly stays). */
    std::function<void (bool afterReset)> onRestoreWindow;

    //==============================================================================
    /** "Save": every page ends what is under way keeping what the window shows (a slider drag
        stores its value and moves nothing afterwards), a key capture ends, the spectrum
        settings, the theme and the key table are stored (the table made live), then onSave and
        onClose. */
    void save();

    /** "Cancel" (also the backdrop, Esc, the settings button again, another overlay): every
        page lets go of edits under way, what Cancel reverts (everything after a "Reset") is put
        back from the capture made at opening (file, then window), onRestoreWindow, then
        onClose. After a Save or an earlier Cancel only onClose:
        what the window shows then is what was kept. */
    void cancel();

    /** "Reset": every page applies its defaults, then the spectrum settings and the theme
        are stored. The panel stays open; a later "Cancel" puts back every key it wrote and
        every value it changed in the window. */
    void resetAll();

    /** Shows page `index` (0..6; other values are ignored). */
    void selectPage (int index);
    int getCurrentPage() const noexcept { return currentPage; }

    /** After the Display page applied a theme: onThemeChanged, then every page re-colours. */
    void themeChanged();

    /** After the text scale changed and the owner's look-and-feel change reached the panel
        (the editor calls it so): the Display page's "Text Size" follows `Theme::textScale`,
        every page re-colours and lays out again. */
    void textScaleChanged();

    /** The editor's key table (may be null): the Keys page edits a copy and "Save" writes it
        back. Call `loadKeyTable` afterwards. */
    void setLiveKeyTable (UIController* controller);

    /** Fills the Keys page from the live table (the defaults without one). */
    void loadKeyTable();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Read access for the editor and for tests.
    PreferenceTab& getPage (int index) { return *pages[(size_t) index]; }
    SpectrumTab& getSpectrumTab() noexcept { return spectrumTab; }
    TracesTab& getTracesTab() noexcept { return tracesTab; }
    RefLinesTab& getRefLinesTab() noexcept { return refLinesTab; }
    LookTab& getLookTab() noexcept { return lookTab; }
    MetersTab& getMetersTab() noexcept { return metersTab; }
    SystemTab& getSystemTab() noexcept { return systemTab; }
    KeysTab& getKeysTab() noexcept { return keysTab; }
    PillButton& getPageButton (int index) { return *pageButtons[(size_t) index]; }
    PillButton& getSaveButton() noexcept { return saveButton; }
    PillButton& getCancelButton() noexcept { return cancelButton; }
    PillButton& getResetButton() noexcept { return resetButton; }

    /** Radio group of the page buttons. */
    static constexpr int pageButtonGroup = 42;

private:
    void recolourButtons();
    void layOutPageButtons (int rowWidth);
    void layOutActionRow (int rowWidth, int y);
    void bindPageCallbacks();
    void textScaleApplied (float scale);

    ISpectrumDisplaySettings& settings;
    std::function<void()> onThemeChanged;
    // Taken before the pages are built, so before anything can change.
    PreferenceCapture opening;

    SpectrumTab spectrumTab;
    TracesTab tracesTab;
    RefLinesTab refLinesTab;
    LookTab lookTab;
    MetersTab metersTab;
    SystemTab systemTab;
    KeysTab keysTab;
    std::array<PreferenceTab*, numPages> pages;
    int currentPage = analyzerPage;

    PillButton analyzerButton, tracesButton, guidelinesButton, displayButton, metersButton, systemButton,
        keysButton;
    std::array<PillButton*, numPages> pageButtons;
    PillButton saveButton, cancelButton, resetButton;
    bool closedOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencePanel)
};
