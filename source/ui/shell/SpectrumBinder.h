#pragma once

#include "ui/common/DisplayBindings.h"

struct ISpectrumControls;

/** The one way from the editor's `DisplayState` to the spectrum view: the traces (the
    secondary one hidden in Mono), the reference trace and whether a reference exists, freeze
    and hold, the channel mode, the five analysis choices, the split layout, the brightness, the
    view options and the full-window state. The view gets every value at once and each change
    after; a value it already holds is not set again, so an unchanged FFT order keeps the
    analysis running and an unchanged hold keeps the held curves. The model and the view must
    outlive the binder. Message thread. */
class SpectrumBinder
{
public:
    SpectrumBinder (DisplayState& state, ISpectrumControls& spectrum);

private:
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (SpectrumBinder)
};
