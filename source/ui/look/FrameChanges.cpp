/*
 * Remembers the changed area of the last history steps in a ring, indexed by step modulo history.
 * since() joins the area of each step after since, and gives nothing once any of those steps was
 * overwritten or never recorded.
 */
#include "ui/look/FrameChanges.h"

void FrameChanges::record (juce::uint32 step, juce::RectangleList<int> area)
{
    const auto slot = step % history;
    areas[slot] = std::move (area);
    steps[slot] = step;
}

std::optional<juce::RectangleList<int>> FrameChanges::since (juce::uint32 since, juce::uint32 step) const
{
    if (since == 0 || since > step || step - since > history)
        return {};

    juce::RectangleList<int> area;
    for (auto s = since + 1; s <= step; ++s)
    {
        const auto slot = s % history;
        if (steps[slot] != s)
            return {};
        area.add (areas[slot]);
    }
    return area;
}

void FrameChanges::clear()
{
    for (auto& area : areas)
        area.clear();
    steps.fill (0);
}
