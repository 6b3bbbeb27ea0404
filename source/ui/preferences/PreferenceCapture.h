#pragma once

#include "ui/common/CurveDrawOrder.h"
#include "ui/common/DisplayState.h"
#include "ui/common/ShortcutAction.h"
#include "ui/preferences/StoredKeySnapshot.h"
#include "ui/views/IOscilloscopeControls.h"
#include "ui/views/ISpectrumDisplaySettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class UIController;

/** What the settings panel and its "Reset" may change, as it was when the panel opened, and
    the one step that puts it back ("Cancel").

    It holds the stored text of every settings key a page or "Reset" writes, and what the
    panel edits outside the file: the theme, the text scale, the background picture, the
    display model's values the Display and System pages set (split layouts, brightness, dB
    cursor, band hints, piano keys, high-DPI drawing), the spectrum's display values (not its
    analysis, which the hint bar owns), the curve stacking order, the transient length and the
    live key table.

    "Cancel" puts back what the pages' revert lists name: the Analyzer, Traces and Guidelines
    values, the theme, the fill, the tooltip, the split layouts, the dB cursor and the Meters
    page. What the pages store the moment it changes and keep (the scales, brightness,
    background, band hints, piano keys, the System page, the shortcuts' master switch, the
    stacking order) stays as chosen, in the window and the file, unless a "Reset" came since the
    panel opened: then everything goes back. Analysis keys the hint bar stored while the panel
    was open stay as the window shows them. Putting back touches only what differs, so a panel
    left untouched writes and re-applies nothing; what the panel's callbacks changed in its
    owner's window the owner puts back itself. Message thread. */
class PreferenceCapture
{
public:
    /** What the panel edits; not owned, each pointer may be null. */
    struct Targets
    {
        ISpectrumDisplaySettings& spectrum;
        DisplayState& displayState;
        IOscilloscopeControls* scope = nullptr;
        CurveDrawOrder* curveOrder = nullptr;
        juce::RangedAudioParameter* transientLength = nullptr;
    };

    /** Reads the stored keys in one store access and what the targets, the theme, the text
        scale and the background picture show now. */
    explicit PreferenceCapture (Targets targets);

    /** Takes the live key table too (may be null): the owner hands it over after building the
        panel, before anything can change it. */
    void captureKeyTable (UIController* liveTable);

    /** "Reset" stored its defaults: from now on `restore` puts back every key it wrote, not
        only those the pages store the moment they change. */
    void noteReset() noexcept { resetSinceOpening = true; }

    /** Where the window must follow what `restore` put back; each may be empty. */
    struct Notifications
    {
        std::function<void()> themeChanged;        ///< before the spectrum gets its colours back
        std::function<void()> textScaleChanged;    ///< `Theme::textScale` is the opening one again
        std::function<void()> traceColoursChanged; ///< the spectrum's trace colours may differ
        std::function<void()> backgroundChanged;   ///< the shared background picture changed
    };

    /** Puts back, where it differs from the capture: first the stored keys in one store access
        (those in `keysRevertedByCancel`, and after a "Reset" every key it wrote; a capture made
        without a readable store writes nothing), then the theme, the text scale (after a
        "Reset"), the display model's values, the spectrum, the stacking order (after a
        "Reset"), the transient length (as one gesture), the background picture (after a
        "Reset") and the live key table, telling `notify` as it goes. */
    void restore (const Notifications& notify);

    /** True once "Reset" was pressed since the panel opened. */
    bool wasReset() const noexcept { return resetSinceOpening; }

    /** The keys the pages and the owner's handlers of their callbacks store the moment a
        control changes: those "Cancel" puts back and those it keeps. */
    static juce::StringArray keysStoredAtOnce();

    /** Stored at once and put back by every "Cancel": the Display page's split and dB-cursor
        toggles, the Meters page and the last used unit its "Default Unit" sets. */
    static juce::StringArray keysRevertedByCancel();

    /** Stored at once and kept by a "Cancel" without a "Reset": the Display page's scales,
        brightness, background, band hints and piano keys, the System page, the shortcuts'
        master switch and the stacking order. */
    static juce::StringArray keysKeptByCancel();

    /** The keys only "Save" and "Reset" write: the theme, the spectrum's settings, the trace
        colours of every theme and the key table; with them the spectrum's analysis keys, which
        no page writes but the hint bar may while the panel is open. */
    static juce::StringArray keysStoredBySaveOrReset();

private:
    struct Background
    {
        int mode;
        juce::String path;
        float opacity;
        bool animate;

        bool operator== (const Background& other) const;
    };

    void restoreStoredKeys() const;
    void restoreDisplayValues();
    bool restoreSpectrum();
    void restoreCurveOrder();
    void restoreTransientLength();
    bool restoreBackground();
    void restoreKeyTable();
    static Background currentBackground();

    Targets targets;
    // Both kinds of key, read in one access when the panel opens.
    StoredKeySnapshot storedKeys;
    bool resetSinceOpening = false;

    int themeId;
    float textScale;
    Background background;
    DisplayState::Snapshot display;
    SpectrumDisplaySettings spectrum;
    std::vector<int> curveOrder, scopeOrder;
    std::optional<float> transientLength;
    UIController* liveKeys = nullptr;
    std::array<int, numShortcutActions> keyTable {};

    JUCE_DECLARE_NON_COPYABLE (PreferenceCapture)
};
