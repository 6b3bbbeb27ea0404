#pragma once

#include "ui/views/ScopeViewport.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Draws what the oscilloscope shows over its cached grid and trace images at every paint, in
    logical units: the play cursor with the band that fades out the pass about to be
    overwritten, the scroll bar while zoomed, the offset label in step with the host, and the
    level cursor with its readout box. It also says where the play cursor and the offset label
    are, so that a tick repaints only those. Message thread.
*/
class ScopeOverlayPainter
{
public:
    /** What the overlay shows, taken from the view at each paint. */
    struct State
    {
        juce::Rectangle<float> plot;
        /** Capture positions: the window's length, where the next is written and the part
            shown. */
        int captureLength = 0;
        int writePosition = 0;
        juce::Range<int> visible;
        ScopeViewport viewport;
        bool thumbDragging = false;
        /** In step with the host: the window (beats), the offset into it (beats) and the
            tempo (BPM) give the offset label. */
        bool hostSynced = false;
        double windowBeats = 0.0;
        double timeOffset = 0.0;
        double tempo = 0.0;
        /** The level cursor under the mouse, read in the lane under it at the vertical scale. */
        bool levelCursorShown = false;
        juce::Point<float> mouse;
        bool splitView = false;
        float verticalScale = 1.0f;
        juce::Colour backgroundColour, gridColour, labelColour;
    };

    explicit ScopeOverlayPainter (const State& stateToDraw) : state (stateToDraw) {}

    /** Play cursor, scroll bar and offset label: what a captured picture carries. */
    void paintTransportMarks (juce::Graphics& g) const;
    /** The level cursor line and its readout box, when shown. */
    void paintLevelCursor (juce::Graphics& g) const;

    /** Where the play cursor and its band are drawn (empty while the cursor is not shown). */
    juce::Rectangle<int> playCursorArea() const;
    /** Where the offset label is drawn. */
    juce::Rectangle<float> offsetLabelArea() const noexcept;

    /** "-inf dB" below 1e-5, else the level with one decimal and a sign when positive. */
    static juce::String formatDbText (float amplitude);

    /** Where the level readout box goes: right of the mouse, left of it near the plot's right
        edge, above the cursor line, always inside the plot. */
    static juce::Rectangle<float> placeReadoutBox (juce::Point<float> mouse, float y, float boxWidth,
                                                   float boxHeight, juce::Rectangle<float> plot) noexcept;

    /** Amplitude at y of a plot in the lane that holds y; 0 for a lane without height. */
    static float amplitudeAt (float y, juce::Rectangle<float> plot, bool splitView,
                              float verticalScale) noexcept;

private:
    /** The play cursor's x from the plot's left edge; nothing while it is outside the part
        shown or the window is empty or full. */
    std::optional<float> playCursorX (float plotWidth) const noexcept;

    void paintPlayCursor (juce::Graphics& g) const;
    void paintScrollBar (juce::Graphics& g) const;
    void paintOffsetLabel (juce::Graphics& g) const;

    State state;
};
