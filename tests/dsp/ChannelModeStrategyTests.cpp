/*
 * Tests the channel-mode strategies directly, without the chain. ChainState owns the enable flags,
 * their 10 ms ramps and the fast and slow envelopes, and passes all of them by reference to each
 * process call. Because that state lives outside the strategy, a test can preset it, read it back
 * afterward, or run several blocks with it carried from one to the next. makeStrategy picks a
 * strategy from a mode number, and makeStereo with strategyNoiseAt builds stereo inputs whose
 * channels are independent, equal or opposite.
 */
#include "dsp/LRStereoStrategy.h"
#include "dsp/MidSideStrategy.h"
#include "dsp/MonoSumStrategy.h"
#include "TestSignals.h"
#include "dsp/TonalTransientStrategy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
constexpr double strategySampleRate = 48000.0;
constexpr int rampSteps = 480; // 10 ms at 48 kHz

/** The values the chain owns and hands to a strategy on every block. */
struct ChainState
{
    bool primary = true;
    bool secondary = true;
    juce::SmoothedValue<float> primaryRamp;
    juce::SmoothedValue<float> secondaryRamp;
    // Per-sample smoothing weights: 0.02 lets the fast envelope follow within about 50 samples,
    // while 0.0003 gives the slow one a time constant near 1/0.0003 ≈ 3333 samples.
    float fastCoefficient = 0.02f;
    float slowCoefficient = 0.0003f;
    // Both start at zero, so a first block reads as a step up from silence; tests that need a
    // settled state set both to the input level.
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;

    // The ramps snap to the starting enables, so processing begins at full or zero gain; a later
    // change to primary or secondary makes the strategy fade over rampSteps samples, as the
    // tonal/transient fade test shows.
    ChainState (bool primaryOn, bool secondaryOn) : primary (primaryOn), secondary (secondaryOn)
    {
        primaryRamp.reset (rampSteps);
        secondaryRamp.reset (rampSteps);
        primaryRamp.setCurrentAndTargetValue (primary ? 1.0f : 0.0f);
        secondaryRamp.setCurrentAndTargetValue (secondary ? 1.0f : 0.0f);
    }

    // Processes the whole buffer as one block; the envelope and ramp members are updated in place
    // and carry into the next call.
    void run (IChannelModeStrategy& strategy, juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        strategy.process (IChannelModeStrategy::Context (block), primary, secondary, primaryRamp,
                          secondaryRamp, fastCoefficient, slowCoefficient, fastEnvelope, slowEnvelope);
    }
};

// Fills a two-channel buffer, 256 samples by default, from a separate per-sample function for each
// side.
juce::AudioBuffer<float> makeStereo (std::function<float (int)> left, std::function<float (int)> right,
                                     int n = 256)
{
    juce::AudioBuffer<float> buffer (2, n);
    for (int i = 0; i < n; ++i)
    {
        buffer.setSample (0, i, left (i));
        buffer.setSample (1, i, right (i));
    }
    return buffer;
}

// Deterministic noise in [−1, 1): the same index and seed always give the same value, which is how
// the fixtures make the right channel copy or negate the left.
float strategyNoiseAt (int i, int seed)
{
    return juce::Random (seed * 100003 + i).nextFloat() * 2.0f - 1.0f;
}

// Mode 1 is left/right, 2 tonal/transient and 3 mono sum; 0 and every other number give mid/side.
std::unique_ptr<IChannelModeStrategy> makeStrategy (int mode)
{
    switch (mode)
    {
        case 1:
            return std::make_unique<LRStereoStrategy>();
        case 2:
            return std::make_unique<TonalTransientStrategy>();
        case 3:
            return std::make_unique<MonoSumStrategy>();
        default:
            return std::make_unique<MidSideStrategy>();
    }
}

} // namespace

struct EnableCase
{
    const char* name;
    int mode;
    bool primary;
    bool secondary;
    int fixture; // 0: independent noise, 1: L = R, 2: L = -R
    // Maps one input sample pair to the output pair the strategy must produce.
    std::function<std::pair<float, float> (float l, float r)> expected;
};

