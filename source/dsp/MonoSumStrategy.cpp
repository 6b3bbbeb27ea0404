/*
 * Mono-sum mode: the block passes unchanged unless the primary output is off, which silences every
 * channel at once.
 */
#include "dsp/MonoSumStrategy.h"

void MonoSumStrategy::process (const Context& context, const bool& primaryEnabled, const bool&,
                               juce::SmoothedValue<float>&, juce::SmoothedValue<float>&, float, float, float&,
                               float&) noexcept
{
    if (!primaryEnabled)
        context.getOutputBlock().clear();
}
