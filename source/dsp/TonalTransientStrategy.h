#pragma once

#include "dsp/IChannelModeStrategy.h"

/** Mode 2: splits the signal by an envelope follower into a transient share (primary) and a
    tonal share (secondary). One gain per sample frame is applied to L and R alike, so the stereo
    image is kept; the enables fade over the chain's 10 ms ramps. */
class TonalTransientStrategy final : public IChannelModeStrategy
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}

    void process (const Context& context, const bool& primaryEnabled, const bool& secondaryEnabled,
                  juce::SmoothedValue<float>& primaryRamp, juce::SmoothedValue<float>& secondaryRamp,
                  float fastCoefficient, float slowCoefficient, float& fastEnvelope,
                  float& slowEnvelope) noexcept override;

    void reset() override {}
};
