/*
 * Tests for SpectrumEngine, whose processFrame reads one frame from two channel rings at a start
 * index and updates a primary and a secondary dB curve in place. The curves passed in hold the
 * previous frame: the ballistics blend with them and, in mode 2, a running mean per bin carries
 * over between frames, so tests that step through several frames reuse the same Curves. makeEngine
 * turns the ballistics off by default so that single frames read as computed; tests that need them
 * set decay afterwards. The cases cover levels in every channel mode and backend, decay, tilt,
 * octave smoothing, the tonal/transient split, order clamping, resizing, refusal of short input,
 * ring wrapping, non-finite samples and allocation-free processing.
 */
#include "AllocationCounter.h"
#include "analysis/NoSmoothingStrategy.h"
#include "analysis/OctaveSmoothingStrategy.h"
#include "analysis/SpectrumEngine.h"
#include "SpectrumTestRings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SpectrumEngineTests
{
using namespace SpectrumTestRings;

namespace
{
// All tests use 48 kHz unless a case passes another rate, e.g. the tilt test's 44100 Hz.
constexpr double rate = 48000.0;

// The two curves processFrame updates, kept together so a test can carry them from frame to frame.
struct Curves
{
    std::vector<float> primary, secondary;
};

/** An engine at the given order and rate with the ballistics off, so every frame reads as computed. */
SpectrumEngine makeEngine (int order, double sampleRate = rate, int channelMode = 1,
                           SpectrumTransform::Backend backend = SpectrumTransform::getPreferredBackend())
{
    // The backend defaults to the preferred one; tests that loop over availableBackends pass each
    // in turn.
    SpectrumEngine engine (backend);
    // The -90 dB floor is the exact value every silent or empty bin is expected to read below.
    engine.setFftOrder (order, -90.0f);
    engine.setSampleRate (sampleRate);
    engine.channelMode = channelMode;
    // With decay 0 the blend keeps none of the old curve, so each frame's curves are exactly what
    // that frame computes.
    engine.decay = 0.0f;
    return engine;
}

// Starts from empty curves; EXPECT_TRUE records a refused frame as a failure but still returns the
// curves.
Curves analyse (SpectrumEngine& engine, const std::vector<float>& left, const std::vector<float>& right)
{
    Curves curves;
    EXPECT_TRUE (engine.processFrame (left, right, 0, curves.primary, curves.secondary));
    return curves;
}
} // namespace

//==============================================================================
TEST (SpectrumEngine, FullScaleSineAtBinCentreReadsZeroDbfsInEveryChannelSplit)
{
    // Each row: channel mode, left and right gains of one sine at a bin centre, and the
    // levels the two curves must read. Mid/Side and Left/Right also prove that the two curves
    // come apart cleanly although they share one transform.
    struct Case
    {
        // mode is the channel mode, the gains scale the one tone into each channel, and the dB
        // values are what the two curves must read at its bin.
        int mode;
        float leftGain, rightGain, primaryDb, secondaryDb;
    };
    // In mode 0 equal channels put all energy in the mid and leave the side at the floor, opposite
    // channels do the reverse, and one silent channel halves both to 20·log10(0.5) ≈ -6.0206 dB.
    const Case cases[] = {
        {1, 1.0f, 0.5f, 0.0f, -6.0206f},                                    // left, right
        {1, 0.0f, 1.0f, -90.0f, 0.0f},       {0, 1.0f, 1.0f, 0.0f, -90.0f}, // mid, side
        {0, 1.0f, -1.0f, -90.0f, 0.0f},      {0, 1.0f, 0.0f, -6.0206f, -6.0206f},
        {3, 1.0f, 0.0f, -6.0206f, -6.0206f}, // mono sum on both curves
    };

    for (const auto backend : availableBackends())
    for (const int order : {8, 13, 16})
    {
        const auto n = 1 << order;
        // n/16 + 3 keeps the test bin clear of DC at every order, e.g. bin 19 of 257 at order 8.
        const int bin = n / 16 + 3;
        // A tone exactly at the bin centre has no scalloping, so a full-scale sine must read 0
        // dBFS within 0.01 dB.
        const auto tone = sine (n, binCentre (bin, n, rate), rate, 1.0f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << nameOf (backend) << ", order " << order << ", mode " << c.mode
                                             << ", gains " << c.leftGain << "/" << c.rightGain);
            auto engine = makeEngine (order, rate, c.mode, backend);
            const auto curves = analyse (engine, scaled (tone, c.leftGain), scaled (tone, c.rightGain));
            // A real transform of n points gives n/2 + 1 bins, e.g. 257 at order 8.
            ASSERT_EQ (curves.primary.size(), static_cast<size_t> (n / 2 + 1));
            EXPECT_NEAR (curves.primary[static_cast<size_t> (bin)], c.primaryDb, 0.01);
            EXPECT_NEAR (curves.secondary[static_cast<size_t> (bin)], c.secondaryDb, 0.01);
        }
    }
}

