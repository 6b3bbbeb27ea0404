#pragma once

#include "ui/common/ShortcutAction.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The keyboard shortcuts: the table of 19 rebindable keys, the one-shot capture the Keys page
    installs to read the next key, Ctrl as the reference-listen switch, and the 25 callbacks
    through which keys (and the editor's timer) reach the editor.

    Keys are compared as stored key codes (`KeyCodes::fromKeyPress`), so a table loaded from a
    settings file written on any platform matches the keys this platform delivers.
    Message thread only.
*/
class UIController
{
public:
    /** What the keys need to know of the footer's pills to flip them. */
    struct PillState
    {
        bool spectrumFrozen = false;
        bool primaryOn = false;   ///< MID pill
        bool secondaryOn = false; ///< SIDE pill
        bool listening = false;   ///< GHOST's listening mark
        bool stereoOn = false;    ///< STEREO pill
    };

    /** The editor's handlers, by slot index (the comment after each). An empty slot is
        skipped; a key bound to an empty slot is still consumed. */
    struct Callbacks
    {
        std::function<bool()> isReferencePresent;         ///< 0: editor timer, Ctrl press
        std::function<void (bool)> setReferenceListening; ///< 1: not called here
        std::function<void (bool)> referenceAvailability; ///< 2: timer, when 0's answer changed
        std::function<PillState()> getPillState;          ///< 3: "Reference" key, Ctrl press
        std::function<void (bool)> setFrozen;             ///< 4: "Freeze" with the new state
        std::function<void()> togglePrimary;              ///< 5: "Primary"
        std::function<void()> toggleSecondary;            ///< 6: "Secondary"
        std::function<void()> togglePrimaryOutput;        ///< 7: Shift + "Primary"
        std::function<void()> toggleSecondaryOutput;      ///< 8: Shift + "Secondary"
        std::function<void (bool)> setListening;          ///< 9: "Reference" key, Ctrl press
        std::function<void()> toggleGhost;                ///< 10: "Ghost"
        std::function<void()> toggleHold;                 ///< 11: "Hold"
        std::function<void()> toggleFullscreen;           ///< 12: "Fullscreen"
        std::function<void()> cycleChannelMode;           ///< 13: "Cycle Mode"
        std::function<void()> cycleSlope;                 ///< 14: "Cycle Slope"
        std::function<void()> cycleDecay;                 ///< 15: "Cycle Decay"
        std::function<void()> cycleOverlap;               ///< 16: "Cycle Overlap"
        std::function<void()> cycleFftSize;               ///< 17: "Cycle FFT"
        std::function<void (bool)> setStereoPanelShown;   ///< 18: not called here
        std::function<void()> togglePerformance;          ///< 19: "Performance"
        std::function<void()> cycleViewMode;              ///< 20: "View Mode"
        std::function<void()> toggleSpectralColour;       ///< 21: "Spectral Color"
        std::function<void()> toggleSplitView;            ///< 22: "Split View"
        std::function<void()> takeSnapshot;               ///< 23: "Snapshot"
        std::function<void()> toggleReferencePanel;       ///< 24: "Reference Panel"
    };

    UIController();

    /** A pending capture takes the key first, whatever it is. Otherwise Ctrl or Alt chords and
        keys without a code are refused; the first action (by id, 12 never) whose code matches
        runs, and the key counts as handled even when its slot is empty. */
    bool handleKey (const juce::KeyPress& key);

    /** Ctrl as the reference-listen switch: each fresh press, while a reference is present,
        flips listening; a release changes nothing. Call on every key-state change that
        reaches the shortcuts. */
    void handleModifierChange (juce::ModifierKeys current);

    /** Forgets that Ctrl was down, so the next Ctrl state counts as a fresh press. */
    void forgetCtrlState() noexcept { ctrlWasDown = false; }

    /** Remembers whether Ctrl is down without acting on it, for key-state changes that belong
        to something else (the game): Ctrl pressed there and still held afterwards is no
        fresh press. */
    void noteModifiers (juce::ModifierKeys current) noexcept { ctrlWasDown = current.isCtrlDown(); }

    /** The editor timer's reference poll: asks slot 0 and hands its answer to slot 2 on the
        first poll and whenever it changed. */
    void pollReferencePresence();

    /** Replaces every slot at once. */
    void setCallbacks (Callbacks newCallbacks) { callbacks = std::move (newCallbacks); }
    const Callbacks& getCallbacks() const noexcept { return callbacks; }

    /** The action a stored key code runs, or -1 (0 and action 12 never match). */
    int findAction (int storedKeyCode) const noexcept;

    /** Key code of each action (stored codes, 0 = off). The Keys page edits it in place. */
    int keyCodes[numShortcutActions];

    /** One-shot capture of the next key for rebinding; emptied before it is called. */
    std::function<bool (const juce::KeyPress&)> keyCapture;

private:
    void runAction (int action, bool shift);
    void flipListening();

    Callbacks callbacks;
    bool lastReferencePresent = false;
    bool referencePolled = false;
    bool ctrlWasDown = false;

    JUCE_DECLARE_NON_COPYABLE (UIController)
};
