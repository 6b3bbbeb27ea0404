/*
 * Left/right mode: each disabled side has its channel cleared outright, with no ramp. A block with
 * fewer than two channels passes through unchanged.
 */
#include "dsp/LRStereoStrategy.h"

void LRStereoStrategy::process (const Context& context, const bool& primaryEnabled,
                                const bool& secondaryEnabled, juce::SmoothedValue<float>&,
                                juce::SmoothedValue<float>&, float, float, float&, float&) noexcept
{
    auto& block = context.getOutputBlock();
    if (block.getNumChannels() < 2)
        return;

    if (!primaryEnabled)
        block.getSingleChannelBlock (0).clear();
    if (!secondaryEnabled)
        block.getSingleChannelBlock (1).clear();
}
