/*
 * Places the Standalone app's window. placeWindowOf marks the window and defers placeNow through
 * the message queue. placeNow gathers the user area of each display, primary first, each shrunk by
 * the native frame. It reads the stored top-left corner from the app's settings and applies the
 * bounds that place returns. place itself touches no window: it chooses a display, shrinks the
 * size to fit it and keeps the position inside it.
 */
#include "ui/shell/StandaloneWindowPlacement.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
// Set on the window itself, so later calls to placeWindowOf for the same window return early.
const juce::Identifier placedProperty ("tessarinWindowPlaced");

// The value the app's settings hold where no position was stored yet.
constexpr int noStoredPosition = -100;

std::optional<juce::Point<int>> storedTopLeft()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr || holder->settings == nullptr)
        return std::nullopt;

    // Both coordinates must have been stored; if either is missing, there is no stored position.
    const auto x = holder->settings->getIntValue ("windowX", noStoredPosition);
    const auto y = holder->settings->getIntValue ("windowY", noStoredPosition);
    if (x == noStoredPosition || y == noStoredPosition)
        return std::nullopt;
    return juce::Point<int> (x, y);
}
} // namespace

juce::Rectangle<int> StandaloneWindowPlacement::place (juce::Point<int> size,
                                                       std::optional<juce::Point<int>> stored,
                                                       const juce::Array<juce::Rectangle<int>>& userAreas)
{
    // With no display areas known, the window keeps its size and goes to the stored corner, or to
    // (0, 0).
    if (userAreas.isEmpty())
        return juce::Rectangle<int> (size.x, size.y).withPosition (stored.value_or (juce::Point<int>()));

    // Starts on the first area, the primary one, which is kept when no area overlaps the old
    // position.
    auto area = userAreas.getFirst();
    std::optional<juce::Point<int>> topLeft;

    if (stored.has_value())
    {
        // The display that shows most of the window at its old place; none once that display is gone.
        const juce::Rectangle<int> old (stored->x, stored->y, size.x, size.y);
        int largestOverlap = 0;
        for (const auto& candidate : userAreas)
        {
            const auto overlap = candidate.getIntersection (old);
            // A strict comparison, so an overlap equal in size to an earlier one keeps the earlier
            // area. Example: a window of 800 x 600 stored at (3000, 100), with areas spanning
            // 0..1920 and 1920..3840 across, overlaps only the second area, by 800 x 600, so the
            // second area is chosen.
            if (overlap.getWidth() * overlap.getHeight() > largestOverlap)
            {
                largestOverlap = overlap.getWidth() * overlap.getHeight();
                area = candidate;
                topLeft = stored;
            }
        }
    }

    // Shrinking first means each jlimit below always gets a lower bound no greater than its upper
    // bound.
    const auto width = juce::jmin (size.x, area.getWidth());
    const auto height = juce::jmin (size.y, area.getHeight());
    if (!topLeft.has_value())
        return area.withSizeKeepingCentre (width, height);

    // Pulls the corner inside the area: in an area spanning 0..1920, an 800-pixel-wide window
    // stored at x = 1500 moves to x = 1120.
    return {juce::jlimit (area.getX(), area.getRight() - width, topLeft->x),
            juce::jlimit (area.getY(), area.getBottom() - height, topLeft->y), width, height};
}

void StandaloneWindowPlacement::placeWindowOf (juce::Component& editor)
{
    auto* window = editor.findParentComponentOfClass<juce::TopLevelWindow>();
    // Returns when no top-level window holds the editor yet, or when this window was already
    // placed.
    if (window == nullptr || window->getProperties().contains (placedProperty))
        return;

    // Marked before the call is queued, so repeated hierarchy changes while it waits queue nothing
    // more.
    window->getProperties().set (placedProperty, true);
    // The window may be deleted before the queued call runs; the safe pointer is then null and
    // nothing happens.
    juce::MessageManager::callAsync (
        [safeWindow = juce::Component::SafePointer<juce::TopLevelWindow> (window)]
        {
            if (safeWindow != nullptr)
                placeNow (*safeWindow);
        });
}

void StandaloneWindowPlacement::placeNow (juce::TopLevelWindow& window)
{
    // The native frame (title bar, borders) must fit the display too, where the system says how large it is.
    juce::BorderSize<int> frame;
    // Where the system reports no frame size, the frame counts as zero on every side.
    if (auto* peer = window.getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;

    juce::Array<juce::Rectangle<int>> userAreas;
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* primary = displays.getPrimaryDisplay())
        userAreas.add (frame.subtractedFrom (primary->userArea));
    // The main display was already added first, so it is skipped here and not listed twice.
    for (const auto& display : displays.displays)
        if (!display.isMain)
            userAreas.add (frame.subtractedFrom (display.userArea));

    // The window's bounds are its content area; fitting them into user areas already shrunk by the
    // frame keeps the frame on the display too.
    window.setBounds (place ({window.getWidth(), window.getHeight()}, storedTopLeft(), userAreas));
}
