#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Puts the Standalone app's window where the user can see all of it.

    The app places its window while it is being made, before the editor's size and title bar
    have settled, so a fresh start lands the window's top-left corner at the screen's centre
    and a stored position is checked against the wrong size. The editor asks for its window to
    be placed again once that is over.
*/
class StandaloneWindowPlacement
{
public:
    /** Bounds for a window of `size` on displays with the given user areas (the primary one
        first): at `stored`, its last top-left corner, while the window there still overlaps a
        display, moved inside that display; else centred on the primary display. The window is
        shrunk where it is larger than the display's user area. Any thread. */
    static juce::Rectangle<int> place (juce::Point<int> size, std::optional<juce::Point<int>> stored,
                                       const juce::Array<juce::Rectangle<int>>& userAreas);

    /** In the Standalone app: places the window that holds `editor` once, after the app has
        finished making it (asynchronously). Does nothing elsewhere or a second time for the
        same window. Message thread. */
    static void placeWindowOf (juce::Component& editor);

    /** Places the window now: its stored position (the app's settings) or the centre of the
        primary display, its native frame kept on screen too. Message thread. */
    static void placeNow (juce::TopLevelWindow& window);
};
