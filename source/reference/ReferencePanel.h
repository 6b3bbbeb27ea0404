#pragma once

#include "reference/ReferenceFileLoader.h"
#include "reference/ReferenceTrackInfo.h"
#include "reference/ReferenceWaveform.h"
#include "ui/common/HintManager.h"
#include "ui/look/PillButton.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ILufsSource;
class ReferencePlayer;

/** The reference strip of the editor: where the user picks what the mix is compared
    against (the host's sidechain, "SC", or a reference file, "FILE") and prepares the
    reference loop: the file name with a recent-files menu, the waveform with the loop
    window, loudness matching ("MATCH") and a trim dragged on the level readout.

    It owns the file loader and drives the processor's reference player: a 33 ms timer
    collects the loader's results, hands finished loops to the player, moves the playhead
    and keeps the loudness match current. Closing it (destroying it) clears the player, so
    the reference plays only while an editor is open. Message thread.
*/
class ReferencePanel : public juce::Component, public juce::Timer
{
public:
    /** Height the editor gives the panel's row, logical pixels. */
    static constexpr int preferredHeight = 56;
    /** Timer period, ms. */
    static constexpr int tickMs = 33;
    /** Trim range, dB. */
    static constexpr float maxTrimDb = 12.0f;
    /** Loudness-match range, dB. */
    static constexpr float maxMatchGainDb = 24.0f;
    /** File names of this many characters or more are shortened. */
    static constexpr int longNameLength = 23;

    /** The chooser pattern and the extensions a dropped file may have. */
    static constexpr const char* filePattern = "*.wav;*.aiff;*.aif;*.flac;*.ogg;*.mp3;*.m4a";
    static constexpr const char* emptyMessage = "Drop an audio file here or click to browse";
    static constexpr const char* readingMessage = "Reading...";
    static constexpr const char* notFoundMessage = "File not found";
    static constexpr const char* noFileText = "No reference file";

    ReferencePanel (ReferencePlayer& player, ILufsSource& loudness);
    ~ReferencePanel() override;

    //==============================================================================
    // Bound by the editor

    /** The host sample rate loops are resampled to. */
    std::function<double()> getSampleRate;
    /** The panel's saved state changed (file, loop, match, trim). */
    std::function<void()> onStateChanged;
    /** true: an analysis succeeded; false: a load started, the file was cleared or failed. */
    std::function<void (bool loaded)> onReferenceLoaded;
    /** The user is listening to the reference (the periodic match then holds still). */
    std::function<bool()> isReferenceAuditioned;
    /** "SC" sends 0, "FILE" sends 1 (a `ReferenceSource`). */
    std::function<void (int source)> onSourceChanged;
    /** "Close" was clicked. */
    std::function<void()> onClose;

    /** Opens the file chooser at the start folder with the pattern, and calls back with the
        chosen file (or an empty one). By default the platform's own dialog, launched
        asynchronously; tests put a stand-in here. */
    std::function<void (const juce::File& startFolder, std::function<void (const juce::File&)> chosen)>
        launchFileChooser;

    /** Shows the menu at the file pill and calls back with the chosen item id (0 when
        dismissed). By default the framework's asynchronous pop-up; tests put a stand-in here. */
    std::function<void (const juce::PopupMenu& menu, std::function<void (int)> chosen)> showPopupMenu;

    //==============================================================================
    /** Stores the editor's hint registry and listens to every child's mouse, so that each
        control can name itself in the hint bar. */
    void setHintManager (HintManager* manager);

    /** Forgets the current file and starts on this one: "File not found" for an empty or
        missing path or a folder, else "Reading..." while the loader analyses it; a file that
        exists goes to the front of the recent files and its folder is where browsing starts.
        `fromState`: the load restores a saved state (the editor then keeps the saved source). */
    void loadReferenceFile (const juce::String& path, bool fromState);

    /** Forgets the file: loader and player cleared, match gain 0, empty waveform. */
    void clearReference();

