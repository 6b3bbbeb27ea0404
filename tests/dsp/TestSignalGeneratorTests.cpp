/*
 * Unit tests for TestSignalGenerator, which renders sine, sweep, white or pink noise, or silence
 * into a juce::AudioBuffer at a level in dB, with a DC offset in percent and one of several stereo
 * arrangements. Most tests build a generator with makeSignalGenerator, then render into a buffer
 * that renderGenerator first fills with a sentinel, so any sample the generator leaves alone stays
 * visible. Expected samples come from closed-form sines, the precomputed noise sequences below, or
 * sweep frequencies recovered from a quadrature pair. State that outlives one call, such as noise
 * generators, phases and filter memory, is checked by rendering several times on one instance.
 */
#include "dsp/TestSignalGenerator.h"

#include "AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double generatorTwoPi = juce::MathConstants<double>::twoPi;
// Sentinel written into every sample before rendering; no test expects a rendered sample to equal
// it, so finding it means the generator did not write that sample.
constexpr float garbage = 7.0f;

// First values of the two seeded noise generators (48-bit LCG, multiplier
// 25214903917, increment 11, upper 32 bits of the state, scaled to [-1, 1)),
// computed independently from the generator's definition.
const float whiteA[] {0.8436407446861267f, 0.6526976227760315f, 0.9873040914535522f,   0.3456784784793854f,
                      0.2737238109111786f, 0.6206953525543213f, -0.39704206585884094f, -0.4191659092903137f};
const float whiteB[] {0.44242751598358154f, 0.5152390599250793f,  0.18775475025177002f,  0.9384776949882507f,
                      0.16148534417152405f, -0.6478764414787292f, -0.30803701281547546f, 0.3559967577457428f};

// Start phases of the decorrelated second oscillator after the first and the second prepare.
constexpr double firstSeededPhase = 0.1855802269842126;
constexpr double secondSeededPhase = 1.3982835716661954;

// prepare runs before the public fields are set, so tests see the state prepare leaves behind. The
// defaults are -18 dB at 48 kHz with no DC offset.
TestSignalGenerator makeSignalGenerator (int type, int stereoMode, float levelDb = -18.0f,
                                         float dcPercent = 0.0f, double sampleRate = 48000.0)
{
    TestSignalGenerator generator;
    generator.prepare (sampleRate);
    generator.active = true;
    generator.type = type;
    generator.stereoMode = stereoMode;
    generator.levelDb = levelDb;
    generator.dcOffsetPercent = dcPercent;
    return generator;
}

// Filling every channel with the sentinel first lets tests tell the channels render wrote apart
// from the ones it skipped.
juce::AudioBuffer<float> renderGenerator (TestSignalGenerator& generator, int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> bus (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (bus.getWritePointer (ch), garbage, numSamples);
    generator.render (bus);
    return bus;
}

// Converts dB to linear amplitude. -18 dB gives 10^(-0.9) ≈ 0.125893, the peak checked below, and
// -6 dB gives about 0.501187.
double gainOf (float levelDb)
{
    return std::pow (10.0, levelDb / 20.0);
}
} // namespace

TEST (TestSignalGenerator, SineAtMinus18dBFSPeaksAt0_1259OnBothChannels)
{
    auto generator = makeSignalGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
    const auto bus = renderGenerator (generator, 4800);

    // 4800 samples at 1 kHz and 48 kHz is exactly 100 cycles of 48 samples. When (i + 1) is 12 the
    // phase is π/2, so the magnitude equals the gain exactly.
    EXPECT_NEAR (bus.getMagnitude (0, 0, 4800), 0.125893, 1.0e-6);
    // Mono must put bit-identical copies on both channels, not merely close values.
    EXPECT_EQ (std::memcmp (bus.getReadPointer (0), bus.getReadPointer (1), sizeof (float) * 4800), 0);

    // The phase advances before the first sample, so it is sin (increment), not 0.
    const double increment = generatorTwoPi * 1000.0 / 48000.0;
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR (bus.getSample (0, i), gainOf (-18.0f) * std::sin ((i + 1) * increment), 1.0e-7) << i;
}