TEST (SpectrumEngine, SilenceReadsTheFloorAndHigherCurvesFallByTheDecayRule)
{
    const auto n = 1 << 11;
    const std::vector<float> silence (static_cast<size_t> (n), 0.0f);

    for (const int mode : {0, 1, 2, 3})
    {
        SCOPED_TRACE (mode);
        auto engine = makeEngine (11, rate, mode);
        // Decay is set after makeEngine, so the release rule applies from the second frame on.
        engine.decay = 0.95f;

        Curves fresh;
        // Starting from empty curves, the first frame of silence must read exactly the -90 dB
        // floor in every bin of both curves.
        engine.processFrame (silence, silence, 0, fresh.primary, fresh.secondary);
        for (size_t k = 0; k < fresh.primary.size(); ++k)
        {
            ASSERT_EQ (fresh.primary[k], -90.0f);
            ASSERT_EQ (fresh.secondary[k], -90.0f);
        }

        // Curves above the floor show the release: fresh -90 dB against old levels of 0 and -40
        // dB.
        Curves high {std::vector<float> (fresh.primary.size(), 0.0f),
                     std::vector<float> (fresh.primary.size(), -40.0f)};
        engine.processFrame (silence, silence, 0, high.primary, high.secondary);
        // A fall is blended: 0.05·(-90) + 0.95·0 = -4.5 dB, and for the secondary 0.05·(-90) +
        // 0.95·(-40) = -42.5 dB.
        EXPECT_NEAR (high.primary[100], 0.05f * -90.0f, 1e-4);
        EXPECT_NEAR (high.secondary[100], 0.05f * -90.0f + 0.95f * -40.0f, 1e-4);
    }
}

TEST (SpectrumEngine, BallisticsTakeRisesAboveHalfADecibelAtOnceAndReleaseWithDecay)
{
    const auto n = 1 << 12;
    const int bin = 200;
    const auto tone = sine (n, binCentre (bin, n, rate), rate, 1.0f);

    struct Case
    {
        // stepDb is the change from the -20 dB starting curve; expectedDb is what the bin must
        // read after one frame.
        float stepDb, expectedDb;
    };
    const Case cases[] = {
        {0.6f, -20.0f + 0.6f},         // above the threshold: taken at once
        {0.4f, -20.0f + 0.05f * 0.4f}, // below it: 5 % of the way per frame
        {-20.0f, -20.0f + 0.05f * -20.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stepDb);
        auto engine = makeEngine (12);
        engine.decay = 0.95f;
        // Both curves start at -20 dB in every bin, standing in for the previous frame.
        Curves curves {std::vector<float> (static_cast<size_t> (n / 2 + 1), -20.0f),
                       std::vector<float> (static_cast<size_t> (n / 2 + 1), -20.0f)};
        // The tone is scaled to the stepped level, e.g. a 0.6 dB step gives 10^(-19.4/20) ≈ 0.107.
        const auto stepped = scaled (tone, std::pow (10.0f, (-20.0f + c.stepDb) / 20.0f));
        engine.processFrame (stepped, stepped, 0, curves.primary, curves.secondary);
        // A 0.6 dB rise exceeds the 0.5 dB attack threshold and reads -19.4 dB at once; 0.4 dB
        // moves only 5 % of the way, to -19.98 dB.
        EXPECT_NEAR (curves.primary[bin], c.expectedDb, 0.01);
    }
}

