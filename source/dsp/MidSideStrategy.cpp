/*
 * Mid/side mode: when one or both outputs are off, each left/right sample pair is rebuilt from the
 * enabled parts only. The ramps and envelopes passed in go unused.
 */
#include "dsp/MidSideStrategy.h"

void MidSideStrategy::process (const Context& context, const bool& primaryEnabled,
                               const bool& secondaryEnabled, juce::SmoothedValue<float>&,
                               juce::SmoothedValue<float>&, float, float, float&, float&) noexcept
{
    auto& block = context.getOutputBlock();
    if (block.getNumChannels() < 2)
        return;

    // Mid + side rebuilds the input only to rounding; leaving the block alone keeps the default
    // setting bit-transparent.
    if (primaryEnabled && secondaryEnabled)
        return;

    const float midScale = primaryEnabled ? 0.5f : 0.0f;
    const float sideScale = secondaryEnabled ? 0.5f : 0.0f;
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // For L = 1, R = 0.5 with only mid on, mid is 0.75 and side 0, so both channels become
        // 0.75. With only side on they become 0.25 and -0.25.
        const float mid = (left[i] + right[i]) * midScale;
        const float side = (left[i] - right[i]) * sideScale;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}
