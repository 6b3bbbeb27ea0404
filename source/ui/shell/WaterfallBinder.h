#pragma once

#include "ui/common/DisplayBindings.h"

struct IWaterfallControls;

/** The one way from the editor's `DisplayState` to the waterfall: the channel mode, the
    reference trace and whether a reference exists, freeze, its four pills (FFT size, scroll
    speed, sharpening, colour map) and the brightness. The view gets every value at once and each
    change after; it restarts its history only where a value really changed. The model and the
    view must outlive the binder. Message thread. */
class WaterfallBinder
{
public:
    WaterfallBinder (DisplayState& state, IWaterfallControls& waterfall);

    /** Waterfall FFT order by "wtfFftIndex". */
    static constexpr int fftOrders[] {11, 12, 13};
    /** Waterfall rows per second by "wtfScrollSpeed". */
    static constexpr int scrollSpeeds[] {30, 60, 120, 240};

private:
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (WaterfallBinder)
};
