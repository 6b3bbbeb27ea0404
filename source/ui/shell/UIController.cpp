/*
 * Turns key presses and Ctrl transitions into calls on the editor's callback slots. handleKey
 * gives a pending one-shot capture the key first; otherwise it looks the key's stored code up in
 * keyCodes and runAction dispatches the matching action to its slot. handleModifierChange watches
 * Ctrl for rising edges to flip reference listening, and pollReferencePresence reports changes in
 * reference availability. All of them share the callbacks set by setCallbacks, and an empty slot
 * simply does nothing.
 */
#include "ui/shell/UIController.h"

#include "ui/common/KeyCodes.h"

namespace
{
// Calls the function only when it holds a target, so an unbound slot becomes a no-op rather than a
// bad_function_call.
template <typename... Args> void callIfSet (const std::function<void (Args...)>& callback, Args... args)
{
    if (callback)
        callback (args...);
}
} // namespace

UIController::UIController()
{
    // Fills every action's code from the built-in defaults; the Keys page may overwrite them
    // afterwards.
    getDefaultKeyCodes (keyCodes);
}

bool UIController::handleKey (const juce::KeyPress& key)
{
    if (keyCapture)
    {
        // Moved out first: the capture may install the next one.
        auto capture = std::move (keyCapture);
        // A moved-from std::function is only guaranteed valid, not empty; the explicit reset makes
        // sure a capture that installs a successor keeps it.
        keyCapture = nullptr;
        return capture (key);
    }

    const auto modifiers = key.getModifiers();

    // Ctrl and Alt chords never reach the table, so Ctrl stays free to act as the listen switch in
    // handleModifierChange.
    if (modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    const auto action = findAction (KeyCodes::fromKeyPress (key));

    if (action < 0)
        return false;

    // Reports the key as handled even when the action's slot is empty and nothing ran.
    runAction (action, modifiers.isShiftDown());
    return true;
}

int UIController::findAction (int storedKeyCode) const noexcept
{
    // Unbound actions hold the none code, so without this guard a key with no code would match the
    // first unbound action.
    if (storedKeyCode == KeyCodes::none)
        return -1;

    // Two actions on one key: the lower id wins.
    for (int action = 0; action < numShortcutActions; ++action)
        if (action != unusedAction && keyCodes[action] == storedKeyCode)
            return action;

    return -1;
}

void UIController::runAction (int action, bool shift)
{
    const auto& c = callbacks;

    switch (action)
    {
        case primaryAction:
            // Shift only matters for the primary and secondary actions; every other case ignores
            // it.
            return shift ? callIfSet (c.togglePrimaryOutput) : callIfSet (c.togglePrimary);
        case secondaryAction:
            return shift ? callIfSet (c.toggleSecondaryOutput) : callIfSet (c.toggleSecondary);
        case referenceAction:
            // The reference key and a Ctrl press both go through flipListening, so the two always
            // toggle the same state.
            return flipListening();
        case ghostAction:
            return callIfSet (c.toggleGhost);
        case freezeAction:
            // The model's freeze, which every view follows.
            if (c.setFrozen && c.getPillState)
                c.setFrozen (!c.getPillState().spectrumFrozen);
            return;
        case holdAction:
            return callIfSet (c.toggleHold);
        case cycleModeAction:
            return callIfSet (c.cycleChannelMode);
        case cycleSlopeAction:
            return callIfSet (c.cycleSlope);
        case cycleDecayAction:
            return callIfSet (c.cycleDecay);
        case cycleOverlapAction:
            return callIfSet (c.cycleOverlap);
        case cycleFftAction:
            return callIfSet (c.cycleFftSize);
        case fullscreenAction:
            return callIfSet (c.toggleFullscreen);
        case performanceAction:
            return callIfSet (c.togglePerformance);
        case viewModeAction:
            return callIfSet (c.cycleViewMode);
        case spectralColourAction:
            return callIfSet (c.toggleSpectralColour);
        case splitViewAction:
            return callIfSet (c.toggleSplitView);
        case snapshotAction:
            return callIfSet (c.takeSnapshot);
        case referencePanelAction:
            return callIfSet (c.toggleReferencePanel);
        default:
            return;
    }
}

void UIController::flipListening()
{
    // Both slots are needed to toggle, because the new state is read back from the pill state; if
    // either is missing, nothing happens.
    if (callbacks.getPillState && callbacks.setListening)
        callbacks.setListening (!callbacks.getPillState().listening);
}

void UIController::handleModifierChange (juce::ModifierKeys current)
{
    if (!callbacks.isReferencePresent || !callbacks.setListening)
        return;

    const bool ctrlDown = current.isCtrlDown();

    // Acts on rising edges only. The states down, down, up, down flip listening twice, on the
    // first and fourth events.
    if (ctrlDown && !ctrlWasDown && callbacks.isReferencePresent())
        flipListening();

    // Updated even when no reference is present, so a Ctrl held down while a reference appears
    // does not count as a press later.
    ctrlWasDown = ctrlDown;
}

void UIController::pollReferencePresence()
{
    if (!callbacks.isReferencePresent)
        return;

    const bool present = callbacks.isReferencePresent();

    // The first poll always reports, even a false, so slot 2 starts with a known state.
    if (referencePolled && present == lastReferencePresent)
        return;

    referencePolled = true;
    lastReferencePresent = present;
    callIfSet (callbacks.referenceAvailability, present);
}
