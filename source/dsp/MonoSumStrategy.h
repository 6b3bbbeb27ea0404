#pragma once

#include "dsp/IChannelModeStrategy.h"

/** Mode 3: the audio passes unchanged (only the analysis shows the mono sum); while the
    primary output is off every channel of the block is silenced. The secondary enable is unused. */
class MonoSumStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}

    void process (const Context& context, const bool& primaryEnabled, const bool& secondaryEnabled,
                  juce::SmoothedValue<float>& primaryRamp, juce::SmoothedValue<float>& secondaryRamp,
                  float fastCoefficient, float slowCoefficient, float& fastEnvelope,
                  float& slowEnvelope) noexcept override;

    void reset() override {}
};
