#pragma once

#include "dsp/IChannelModeStrategy.h"

/** Mode 0: primary = mid (L+R)/2, secondary = side (L-R)/2. The enables act at once.
    With both outputs on the block is left untouched, bit for bit. */
class MidSideStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}

    void process (const Context& context, const bool& primaryEnabled, const bool& secondaryEnabled,
                  juce::SmoothedValue<float>& primaryRamp, juce::SmoothedValue<float>& secondaryRamp,
                  float fastCoefficient, float slowCoefficient, float& fastEnvelope,
                  float& slowEnvelope) noexcept override;

    void reset() override {}
};
