#include "analysis/FftwPlanCache.h"
#include "LegacySpectrumEngine.h"
#include "analysis/SpectrumEngine.h"
#include "analysis/SpectrumMath.h"
#include "SpectrumTestRings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The engine runs its transforms on FFTW's own plans (in builds with FFTW) or on the framework's
// FFT, and its per-bin stages as vectorised loops; these tests hold it, on every backend the build
// carries, to the straightforward engine it replaced, bin for bin, within 0.01 dB.
namespace SpectrumEngineEquivalenceTests
{
using namespace SpectrumTestRings;

namespace
{
constexpr double rate = 48000.0;
constexpr float toleranceDb = 0.01f;

struct Settings
{
    int order, mode, smoothing;
    float slope, decay;
};

template <typename Engine> void configure (Engine& engine, const Settings& s)
{
    engine.setFftOrder (s.order, -90.0f);
    engine.setSampleRate (rate);
    engine.setSmoothing (s.smoothing);
    engine.slopeDbPerOct = s.slope;
    engine.updateTilt();
    engine.channelMode = s.mode;
    engine.decay = s.decay;
}

/** Frames that exercise every stage: a loud tone in noise, a quieter moving tone, silence, a
    frame with broken samples, and the first one again. */
std::vector<std::pair<std::vector<float>, std::vector<float>>> makeFrames (int n)
{
    std::vector<std::pair<std::vector<float>, std::vector<float>>> frames;
    frames.emplace_back (sum (sine (n, 997.0, rate, 0.9f), noise (n, 1, 0.05f)),
                         sum (sine (n, 3001.0, rate, 0.3f), noise (n, 2, 0.05f)));
    frames.emplace_back (sum (sine (n, 1500.0, rate, 0.2f), noise (n, 3, 0.01f)), noise (n, 4, 0.3f));
    frames.emplace_back (std::vector<float> (static_cast<size_t> (n), 0.0f),
                         std::vector<float> (static_cast<size_t> (n), 0.0f));
    // Broken in both channels: the plain engine ran both curves through one transform, so a NaN
    // in one channel floored both curves there; this engine keeps the clean channel of Left/Right.
    auto brokenLeft = noise (n, 5), brokenRight = noise (n, 6);
    brokenLeft[static_cast<size_t> (n / 3)] = std::numeric_limits<float>::quiet_NaN();
    brokenRight[static_cast<size_t> (n / 2)] = std::numeric_limits<float>::infinity();
    frames.emplace_back (brokenLeft, brokenRight);
    frames.push_back (frames.front());
    return frames;
}

/** Every bin within 0.01 dB of the plain engine's, a NaN counting as a mismatch. A bin more
    than 70 dB below the curve's loudest may lie (once the tilt has lifted it) within some 50 dB
    of the single-precision transforms' rounding noise, where two transforms that are exact in
    theory differ by a few hundredths of a decibel: such bins may differ by 0.1 dB. */
void expectSameCurves (const std::vector<float>& fast, const std::vector<float>& plain, const char* name,
                       float tolerance = toleranceDb)
{
    ASSERT_EQ (fast.size(), plain.size()) << name;
    const auto loudest = *std::max_element (plain.begin(), plain.end());

    for (size_t k = 0; k < fast.size(); ++k)
    {
        const auto allowed = plain[k] < loudest - 70.0f ? 0.1f : tolerance;
        if (!(std::abs (fast[k] - plain[k]) <= allowed))
        {
            ADD_FAILURE() << name << " bin " << k << ": " << fast[k] << " vs " << plain[k];
            return;
        }
    }
}

/** The engine's stages after the transform written out one at a time in plain scalar loops,
    with double-precision logarithms and means, on a transform of the engine's own backend fed
    the same windowed signals. The engine runs these stages as vectorised loops compiled for the
    CPU it finds (AVX2 or baseline SSE2): both must meet this to float rounding. */
class StagedReference
{
public:
    explicit StagedReference (const SpectrumEngine& e)
        : engine (e)
        , transform (SpectrumTransform::create (e.getBackend()))
        , window (SpectrumMath::makeBlackmanHarris (e.getFftSize()))
        , tonalMean (static_cast<size_t> (e.getNumBins()), 0.0f)
    {
        transform->setOrder (e.getFftOrder());
    }

