#include "analysis/FftwPlanCache.h"
#include "LegacySpectrumEngine.h"
#include "analysis/SpectrumEngine.h"
#include "SpectrumTestRings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// The engine runs its transforms on FFTW's own plans (in builds with FFTW) or on the framework's
// FFT, and its per-bin stages as vectorised loops; these tests hold it, on every backend the build
// carries, to the straightforward engine it replaced, bin for bin, within 0.01 dB.
namespace
{
using namespace SpectrumTestRings;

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
void expectSameCurves (const std::vector<float>& fast, const std::vector<float>& plain, const char* name)
{
    ASSERT_EQ (fast.size(), plain.size()) << name;
    const auto loudest = *std::max_element (plain.begin(), plain.end());

    for (size_t k = 0; k < fast.size(); ++k)
    {
        const auto allowed = plain[k] < loudest - 70.0f ? 0.1f : toleranceDb;
        if (!(std::abs (fast[k] - plain[k]) <= allowed))
        {
            ADD_FAILURE() << name << " bin " << k << ": " << fast[k] << " vs " << plain[k];
            return;
        }
    }
}
} // namespace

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