TEST (TestSignalGenerator, SineFrequencyAndSampleRateAreLimited)
{
    struct Case
    {
        double preparedRate;
        float frequencyHz;
        double expectedRate;
        double expectedFrequency;
    };
    // A prepared rate of 0 or below falls back to 44100 Hz. The frequency is held in 20 to 20000
    // Hz, so 5 Hz plays as 20 Hz and 30000 Hz plays as 20000 Hz.
    const Case cases[] {
        {48000.0, 1000.0f, 48000.0, 1000.0},   {0.0, 1000.0f, 44100.0, 1000.0},
        {-96000.0, 1000.0f, 44100.0, 1000.0},  {48000.0, 5.0f, 48000.0, 20.0},
        {48000.0, 30000.0f, 48000.0, 20000.0},
    };

    for (const auto& c : cases)
    {
        auto generator = makeSignalGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono, 0.0f,
                                              0.0f, c.preparedRate);
        generator.frequencyHz = c.frequencyHz;
        const auto bus = renderGenerator (generator, 64);
        // The reference uses the limited values, so a generator that kept the raw setting produces
        // a different phase step and fails. For example, 20000 Hz at 48000 Hz advances 0.4167 of a
        // turn per sample.
        const double increment = generatorTwoPi * c.expectedFrequency / c.expectedRate;
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR (bus.getSample (0, i), std::sin ((i + 1) * increment), 1.0e-6)
                << "rate " << c.preparedRate << ", frequency " << c.frequencyHz << ", sample " << i;
    }
}

TEST (TestSignalGenerator, WhiteNoiseFollowsTheSeededGeneratorsAndSurvivesPrepare)
{
    auto generator =
        makeSignalGenerator (TestSignalGenerator::whiteNoise, TestSignalGenerator::decorrelated, 0.0f);

    // Four samples per channel use up whiteA[0..3] and whiteB[0..3]. After prepare the next block
    // must continue at index 4, which shows the noise state is not reseeded.
    auto first = renderGenerator (generator, 4);
    generator.prepare (48000.0); // restarts phases, never the noise
    auto second = renderGenerator (generator, 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (first.getSample (0, i), whiteA[i]);
        EXPECT_FLOAT_EQ (first.getSample (1, i), whiteB[i]);
        EXPECT_FLOAT_EQ (second.getSample (0, i), whiteA[i + 4]);
        EXPECT_FLOAT_EQ (second.getSample (1, i), whiteB[i + 4]);
    }
}

TEST (TestSignalGenerator, SecondNoiseRunsOnlyInTheTwoIndependentModes)
{
    // Mono draws only from the first generator, so the second one is untouched
    // when the user switches to Quadrature.
    auto generator = makeSignalGenerator (TestSignalGenerator::whiteNoise, TestSignalGenerator::mono, 0.0f);
    // Three mono samples use whiteA[0..2] and copy them to the right channel. The quadrature block
    // that follows takes whiteA[3] for the left and starts the second generator at whiteB[0].
    const auto mono = renderGenerator (generator, 3);
    generator.stereoMode = TestSignalGenerator::quadrature;
    const auto quadrature = renderGenerator (generator, 2);

    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ (mono.getSample (1, i), whiteA[i]);
    EXPECT_FLOAT_EQ (quadrature.getSample (0, 0), whiteA[3]);
    EXPECT_FLOAT_EQ (quadrature.getSample (1, 0), whiteB[0]);
    EXPECT_FLOAT_EQ (quadrature.getSample (1, 1), whiteB[1]);
}