TEST (SpectrumEngine, FallOfTwentyDecibelsTakesAboutFortyFiveFramesAtDecayPointNineFive)
{
    const auto n = 1 << 11;
    const int bin = 100;
    const auto loud = sine (n, binCentre (bin, n, rate), rate, 1.0f);
    const auto quiet = scaled (loud, 0.1f);

    auto engine = makeEngine (11);
    engine.decay = 0.95f;
    Curves curves;
    engine.processFrame (loud, loud, 0, curves.primary, curves.secondary);
    // The first loud frame starts from empty curves and lands at 0 dB, giving the fall a known
    // start.
    ASSERT_NEAR (curves.primary[bin], 0.0f, 0.01);

    int frames = 0;
    // Each quiet frame shrinks the gap to -20 dB by a factor of 0.95, so -18 dB is reached when
    // 20·0.95^k ≤ 2, i.e. k ≥ ln 0.1 / ln 0.95 ≈ 44.9, hence 45 frames; the 1000 cap stops the
    // loop if the curve never falls.
    while (curves.primary[bin] > -18.0f && frames < 1000)
    {
        engine.processFrame (quiet, quiet, 0, curves.primary, curves.secondary);
        ++frames;
    }
    EXPECT_EQ (frames, 45);
}

//==============================================================================
TEST (SpectrumEngine, TiltPivotsAtOneKilohertz)
{
    const int order = 13;
    const auto n = 1 << order;
    const double sampleRate = 44100.0;
    const auto left = noise (n, 1), right = noise (n, 2);

    auto flat = makeEngine (order, sampleRate, 1);
    const auto reference = analyse (flat, left, right);

    // Maps a frequency to its nearest bin at 8192 points and 44.1 kHz, so each comparison below
    // reads the same bin from both engines.
    auto nearestBin = [&] (double hz) { return static_cast<size_t> (std::lround (hz * n / sampleRate)); };

    auto tilted = makeEngine (order, sampleRate, 1);
    tilted.slopeDbPerOct = 3.0f;
    tilted.updateTilt();
    const auto raised = analyse (tilted, left, right);

    // At +3 dB per octave, 2 kHz is one octave above 1 kHz and rises 3 dB, 500 Hz one octave below
    // falls 3 dB, and 1 kHz itself stays put.
    EXPECT_NEAR (raised.primary[nearestBin (2000.0)] - reference.primary[nearestBin (2000.0)], 3.0f, 0.02);
    EXPECT_NEAR (raised.secondary[nearestBin (500.0)] - reference.secondary[nearestBin (500.0)], -3.0f, 0.02);
    EXPECT_NEAR (raised.primary[nearestBin (1000.0)] - reference.primary[nearestBin (1000.0)], 0.0f, 0.02);
    // The DC bin is expected to be bit-identical, untouched by the tilt.
    EXPECT_EQ (raised.primary[0], reference.primary[0]);

    auto negligible = makeEngine (order, sampleRate, 1);
    // A slope this small must leave the curve bit-identical to the flat engine's, so the tilt
    // gains are expected to be skipped altogether.
    negligible.slopeDbPerOct = 0.0009f;
    negligible.updateTilt();
    const auto untouched = analyse (negligible, left, right);
    EXPECT_EQ (untouched.primary, reference.primary);
}

//==============================================================================
TEST (SpectrumEngine, SmoothedCurveIsTheMeanOfItsRangeOfTheUnsmoothedCurve)
{
    const int order = 13;
    const auto n = 1 << order;
    const auto left = sum (noise (n, 3, 0.05f), sine (n, 1234.5, rate, 0.8f));
    const auto right = noise (n, 4);

    // The unsmoothed curves of the same frame are the reference each smoothing mode is checked
    // against.
    auto plain = makeEngine (order);
    const auto raw = analyse (plain, left, right);

    for (const int mode : {1, 2, 3})
    {
        SCOPED_TRACE (mode);
        auto smoothing = makeEngine (order);
        smoothing.setSmoothing (mode);
        const auto smoothed = analyse (smoothing, left, right);
        const auto& ranges = smoothing.getBinRanges();

        // Bin 0 is expected to pass through smoothing unchanged.
        EXPECT_EQ (smoothed.primary[0], raw.primary[0]);
        // Sampled bins run from the lowest above DC to 4096, the last bin at order 13, where
        // ranges are capped.
        for (const size_t k : {size_t {1}, size_t {50}, size_t {210}, size_t {1000}, size_t {4096}})
        {
            // The expected value is the plain mean of the dB values over the inclusive range
            // lo..hi, accumulated in double.
            double mean = 0.0;
            for (int j = ranges[k].lo; j <= ranges[k].hi; ++j)
                mean += raw.primary[static_cast<size_t> (j)];
            mean /= ranges[k].hi - ranges[k].lo + 1;
            EXPECT_NEAR (smoothed.primary[k], mean, 0.01) << "bin " << k;
        }
    }
}

