#pragma once

#include <juce_graphics/juce_graphics.h>

/** Zoom and scroll of the oscilloscope inside its captured window, and the scroll bar that
    goes with them. The view shows the window fraction [visible start, visible start +
    1 / zoom]. Plain value type, message thread.
*/
class ScopeViewport
{
public:
    static constexpr float minZoom = 1.0f;
    static constexpr float maxZoom = 32.0f;
    /** Height of the scroll bar and its distance from the plot's bottom edge. */
    static constexpr float scrollBarHeight = 6.0f;
    static constexpr float scrollBarInset = 7.0f;
    static constexpr float minThumbWidth = 16.0f;

    float getZoom() const noexcept { return zoom; }
    float getScroll() const noexcept { return scroll; }
    bool isZoomed() const noexcept { return zoom > minZoom; }

    /** Start of the visible part as a fraction of the window, 0..1 - 1/zoom. */
    float getVisibleStart() const noexcept;
    /** Largest visible start at the current zoom. */
    float getMaxScroll() const noexcept { return 1.0f - 1.0f / zoom; }

    /** Capture positions [start, end) visible in a window of `length` positions. */
    juce::Range<int> getVisibleRange (int length) const noexcept;

    /** Scroll clamped to 0..1 - 1/zoom. */
    void setScroll (float newScroll) noexcept;

    /** Horizontal wheel: scrolls by 2 × delta / zoom while zoomed. Returns true on a change. */
    bool scrollByWheel (float deltaX) noexcept;

    /** Vertical wheel: zooms by (1 + 2 × delta), 1..32, keeping the window point at the
        plot fraction `anchor` (0 left .. 1 right) in place. Returns true on a change. */
    bool zoomByWheel (float deltaY, float anchor) noexcept;

    /** The window fraction under x in a plot, clamped to the visible part (0 when the plot
        has no width). */
    float xToWindowFraction (float x, juce::Rectangle<float> plot) const noexcept;

    /** Scroll-bar track and thumb in a plot; empty when not zoomed or the plot is too narrow. */
    juce::Rectangle<float> getTrackBounds (juce::Rectangle<float> plot) const noexcept;
    juce::Rectangle<float> getThumbBounds (juce::Rectangle<float> plot) const noexcept;

    /** The scroll that puts the thumb's centre under x. */
    float scrollForThumbCentre (float x, juce::Rectangle<float> plot) const noexcept;
    /** The scroll after the thumb moved by dx from where it was at `startScroll`. */
    float scrollForThumbDrag (float startScroll, float dx, juce::Rectangle<float> plot) const noexcept;
    /** The scroll after the picture was dragged by dx from where it was at `startScroll`. */
    float scrollForPan (float startScroll, float dx, float plotWidth) const noexcept;

private:
    float thumbTravel (juce::Rectangle<float> plot) const noexcept;
    float thumbWidth (juce::Rectangle<float> plot) const noexcept;

    float zoom = minZoom;
    float scroll = 0.0f;
};
