#pragma once

#include "ui/common/DisplayBindings.h"

#include <array>

struct IOscilloscopeControls;

/** The one way from the editor's `DisplayState` to the oscilloscope: the traces (the secondary
    one hidden in Mono), the reference trace and whether a reference exists, freeze, the
    channel mode, spectral colouring, the four pills (vertical scale, sync, time division, free
    window), the split layout, the brightness and the dB cursor. The view gets every value at
    once and each change after; it takes its vertical scale again whenever it comes into view.
    The model and the view must outlive the binder. Message thread. */
class ScopeBinder
{
public:
    ScopeBinder (DisplayState& state, IOscilloscopeControls& scope);

    /** Vertical scale by the "vScale" pill index. */
    static constexpr std::array<float, 5> verticalScales {0.5f, 0.75f, 1.0f, 2.0f, 5.0f};

private:
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (ScopeBinder)
};
