/*
 * Maps the oscilloscope's zoom and scroll onto capture positions, plot x coordinates and a scroll
 * bar. The scroll setters clamp scroll into 0..1 - 1/zoom, so the visible span [scroll, scroll +
 * 1/zoom] stays inside the window. The thumb and drag helpers turn pixel movement back into that
 * same scroll fraction.
 */
#include "ui/views/ScopeViewport.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float wheelThreshold = 0.001f;
} // namespace

float ScopeViewport::getVisibleStart() const noexcept
{
    return std::clamp (scroll, 0.0f, getMaxScroll());
}

juce::Range<int> ScopeViewport::getVisibleRange (int length) const noexcept
{
    const auto start = getVisibleStart();
    // Example: zoom 4, visible start 0.5 and length 1000 give [500, 750); the end is capped at
    // length and never falls below the start.
    const auto s0 = static_cast<int> (start * static_cast<float> (length));
    const auto e0 = std::min (static_cast<int> ((start + 1.0f / zoom) * static_cast<float> (length)), length);
    return {s0, std::max (s0, e0)};
}

void ScopeViewport::setScroll (float newScroll) noexcept
{
    scroll = std::clamp (newScroll, 0.0f, getMaxScroll());
}

bool ScopeViewport::scrollByWheel (float deltaX) noexcept
{
    // The negated comparison also rejects a NaN delta. Example at zoom 4: deltaX 0.1 lowers scroll
    // by 0.05, a fifth of the visible span.
    if (!isZoomed() || !(std::abs (deltaX) > wheelThreshold))
        return false;

    setScroll (scroll - deltaX * 2.0f / zoom);
    return true;
}

bool ScopeViewport::zoomByWheel (float deltaY, float anchor) noexcept
{
    if (!(std::abs (deltaY) >= wheelThreshold))
        return false;

    const auto newZoom = std::clamp (zoom * (1.0f + 2.0f * deltaY), minZoom, maxZoom);
    // The window point under the anchor, anchor / zoom + scroll, is kept fixed by solving for the
    // new scroll. Example: zoom 2, scroll 0.25, anchor 0.5 and deltaY 0.5 give zoom 4 and scroll
    // 0.5 - 0.125 = 0.375.
    const auto newScroll =
        std::clamp (anchor / zoom + scroll - anchor / newZoom, 0.0f, 1.0f - 1.0f / newZoom);
    zoom = newZoom;
    scroll = newScroll;
    return true;
}

float ScopeViewport::xToWindowFraction (float x, juce::Rectangle<float> plot) const noexcept
{
    if (plot.getWidth() <= 0.0f)
        return 0.0f;

    return std::clamp ((x - plot.getX()) / plot.getWidth(), 0.0f, 1.0f) / zoom + getVisibleStart();
}

juce::Rectangle<float> ScopeViewport::getTrackBounds (juce::Rectangle<float> plot) const noexcept
{
    if (!isZoomed() || plot.getWidth() <= 2.0f)
        return {};

    return {plot.getX() + 1.0f, plot.getBottom() - scrollBarInset, plot.getWidth() - 2.0f, scrollBarHeight};
}

juce::Rectangle<float> ScopeViewport::getThumbBounds (juce::Rectangle<float> plot) const noexcept
{
    if (!isZoomed() || plot.getWidth() <= 2.0f)
        return {};

    const auto width = thumbWidth (plot);
    // The thumb's position is proportional to visible start over maximum scroll, and isZoomed
    // above guarantees that maximum is above zero; the 1-unit insets match the track.
    const auto x = plot.getX() + 1.0f + (plot.getWidth() - 2.0f - width) * getVisibleStart() / getMaxScroll();
    return {x, plot.getBottom() - scrollBarInset, width, scrollBarHeight};
}

float ScopeViewport::scrollForThumbCentre (float x, juce::Rectangle<float> plot) const noexcept
{
    const auto travel = thumbTravel (plot);
    if (travel <= 0.0f)
        return 0.0f;

    const auto offset = std::clamp (x - (plot.getX() + 1.0f) - thumbWidth (plot) / 2.0f, 0.0f, travel);
    return offset / travel * getMaxScroll();
}

float ScopeViewport::scrollForThumbDrag (float startScroll, float dx,
                                         juce::Rectangle<float> plot) const noexcept
{
    const auto travel = thumbTravel (plot);
    if (travel <= 0.0f)
        return startScroll;

    return std::clamp (startScroll + dx / travel * getMaxScroll(), 0.0f, getMaxScroll());
}

float ScopeViewport::scrollForPan (float startScroll, float dx, float plotWidth) const noexcept
{
    if (plotWidth <= 0.0f)
        return startScroll;

    // Dragging right (dx > 0) lowers scroll, and a drag across the whole plot moves it by one
    // visible span, 1 / zoom.
    return std::clamp (startScroll - dx / plotWidth / zoom, 0.0f, getMaxScroll());
}

float ScopeViewport::thumbWidth (juce::Rectangle<float> plot) const noexcept
{
    // Example: a plot 202 wide at zoom 32 gives 200 / 32 = 6.25, raised to 16, which leaves 184 of
    // travel.
    return std::max (minThumbWidth, (plot.getWidth() - 2.0f) / zoom);
}

float ScopeViewport::thumbTravel (juce::Rectangle<float> plot) const noexcept
{
    return (plot.getWidth() - 2.0f) - thumbWidth (plot);
}
