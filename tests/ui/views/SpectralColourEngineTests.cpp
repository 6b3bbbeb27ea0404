/*
 * Tests for SpectralColourEngine, which turns a frame of samples around a centre index into a
 * colour position. The position is 0 for silence, for centres outside the buffer and for a null
 * buffer. A low tone sits near its own centroid's position, a 20 kHz tone sits at maxPosition, and
 * an equal two-tone mix falls between them. sines() builds the test signals, and positionOf()
 * gives the expected position for a pure centroid through the engine's static mapping. Further
 * tests check that the rate only scales the centroid, that a frame near the end still reads in the
 * right region, and that non-finite samples act as zeros and leave no state behind.
 */
#include "ui/views/SpectralColourEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Shared defaults: 8192 samples at 48 kHz is about 0.17 s, long enough for a whole frame at the
// buffer's middle.
constexpr double toneRate = 48000.0;
constexpr int toneLength = 8192;

// Each frequency adds a 0.5-amplitude sine, so two tones can reach 1.0. Sample i has phase
// 2π·f·i/sampleRate.
std::vector<float> sines (std::initializer_list<double> frequencies, double sampleRate = toneRate,
                          int n = toneLength)
{
    std::vector<float> buffer ((size_t) n, 0.0f);
    for (int i = 0; i < n; ++i)
        for (auto f : frequencies)
            buffer[(size_t) i] +=
                (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * f * i / sampleRate));
    return buffer;
}

// The expected position for a given centroid, read from the engine's own mapping, so the tests
// never hard-code colour values.
float positionOf (double hz)
{
    return SpectralColourEngine::positionForCentroid ((float) hz);
}
} // namespace

TEST (SpectralColourEngine, SilenceAndFramesOutsideTheBufferAreRed)
{
    SpectralColourEngine engine;
    std::vector<float> zeros (toneLength, 0.0f);
    EXPECT_EQ (engine.colourPosition (zeros.data(), toneLength, toneLength / 2, toneRate), 0.0f);

    const auto tone = sines ({1000.0});
    // Centres both before the start and past the end yield 0, and so does a null, empty buffer.
    EXPECT_EQ (engine.colourPosition (tone.data(), toneLength, -1025, toneRate), 0.0f);
    EXPECT_EQ (engine.colourPosition (tone.data(), toneLength, toneLength + 1024, toneRate), 0.0f);
    EXPECT_EQ (engine.colourPosition (nullptr, 0, 0, toneRate), 0.0f);
}

TEST (SpectralColourEngine, LowToneIsRedHighToneIsVioletAndAMixLiesBetween)
{
    SpectralColourEngine engine;
    const auto centre = toneLength / 2;

    const auto low = sines ({50.0});
    const auto high = sines ({20000.0});
    const auto mix = sines ({200.0, 5000.0});

    const auto lowPosition = engine.colourPosition (low.data(), toneLength, centre, toneRate);
    const auto highPosition = engine.colourPosition (high.data(), toneLength, centre, toneRate);
    const auto mixPosition = engine.colourPosition (mix.data(), toneLength, centre, toneRate);

    // 50 Hz: about 0.11, a little more from the window's leakage towards higher bins.
    EXPECT_NEAR (lowPosition, positionOf (50.0), 0.03f);
    // Leakage can only lift the low tone's reading, so it may fall at most 0.005 below the ideal
    // position.
    EXPECT_GE (lowPosition, positionOf (50.0) - 0.005f);
    EXPECT_NEAR (highPosition, SpectralColourEngine::maxPosition, 0.01f);

    // Two tones of equal level: the centroid is their mean frequency.
    EXPECT_NEAR (mixPosition, positionOf (2600.0), 0.02f);
    EXPECT_GT (mixPosition, lowPosition);
    EXPECT_LT (mixPosition, highPosition);

    // The geometric mean of 20 Hz and 20 kHz, √400000 ≈ 632 Hz, maps to half of maxPosition, so
    // the mapping is logarithmic across that span.
    EXPECT_NEAR (positionOf (std::sqrt (20.0 * 20000.0)), SpectralColourEngine::maxPosition / 2, 1e-5f);
}

TEST (SpectralColourEngine, TheRateOnlyScalesTheBinFrequencies)
{
    SpectralColourEngine engine;
    const auto tone = sines ({440.0, 1200.0});
    // spectralCentroid reads what the preceding colourPosition call left behind. At twice the rate
    // the centroid must double, within 0.1 %.
    engine.colourPosition (tone.data(), toneLength, toneLength / 2, toneRate);
    const auto centroid = engine.spectralCentroid (toneRate);
    engine.colourPosition (tone.data(), toneLength, toneLength / 2, 2.0 * toneRate);
    EXPECT_NEAR (engine.spectralCentroid (2.0 * toneRate), 2.0f * centroid, 1e-3f * centroid);
}

TEST (SpectralColourEngine, FrameNearTheBufferEndUsesTheShortenedFrame)
{
    SpectralColourEngine engine;
    const auto tone = sines ({3000.0});
    // The centre is 100 samples before the end, where the frame is cut short.
    const auto edge = engine.colourPosition (tone.data(), toneLength, toneLength - 100, toneRate);
    EXPECT_NEAR (edge, positionOf (3000.0), 0.06f); // windowed edge: more leakage, same region
}

TEST (SpectralColourEngine, NonFiniteSamplesCountAsSilence)
{
    SpectralColourEngine engine;
    auto tone = sines ({800.0});
    auto holed = tone;
    // A NaN and an infinity 7 samples apart. The zeroed copy puts 0 at the same two indices, and
    // the results must match exactly.
    holed[(size_t) toneLength / 2] = std::numeric_limits<float>::quiet_NaN();
    holed[(size_t) toneLength / 2 + 7] = std::numeric_limits<float>::infinity();
    auto zeroed = tone;
    zeroed[(size_t) toneLength / 2] = 0.0f;
    zeroed[(size_t) toneLength / 2 + 7] = 0.0f;

    const auto withHoles = engine.colourPosition (holed.data(), toneLength, toneLength / 2, toneRate);
    EXPECT_TRUE (std::isfinite (withHoles));
    EXPECT_FLOAT_EQ (withHoles, engine.colourPosition (zeroed.data(), toneLength, toneLength / 2, toneRate));

    // The engine keeps nothing from a bad frame: the next clean frame reads as on a new engine.
    SpectralColourEngine fresh;
    // After the bad frames, a clean frame at centre 3000 must match an engine that never saw them.
    EXPECT_FLOAT_EQ (engine.colourPosition (tone.data(), toneLength, 3000, toneRate),
                     fresh.colourPosition (tone.data(), toneLength, 3000, toneRate));

    // Samples near the float limit overflow the transform; the result stays a valid position.
    std::vector<float> huge (toneLength, std::numeric_limits<float>::max());
    // Full-scale samples of alternating sign, the largest swing a float buffer can hold.
    for (size_t i = 0; i < huge.size(); i += 2)
        huge[i] = -huge[i];
    const auto extreme = engine.colourPosition (huge.data(), toneLength, toneLength / 2, toneRate);
    EXPECT_TRUE (extreme >= 0.0f && extreme <= SpectralColourEngine::maxPosition);
}
