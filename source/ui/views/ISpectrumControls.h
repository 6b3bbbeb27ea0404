#pragma once

#include "ui/views/IVisualizerControls.h"

/** The spectrum view's live controls beyond the shared ones. Message thread. */
struct ISpectrumControls : IVisualizerControls
{
    /** Switches the infinite peak hold; either way the curves start again from the floor. */
    virtual void setInfinitePeak (bool enabled) = 0;
    virtual bool getInfinitePeak() const = 0;

    /** Asks for a band audition (frequency in Hz, Q, notch = reject instead of pass);
        forwarded to the view's band-listen callback without changing its own band state. */
    virtual void requestBandListen (bool enabled, float frequencyHz, float q, bool notch) = 0;
};
