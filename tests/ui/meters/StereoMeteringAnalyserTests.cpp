#include "ui/meters/StereoMeteringAnalyser.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr double analyserRate = 48000.0;
constexpr int ringSize = StereoMeteringAnalyser::fftSize;
constexpr float tickSeconds = 0.016f;

/** A pair of history rings as a view holds them, filled sample by sample. */
struct Rings
{
    std::vector<float> left = std::vector<float> (ringSize), right = std::vector<float> (ringSize);
    int writePos = 0;

    StereoMeteringAnalyser::History history() const
    {
        return {left.data(), right.data(), ringSize, writePos};
    }

    void fill (const std::function<std::pair<float, float> (int)>& sampleAt, int count = ringSize)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto [l, r] = sampleAt (i);
            left[(size_t) writePos] = l;
            right[(size_t) writePos] = r;
            writePos = (writePos + 1) % ringSize;
        }
    }
};

float noiseAt (juce::Random& random)
{
    return random.nextFloat() * 2.0f - 1.0f;
}

/** Runs every analysis step once per tick, as the panel does. */
void tick (StereoMeteringAnalyser& analyser, const Rings& rings, int ticks = 1)
{
    for (int t = 0; t < ticks; ++t)
    {
        analyser.updatePolarHistogram (rings.history(), tickSeconds);
        analyser.updateCorrelation (rings.history());
        analyser.updateOctaveCorrelation (rings.history(), analyserRate, tickSeconds);
    }
}

void expectAnalyserFinite (const StereoMeteringAnalyser& analyser)
{
    EXPECT_TRUE (std::isfinite (analyser.getCorrelation()));
    for (auto c : analyser.getOctaveCorrelation())
        EXPECT_TRUE (std::isfinite (c));
    for (auto p : analyser.getPolarHistogram())
        EXPECT_TRUE (std::isfinite (p));
}

struct KnownSignal
{
    const char* name;
    std::function<std::pair<float, float> (float noise)> channels;
    float correlation;
    std::vector<int> polarPeaks; ///< bins that reach the top of the histogram
};
} // namespace

TEST (StereoMeteringAnalyser, KnownSignalsSettleOnTheirCorrelationAndPolarBins)
{
    const KnownSignal cases[] {
        {"identical",
         [] (float n) {
             return std::pair {n, n};
         },
         1.0f,
         {60}},
        {"inverted",
         [] (float n) {
             return std::pair {n, -n};
         },
         -1.0f,
         {0, 120}},
        {"left only",
         [] (float n) {
             return std::pair {n, 0.0f};
         },
         0.0f,
         {90}},
        {"right only",
         [] (float n) {
             return std::pair {0.0f, n};
         },
         0.0f,
         {30}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Random random (7);
        Rings rings;
        rings.fill ([&] (int) { return c.channels (noiseAt (random)); });

        StereoMeteringAnalyser analyser;
        tick (analyser, rings, 100);

        EXPECT_NEAR (analyser.getCorrelation(), c.correlation, 1.0e-3);
        // The fullest bin reads 1; an opposite bin sharing the same direction nearly as much.
        float fullest = 0.0f;
        for (auto bin : c.polarPeaks)
        {
            EXPECT_GT (analyser.getPolarHistogram()[(size_t) bin], 0.9f) << "bin " << bin;
            fullest = std::max (fullest, analyser.getPolarHistogram()[(size_t) bin]);
        }
        EXPECT_NEAR (fullest, 1.0f, 1.0e-3);

        // Everything else stays empty: the folded angles hit exactly these bins.
        float others = 0.0f;
        for (int b = 0; b < StereoMeteringAnalyser::numPolarBins; ++b)
            if (std::find (c.polarPeaks.begin(), c.polarPeaks.end(), b) == c.polarPeaks.end())
                others = std::max (others, analyser.getPolarHistogram()[(size_t) b]);
        EXPECT_LT (others, 1.0e-3f);

        // A band with energy in both channels follows the broadband sign; one-sided bands read 0.
        for (auto octave : analyser.getOctaveCorrelation())
            EXPECT_NEAR (octave, c.correlation, 1.0e-3);
    }
}

TEST (StereoMeteringAnalyser, UncorrelatedNoiseReadsNearZero)
{
    juce::Random random (11);
    Rings rings;
    rings.fill ([&] (int) { return std::pair {noiseAt (random), noiseAt (random)}; });

    StereoMeteringAnalyser analyser;
    tick (analyser, rings, 100);

    EXPECT_NEAR (analyser.getCorrelation(), 0.0f, 0.05f);
    // Equal power in both channels and no relation between them: the angles spread over the
    // whole half-plane, with nothing near a single direction.
    EXPECT_GT (analyser.getPolarHistogram()[StereoMeteringAnalyser::monoBin], 0.2f);
    EXPECT_GT (analyser.getPolarHistogram()[30], 0.2f);
    EXPECT_GT (analyser.getPolarHistogram()[90], 0.2f);
}

TEST (StereoMeteringAnalyser, TonesInPhaseAndOutOfPhaseShowInTheirOwnOctaves)
{
    // Left = 1 kHz + 8 kHz, right = 1 kHz - 8 kHz: the 1 kHz octave is in phase, the 8 kHz
    // octave out of phase, and broadband they cancel to about 0.
    const auto sample = [] (int i)
    {
        const auto t = (double) i / analyserRate;
        const auto low = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);
        const auto high = 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 8000.0 * t);
        return std::pair {low + high, low - high};
    };
    Rings rings;
    rings.fill (sample);

    StereoMeteringAnalyser analyser;
    tick (analyser, rings, 100);

    EXPECT_NEAR (analyser.getOctaveCorrelation()[5], 1.0f, 1.0e-3);  // 1 kHz
    EXPECT_NEAR (analyser.getOctaveCorrelation()[8], -1.0f, 1.0e-3); // 8 kHz
    EXPECT_NEAR (analyser.getOctaveCorrelation()[1], 0.0f, 1.0e-6);  // 63 Hz: no energy
    EXPECT_NEAR (analyser.getCorrelation(), 0.0f, 0.01f);
}

