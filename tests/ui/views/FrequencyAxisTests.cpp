/*
 * Checks how FrequencyAxis maps frequency to x on the logarithmic and linear scales, and level in
 * dB to y within a band. makeAxis sets the range with setFrequencyRange, which also fills octaves,
 * and only then sets the scale. The tests cover round trips, known positions, values outside the
 * range, ranges whose two limits are equal, and the level mapping.
 */
#include "ui/views/FrequencyAxis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The scale field is a plain int, so any value can be stored in it, as the edge test does with 7.
FrequencyAxis makeAxis (float lowHz, float highHz, int scale)
{
    FrequencyAxis axis;
    axis.setFrequencyRange (lowHz, highHz);
    axis.scale = scale;
    return axis;
}
} // namespace

TEST (FrequencyAxis, PositionAndFrequencyRoundTripOnBothScales)
{
    const float width = 937.0f;
    // Two logarithmic and two linear ranges, and the round trip must hold on each of them.
    for (const auto& axis : {makeAxis (20.0f, 20000.0f, FrequencyAxis::logarithmicScale),
                             makeAxis (5.86f, 24000.0f, FrequencyAxis::logarithmicScale),
                             makeAxis (0.0f, 96000.0f, FrequencyAxis::linearScale),
                             makeAxis (20.0f, 22050.0f, FrequencyAxis::linearScale)})
    {
        SCOPED_TRACE (testing::Message() << axis.minHz << ".." << axis.maxHz << " scale " << axis.scale);
        // Steps of 13.7 px across 937 px give 69 probe positions, and the tolerance is 0.1 % of
        // the width, about 0.94 px.
        for (float x = 0.0f; x <= width; x += 13.7f)
            EXPECT_NEAR (axis.frequencyToX (axis.xToFrequency (x, width), width), x, 1e-3f * width);

        // The two ends of the plot must give back the range limits exactly, not merely to within
        // the round-trip tolerance.
        EXPECT_FLOAT_EQ (axis.xToFrequency (0.0f, width), axis.minHz);
        EXPECT_FLOAT_EQ (axis.xToFrequency (width, width), axis.maxHz);
    }
}

TEST (FrequencyAxis, KnownPositions)
{
    const auto log = makeAxis (20.0f, 20000.0f, FrequencyAxis::logarithmicScale);
    // 20 Hz to 20 kHz is a ratio of 1000, so octaves is log2 1000, about 9.97.
    EXPECT_NEAR (log.octaves, std::log2 (1000.0f), 1e-6);
    // sqrt (20 × 20000) ≈ 632.46 Hz lies half the octaves above 20 Hz, so it lands at x 500 of
    // 1000.
    EXPECT_NEAR (log.frequencyToX (632.4555f, 1000.0f), 500.0f, 0.01f); // the geometric middle
    // 40 Hz is one octave above minHz, so it sits 1 / octaves of the width in, about 100.3 px.
    EXPECT_NEAR (log.frequencyToX (40.0f, 1000.0f), 1000.0f / log.octaves, 0.01f);
    EXPECT_NEAR (log.frequencyAtFraction (0.5f), 632.4555f, 0.01f);

    const auto linear = makeAxis (0.0f, 24000.0f, FrequencyAxis::linearScale);
    // Linear from 0 Hz: 6000 / 24000 is a quarter, and a quarter of 800 px is 200.
    EXPECT_FLOAT_EQ (linear.frequencyToX (6000.0f, 800.0f), 200.0f);
    EXPECT_FLOAT_EQ (linear.frequencyAtFraction (0.75f), 18000.0f);
}

TEST (FrequencyAxis, EdgesAndDegenerateRanges)
{
    const auto log = makeAxis (20.0f, 20000.0f, FrequencyAxis::logarithmicScale);
    EXPECT_EQ (log.frequencyToX (0.0f, 500.0f), 0.0f); // not minus infinity
    EXPECT_EQ (log.frequencyToX (-100.0f, 500.0f), 0.0f);
    EXPECT_LT (log.frequencyToX (10.0f, 500.0f), 0.0f);      // below the range: left of the plot
    EXPECT_GT (log.frequencyToX (40000.0f, 500.0f), 500.0f); // not clamped either
    // Only xToFrequency is clamped to minHz..maxHz, so positions off the plot give back the range
    // limits.
    EXPECT_EQ (log.xToFrequency (-50.0f, 500.0f), 20.0f);    // the inverse is clamped
    EXPECT_EQ (log.xToFrequency (550.0f, 500.0f), 20000.0f);
    // A zero width gives minHz.
    EXPECT_EQ (log.xToFrequency (100.0f, 0.0f), 20.0f);
    EXPECT_EQ (log.frequencyAtFraction (-1.0f), 20.0f);
    EXPECT_EQ (log.frequencyAtFraction (2.0f), 20000.0f);

    // Equal limits give zero octaves, and both scales then put every frequency at x 0.
    auto flat = makeAxis (100.0f, 100.0f, FrequencyAxis::logarithmicScale);
    EXPECT_EQ (flat.octaves, 0.0f);
    EXPECT_EQ (flat.frequencyToX (1000.0f, 500.0f), 0.0f);
    flat.scale = FrequencyAxis::linearScale;
    EXPECT_EQ (flat.frequencyToX (1000.0f, 500.0f), 0.0f);

    // Any scale other than linear counts as logarithmic.
    auto other = makeAxis (20.0f, 20000.0f, 7);
    EXPECT_FLOAT_EQ (other.frequencyToX (2000.0f, 300.0f), log.frequencyToX (2000.0f, 300.0f));
}

TEST (FrequencyAxis, LevelsMapTopDownInTheirBand)
{
    FrequencyAxis axis;
    axis.minDb = -90.0f;
    axis.maxDb = 0.0f;
    EXPECT_NEAR (axis.levelToY (0.0f, 24.0f, 300.0f), 24.0f, 1e-3f);
    EXPECT_NEAR (axis.levelToY (-90.0f, 24.0f, 300.0f), 324.0f, 1e-3f);
    // -30 dB is a third of the 90 dB span below the top, which is 100 of 300 px, so y is 24 + 100
    // = 124.
    EXPECT_NEAR (axis.levelToY (-30.0f, 24.0f, 300.0f), 124.0f, 1e-3f);
    EXPECT_NEAR (axis.levelToY (6.0f, 24.0f, 300.0f), 4.0f, 1e-3f); // not clamped

    // With no dB span every level maps to the band's top.
    axis.minDb = axis.maxDb = -20.0f;
    EXPECT_EQ (axis.levelToY (-50.0f, 24.0f, 300.0f), 24.0f);
}