TEST (SpectrumEngine, SmoothingRangesSpanTheFractionalOctaveAroundEachBin)
{
    // N = 8192 at 48 kHz: bin 100 lies at about 586 Hz.
    struct Case
    {
        int mode;
        size_t bin;
        int lo, hi;
    };
    // The expected bounds are the bin times and over 2^(1/6), 2^(1/12) or 2^(1/24) rounded down,
    // e.g. 100/2^(1/6) ≈ 89.1 gives 89 and 100·2^(1/6) ≈ 112.2 gives 112.
    const Case cases[] = {
        {1, 100, 89, 112},                        // 1/3 octave: f / 2^(1/6) .. f * 2^(1/6)
        {2, 100, 94, 105},                        // 1/6 octave
        {3, 100, 97, 102},                        // 1/12 octave
        {1, 1, 1, 1},                             // DC never joins a range
        {1, 0, 0, 0},      {1, 4000, 3563, 4096}, // capped at the last bin
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", bin " << c.bin);
        // Order 13 gives 4097 bins, so bin 4000's upper bound of about 4490 is cut to 4096.
        auto engine = makeEngine (13);
        engine.setSmoothing (c.mode);
        const auto range = engine.getBinRanges().at (c.bin);
        EXPECT_EQ (range.lo, c.lo);
        EXPECT_EQ (range.hi, c.hi);
    }
}