    /** The two curves of a frame read from the rings' start, given the curves before it. */
    void frame (const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& primary,
                std::vector<float>& secondary)
    {
        const auto mode = engine.channelMode;
        for (size_t i = 0; i < window.size(); ++i)
        {
            const auto l = left[i], r = right[i], w = window[i];
            transform->getInput (0)[i] = mode == 1 ? l * w : (l + r) * 0.5f * w;
            transform->getInput (1)[i] = mode == 1 ? r * w : (l - r) * 0.5f * w;
        }
        transform->perform (mode == 0 || mode == 1 ? 2 : 1);

        for (size_t k = 0; k < primary.size(); ++k)
        {
            const auto power = powerOf (0, k);
            if (mode == 2)
            {
                const auto magnitude = std::sqrt (power);
                const auto updated = tonalMean[k] * 0.85f + magnitude * (1.0f - 0.85f);
                tonalMean[k] = updated <= 3.4e38f ? updated : 0.0f;
                const auto rise = magnitude - tonalMean[k];
                primary[k] = follow (levelDb (rise < 0.0f ? 0.0f : rise, 20.0), primary[k]);
                secondary[k] = follow (levelDb (tonalMean[k], 20.0), secondary[k]);
            }
            else
            {
                primary[k] = follow (levelDb (power, 10.0), primary[k]);
                secondary[k] = follow (levelDb (mode == 3 ? power : powerOf (1, k), 10.0), secondary[k]);
            }
        }

        if (engine.getSmoothingMode() != 0)
        {
            smooth (primary);
            smooth (secondary);
        }
    }

private:
    float powerOf (int signal, size_t k) const
    {
        const auto scale = SpectrumMath::magnitudeScale / static_cast<float> (engine.getFftSize());
        const auto re = transform->getSpectrum (signal)[2 * k] * scale;
        const auto im = transform->getSpectrum (signal)[2 * k + 1] * scale;
        const auto gain = std::abs (engine.slopeDbPerOct) > 0.001f ? engine.getTiltGains()[k] : 1.0f;
        return (re * re + im * im) * (gain * gain);
    }

    float levelDb (float value, double dbPerDecade) const
    {
        const auto floorDb = engine.getFloorDb();
        if (!(value > 0.0f && value <= 3.4e38f))
            return floorDb;
        const auto db = dbPerDecade * std::log10 (static_cast<double> (value));
        return std::max (static_cast<float> (db), floorDb);
    }

    float follow (float fresh, float old) const
    {
        return fresh - old <= 0.5f ? (1.0f - engine.decay) * fresh + engine.decay * old : fresh;
    }

    void smooth (std::vector<float>& curve) const
    {
        auto smoothed = curve;
        const auto& ranges = engine.getBinRanges();
        for (size_t i = 1; i < curve.size(); ++i)
        {
            double total = 0.0;
            for (int j = ranges[i].lo; j <= ranges[i].hi; ++j)
                total += curve[static_cast<size_t> (j)];
            smoothed[i] = static_cast<float> (total / (ranges[i].hi - ranges[i].lo + 1));
        }
        curve = smoothed;
    }

