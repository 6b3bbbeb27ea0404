#pragma once

#include "ui/views/OscilloscopeView.h"

#include <vector>

/** Reads the oscilloscope's private state for the tests and benchmarks: the capture, the
    viewport, the layout, the level cursor, the switches the view was handed and the grid's
    time labels. */
struct OscilloscopeViewTestAccess
{
    using View = OscilloscopeView;
    using TimeLabel = View::TimeLabel;

    static const ScopeCapture& capture (const View& v) { return v.capture; }
    static const ScopeViewport& viewport (const View& v) { return v.viewport; }
    /** The plot rectangle in view coordinates. */
    static juce::Rectangle<float> plotBounds (const View& v) { return v.plotBounds; }
    static float verticalScale (const View& v) { return v.verticalScale; }
    static bool cursorVisible (const View& v) { return v.cursorVisible; }
    /** Whether the histories exist yet (they do from the first show on). */
    static bool hasHistories (const View& v) { return v.fifo.historySize > 0; }

    static bool primaryVisible (const View& v) { return v.primaryVisible; }
    static bool secondaryVisible (const View& v) { return v.secondaryVisible; }
    static bool ghostActive (const View& v) { return v.ghostActive; }
    static bool frozen (const View& v) { return v.frozen; }
    static bool spectralColouring (const View& v) { return v.spectralColouring; }

    /** The labels of the visible part of the window, as the grid draws them. */
    static std::vector<TimeLabel> timeLabels (const View& v) { return v.getTimeLabels(); }
    /** Amplitude at y of the plot in the lane that holds y; 0 for a lane without height. */
    static float yToAmplitude (const View& v, float y) { return v.yToAmplitude (y); }
};