TEST (OctaveSmoothingStrategy, PairInOnePassGivesBitForBitWhatEachCurveGetsAlone)
{
    // The engine smooths its two curves in one pass; every case must leave exactly what apply
    // leaves on each curve alone: the usual one, ranges prepared for another size (clamped),
    // work space of the wrong size (untouched) and one vector given as both curves (smoothed
    // twice, as two applies would).
    struct Case
    {
        const char* name;
        int rangesBins, prefixLength, scratchLength;
        bool sameVector;
    };
    const int bins = 4097;
    const Case cases[] = {
        {"usual", bins, bins + 1, bins, false},
        {"ranges for another size", 2 * bins - 1, bins + 1, bins, false},
        {"short prefix", bins, bins, bins, false},
        {"short scratch", bins, bins + 1, bins - 1, false},
        {"one vector twice", bins, bins + 1, bins, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The ratio passed in is 2^(1/24); each case then smooths the same random curves two ways
        // and compares them bit for bit.
        OctaveSmoothingStrategy strategy (std::pow (2.0f, 1.0f / 24.0f));
        std::vector<BinRange> ranges;
        // The FFT size passed is 2·(bins−1), matching the bin count; the second case prepares
        // ranges for 8193 bins, so their upper bounds can pass the end of a 4097-bin curve.
        strategy.prepare (c.rangesBins, rate, 2 * (c.rangesBins - 1), ranges);
        // The ranges are cut or padded to the curve's 4097 bins, padding with the last range.
        ranges.resize (static_cast<size_t> (bins), ranges.back());

        // Noise scaled by 40 gives values spread like dB levels, so rounding differences between
        // the two paths would show.
        auto first = scaled (noise (bins, 11), 40.0f), second = scaled (noise (bins, 12), 40.0f);
        auto expectedFirst = first, expectedSecond = second;
        // The usual prefix is one longer than the curve and the scratch as long as it; the short
        // cases are one element under.
        std::vector<float> prefix (static_cast<size_t> (c.prefixLength));
        std::vector<float> scratch (static_cast<size_t> (c.scratchLength));
        strategy.apply (expectedFirst, ranges, prefix, scratch);
        // In the one-vector case the second apply smooths the already smoothed curve, which
        // applyToPair must reproduce when given that vector twice.
        strategy.apply (c.sameVector ? expectedFirst : expectedSecond, ranges, prefix, scratch);

        // Each curve gets its own copy of the prefix and scratch buffers, as the engine's pair of
        // work spaces would be.
        std::array<std::vector<float>, 2> prefixes {prefix, prefix}, scratches {scratch, scratch};
        strategy.applyToPair (first, c.sameVector ? first : second, ranges, prefixes, scratches);
        EXPECT_EQ (first, expectedFirst);
        if (!c.sameVector)
        {
            EXPECT_EQ (second, expectedSecond);
        }
    }
}

TEST (SpectrumEngine, UnknownSmoothingModeKeepsTheStrategyAndSurvivesAnOrderChange)
{
    auto engine = makeEngine (13);
    engine.setSmoothing (2);
    // Mode 2 must install an octave strategy; its address is kept to check later that an unknown
    // mode does not replace it.
    const auto* before = dynamic_cast<const OctaveSmoothingStrategy*> (&engine.getSmoothingStrategy());
    ASSERT_NE (before, nullptr);

    // Mode 7 is stored as the mode but leaves the mode-2 strategy in place.
    engine.setSmoothing (7);
    EXPECT_EQ (engine.getSmoothingMode(), 7);
    EXPECT_EQ (&engine.getSmoothingStrategy(), before);

    // After an order change the kept strategy re-prepares its ranges for 2049 bins; bin 100 still
    // ends at 105 because the range depends on the bin's ratio, not the FFT size.
    engine.setFftOrder (12, -90.0f);
    EXPECT_EQ (engine.getSmoothingMode(), 7);
    EXPECT_EQ (engine.getBinRanges().size(), 2049u);
    EXPECT_EQ (engine.getBinRanges()[100].hi, 105); // still 1/6 octave, now for 4096 points

    // Mode 0 switches to the strategy that does no smoothing.
    engine.setSmoothing (0);
    EXPECT_NE (dynamic_cast<const NoSmoothingStrategy*> (&engine.getSmoothingStrategy()), nullptr);
}

//==============================================================================
TEST (SpectrumEngine, TonalTransientSplitSeparatesSteadyFromChangingInput)
{
    const int order = 12;
    const auto n = 1 << order;
    const int steadyBin = 150, newBin = 600;
    const auto steady = sine (n, binCentre (steadyBin, n, rate), rate, 0.5f);
    const auto onset = sum (steady, sine (n, binCentre (newBin, n, rate), rate, 0.5f));

    // Mode 2 splits each bin into a transient primary curve and a tonal secondary curve.
    auto engine = makeEngine (order, rate, 2);
    Curves curves;

    // First frame: the running mean holds 15 % of the magnitude, the transient part the rest.
    engine.processFrame (steady, steady, 0, curves.primary, curves.secondary);
    // The running mean starts at 0 and takes 15 % of the new magnitude, so the tonal curve holds
    // 0.15 of the tone's -6.02 dB and the transient curve the remaining 0.85.
    EXPECT_NEAR (curves.primary[steadyBin], -6.0206f + 20.0f * std::log10 (0.85f), 0.01);
    EXPECT_NEAR (curves.secondary[steadyBin], -6.0206f + 20.0f * std::log10 (0.15f), 0.01);

    // Steady input: everything moves into the tonal curve.
    for (int i = 0; i < 150; ++i)
        engine.processFrame (steady, steady, 0, curves.primary, curves.secondary);
    EXPECT_EQ (curves.primary[steadyBin], -90.0f);
    EXPECT_NEAR (curves.secondary[steadyBin], -6.0206f, 0.01);

    // A new tone shows in the transient curve at once and only slowly in the tonal one.
    engine.processFrame (onset, onset, 0, curves.primary, curves.secondary);
    EXPECT_NEAR (curves.primary[newBin], -6.0206f + 20.0f * std::log10 (0.85f), 0.01);
    EXPECT_NEAR (curves.secondary[newBin], -6.0206f + 20.0f * std::log10 (0.15f), 0.01);
    EXPECT_LT (curves.primary[steadyBin], -60.0f);

    // An order change starts the running means again.
    engine.setFftOrder (order, -90.0f);
    curves = {};
    engine.processFrame (steady, steady, 0, curves.primary, curves.secondary);
    EXPECT_NEAR (curves.secondary[steadyBin], -6.0206f + 20.0f * std::log10 (0.15f), 0.01);
}

//==============================================================================
TEST (SpectrumEngine, FftOrderIsClampedToTheSupportedRange)
{
    struct Case
    {
        // requested is the order passed in; used is the order expected after clamping to 8..16.
        int requested, used;
    };
    for (const auto c :
         {Case {-3, 8}, Case {0, 8}, Case {7, 8}, Case {8, 8}, Case {16, 16}, Case {17, 16}, Case {40, 16}})
    {
        SpectrumEngine engine;
        engine.setFftOrder (c.requested, -90.0f);
        EXPECT_EQ (engine.getFftOrder(), c.used) << c.requested;
        EXPECT_EQ (engine.getFftSize(), 1 << c.used);
        // The size is 2^order and the bin count 2^order / 2 + 1.
        EXPECT_EQ (engine.getNumBins(), (1 << c.used) / 2 + 1);
    }
}

TEST (SpectrumEngine, OutputsSizedForAnotherOrderAreResetInsteadOfOverrun)
{
    const int bin = 40;
    for (const auto& orders : {std::pair {13, 11}, std::pair {11, 16}})
    {
        SCOPED_TRACE (testing::Message() << orders.first << " -> " << orders.second);
        auto engine = makeEngine (orders.first);
        const auto oldSize = static_cast<size_t> (engine.getNumBins());
        // The curves are sized for the old order and filled with -3 dB, a level no bin of the new
        // frame should keep.
        Curves curves {std::vector<float> (oldSize, -3.0f), std::vector<float> (oldSize, -3.0f)};

        engine.setFftOrder (orders.second, -90.0f);
        const auto n = engine.getFftSize();
        const auto tone = sine (n, binCentre (bin, n, rate), rate, 1.0f);
        // Curves of the wrong size must be resized to the new bin count rather than read or
        // written past their end.
        ASSERT_TRUE (engine.processFrame (tone, tone, 0, curves.primary, curves.secondary));

        ASSERT_EQ (curves.primary.size(), static_cast<size_t> (engine.getNumBins()));
        ASSERT_EQ (curves.secondary.size(), static_cast<size_t> (engine.getNumBins()));
        EXPECT_NEAR (curves.primary[bin], 0.0f, 0.01);
        // Bin 60 has no tone and must read exactly the floor.
        EXPECT_EQ (curves.primary[bin + 20], -90.0f);
    }
}

TEST (SpectrumEngine, HistoriesShorterThanTheFrameAreRefused)
{
    auto engine = makeEngine (12);
    // At order 12 the frame is 4096 samples, so a 4095-sample history is one short.
    const std::vector<float> full (4096, 0.25f), tooShort (4095, 0.25f);
    Curves curves;

    EXPECT_FALSE (engine.processFrame (tooShort, full, 0, curves.primary, curves.secondary));
    EXPECT_FALSE (engine.processFrame (full, tooShort, 0, curves.primary, curves.secondary));
    // The pointer overload takes the ring length explicitly; a null ring is refused as well.
    EXPECT_FALSE (engine.processFrame (nullptr, full.data(), 4096, 0, curves.primary, curves.secondary));
    // The refused frames still leave the curves at 2049 bins, all at the -90 dB floor.
    EXPECT_EQ (curves.primary, std::vector<float> (2049, -90.0f));
}

TEST (SpectrumEngine, RingIsReadFromItsStartForAnyStartIndexAndRingLength)
{
    // The frame is the fftSize samples from the start index on, wrapping at the ring's own
    // length: the whole ring when it is fftSize long, any stretch of a longer one.
    const int order = 11;
    const auto n = 1 << order;
    const auto left = noise (n, 5), right = sum (noise (n, 6), sine (n, 777.0, rate, 0.5f));

    auto engine = makeEngine (order, rate, 0);
    const auto linear = analyse (engine, left, right);

    for (const int length : {n, n + 1000})
        for (const int start : {1, 1000, n - 1, -1, -n - 5, 3 * n + 7})
        {
            SCOPED_TRACE (testing::Message() << "length " << length << ", start " << start);
            // The first sample's index is the start reduced into 0..length−1, e.g. start −1 at
            // length 2048 gives 2047 and start −2053 gives 2043.
            const auto first = ((start % length) + length) % length;
            // Every slot outside the frame holds 9.0, so any read outside the wrapped frame would
            // change the curves.
            std::vector<float> ringLeft (static_cast<size_t> (length), 9.0f), ringRight = ringLeft;
            for (int i = 0; i < n; ++i)
            {
                ringLeft[static_cast<size_t> ((first + i) % length)] = left[static_cast<size_t> (i)];
                ringRight[static_cast<size_t> ((first + i) % length)] = right[static_cast<size_t> (i)];
            }

            Curves ring;
            ASSERT_TRUE (engine.processFrame (ringLeft, ringRight, start, ring.primary, ring.secondary));
            // Reading from the ring must match the linear read bit for bit, not merely closely.
            EXPECT_EQ (ring.primary, linear.primary);
            EXPECT_EQ (ring.secondary, linear.secondary);
        }
}

TEST (SpectrumEngine, NonFiniteSamplesDoNotStickInTheCurvesOrTheRunningMeans)
{
    const int order = 11;
    const auto n = 1 << order;
    const int bin = 64;
    const auto tone = sine (n, binCentre (bin, n, rate), rate, 1.0f);
    auto broken = tone;
    // A NaN and an infinity in the same frame test both kinds of non-finite sample.
    broken[10] = std::numeric_limits<float>::quiet_NaN();
    broken[11] = std::numeric_limits<float>::infinity();

    for (const int mode : {0, 2})
    {
        SCOPED_TRACE (mode);
        auto engine = makeEngine (order, rate, mode);
        engine.decay = 0.95f;
        Curves curves;
        engine.processFrame (broken, broken, 0, curves.primary, curves.secondary);
        // After the broken frame every primary value must be finite, so the non-finite samples did
        // not reach the curve as NaN or infinity.
        for (const auto v : curves.primary)
            ASSERT_TRUE (std::isfinite (v));

        // 200 clean frames at decay 0.95 leave about 0.95^200 of any old offset, so the curve must
        // have returned to the tone's 0 dB.
        for (int i = 0; i < 200; ++i)
            engine.processFrame (tone, tone, 0, curves.primary, curves.secondary);
        // In mode 2 the steady tone ends up in the tonal secondary curve; in mode 0 it is the mid,
        // i.e. the primary curve.
        const auto expected = mode == 2 ? curves.secondary[bin] : curves.primary[bin];
        EXPECT_NEAR (expected, 0.0f, 0.05);
    }
}

TEST (SpectrumEngine, ProcessFrameDoesNotAllocateOnceConfigured)
{
    for (const auto backend : availableBackends())
    for (const int order : {8, 13, 16})
    {
        const auto n = 1 << order;
        const auto left = noise (n, 7), right = noise (n, 8);
        auto engine = makeEngine (order, rate, 0, backend);
        engine.setSmoothing (3);
        engine.slopeDbPerOct = 4.5f;
        engine.updateTilt();
        engine.decay = 0.85f;
        // The curves are sized to the bin count beforehand, so processFrame has no reason to
        // resize them.
        Curves curves {std::vector<float> (static_cast<size_t> (engine.getNumBins()), -90.0f),
                       std::vector<float> (static_cast<size_t> (engine.getNumBins()), -90.0f)};

        AllocationCounter counter;
        for (const int mode : {0, 1, 2, 3})
        {
            engine.channelMode = mode;
            // The vector overload runs with start 17, and the pointer overload below with ring
            // length n and start 5, so both are covered in every mode.
            engine.processFrame (left, right, 17, curves.primary, curves.secondary);
            engine.processFrame (left.data(), right.data(), n, 5, curves.primary, curves.secondary);
        }
        // Smoothing, tilt, decay and every mode change must run without a single allocation on
        // each backend and order.
        EXPECT_EQ (counter.count(), 0u) << nameOf (backend) << ", order " << order;
    }
}

} // namespace SpectrumEngineTests
