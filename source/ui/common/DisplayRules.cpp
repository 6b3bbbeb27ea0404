/*
 * Works out whether the secondary curve shows from the model's channel mode and secondary trace
 * switch.
 */
#include "ui/common/DisplayRules.h"

#include "dsp/ChannelMode.h"

namespace DisplayRules
{
bool hasSecondarySignal (int channelMode)
{
    return channelMode != static_cast<int> (ChannelMode::monoSum);
}

bool isSecondaryCurveShown (const DisplayState& state)
{
    return hasSecondarySignal (state.get (DisplayValues::channelMode)) &&
           state.get (DisplayValues::secondaryVisible);
}
} // namespace DisplayRules
