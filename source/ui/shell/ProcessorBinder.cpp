/*
 * Wires three display values to the processor with `follow`, so that each later change of the
 * channel mode or of either trace's visibility reaches the matching processor setter.
 */
#include "ui/shell/ProcessorBinder.h"

#include "core/IChannelDisplayState.h"

ProcessorBinder::ProcessorBinder (DisplayState& state, IChannelDisplayState& processor) : bindings (state)
{
    namespace V = DisplayValues;
    auto& p = processor;

    // The lambdas hold `p` by reference, so the processor must outlive `bindings`.
    bindings.follow (V::channelMode, [&p] (int mode) { p.setChannelMode (mode); });
    bindings.follow (V::primaryVisible, [&p] (bool visible) { p.setPrimaryVisible (visible); });
    bindings.follow (V::secondaryVisible, [&p] (bool visible) { p.setSecondaryVisible (visible); });
}
