#pragma once

#include "ui/common/DisplayBindings.h"

class IChannelDisplayState;

/** The one way from the editor's `DisplayState` to the processor: a new channel mode reaches
    its processing chain, and the trace switches its "Display" tree, whichever way they
    changed. The processor holds what it saved, so nothing is sent until a value changes. The
    model and the processor must outlive the binder. Message thread. */
class ProcessorBinder
{
public:
    ProcessorBinder (DisplayState& state, IChannelDisplayState& processor);

private:
    DisplayBindings bindings;

    JUCE_DECLARE_NON_COPYABLE (ProcessorBinder)
};