    /** Asks the loader for the loop of the current window at the host rate, when a file is
        analysed. */
    void requestLoopBuffer();

    /** Trim in dB, clamped to -12..+12; the player's level follows. */
    void setTrimDb (float db);

    /** Turns "MATCH" on or off without a click, then matches at once. */
    void setMatchLoudness (bool shouldMatch);

    /** Shows which reference plays: "SC" on while the sidechain is active and connected,
        "FILE" on while the file is; "SC" is enabled only while a sidechain is connected. */
    void setSourceState (int activeSource, bool sidechainConnected);

    /** Matches the reference's loudness to the mix: with "MATCH" on and both loudness values
        known, match gain = mix - reference, clamped to -24..+24 dB (held still while the
        reference is auditioned, unless forced); with "MATCH" off, 0. Applies the level. */
    void updateLoudnessMatch (bool force);

    /** Opens the file chooser. */
    void browseForFile();

    /** Gives the controls the current theme's accent and repaints, after a theme change. */
    void applyThemeColours();
    /** A look-and-feel change (the editor sends one when the theme changes) re-reads the
        colours: `applyThemeColours`. Message thread. */
    void lookAndFeelChanged() override;

    /** Shows "Open File..." and the recent files. */
    void showRecentFilesMenu();

    //==============================================================================
    const juce::String& getFilePath() const noexcept { return filePath; }
    const ReferenceTrackInfo& getTrack() const noexcept { return track; }
    bool isLoadingFromState() const noexcept { return loadingFromState; }
    float getTrimDb() const noexcept { return trimDb; }
    float getMatchGainDb() const noexcept { return matchGainDb; }
    bool getMatchLoudness() const noexcept { return matchButton.getToggleState(); }
    ReferenceWaveform& getWaveform() noexcept { return waveform; }

    /** The level readout's text: match gain plus trim, one decimal, " dB". */
    juce::String getLevelText() const;

    /** Where the level readout and the trim drag live, in panel coordinates. */
    juce::Rectangle<int> getTrimArea() const;

    /** The file name as the pill shows it. */
    static juce::String displayName (const juce::String& path);

    void timerCallback() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    // The children, for the editor's layout checks and the tests.
    ToggleButton scButton;
    ToggleButton fileButton;
    VerticalDivider leftDivider;
    PillButton filePill;
    PillButton clearButton;
    ReferenceWaveform waveform;
    ToggleButton matchButton;
    VerticalDivider rightDivider;
    PillButton closeButton;

private:
    void bindControls();
    void applyLevel();
    void updateStatusText();
    void takeAnalysis();
    void takeLoopBuffer();
    void fitLoopToTrack();
    void showEmptyWaveform (const juce::String& text);
    void notifyStateChanged();
    void notifyLoaded (bool loaded);
    void pushHint (const juce::String& keys, const juce::String& text);
    void launchPlatformChooser (const juce::File& startFolder,
                                std::function<void (const juce::File&)> chosen);

    ReferencePlayer& player;
    ILufsSource& loudness;
    ReferenceFileLoader loader;

    juce::String filePath;
    ReferenceTrackInfo track;
    bool loadingFromState = false;
    float trimDb = 0.0f;
    float matchGainDb = 0.0f;
    int matchCountdown = 0;
    bool matchOnNextBuffer = false;
    int loopRequestDelay = 0;
    bool trimDragging = false;
    float trimDragStartDb = 0.0f;
    float trimDragStartY = 0.0f;

    std::unique_ptr<juce::FileChooser> fileChooser;
    HintManager* hintManager = nullptr;
    HintManager::Handle hoverHint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReferencePanel)
};

/** True for an existing file (not a folder) whose extension is one the chooser offers
    (wav, aiff, aif, flac, ogg, mp3, m4a, any case). */
bool isSupportedReferenceFile (const juce::File& file);

/** True when any of the paths is a supported reference file. */
bool containsSupportedReferenceFile (const juce::StringArray& paths);