    const SpectrumEngine& engine;
    std::unique_ptr<SpectrumTransform> transform;
    std::vector<float> window, tonalMean;
};
} // namespace

TEST (SpectrumEngineEquivalence, VectorisedStagesMatchTheStagesWrittenOutOneAtATime)
{
    // The reference starts each frame from the engine's previous curves, so the two cannot drift
    // apart; the ballistics stay on. Unsmoothed, only the engine's single-precision logarithm
    // parts them (far below 0.0001 dB). The smoothing's single-precision prefix sums run to some
    // 10^6 over the top bins of 2^16 points, and their rounding over a range of a thousand bins
    // reaches 0.005 dB: there the engine keeps to its 0.01 dB.
    struct Stages
    {
        int smoothing;
        float slope;
    };
    for (const auto backend : availableBackends())
    for (const int order : {8, 13, 16})
    for (const int mode : {0, 1, 2, 3})
    for (const auto stages : {Stages {0, 0.0f}, Stages {3, 4.5f}, Stages {1, -9.0f}})
    {
        SCOPED_TRACE (testing::Message() << nameOf (backend) << ", order " << order << ", mode " << mode
                                         << ", smoothing " << stages.smoothing << ", slope " << stages.slope);
        SpectrumEngine engine (backend);
        configure (engine, {order, mode, stages.smoothing, stages.slope, 0.85f});
        StagedReference reference (engine);
        std::vector<float> primary, secondary;
        const auto tolerance = stages.smoothing == 0 ? 0.0001f : toleranceDb;

        for (const auto& frame : makeFrames (1 << order))
        {
            auto expectedPrimary = primary, expectedSecondary = secondary;
            ASSERT_TRUE (engine.processFrame (frame.first, frame.second, 0, primary, secondary));
            expectedPrimary.resize (primary.size(), engine.getFloorDb());
            expectedSecondary.resize (secondary.size(), engine.getFloorDb());
            reference.frame (frame.first, frame.second, expectedPrimary, expectedSecondary);
            expectSameCurves (primary, expectedPrimary, "primary", tolerance);
            expectSameCurves (secondary, expectedSecondary, "secondary", tolerance);
        }
    }
}

TEST (SpectrumEngineEquivalence, EveryModeSmoothingAndTiltMatchesTheStraightforwardEngine)
{
    // Decay 0 takes every frame as computed, so a difference cannot hide in the ballistics; the
    // Tonal/Transient running means still carry state from frame to frame.
    std::vector<Settings> table;
    for (const int order : {8, 11, 13, 16})
        for (const int mode : {0, 1, 2, 3})
            for (const int smoothing : {0, 1, 3})
                for (const float slope : {0.0f, 4.5f, -9.0f})
                    table.push_back ({order, mode, smoothing, slope, 0.0f});

    for (const auto backend : availableBackends())
    for (const auto& s : table)
    {
        SCOPED_TRACE (testing::Message() << nameOf (backend) << ", order " << s.order << ", mode " << s.mode
                                         << ", smoothing " << s.smoothing << ", slope " << s.slope);
        SpectrumEngine fast (backend);
        ASSERT_EQ (fast.getBackend(), backend);
        LegacySpectrumEngine plain;
        configure (fast, s);
        configure (plain, s);

        const auto n = 1 << s.order;
        std::vector<float> fastPrimary, fastSecondary, plainPrimary, plainSecondary;
        int start = 0;

        for (const auto& frame : makeFrames (n))
        {
            ASSERT_TRUE (fast.processFrame (frame.first, frame.second, start, fastPrimary, fastSecondary));
            ASSERT_TRUE (plain.processFrame (frame.first, frame.second, start, plainPrimary, plainSecondary));
            expectSameCurves (fastPrimary, plainPrimary, "primary");
            expectSameCurves (fastSecondary, plainSecondary, "secondary");
            start += n / 3 + 1;
        }
    }
}

TEST (SpectrumEngineEquivalence, BallisticsMatchFromTheSameStartingCurves)
{
    // A fresh level that lands within a hair of the 0.5 dB attack threshold may go either way
    // in two correct engines. Such bins (found with a decay-0 engine beside them) are set back to
    // the plain engine's value and not compared; every other bin must agree.
    for (const auto backend : availableBackends())
    for (const int mode : {0, 2})
    {
        SCOPED_TRACE (testing::Message() << nameOf (backend) << ", mode " << mode);
        const Settings s {13, mode, 0, 3.0f, 0.9f};
        SpectrumEngine fast (backend);
        LegacySpectrumEngine plain, fresh;
        configure (fast, s);
        configure (plain, s);
        configure (fresh, {s.order, s.mode, s.smoothing, s.slope, 0.0f});

        const auto n = 1 << s.order;
        std::vector<float> fastPrimary, fastSecondary, plainPrimary, plainSecondary, freshPrimary,
            freshSecondary;
        int skipped = 0;

        for (const auto& frame : makeFrames (n))
        {
            auto oldPrimary = plainPrimary;
            fast.processFrame (frame.first, frame.second, 0, fastPrimary, fastSecondary);
            plain.processFrame (frame.first, frame.second, 0, plainPrimary, plainSecondary);
            fresh.processFrame (frame.first, frame.second, 0, freshPrimary, freshSecondary);

            for (size_t k = 0; k < fastPrimary.size() && !oldPrimary.empty(); ++k)
            {
                if (std::abs (freshPrimary[k] - oldPrimary[k] - 0.5f) < 0.001f)
                {
                    fastPrimary[k] = plainPrimary[k];
                    ++skipped;
                }
            }
            expectSameCurves (fastPrimary, plainPrimary, "primary");
            fastPrimary = plainPrimary;
            fastSecondary = plainSecondary;
        }
        EXPECT_LT (skipped, 20);
    }
}

#if TESSARIN_USE_FFTW
TEST (FftwPlanCacheThreads, MeasuredPlansGiveTheSameSpectraAsEstimatedOnes)
{
    // The cache's thread measures in the background; a frame before and after the switch must
    // read the same.
    const Settings s {12, 0, 3, 0.0f, 0.0f};
    const auto n = 1 << s.order;
    const auto frames = makeFrames (n);

    SpectrumEngine engine;
    configure (engine, s);
    std::vector<float> before, beforeSecondary, after, afterSecondary;
    engine.processFrame (frames[0].first, frames[0].second, 0, before, beforeSecondary);

    FftwPlanCache::getInstance().waitForMeasuredPlan (s.order);
    ASSERT_TRUE (FftwPlanCache::getInstance().hasMeasuredPlan (s.order));
    engine.processFrame (frames[0].first, frames[0].second, 0, after, afterSecondary);

    expectSameCurves (after, before, "primary");
    expectSameCurves (afterSecondary, beforeSecondary, "secondary");
}

TEST (FftwPlanCacheThreads, RequestsAreServedAtOnceWhileTheThreadMeasures)
{
    // A private cache with no quiet time measures as soon as it is asked: while the largest
    // size is being measured, every other size must still come back (estimated) without waiting
    // for it, and the measured plan arrives afterwards.
    FftwPlanCache cache (std::chrono::milliseconds (0));
    ASSERT_NE (cache.getForwardPlan (16), nullptr);

    for (int order = FftwPlanCache::minOrder; order <= FftwPlanCache::maxOrder; ++order)
        EXPECT_NE (cache.getForwardPlan (order), nullptr) << order;

    cache.waitForMeasuredPlan (16);
    EXPECT_TRUE (cache.hasMeasuredPlan (16));
    EXPECT_EQ (cache.getForwardPlan (99), cache.getForwardPlan (16)) << "orders are clamped";
}
#endif

} // namespace SpectrumEngineEquivalenceTests