// Mid is (L + R) / 2 and side is (L − R) / 2. With primary off, L = 0.6 and R = 0.2 give a side of
// 0.2, so the output is (0.2, −0.2); with secondary off, the same pair gives a mid of 0.4 on both
// channels. Equal channels have no side and opposite ones have no mid, which is why those fixtures
// come out silent.
TEST (ChannelModeStrategies, EnablesShapeTheOutputPerMode)
{
    const auto same = [] (float l, float r) { return std::make_pair (l, r); };
    const auto silent = [] (float, float) { return std::make_pair (0.0f, 0.0f); };

    const EnableCase cases[] = {
        {"mid/side both on is the identity", 0, true, true, 0, same},
        {"mid/side primary off keeps the side in antiphase", 0, false, true, 0,
         [] (float l, float r) { return std::make_pair ((l - r) * 0.5f, -(l - r) * 0.5f); }},
        {"mid/side secondary off keeps the mid on both", 0, true, false, 0,
         [] (float l, float r) { return std::make_pair ((l + r) * 0.5f, (l + r) * 0.5f); }},
        {"mid/side both off is silent", 0, false, false, 0, silent},
        {"mid/side primary off on L = R is silent", 0, false, true, 1, silent},
        {"mid/side secondary off on L = -R is silent", 0, true, false, 2, silent},
        {"left/right both on is the identity", 1, true, true, 0, same},
        {"left/right secondary off keeps the left only", 1, true, false, 0,
         [] (float l, float) { return std::make_pair (l, 0.0f); }},
        {"left/right primary off keeps the right only", 1, false, true, 0,
         [] (float, float r) { return std::make_pair (0.0f, r); }},
        {"mono sum ignores the secondary enable", 3, true, false, 0, same},
        {"mono sum primary off is silent", 3, false, true, 0, silent},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The left channel is always seed-1 noise; the right follows the fixture and is either the
        // same values, their negation, or seed-2 noise.
        const auto input = makeStereo ([&] (int i) { return strategyNoiseAt (i, 1); },
                                       [&] (int i)
                                       {
                                           return c.fixture == 1   ? strategyNoiseAt (i, 1)
                                                  : c.fixture == 2 ? -strategyNoiseAt (i, 1)
                                                                   : strategyNoiseAt (i, 2);
                                       });
        auto output = input;
        ChainState state (c.primary, c.secondary);
        // Each case gets a fresh strategy and settled ramps, so the output reflects only the
        // enables, not a fade.
        state.run (*makeStrategy (c.mode), output);

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto [l, r] = c.expected (input.getSample (0, i), input.getSample (1, i));
            ASSERT_NEAR (output.getSample (0, i), l, 1.0e-6f) << "sample " << i;
            ASSERT_NEAR (output.getSample (1, i), r, 1.0e-6f) << "sample " << i;
        }
    }
}

// Stricter than the 1e-6 tolerance above: with both outputs on, mid/side must return the input bit
// for bit.
TEST (ChannelModeStrategies, MidSideWithBothOutputsIsBitExact)
{
    const auto input = TestSignals::makeNoise (2, 1024, 7);
    auto output = input;
    ChainState state (true, true);
    state.run (*makeStrategy (0), output);
    EXPECT_TRUE (TestSignals::bitIdentical (input, output));
}

// Unlike the splitting modes, mono sum with primary off clears all four channels, not just the
// first two.
TEST (ChannelModeStrategies, MonoSumPrimaryOffClearsEveryChannel)
{
    auto buffer = TestSignals::makeNoise (4, 64, 3);
    ChainState state (false, true);
    state.run (*makeStrategy (3), buffer);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, 64), 0.0f) << "channel " << ch;
}

TEST (ChannelModeStrategies, ChannelsBeyondTheStereoPairAreNotTouched)
{
    // Mono sum is left out because it clears every channel; the three splitting modes must leave
    // channel 2 unchanged even with both outputs off.
    for (int mode : {0, 1, 2})
    {
        SCOPED_TRACE (mode);
        const auto input = TestSignals::makeNoise (3, 128, 11);
        auto output = input;
        ChainState state (false, false);
        state.run (*makeStrategy (mode), output);
        EXPECT_EQ (std::memcmp (input.getReadPointer (2), output.getReadPointer (2), 128 * sizeof (float)),
                   0);
    }
}

TEST (ChannelModeStrategies, MonoBlockPassesUnchangedInSplittingModes)
{
    // Every enable combination for each splitting mode: a one-channel block has no pair to split,
    // so it must pass bit-exact.
    for (int mode : {0, 1, 2})
        for (bool primary : {false, true})
            for (bool secondary : {false, true})
            {
                SCOPED_TRACE (testing::Message()
                              << "mode " << mode << " primary " << primary << " secondary " << secondary);
                const auto input = TestSignals::makeNoise (1, 256, 5);
                auto output = input;
                ChainState state (primary, secondary);
                state.run (*makeStrategy (mode), output);
                EXPECT_TRUE (TestSignals::bitIdentical (input, output));
            }
}

TEST (TonalTransientStrategy, SettledConstantInputIsAllTonal)
{
    // Both envelopes settle on c, so the transient share is 0: primary alone is silent and
    // secondary alone returns the input.
    struct Case
    {
        bool primary, secondary;
        float expectedGain;
    };
    const Case cases[] = {{true, true, 1.0f}, {true, false, 0.0f}, {false, true, 1.0f}, {false, false, 0.0f}};

    constexpr float c = 0.25f;
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message()
                      << "primary " << testCase.primary << " secondary " << testCase.secondary);
        TonalTransientStrategy strategy;
        ChainState state (testCase.primary, testCase.secondary);
        // Presetting both envelopes to the input level skips the settling, so the last sample
        // shows the steady-state gain.
        state.fastEnvelope = c;
        state.slowEnvelope = c;

        auto buffer = TestSignals::makeConstant (2, 1024, c);
        state.run (strategy, buffer);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (buffer.getSample (ch, 1023), c * testCase.expectedGain, 1.0e-6f);
    }
}

