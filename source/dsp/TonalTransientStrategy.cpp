/*
 * Scales both channels by one gain per sample, blending two ramped enables by how transient the
 * signal currently is. Two one-pole followers track the mid level |L+R|/2 with different
 * coefficients. Their states are read from and written back to the caller's variables, so they
 * carry across blocks.
 */
#include "dsp/TonalTransientStrategy.h"

#include <cmath>

void TonalTransientStrategy::process (const Context& context, const bool& primaryEnabled,
                                      const bool& secondaryEnabled, juce::SmoothedValue<float>& primaryRamp,
                                      juce::SmoothedValue<float>& secondaryRamp, float fastCoefficient,
                                      float slowCoefficient, float& fastEnvelope,
                                      float& slowEnvelope) noexcept
{
    auto& block = context.getOutputBlock();
    // A block with fewer than two channels passes through untouched and leaves the envelopes as
    // they were.
    if (block.getNumChannels() < 2)
        return;

    // A NaN or infinity that reached the envelopes would otherwise silence or blow up every later block.
    if (!std::isfinite (fastEnvelope))
        fastEnvelope = 0.0f;
    if (!std::isfinite (slowEnvelope))
        slowEnvelope = 0.0f;

    // The targets are set every block and the ramps step once per sample below, so a toggle fades
    // instead of switching at once.
    primaryRamp.setTargetValue (primaryEnabled ? 1.0f : 0.0f);
    secondaryRamp.setTargetValue (secondaryEnabled ? 1.0f : 0.0f);

    // Below this the fast envelope is treated as silence, so the share cannot divide by ~0.
    constexpr float silenceFloor = 1.0e-9f;

    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    float fast = fastEnvelope;
    float slow = slowEnvelope;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const float x = std::abs (left[i] + right[i]) * 0.5f;
        fast += (x - fast) * fastCoefficient;
        slow += (x - slow) * slowCoefficient;

        // Example: fast 0.5 and slow 0.1 give a share of (0.5 − 0.1) / 0.5 = 0.8, so with primary
        // on and secondary off the gain is 0.8. When slow exceeds fast, as in a decay, the share
        // clamps to 0 and only the secondary ramp applies.
        const float transientShare =
            fast > silenceFloor ? juce::jlimit (0.0f, 1.0f, (fast - slow) / fast) : 0.0f;
        const float p = primaryRamp.getNextValue();
        const float q = secondaryRamp.getNextValue();
        const float g = p * transientShare + (1.0f - transientShare) * q;
        left[i] *= g;
        right[i] *= g;
    }

    fastEnvelope = fast;
    slowEnvelope = slow;
}
