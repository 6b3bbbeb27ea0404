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
    live key table. Putting back touches only what differs, so a panel left untouched writes
    and re-applies nothing; what the panel's callbacks changed in its owner's window the owner
    puts back itself. Message thread. */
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
        (those the pages store at once, and after a "Reset" every key it wrote; a capture made
        without a readable store writes nothing), then the theme, the text scale, the display
        model's values, the spectrum, the stacking order, the transient length (as one gesture),
        the background picture and the live key table, telling `notify` as it goes. */
    void restore (const Notifications& notify);

    /** The keys the pages and the owner's handlers of their callbacks store the moment a
        control changes ("uiScale", "lufsTarget", "keyboardShortcutsEnabled", ...). */
    static juce::StringArray keysStoredAtOnce();

    /** The keys only "Save" and "Reset" write: the theme, the spectrum's settings, the trace
        colours of every theme and the key table. */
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
