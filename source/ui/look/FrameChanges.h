#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

/** What each of a frame's last few steps changed (device pixels), so that whoever last saw one
    step learns what to take of the steps since. Message thread.
*/
class FrameChanges
{
public:
    /** Notes that step `step` changed `area`. */
    void record (juce::uint32 step, juce::RectangleList<int> area);

    /** What the steps after `since` up to `step` changed together; nothing when one of them is no
        longer known (or `since` is 0, no step): then everything may have. */
    std::optional<juce::RectangleList<int>> since (juce::uint32 since, juce::uint32 step) const;

    /** Forgets every step. */
    void clear();

    /** How many steps are remembered. */
    static constexpr size_t history = 8;

private:
    // Entry i holds what step `steps[i]` changed.
    std::array<juce::RectangleList<int>, history> areas;
    std::array<juce::uint32, history> steps {};
};
