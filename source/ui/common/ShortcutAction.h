#pragma once

#include <juce_core/juce_core.h>

/** Ids of the rebindable keyboard shortcuts, also the index of each in the key table and the
    number in its "keyRemap_" settings key. Id 12 has a slot in the table but no name, no
    default key and no action. */
enum ShortcutAction : int
{
    primaryAction = 0,
    secondaryAction = 1,
    referenceAction = 2,
    ghostAction = 3,
    freezeAction = 4,
    holdAction = 5,
    cycleModeAction = 6,
    cycleSlopeAction = 7,
    cycleDecayAction = 8,
    cycleOverlapAction = 9,
    cycleFftAction = 10,
    fullscreenAction = 11,
    unusedAction = 12,
    performanceAction = 13,
    viewModeAction = 14,
    spectralColourAction = 15,
    splitViewAction = 16,
    snapshotAction = 17,
    referencePanelAction = 18,
    numShortcutActions = 19
};

/** The name the Keys page and hints show: "Primary" .. "Reference Panel"; empty for 12 and
    for ids outside 0..18. */
juce::String getShortcutActionName (int actionId);

/** Fills the table with the default key of each action (stored key codes, 0 for none). */
void getDefaultKeyCodes (int (&keyCodes)[numShortcutActions]);