TEST (TestSignalGenerator, PinkNoiseIsTheFilteredSeededNoise)
{
    // Kellet's refined filter applied to whiteA, evaluated in double precision.
    const double expected[] {0.1528596179060959,  0.2082851988696101,  0.30964350827213244,
                             0.26788203254906207, 0.24344496685674055, 0.3039286001236044};

    // Pink noise filters the first generator's output, so these six samples are whiteA[0..5]
    // passed through the filter.
    auto generator = makeSignalGenerator (TestSignalGenerator::pinkNoise, TestSignalGenerator::mono, 0.0f);
    const auto bus = renderGenerator (generator, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (bus.getSample (0, i), expected[i], 2.0e-6) << i;

    // prepare clears the filter memory but lets the noise run on.
    generator.prepare (48000.0);
    // The seventh white value, whiteA[6], goes into a cleared filter, which gives a different
    // value than the filter would have produced without prepare.
    EXPECT_NEAR (renderGenerator (generator, 1).getSample (0, 0), -0.07194021708246277, 2.0e-6);
}

TEST (TestSignalGenerator, EveryStereoModeArrangesTheChannels)
{
    constexpr float level = -6.0f;
    constexpr float dcPercent = 5.0f;
    const double a = gainOf (level);
    // A DC offset of 5 percent is added as 0.05 of full scale, after the level has scaled the
    // source.
    const double d = 0.05;
    const double increment = generatorTwoPi * 1000.0 / 48000.0;

    struct Case
    {
        int mode;
        double (*left) (double s, double quarterLate);
        double (*right) (double s, double quarterLate);
    };
    // s is the scaled source plus DC; quarterLate is the right channel of the
    // quadrature mode (the source a quarter turn late, plus DC).
    const Case cases[] {
        {TestSignalGenerator::mono, [] (double s, double) { return s; }, [] (double s, double) { return s; }},
        {TestSignalGenerator::antiPhase, [] (double s, double) { return s; },
         [] (double s, double) { return -s; }},
        {TestSignalGenerator::leftOnly, [] (double s, double) { return s; },
         [] (double, double) { return 0.0; }},
        {TestSignalGenerator::rightOnly, [] (double, double) { return 0.0; },
         [] (double s, double) { return s; }},
        {TestSignalGenerator::quadrature, [] (double s, double) { return s; },
         [] (double, double q) { return q; }},
        {6, [] (double, double) { return 0.0; }, [] (double, double) { return 0.0; }},
    };

    // Mode 6 is outside the known modes, so both channels must read exactly zero, DC included.
    for (const auto& c : cases)
    {
        auto generator = makeSignalGenerator (TestSignalGenerator::sine, c.mode, level, dcPercent);
        const auto bus = renderGenerator (generator, 200);
        for (int i = 0; i < 200; ++i)
        {
            const double theta = (i + 1) * increment;
            const double s = a * std::sin (theta) + d;
            // Quadrature's right channel is the sine delayed by a quarter turn, which is
            // -a·cos(theta), with the same DC offset added.
            const double quarterLate = a * std::sin (theta - juce::MathConstants<double>::halfPi) + d;
            ASSERT_NEAR (bus.getSample (0, i), c.left (s, quarterLate), 1.0e-6)
                << "mode " << c.mode << " sample " << i;
            ASSERT_NEAR (bus.getSample (1, i), c.right (s, quarterLate), 1.0e-6)
                << "mode " << c.mode << " sample " << i;
        }
    }
}

TEST (TestSignalGenerator, DecorrelatedSineStartsAtASeededRandomPhase)
{
    // Decorrelated sine keeps the left channel at phase zero and starts the right channel at a
    // seeded offset. Each prepare draws the next offset and restarts both phases.
    auto generator = makeSignalGenerator (TestSignalGenerator::sine, TestSignalGenerator::decorrelated, 0.0f);
    const double increment = generatorTwoPi * 1000.0 / 48000.0;

    for (const double offset : {firstSeededPhase, secondSeededPhase})
    {
        // On the second pass the left channel must start again from phase zero, while the right
        // channel uses the newly drawn offset.
        const auto bus = renderGenerator (generator, 100);
        for (int i = 0; i < 100; ++i)
        {
            ASSERT_NEAR (bus.getSample (0, i), std::sin ((i + 1) * increment), 1.0e-6) << i;
            ASSERT_NEAR (bus.getSample (1, i), std::sin (offset + (i + 1) * increment), 1.0e-6) << i;
        }
        generator.prepare (48000.0); // draws a new offset for the next round
    }
}

TEST (TestSignalGenerator, QuadratureWhiteNoiseCarriesIndependentChannels)
{
    auto generator =
        makeSignalGenerator (TestSignalGenerator::whiteNoise, TestSignalGenerator::quadrature, 0.0f);
    // With 48000 samples the standard error of the correlation is 1/sqrt(48000) ≈ 0.0046, so the
    // 0.02 bound is about 4.4 standard errors.
    const int n = 48000;
    const auto bus = renderGenerator (generator, n);

    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double l = bus.getSample (0, i), r = bus.getSample (1, i);
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    // Independent uniform noise: correlation within a few standard errors (1 / sqrt (n)) of 0.
    EXPECT_LT (std::abs (lr / std::sqrt (ll * rr)), 0.02);
    // The variance of a uniform distribution on [-1, 1) is 2²/12 = 1/3. At 0 dB the generator must
    // not rescale the noise.
    EXPECT_NEAR (ll / n, 1.0 / 3.0, 0.01) << "uniform noise in -1..1 has power 1/3";
}

namespace
{
/** Instantaneous sweep frequency at every sample, recovered from the quadrature
    pair (left = sin (phase), right = -cos (phase)). */
std::vector<double> sweepFrequencies (float secondsPerDecade, double seconds, double sampleRate)
{
    // Quadrature mode makes left sin(phase) and right -cos(phase), so atan2 below can recover the
    // phase at every sample.
    auto generator = makeSignalGenerator (TestSignalGenerator::sweep, TestSignalGenerator::quadrature, 0.0f,
                                          0.0f, sampleRate);
    generator.sweepSecondsPerDecade = secondsPerDecade;

    const int total = static_cast<int> (seconds * sampleRate);
    std::vector<double> frequencies;
    frequencies.reserve (static_cast<size_t> (total));
    double previous = 0.0;
    // Rendering in 4096-sample blocks also checks that the sweep's phase and frequency carry
    // across render calls.
    for (int done = 0; done < total; done += 4096)
    {
        const int n = std::min (4096, total - done);
        const auto bus = renderGenerator (generator, n);
        for (int i = 0; i < n; ++i)
        {
            // atan2(sin, cos) returns the phase wrapped into [-π, π].
            const double phase = std::atan2 (bus.getSample (0, i), -bus.getSample (1, i));
            // std::remainder wraps the phase step into [-π, π], so a wrap of the absolute phase
            // does not show up as a spike. Multiplying by rate / 2π turns radians per sample into
            // Hz. The first step is measured from phase 0.
            frequencies.push_back (std::remainder (phase - previous, generatorTwoPi) * sampleRate /
                                   generatorTwoPi);
            previous = phase;
        }
    }
    return frequencies;
}
} // namespace

TEST (TestSignalGenerator, SweepRisesLinearlyToTopInThreeDecadesOfTimeThenRestarts)
{
    const double rate = 48000.0;
    // At 10 seconds per decade the three decades from 20 Hz to 20 kHz take 30 s. Rendering 31 s
    // captures the restart.
    const auto f = sweepFrequencies (10.0f, 31.0, rate);
    // Returns the frequency at the last sample of the given second, at index seconds·rate - 1.
    const auto at = [&] (double seconds) { return f[static_cast<size_t> (seconds * rate) - 1]; };

    // 19980 Hz in 30 s: 666 Hz per second.
    EXPECT_NEAR (at (1.0), 686.0, 0.05);
    EXPECT_NEAR (at (15.0), 10010.0, 0.05);
    EXPECT_NEAR (at (29.9), 20000.0 - 66.6, 0.05);
    EXPECT_NEAR (at (30.1), 20.0 + 66.6, 0.05);

    const auto top = std::max_element (f.begin(), f.end());
    EXPECT_NEAR (*top, 20000.0, 0.05);
    // The peak must fall within 2 samples of the 30 s mark, the end of the first run.
    EXPECT_NEAR (static_cast<double> (top - f.begin()), 30.0 * rate, 2.0);
    EXPECT_LT (*(top + 1), 21.0) << "continues from about 20 Hz";
}

TEST (TestSignalGenerator, SweepSpeedIsLimitedToOneToSixtySecondsPerDecade)
{
    const double rate = 8000.0; // low, so the longest case stays quick; stays below Nyquist up to 4 kHz
    struct Case
    {
        float setting;
        double secondsPerDecade;
    };
    // 0.2 is raised to the 1 s limit, 600 is lowered to the 60 s limit, and 2.5 passes through. A
    // wrong limit therefore changes the time taken to reach 1352 Hz.
    for (const auto c : {Case {0.2f, 1.0}, Case {2.5f, 2.5}, Case {600.0f, 60.0}})
    {
        // After 1/15 of a full run the sweep has risen by 19980 / 15 = 1332 Hz.
        const double seconds = 3.0 * c.secondsPerDecade / 15.0;
        const auto f = sweepFrequencies (c.setting, seconds, rate);
        // The final frequency must be 20 + 1332 = 1352 Hz whichever setting was used.
        EXPECT_NEAR (f.back(), 20.0 + 1332.0, 0.5) << "setting " << c.setting;
    }
}

TEST (TestSignalGenerator, SilenceAndLevelFloorLeaveOnlyTheDcOffset)
{
    struct Case
    {
        int type;
        int mode;
        float levelDb;
        float dcPercent;
        float left, right;
    };
    // The DC offset is percent / 100, limited to ±1. Anti-phase negates it on the right and
    // left-only zeroes the right. Below 1e-6 it is dropped, so 0.00005 percent (5e-7) adds
    // nothing. At -100 and -120 dB the exact float checks leave room for nothing but the DC.
    const Case cases[] {
        {TestSignalGenerator::silence, TestSignalGenerator::mono, -18.0f, 0.0f, 0.0f, 0.0f},
        {TestSignalGenerator::silence, TestSignalGenerator::mono, -18.0f, 10.0f, 0.1f, 0.1f},
        {TestSignalGenerator::silence, TestSignalGenerator::leftOnly, -18.0f, 10.0f, 0.1f, 0.0f},
        {TestSignalGenerator::silence, TestSignalGenerator::antiPhase, -18.0f, -10.0f, -0.1f, 0.1f},
        {TestSignalGenerator::silence, TestSignalGenerator::decorrelated, -18.0f, 10.0f, 0.1f, 0.1f},
        {9, TestSignalGenerator::mono, 0.0f, 10.0f, 0.1f, 0.1f}, // unknown type: silence plus DC
        {-1, TestSignalGenerator::mono, 0.0f, 0.0f, 0.0f, 0.0f},
        {TestSignalGenerator::sine, TestSignalGenerator::mono, -100.0f, 10.0f, 0.1f, 0.1f},
        {TestSignalGenerator::pinkNoise, TestSignalGenerator::quadrature, -120.0f, 0.0f, 0.0f, 0.0f},
        {TestSignalGenerator::sine, TestSignalGenerator::antiPhase, -100.0f, 5.0f, 0.05f, -0.05f},
        {TestSignalGenerator::silence, TestSignalGenerator::mono, 0.0f, 250.0f, 1.0f,
         1.0f}, // limited to full scale
        {TestSignalGenerator::silence, TestSignalGenerator::mono, 0.0f, -250.0f, -1.0f, -1.0f},
        {TestSignalGenerator::silence, TestSignalGenerator::mono, 0.0f, 0.00005f, 0.0f,
         0.0f},                                                        // below 1e-6: none
        {TestSignalGenerator::whiteNoise, 6, 0.0f, 10.0f, 0.0f, 0.0f}, // unknown mode: silent
    };

    for (const auto& c : cases)
    {
        // Types 9 and -1 are unknown and must render silence plus DC. Mode 6 is unknown and must
        // render zero even with DC set.
        auto generator = makeSignalGenerator (c.type, c.mode, c.levelDb, c.dcPercent);
        const auto bus = renderGenerator (generator, 32);
        for (int i = 0; i < 32; ++i)
        {
            ASSERT_FLOAT_EQ (bus.getSample (0, i), c.left) << "type " << c.type << " mode " << c.mode;
            ASSERT_FLOAT_EQ (bus.getSample (1, i), c.right) << "type " << c.type << " mode " << c.mode;
        }
    }
}

TEST (TestSignalGenerator, BlocksJoinSeamlesslyAndResetRestartsOscillators)
{
    // Runs through every type value from sine to pinkNoise in their declared order, in each of the
    // three modes that use a second oscillator or noise source.
    for (int type = TestSignalGenerator::sine; type <= TestSignalGenerator::pinkNoise; ++type)
    {
        for (const int mode :
             {TestSignalGenerator::mono, TestSignalGenerator::decorrelated, TestSignalGenerator::quadrature})
        {
            auto whole = makeSignalGenerator (type, mode);
            const auto reference = renderGenerator (whole, 300);

            auto split = makeSignalGenerator (type, mode);
            juce::AudioBuffer<float> joined (2, 300);
            // Both buffers refer to joined's memory without copying: first covers samples 0 to 99
            // and rest covers 100 to 299. Rendering them in sequence must match one 300-sample
            // render bit for bit.
            juce::AudioBuffer<float> first (joined.getArrayOfWritePointers(), 2, 0, 100);
            juce::AudioBuffer<float> rest (joined.getArrayOfWritePointers(), 2, 100, 200);
            split.render (first);
            split.render (rest);
            EXPECT_TRUE (TestSignals::bitIdentical (reference, joined))
                << "type " << type << " mode " << mode;
        }
    }

    // Oscillators restart on reset; sweep restarts at 20 Hz too.
    for (const int type : {TestSignalGenerator::sine, TestSignalGenerator::sweep})
    {
        // Only sine and sweep are checked here. After reset the next 500 samples must repeat the
        // first 500 exactly, which puts the sweep back at 20 Hz.
        auto generator = makeSignalGenerator (type, TestSignalGenerator::quadrature);
        const auto before = renderGenerator (generator, 500);
        generator.reset();
        EXPECT_TRUE (TestSignals::bitIdentical (before, renderGenerator (generator, 500))) << "type " << type;
    }
}

TEST (TestSignalGenerator, BusShapes)
{
    // Inactive or empty: nothing is touched.
    {
        auto generator = makeSignalGenerator (TestSignalGenerator::sine, TestSignalGenerator::mono);
        generator.active = false;
        const auto bus = renderGenerator (generator, 16);
        // An inactive generator must leave the sentinel in place.
        EXPECT_EQ (bus.getSample (0, 5), garbage);
        EXPECT_EQ (bus.getSample (1, 5), garbage);

        generator.active = true;
        juce::AudioBuffer<float> empty (2, 0);
        // Rendering into a buffer with no samples, or one with no channels, must return without
        // error.
        generator.render (empty);
        juce::AudioBuffer<float> noChannels (0, 16);
        generator.render (noChannels);
    }

    // A mono bus carries the left value of the chosen mode.
    {
        auto rightOnly =
            makeSignalGenerator (TestSignalGenerator::silence, TestSignalGenerator::rightOnly, 0.0f, 10.0f);
        // A one-channel bus gets the left value. Right-only leaves the left at zero, so the mono
        // bus is silent even with 10 percent DC.
        EXPECT_EQ (renderGenerator (rightOnly, 16, 1).getMagnitude (0, 0, 16), 0.0f);
        auto antiPhase =
            makeSignalGenerator (TestSignalGenerator::silence, TestSignalGenerator::antiPhase, 0.0f, 10.0f);
        // The left side of anti-phase is +DC, so the mono bus reads +0.1.
        EXPECT_FLOAT_EQ (renderGenerator (antiPhase, 16, 1).getSample (0, 3), 0.1f);
    }

    // Channels beyond the stereo pair are cleared.
    {
        auto generator =
            makeSignalGenerator (TestSignalGenerator::whiteNoise, TestSignalGenerator::mono, 0.0f, 10.0f);
        // Channels 2 and 3 start out holding the sentinel and must be set to zero, while the
        // stereo pair carries noise.
        const auto bus = renderGenerator (generator, 64, 4);
        EXPECT_GT (bus.getMagnitude (0, 0, 64), 0.0f);
        EXPECT_EQ (bus.getMagnitude (2, 0, 64), 0.0f);
        EXPECT_EQ (bus.getMagnitude (3, 0, 64), 0.0f);
    }
}

TEST (TestSignalGenerator, RenderingNeverAllocates)
{
    TestSignalGenerator generator;
    generator.prepare (96000.0);
    generator.active = true;
    juce::AudioBuffer<float> bus (4, 512);

    // The counter is created after the buffer exists and prepare has run. Only the render calls
    // that follow, with every type from -1 to 5 and every mode from -1 to 6 including unknown
    // ones, are expected to leave count() at zero.
    AllocationCounter counter;
    for (int type = -1; type <= 5; ++type)
    {
        for (int mode = -1; mode <= 6; ++mode)
        {
            generator.type = type;
            generator.stereoMode = mode;
            generator.render (bus);
        }
    }
    EXPECT_EQ (counter.count(), 0u);
}
