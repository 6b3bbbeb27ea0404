/*
 * Checks StandaloneWindowPlacement::place, which takes a window size, an optional stored top-left
 * corner and the user areas of the connected displays, and returns the window's bounds. The table
 * covers a fresh window centred in the first user area, a stored position kept or moved into the
 * display that holds most of it, and a stored position that is dropped for centring when it lies
 * on no connected display.
 */
#include "ui/shell/StandaloneWindowPlacement.h"

#include <gtest/gtest.h>

TEST (StandaloneWindowPlacement, FreshWindowsAreCentredAndStoredPositionsKeptOnlyOnAConnectedDisplay)
{
    // belowPanel is the primary display with its top 30 rows taken away; second lies to the right
    // of primary.
    const juce::Rectangle<int> primary (0, 0, 1920, 1080), belowPanel (0, 30, 1920, 1050),
        second (1920, 0, 1280, 1024);
    struct Case
    {
        const char* what;
        juce::Point<int> size;
        std::optional<juce::Point<int>> stored;
        juce::Array<juce::Rectangle<int>> userAreas;
        juce::Rectangle<int> expected;
    };
    // Centring: (1920 - 1100) / 2 = 410 and (1080 - 630) / 2 = 225; in belowPanel, 30 + (1050 -
    // 630) / 2 = 240. At 2500,800 on second, the right edge of 3600 is past 3200, so x becomes
    // 2100, and the bottom of 1430 is past 1024, so y becomes 394. At 1700, 220 columns fall on
    // primary and 880 on second, so second wins and x moves to 1920.
    const Case cases[] = {
        {"fresh: centred", {1100, 630}, std::nullopt, {primary}, {410, 225, 1100, 630}},
        {"fresh: centred in the user area", {1100, 630}, std::nullopt, {belowPanel}, {410, 240, 1100, 630}},
        {"fresh: larger than the display", {2400, 1400}, std::nullopt, {primary}, {0, 0, 1920, 1080}},
        {"stored: kept", {1100, 630}, juce::Point<int> (100, 100), {primary}, {100, 100, 1100, 630}},
        {"stored: partly off, moved in",
         {1100, 630},
         juce::Point<int> (1500, 900),
         {primary},
         {820, 450, 1100, 630}},
        {"stored: above and left, moved in",
         {1100, 630},
         juce::Point<int> (-50, -20),
         {belowPanel},
         {0, 30, 1100, 630}},
        {"stored: on no display, centred",
         {1100, 630},
         juce::Point<int> (5000, 100),
         {primary},
         {410, 225, 1100, 630}},
        {"stored: on a display since unplugged",
         {1100, 630},
         juce::Point<int> (2000, 50),
         {primary},
         {410, 225, 1100, 630}},
        {"stored: on the second display, kept",
         {1100, 630},
         juce::Point<int> (2000, 50),
         {primary, second},
         {2000, 50, 1100, 630}},
        {"stored: mostly on the second, moved into it",
         {1100, 630},
         juce::Point<int> (2500, 800),
         {primary, second},
         {2100, 394, 1100, 630}},
        {"stored: across both, the one with more",
         {1100, 630},
         juce::Point<int> (1700, 100),
         {primary, second},
         {1920, 100, 1100, 630}},
    };

    for (const auto& c : cases)
        EXPECT_EQ (StandaloneWindowPlacement::place (c.size, c.stored, c.userAreas), c.expected) << c.what;
}
