#pragma once

#include "dsp/IChannelModeStrategy.h"

/** Mode 1: primary = left channel, secondary = right channel; a disabled side is silenced
    at once. */
class LRStereoStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}

    void process (const Context& context, const bool& primaryEnabled, const bool& secondaryEnabled,
                  juce::SmoothedValue<float>& primaryRamp, juce::SmoothedValue<float>& secondaryRamp,
                  float fastCoefficient, float slowCoefficient, float& fastEnvelope,
                  float& slowEnvelope) noexcept override;

    void reset() override {}
};
