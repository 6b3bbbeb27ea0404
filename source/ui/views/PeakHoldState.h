#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The spectrum view's infinite peak hold: the highest level each bin of the main and the
    reference curves has reached since the hold was switched on or cleared. Message thread. */
struct PeakHoldState
{
    bool enabled = false;
    std::vector<float> mainPrimary, mainSecondary, referencePrimary, referenceSecondary;
    juce::Path mainPrimaryPath, mainSecondaryPath, referencePrimaryPath, referenceSecondaryPath;

    /** Every held curve numBins values of the floor, every path empty. */
    void resize (int numBins, float floorDb);

    /** Raises the held main (or reference) curves to the fresh ones over the first `count`
        bins; returns true when any held value rose. A NaN never enters the hold. */
    bool mergeMain (const std::vector<float>& primary, const std::vector<float>& secondary, int count);
    bool mergeReference (const std::vector<float>& primary, const std::vector<float>& secondary, int count);

    void clearPaths();
};
