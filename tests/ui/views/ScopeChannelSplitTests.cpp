#include "ui/views/ScopeChannelSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

namespace
{
struct SplitCase
{
    int mode;
    float expectedPrimary, expectedSecondary;
};
} // namespace

TEST (ScopeChannelSplit, EachModeSplitsOneSampleAsItsNameSays)
{
    // left 0.8, right 0.2: mid 0.5, side 0.3
    const SplitCase cases[] = {
        {0, 0.5f, 0.3f}, // mid/side
        {1, 0.8f, 0.2f}, // left/right
        {3, 0.5f, 0.5f}, // mono: the mid signal on both
        {7, 0.5f, 0.3f}, // unknown modes behave as mid/side
        {-1, 0.5f, 0.3f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        ScopeEnvelope env;
        float primary = -9.0f, secondary = -9.0f;
        splitScopeSample (env, c.mode, 0.8f, 0.2f, primary, secondary);
        EXPECT_FLOAT_EQ (primary, c.expectedPrimary);
        EXPECT_FLOAT_EQ (secondary, c.expectedSecondary);
        EXPECT_EQ (env.fast, 0.0f); // only the tonal/transient mode moves the envelopes
    }
}

TEST (ScopeChannelSplit, TonalTransientSplitMovesFromTransientToTonalAsANoteSettles)
{
    ScopeEnvelope env;
    float primary = 0.0f, secondary = 0.0f;

    // The onset of a steady tone is almost all transient ...
    splitScopeSample (env, 2, 0.5f, 0.5f, primary, secondary);
    EXPECT_GT (primary, 0.45f);
    EXPECT_NEAR (primary + secondary, 0.5f, 1e-6f); // the two shares always add up to the mid signal

    // ... and after a few thousand samples it is mostly tonal.
    for (int i = 0; i < 20000; ++i)
        splitScopeSample (env, 2, 0.5f, 0.5f, primary, secondary);
    EXPECT_LT (primary, 0.05f);
    EXPECT_GT (secondary, 0.45f);
    EXPECT_NEAR (primary + secondary, 0.5f, 1e-6f);
}

TEST (ScopeChannelSplit, NonFiniteSamplesNeverPoisonTheEnvelopes)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const auto big = std::numeric_limits<float>::max();

    // Two runs over the same signal; in the second a burst of bad samples stands where the
    // first has silence on those channels, so after the burst both must be in the same state.
    ScopeEnvelope clean, hit;
    float p = 0.0f, s = 0.0f;
    const float bad[][2] = {{nan, 0.1f}, {inf, -inf}, {0.2f, nan}, {-inf, 0.0f}};
    const float silenced[][2] = {{0.0f, 0.1f}, {0.0f, 0.0f}, {0.2f, 0.0f}, {0.0f, 0.0f}};
    for (size_t i = 0; i < std::size (bad); ++i)
    {
        splitScopeSample (clean, 2, silenced[i][0], silenced[i][1], p, s);
        splitScopeSample (hit, 2, bad[i][0], bad[i][1], p, s);
        EXPECT_TRUE (std::isfinite (p) && std::isfinite (s));
        EXPECT_TRUE (std::isfinite (hit.fast) && std::isfinite (hit.slow));
    }
    for (int i = 0; i < 100; ++i)
    {
        const auto x = std::sin (0.05f * (float) i);
        splitScopeSample (clean, 2, x, x, p, s);
        splitScopeSample (hit, 2, x, x, p, s);
    }
    EXPECT_FLOAT_EQ (hit.fast, clean.fast);
    EXPECT_FLOAT_EQ (hit.slow, clean.slow);

    // Full-range finite samples must not overflow the mid or side sum either.
    for (auto mode : {0, 2, 3})
    {
        ScopeEnvelope env;
        splitScopeSample (env, mode, big, big, p, s);
        EXPECT_TRUE (std::isfinite (p) && std::isfinite (s)) << mode;
        splitScopeSample (env, mode, big, -big, p, s);
        EXPECT_TRUE (std::isfinite (p) && std::isfinite (s)) << mode;
    }
}
