#pragma once

#include "ui/views/IVisualizerControls.h"

#include <vector>

/** Live controls of the oscilloscope, used by the footer, the keyboard shortcuts, the
    display-state binding, the preferences and the editor's timer. None of them saves
    anything. Message thread.
*/
struct IOscilloscopeControls : IVisualizerControls
{
    /** Amplitude gain of the traces, clamped to 0.1..5 (the footer offers 0.5, 0.75, 1, 2, 5). */
    virtual void setVerticalScale (float scale) = 0;

    /** Host-synced window by index 0..7 ("1/16", "1/8", "1/4", "1/2", "1bar", "2bar", "4bar",
        "8bar"), clamped; in host sync the window follows and the capture restarts. */
    virtual void setTimeDivision (int division) = 0;

    /** 0 locked to the host's tempo and position, 1 free-running; restarts the capture. */
    virtual void setSyncMode (int mode) = 0;
    virtual int getSyncMode() const = 0;

    /** Free-running window by index 0..5 ("200ms" .. "10s"), clamped. */
    virtual void setFreeWindow (int index) = 0;

    /** The window length in ms as the view shows it: the requested length, capped to what
        the sample history can hold at the current rate. */
    virtual float getWindowMs() const = 0;

    /** Start of the host-synced window in beats, wrapped into [0, 32); a non-finite value
        counts as 0. */
    virtual void setTimeOffset (double beats) = 0;
    virtual double getTimeOffset() const = 0;

    /** Host tempo in beats per minute: raised to 20, ignored within 0.01 of the current one
        and when not finite. */
    virtual void setTempo (double bpm) = 0;

    /** Colours each stretch of the traces by its spectral centroid. */
    virtual void setSpectralColouring (bool on) = 0;

    /** Primary and secondary trace in two lanes. */
    virtual void setSplitView (bool split) = 0;
    virtual bool getSplitView() const = 0;

    /** The level readout under the mouse. */
    virtual void setDbCursor (bool enabled) = 0;
    virtual bool getDbCursor() const = 0;

    /** Trace brightness 0..2 (clamped); 1 is the normal look. */
    virtual void setBrightness (float brightness) = 0;
    virtual float getBrightness() const = 0;

    /** Stacks the traces as the spectrum stacks its curves: `curveOrder` holds the spectrum's
        curve ids (`CurveId`) in drawing order; the ghost, primary and secondary traces take
        their places from it and the other ids are ignored. Redraws. */
    virtual void setCurveOrder (const std::vector<int>& curveOrder) = 0;
    /** The trace ids (0 ghost, 1 primary, 2 secondary) in drawing order. */
    virtual std::vector<int> getCurveOrder() const = 0;
};