TEST (TonalTransientStrategy, StepStartsTransientAndDecaysToTonal)
{
    // From silence, a step to a constant reads as transient (the fast envelope leads the slow
    // one), then becomes tonal as the slow envelope catches up (~3,333-sample time constant).
    constexpr float c = 0.5f;
    constexpr int length = 60000;

    for (const bool primaryOnly : {true, false})
    {
        SCOPED_TRACE (primaryOnly ? "transient part" : "tonal part");
        TonalTransientStrategy strategy;
        ChainState state (primaryOnly, !primaryOnly);
        auto buffer = TestSignals::makeConstant (2, length, c);
        state.run (strategy, buffer);

        const auto share = [&] (int i) { return buffer.getSample (0, i) / c; };
        // Primary carries the transient share and secondary the tonal one, so in the tonal run the
        // transient share is 1 minus the output ratio.
        const auto transientAt = [&] (int i) { return primaryOnly ? share (i) : 1.0f - share (i); };

        // The transient share must start above 0.9, fall by 5000 and again by 20000 samples, and
        // be under 0.01 after 60000 samples, about 18 slow time constants.
        EXPECT_GT (transientAt (200), 0.9f);
        EXPECT_LT (transientAt (5000), transientAt (200));
        EXPECT_LT (transientAt (20000), transientAt (5000));
        EXPECT_LT (transientAt (length - 1), 0.01f);
        EXPECT_EQ (buffer.getSample (0, 1000), buffer.getSample (1, 1000)) << "one gain for both channels";
    }
}

TEST (TonalTransientStrategy, SilenceHasNoTransientShare)
{
    TonalTransientStrategy strategy;
    ChainState state (true, false);
    auto buffer = TestSignals::makeConstant (2, 4800, 0.0f);
    state.run (strategy, buffer);
    // On silence the fast envelope stays at or near zero, so no transient share arises and the
    // output stays at zero.
    EXPECT_LE (state.fastEnvelope, 1.0e-9f);
    EXPECT_EQ (buffer.getMagnitude (0, 4800), 0.0f);
}

TEST (TonalTransientStrategy, EnablesFadeLinearlyOverTenMilliseconds)
{
    constexpr float c = 0.5f;
    TonalTransientStrategy strategy;
    ChainState state (true, true);
    state.fastEnvelope = c;
    state.slowEnvelope = c; // settled: the output is the secondary ramp times the input

    const auto gainAfterSwitch = [&] (bool secondaryOn)
    {
        // Only the secondary flag changes between the two calls; its ramp keeps its value in the
        // state, so the fade-in starts where the fade-out ended.
        state.secondary = secondaryOn;
        // Two ramp lengths, 960 samples: the fade itself and then a stretch at the held value.
        auto buffer = TestSignals::makeConstant (2, rampSteps * 2, c);
        state.run (strategy, buffer);
        std::vector<float> gains;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            gains.push_back (buffer.getSample (1, i) / c);
        return gains;
    };

    const auto fadeOut = gainAfterSwitch (false);
    // The ramp steps before the first sample, so index 0 is already 1 − 1/480; index 239 is
    // halfway and index 479 reaches 0, after which the gain holds exactly.
    EXPECT_NEAR (fadeOut[0], 1.0f - 1.0f / rampSteps, 1.0e-4f);
    EXPECT_NEAR (fadeOut[rampSteps / 2 - 1], 0.5f, 1.0e-3f);
    EXPECT_NEAR (fadeOut[rampSteps - 1], 0.0f, 1.0e-6f);
    EXPECT_EQ (fadeOut.back(), 0.0f);

    const auto fadeIn = gainAfterSwitch (true);
    EXPECT_NEAR (fadeIn[rampSteps / 2 - 1], 0.5f, 1.0e-3f);
    EXPECT_NEAR (fadeIn[rampSteps - 1], 1.0f, 1.0e-6f);
    EXPECT_EQ (fadeIn.back(), 1.0f);
}

TEST (TonalTransientStrategy, NonFiniteEnvelopesRecoverAtBlockStart)
{
    TonalTransientStrategy strategy;
    ChainState state (true, false);
    // NaN and infinity in the carried envelopes must be replaced before they reach any output
    // sample.
    state.fastEnvelope = std::numeric_limits<float>::quiet_NaN();
    state.slowEnvelope = std::numeric_limits<float>::infinity();
    auto buffer = TestSignals::makeConstant (2, 256, 0.5f);
    state.run (strategy, buffer);

    EXPECT_TRUE (std::isfinite (state.fastEnvelope));
    EXPECT_TRUE (std::isfinite (state.slowEnvelope));
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    EXPECT_GT (buffer.getSample (0, 100), 0.4f) << "a step from reset envelopes reads as transient";
}
