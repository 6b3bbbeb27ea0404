#pragma once

#include "ui/views/HopSchedule.h"
#include "ui/views/StereoSampleFifo.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The reference ("ghost") signal of the spectrum view: its queue and history, the engine's
    output for it and the curves shown. Message thread, except that the audio thread pushes
    into the queue. */
struct GhostTrace
{
    /** Capacity of the queue's storage; the history length follows the view's FFT size. */
    static constexpr int queueCapacity = 131072;

    GhostTrace() : fifo (queueCapacity, 1) {}

    StereoSampleFifo fifo;
    HopSchedule hops;
    std::vector<float> rawPrimary, rawSecondary;
    std::vector<float> displayPrimary, displaySecondary;
    bool snapDisplay = true;
    juce::Path primaryPath, secondaryPath;
};