TEST (StereoMeteringAnalyser, SmoothingFollowsItsTimeConstants)
{
    juce::Random random (3);
    Rings rings;
    rings.fill (
        [&] (int)
        {
            auto n = noiseAt (random);
            return std::pair {n, n};
        });
    StereoMeteringAnalyser analyser;

    // Broadband: a fixed share per tick, whatever the tick's length.
    analyser.updateCorrelation (rings.history());
    EXPECT_NEAR (analyser.getCorrelation(), 0.15f, 1.0e-5);
    analyser.updateCorrelation (rings.history());
    EXPECT_NEAR (analyser.getCorrelation(), 0.15f + 0.85f * 0.15f, 1.0e-5);

    // Polar: 0.12 s, scaled by the tick's length.
    const float dt = 0.02f;
    analyser.updatePolarHistogram (rings.history(), dt);
    EXPECT_NEAR (analyser.getPolarHistogram()[60], 1.0f - std::exp (-dt / 0.12f), 1.0e-5);

    // Octaves: 6 / fc seconds, kept within 50..300 ms.
    analyser.updateOctaveCorrelation (rings.history(), analyserRate, dt);
    const std::array<float, 10> expectedTau {6.0f / 31.5f, 6.0f / 63.0f, 0.05f, 0.05f, 0.05f,
                                             0.05f,        0.05f,        0.05f, 0.05f, 0.05f};
    for (size_t b = 0; b < expectedTau.size(); ++b)
    {
        SCOPED_TRACE (b);
        EXPECT_NEAR (analyser.getOctaveCorrelation()[b], 1.0f - std::exp (-dt / expectedTau[b]), 1.0e-4);
        EXPECT_NEAR (StereoMeteringAnalyser::getOctaveBands()[b].timeConstant, expectedTau[b], 1.0e-6);
    }

    // Silence decays the polar histogram with the same constant.
    Rings silent;
    const float before = analyser.getPolarHistogram()[60];
    analyser.updatePolarHistogram (silent.history(), dt);
    EXPECT_NEAR (analyser.getPolarHistogram()[60], before * std::exp (-dt / 0.12f), 1.0e-5);
}

