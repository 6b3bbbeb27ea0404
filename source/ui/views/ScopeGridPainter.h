#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Draws the oscilloscope's grid and axis labels in logical units: the level grid of one
    lane or of two split lanes, the full-scale lines of a scaled-down trace, the time grid of
    the visible part of the window and the amplitude and time labels. The view draws it once
    into its cached grid image and blits that. Message thread.
*/
class ScopeGridPainter
{
public:
    /** A time label of the grid: where (ms into the window) and what it reads. */
    struct TimeLabel
    {
        float ms;
        juce::String text;
    };

    /** What the grid shows. */
    struct Layout
    {
        juce::Rectangle<float> plot;
        bool splitView = false;
        float verticalScale = 1.0f;
        /** Length of the window shown, ms. */
        float windowMs = 0.0f;
        /** Start of the visible part as a fraction of the window, and the zoom (1..32). */
        float visibleStart = 0.0f;
        float zoom = 1.0f;
        /** Colour of the level grid (the theme's grid colour at alpha 128). */
        juce::Colour gridColour;
    };

    explicit ScopeGridPainter (const Layout& layoutToDraw) : layout (layoutToDraw) {}

    /** Draws lines and labels; nothing when the plot has no width or height. */
    void paint (juce::Graphics& g) const;

    /** The labels of the visible part of the window: every second major line at zoom 1,
        every line from a zoom above 4/3 on. */
    std::vector<TimeLabel> getTimeLabels() const;

    /** "1.5s" from 1000 ms up, else whole milliseconds ("125ms"). */
    static juce::String formatTimeLabel (float ms);

private:
    void paintLevelGrid (juce::Graphics& g, float centre, float halfHeight, bool full) const;
    void paintTimeGrid (juce::Graphics& g) const;
    void paintLabels (juce::Graphics& g) const;

    Layout layout;
};
