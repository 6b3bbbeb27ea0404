/*
 * Checks ScopeViewport's zoom, scroll and scroll-bar geometry against one plot rectangle. Zoom
 * sets the visible fraction of the window and scroll its start, so at zoom 4 a quarter is shown
 * and scroll runs from 0 to 0.75. Drags, pans and wheel moves return or set a scroll that stays
 * inside that travel.
 */
#include "ui/views/ScopeViewport.h"

#include <gtest/gtest.h>

namespace
{
// The track is inset one pixel on each side, so it starts at x 41 and is 1000 wide; its six-pixel
// height ends one pixel above the plot's bottom at 424.
const juce::Rectangle<float> plot (40.0f, 24.0f, 1002.0f, 400.0f); // scroll track 1000 wide
} // namespace

TEST (ScopeViewport, UnzoomedShowsEverythingAndHasNoScrollBar)
{
    ScopeViewport viewport;
    EXPECT_EQ (viewport.getVisibleRange (24000), juce::Range<int> (0, 24000));
    EXPECT_TRUE (viewport.getTrackBounds (plot).isEmpty());
    EXPECT_TRUE (viewport.getThumbBounds (plot).isEmpty());
    EXPECT_FALSE (viewport.scrollByWheel (0.5f)); // no horizontal scrolling at zoom 1
    EXPECT_EQ (viewport.scrollForPan (0.0f, -300.0f, plot.getWidth()), 0.0f);
    EXPECT_EQ (viewport.getScroll(), 0.0f);
}

TEST (ScopeViewport, WheelZoomKeepsThePointUnderTheMouseAndStopsAt32)
{
    ScopeViewport viewport;
    ASSERT_TRUE (viewport.zoomByWheel (0.1f, 0.25f));
    EXPECT_FLOAT_EQ (viewport.getZoom(), 1.2f);

    for (auto anchor : {0.25f, 0.8f, 0.0f, 1.0f})
    {
        // The window fraction under the anchor must not move when zooming.
        const auto before = anchor / viewport.getZoom() + viewport.getVisibleStart();
        viewport.zoomByWheel (0.3f, anchor);
        const auto after = anchor / viewport.getZoom() + viewport.getVisibleStart();
        EXPECT_NEAR (after, before, 1e-5f) << anchor;
    }

    for (int i = 0; i < 40; ++i)
        viewport.zoomByWheel (0.5f, 0.5f);
    EXPECT_EQ (viewport.getZoom(), ScopeViewport::maxZoom);
    EXPECT_LE (viewport.getScroll(), viewport.getMaxScroll());

    for (int i = 0; i < 200; ++i)
        viewport.zoomByWheel (-0.4f, 0.5f);
    EXPECT_EQ (viewport.getZoom(), 1.0f);
    EXPECT_EQ (viewport.getScroll(), 0.0f);

    EXPECT_FALSE (viewport.zoomByWheel (0.0005f, 0.5f)); // below the wheel threshold
}

TEST (ScopeViewport, ScrollBarThumbAndDragsStayInsideTheTrack)
{
    ScopeViewport viewport;
    // With scroll at 0, the thumb sits at the track's left end.
    viewport.zoomByWheel (1.5f, 0.0f); // zoom 4, scroll 0
    ASSERT_FLOAT_EQ (viewport.getZoom(), 4.0f);

    EXPECT_EQ (viewport.getTrackBounds (plot), juce::Rectangle<float> (41.0f, 417.0f, 1000.0f, 6.0f));
    EXPECT_EQ (viewport.getThumbBounds (plot), juce::Rectangle<float> (41.0f, 417.0f, 250.0f, 6.0f));
    EXPECT_EQ (viewport.getVisibleRange (24000), juce::Range<int> (0, 6000));

    // A press at the track's middle centres the thumb there: half way along the travel.
    viewport.setScroll (viewport.scrollForThumbCentre (541.0f, plot));
    // A thumb of 250 centred at 541 starts at 416, which is 375 of the 750 travel: half of it,
    // giving scroll 0.5 × 0.75.
    EXPECT_FLOAT_EQ (viewport.getScroll(), 0.375f);
    EXPECT_FLOAT_EQ (viewport.getThumbBounds (plot).getCentreX(), 541.0f);

    // Dragging the thumb by its whole travel reaches the end, and no further.
    EXPECT_FLOAT_EQ (viewport.scrollForThumbDrag (0.0f, 750.0f, plot), 0.75f);
    EXPECT_FLOAT_EQ (viewport.scrollForThumbDrag (0.375f, 5000.0f, plot), 0.75f);
    EXPECT_FLOAT_EQ (viewport.scrollForThumbDrag (0.375f, -5000.0f, plot), 0.0f);

    // Panning the picture right shows earlier parts of the window.
    EXPECT_FLOAT_EQ (viewport.scrollForPan (0.5f, 1002.0f, plot.getWidth()), 0.25f);
    EXPECT_FLOAT_EQ (viewport.scrollForPan (0.5f, -1e6f, plot.getWidth()), 0.75f);

    EXPECT_TRUE (viewport.scrollByWheel (0.1f));
    EXPECT_FLOAT_EQ (viewport.getScroll(), 0.375f - 0.05f);

    viewport.setScroll (0.5f);
    // The plot's centre is half a visible quarter past start 0.5: 0.5 + 0.5 / 4.
    EXPECT_FLOAT_EQ (viewport.xToWindowFraction (plot.getCentreX(), plot), 0.5f + 0.125f);
    // An x left of the plot counts as its left edge.
    EXPECT_FLOAT_EQ (viewport.xToWindowFraction (-100.0f, plot), 0.5f);
    EXPECT_EQ (viewport.xToWindowFraction (50.0f, {}), 0.0f);
}