TEST (StereoMeteringAnalyser, SilenceAndOneSidedSignalsReadZeroNeverNaN)
{
    juce::Random random (5);
    Rings correlated;
    correlated.fill (
        [&] (int)
        {
            auto n = noiseAt (random);
            return std::pair {n, n};
        });

    const std::pair<const char*, std::function<std::pair<float, float> (int)>> cases[] {
        {"silence",
         [] (int) {
             return std::pair {0.0f, 0.0f};
         }},
        {"left only",
         [&] (int) {
             return std::pair {noiseAt (random), 0.0f};
         }},
        {"right only",
         [&] (int) {
             return std::pair {0.0f, noiseAt (random)};
         }},
        {"denormal dust",
         [] (int) {
             return std::pair {1.0e-30f, -1.0e-30f};
         }},
    };

    for (const auto& [name, channels] : cases)
    {
        SCOPED_TRACE (name);
        StereoMeteringAnalyser analyser;
        tick (analyser, correlated, 20); // start from a correlated state
        ASSERT_GT (analyser.getCorrelation(), 0.9f);

        Rings rings;
        rings.fill (channels);
        analyser.updateCorrelation (rings.history());
        EXPECT_NEAR (analyser.getCorrelation(), 0.85f * 0.9612f, 0.01f); // moved toward 0 by 15 %

        tick (analyser, rings, 100);
        expectAnalyserFinite (analyser);
        EXPECT_NEAR (analyser.getCorrelation(), 0.0f, 1.0e-4);
        for (auto c : analyser.getOctaveCorrelation())
            EXPECT_NEAR (c, 0.0f, 1.0e-3);
    }
}

TEST (StereoMeteringAnalyser, NonFiniteSamplesLeaveEverySmootherFiniteAndRecoverable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    juce::Random random (9);
    Rings rings;
    rings.fill (
        [&] (int)
        {
            auto n = noiseAt (random);
            return std::pair {n, n};
        });

    StereoMeteringAnalyser analyser;
    tick (analyser, rings, 30);

    // One block with a NaN in the left channel and an infinity in the right one (and one
    // of each sign at the same sample) arrives among the newest samples.
    rings.fill (
        [&] (int i)
        {
            auto n = noiseAt (random);
            if (i == 100)
                return std::pair {nan, n};
            if (i == 200)
                return std::pair {n, inf};
            if (i == 300)
                return std::pair {-inf, nan};
            return std::pair {n, n};
        },
        512);

    for (int t = 0; t < 5; ++t)
    {
        tick (analyser, rings);
        expectAnalyserFinite (analyser);
    }
    // The clean rest of the history still measures what it is.
    EXPECT_GT (analyser.getCorrelation(), 0.99f);
    EXPECT_GT (analyser.getPolarHistogram()[60], 0.99f);

    // Once the bad samples have left the rings, the values are those of the clean signal.
    rings.fill (
        [&] (int)
        {
            auto n = noiseAt (random);
            return std::pair {n, -n};
        });
    tick (analyser, rings, 100);
    EXPECT_NEAR (analyser.getCorrelation(), -1.0f, 1.0e-3);
    for (auto c : analyser.getOctaveCorrelation())
        EXPECT_NEAR (c, -1.0f, 1.0e-3);
    EXPECT_NEAR (std::max (analyser.getPolarHistogram()[0], analyser.getPolarHistogram()[120]), 1.0f, 1.0e-3);
}

TEST (StereoMeteringAnalyser, SamplesNearTheFloatLimitKeepTheValuesFinite)
{
    Rings rings;
    const float huge = std::numeric_limits<float>::max();
    rings.fill ([&] (int i) { return std::pair {i % 2 == 0 ? huge : -huge, huge}; });

    StereoMeteringAnalyser analyser;
    tick (analyser, rings, 3);
    expectAnalyserFinite (analyser);
}

TEST (StereoMeteringAnalyser, OctaveBinRanges)
{
    struct Case
    {
        double sampleRate;
        int band, lo, hi;
    };
    const Case cases[] {
        {48000.0, 0, 4, 8},       {48000.0, 5, 121, 241},   {48000.0, 9, 1931, 3862},
        {44100.0, 9, 2102, 4096}, {8000.0, 9, 11585, 4096}, // above Nyquist: empty
        {768000.0, 0, 1, 0},                                // narrower than one bin: empty
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz band " + juce::String (c.band));
        const auto [lo, hi] = StereoMeteringAnalyser::binRangeOf (
            c.band, (float) (c.sampleRate / StereoMeteringAnalyser::fftSize));
        EXPECT_EQ (lo, c.lo);
        EXPECT_EQ (hi, c.hi);
    }
}

TEST (StereoMeteringAnalyser, ClearingThePolarHistogramDropsOldData)
{
    juce::Random random (1);
    Rings rings;
    rings.fill (
        [&] (int)
        {
            auto n = noiseAt (random);
            return std::pair {n, n};
        });
    StereoMeteringAnalyser analyser;
    tick (analyser, rings, 10);
    ASSERT_GT (analyser.getPolarHistogram()[60], 0.5f);

    analyser.clearPolarHistogram();
    for (auto p : analyser.getPolarHistogram())
        EXPECT_EQ (p, 0.0f);
    EXPECT_GT (analyser.getCorrelation(), 0.5f); // the correlations are not part of the display mode
}
