#include "ui/views/ScopeChannelSplit.h"

#include "dsp/ChannelMode.h"

#include <algorithm>
#include <cmath>

namespace
{
// Time constants of the transient detector, per sample: the fast envelope follows an
// attack within a few milliseconds, the slow one the level of the last tenth of a second.
constexpr float fastCoefficient = 0.02f;
constexpr float slowCoefficient = 0.0003f;
constexpr float silentEnvelope = 1.0e-6f;

float finiteOrSilence (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

void splitScopeSample (ScopeEnvelope& env, int channelMode, float left, float right, float& primary,
                       float& secondary) noexcept
{
    left = finiteOrSilence (left);
    right = finiteOrSilence (right);

    // Halved before adding: two full-range finite samples must not overflow to infinity.
    const auto mid = 0.5f * left + 0.5f * right;

    switch (static_cast<ChannelMode> (channelMode))
    {
        case ChannelMode::leftRight:
            primary = left;
            secondary = right;
            return;

        case ChannelMode::tonalTransient:
        {
            const auto level = std::abs (mid);
            env.fast += (level - env.fast) * fastCoefficient;
            env.slow += (level - env.slow) * slowCoefficient;
            const auto share =
                env.fast <= silentEnvelope ? 0.0f : std::clamp ((env.fast - env.slow) / env.fast, 0.0f, 1.0f);
            primary = share * mid;
            secondary = (1.0f - share) * mid;
            return;
        }

        case ChannelMode::monoSum:
            primary = mid;
            secondary = mid;
            return;

        case ChannelMode::midSide:
        default:
            primary = mid;
            secondary = 0.5f * left - 0.5f * right;
            return;
    }
}
