/*
 * Keeps one row per shortcut id, in id order, with the name the Keys page shows and the default
 * stored key code; both functions read the table by index.
 */
#include "ui/common/ShortcutAction.h"

#include "ui/common/KeyCodes.h"

#include <array>

namespace
{
struct ActionInfo
{
    const char* name;
    int defaultKey;
};

// Row i belongs to the action with id i, so rows must follow the enum's order; the empty row only
// holds the place of id 12.
constexpr std::array<ActionInfo, numShortcutActions> actions {{
    {"Primary", '1'},
    {"Secondary", '2'},
    {"Reference", 'R'},
    {"Ghost", 'G'},
    {"Freeze", 'Z'},
    {"Hold", 'H'},
    {"Cycle Mode", KeyCodes::tab},
    {"Cycle Slope", 'S'},
    {"Cycle Decay", 'D'},
    {"Cycle Overlap", 'O'},
    {"Cycle FFT", 'F'},
    {"Fullscreen", 'W'},
    {"", KeyCodes::none},
    {"Performance", 'P'},
    {"View Mode", 'V'},
    {"Spectral Color", 'C'},
    {"Split View", 'X'},
    {"Snapshot", 'E'},
    {"Reference Panel", 'B'},
}};
} // namespace

juce::String getShortcutActionName (int actionId)
{
    if (actionId < 0 || actionId >= numShortcutActions)
        return {};

    return actions[(size_t) actionId].name;
}

void getDefaultKeyCodes (int (&keyCodes)[numShortcutActions])
{
    for (size_t i = 0; i < actions.size(); ++i)
        keyCodes[i] = actions[i].defaultKey;
}
