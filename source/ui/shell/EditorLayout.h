#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's geometry in unscaled design pixels: where the bars, the active view, the meter
    column and the reference strip go, where the overlay panels sit, and how the window size
    and its limits follow the interface scale. Pure functions, so the layout can be checked
    at any size and scale without a window. */
namespace EditorLayout
{
constexpr int headerHeight = 40;
constexpr int referenceStripHeight = 56;
constexpr int footerHeight = 52;
constexpr int hintBarHeight = 24;
constexpr int sideMargin = 12;
constexpr int dividerWidth = 5;

constexpr int minMeterColumnWidth = 160;
constexpr int maxMeterColumnWidth = 320;
constexpr int defaultMeterColumnWidth = 180;

/** Unscaled window size limits. */
constexpr int minWidth = 1100;
constexpr int minHeight = 600;
constexpr int maxWidth = 2200;
constexpr int maxHeight = 1200;

constexpr float minUiScale = 0.5f;
constexpr float maxUiScale = 2.0f;

/** What the content shows. */
struct Options
{
    bool compact = false;          ///< full-window view: no bars, meters or reference strip
    bool meteringVisible = false;  ///< stereo panel in the meter column
    bool lufsVisible = false;      ///< loudness panel in the meter column
    bool referenceVisible = false; ///< reference strip above the footer
    int meterColumnWidth = defaultMeterColumnWidth;
};

/** Bounds of the content root's children; empty for what is not shown. */
struct Areas
{
    juce::Rectangle<int> header, view, referenceStrip, footer, hintBar;
    juce::Rectangle<int> divider, lufsPanel, stereoPanel;

    /** The meter column (with its divider) takes part in the layout. */
    bool hasMeterColumn() const noexcept { return !divider.isEmpty(); }
};

/** Normal mode: a column of the main column (with 12 px side margins) over the 24 px hint
    bar; the main column holds the 40 px header, the view row (the view, then the 5 px
    divider and the meter column when a meter panel shows), the 56 px reference strip when
    shown and the 52 px footer. Compact mode: the view over the full width, the hint bar under
    it. Items are placed as the framework's flexible boxes place them. */
Areas computeAreas (juce::Rectangle<int> bounds, const Options& options);

/** Overlay panels, relative to the content bounds. */
juce::Rectangle<int> preferencePanelBounds (juce::Rectangle<int> bounds);
juce::Rectangle<int> calibrationPanelBounds (juce::Rectangle<int> bounds);
juce::Rectangle<int> aboutPanelBounds (juce::Rectangle<int> bounds);
juce::Rectangle<int> performanceDisplayBounds();

//==============================================================================
/** The window's real limits at an interface scale: the unscaled limits times the scale,
    each to the nearest integer. */
struct WindowLimits
{
    int minWidth, minHeight, maxWidth, maxHeight;
};
WindowLimits windowLimits (float uiScale);

/** A finite scale above 0 clamped to 0.5..2; anything else gives 1. */
float sanitiseUiScale (float uiScale);

/** The window size for a stored unscaled size: clamped to the unscaled limits, then scaled
    and rounded. */
juce::Point<int> windowSizeFor (int unscaledWidth, int unscaledHeight, float uiScale);

/** The unscaled size of a window: each side divided by the scale, to the nearest integer. */
juce::Point<int> unscaledSizeOf (int windowWidth, int windowHeight, float uiScale);

/** The window size after an interface scale change that keeps the unscaled size. */
juce::Point<int> rescaledWindowSize (int windowWidth, int windowHeight, float oldScale, float newScale);

/** A meter column width limited to 160..320. */
int clampMeterColumnWidth (int width);
} // namespace EditorLayout
