#include "ui/views/ReadoutFormatting.h"
#include "SpectrumAnalyzerTestSupport.h"

#include <gtest/gtest.h>

using namespace SpectrumViewTest;

namespace
{
bool allAt (const std::vector<float>& curve, float level)
{
    return std::all_of (curve.begin(), curve.end(), [=] (float v) { return v == level; });
}

float loudest (const std::vector<float>& curve)
{
    return *std::max_element (curve.begin(), curve.end());
}
} // namespace

//==============================================================================
TEST (SpectrumAnalyzerPipeline, OrderChangeResizesQueuesAndHistoryAndWaitsForFreshSamples)
{
    ViewFixture f;
    auto& view = f.view;
    view.setFftOrder (14);

    const auto& queue = Access::queue (view);
    EXPECT_EQ (Access::fftSize (view), 16384);
    EXPECT_EQ (Access::numBins (view), 8193);
    EXPECT_EQ (queue.getCapacity(), std::max (32768, StereoSampleFifo::minimumCapacity));
    EXPECT_EQ (queue.historySize, 16384 + queue.getCapacity());
    EXPECT_TRUE (
        std::all_of (queue.historyLeft.begin(), queue.historyLeft.end(), [] (float v) { return v == 0.0f; }));

    // 21 ticks of 768 bring 16128 samples: still warming up; the 22nd completes 16384.
    const auto tone = sine (1000.0, 0.5f);
    f.feed (21, tone, tone);
    EXPECT_EQ (Access::frames (view), 0);
    EXPECT_TRUE (allAt (Access::rawPrimary (view), -90.0f));
    f.feed (1, tone, tone);
    EXPECT_EQ (Access::frames (view), 1);
    EXPECT_GT (loudest (Access::rawPrimary (view)), -10.0f);
}

TEST (SpectrumAnalyzerPipeline, OverlapIsClampedAndSetsTheHop)
{
    struct Case
    {
        int order, overlap, expectedOverlap, expectedHop;
    };
    const Case cases[] = {
        {13, 1, 2, 4096}, {13, 100, 64, 128}, {13, 4, 4, 2048}, {8, 64, 64, 4}, {16, 3, 3, 21845}};

    ViewFixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "order " << c.order << ", overlap " << c.overlap);
        f.view.setFftOrder (c.order);
        f.view.setOverlapFactor (c.overlap);
        EXPECT_EQ (f.view.getOverlapFactor(), c.expectedOverlap);
        EXPECT_EQ (Access::hopSize (f.view), c.expectedHop);
    }
}

TEST (SpectrumAnalyzerPipeline, OrdersOutsideTheSupportedRangeAreClamped)
{
    ViewFixture f;
    const std::pair<int, int> cases[] = {{20, 16}, {7, 8}, {-3, 8}, {12, 12}};
    for (const auto& [order, expected] : cases)
    {
        f.view.setFftOrder (order);
        EXPECT_EQ (f.view.getFftOrder(), expected) << order;
        EXPECT_LE (Access::queue (f.view).getCapacity(), Access::queue (f.view).getStorageCapacity());
    }
}

TEST (SpectrumAnalyzerPipeline, FramesFallDueOncePerHop)
{
    // Order 13, overlap 4 at 48 kHz: a frame per 2048 samples, so about every third tick.
    ViewFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.feed (11, tone, tone); // 8448 samples: the warm-up frame at 8192
    const auto afterWarmUp = Access::frames (f.view);
    EXPECT_EQ (afterWarmUp, 1);

    f.feed (40, tone, tone); // 30720 more samples: 8448 + 30720 = 39168 -> frames at 10240 .. 38912
    EXPECT_EQ (Access::frames (f.view) - afterWarmUp, (39168 - 8192) / 2048);

    // A late tick bringing many hops at once analyses each of them.
    f.view.setOverlapFactor (64); // hop 128
    const auto before = Access::frames (f.view);
    f.feed (1, tone, tone, 128 * 50);
    EXPECT_EQ (Access::frames (f.view) - before, 50);
}

TEST (SpectrumAnalyzerPipeline, InterpolationGlidesByOneSixtiethOfASecondPerHop)
{
    // At 48 kHz with a hop of 2048 the display covers 800 / 2048 of the way to the newest
    // frame on every tick that brings samples; without interpolation it is the frame.
    ViewFixture f;
    f.view.setCurveDecay (0.0f);
    const auto loud = sine (1500.0, 0.5f), quiet = sine (1500.0, 0.02f);
    f.feed (f.ticksToSettle(), loud, loud);
    EXPECT_EQ (Access::displayPrimary (f.view), Access::rawPrimary (f.view));

    f.view.setInterpolation (true);
    const auto bin = (size_t) f.binOf (1500.0);
    const auto factor = 800.0f / 2048.0f;
    float largestLag = 0.0f;

    for (int t = 0; t < 16; ++t)
    {
        const auto before = Access::displayPrimary (f.view)[bin];
        f.feed (1, quiet, quiet);
        const auto target = Access::rawPrimary (f.view)[bin];
        EXPECT_NEAR (Access::displayPrimary (f.view)[bin], before + (target - before) * factor, 1e-3)
            << "tick " << t;
        largestLag = std::max (largestLag, Access::displayPrimary (f.view)[bin] - target);
    }
    EXPECT_GT (largestLag, 3.0f);

    f.view.setInterpolation (false);
    f.feed (3, quiet, quiet);
    EXPECT_EQ (Access::displayPrimary (f.view), Access::rawPrimary (f.view));
}

TEST (SpectrumAnalyzerPipeline, PeakHoldStartsFromTheFloorAndOnlyRises)
{
    ViewFixture f;
    const auto tone = sine (2000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);

    f.view.setInfinitePeak (true);
    EXPECT_TRUE (allAt (Access::peakHold (f.view).mainPrimary, -90.0f));

    f.feed (f.ticksToSettle(), tone, tone);
    const auto bin = static_cast<size_t> (f.binOf (2000.0));
    const auto held = Access::peakHold (f.view).mainPrimary[bin];
    EXPECT_GT (held, -10.0f);
    EXPECT_FALSE (Access::peakHold (f.view).mainPrimaryPath.isEmpty());

    f.feed (f.ticksToSettle(), silence(), silence());
    EXPECT_EQ (Access::peakHold (f.view).mainPrimary[bin], held);
    EXPECT_LT (Access::rawPrimary (f.view)[bin], held - 3.0f);

    f.view.setInfinitePeak (false);
    EXPECT_TRUE (allAt (Access::peakHold (f.view).mainPrimary, -90.0f));
    EXPECT_TRUE (Access::peakHold (f.view).mainPrimaryPath.isEmpty());
}

TEST (SpectrumAnalyzerPipeline, FreezeHoldsTheCurvesAndEmptiesTheReferenceQueue)
{
    ViewFixture f;
    f.view.setCurveDecay (0.0f);
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);
    f.view.setFrozen (true);
    EXPECT_TRUE (f.view.isFrozen());

    const auto curve = Access::displayPrimary (f.view);
    const auto path = Access::primaryPath (f.view);
    const auto framesWhileFrozen = Access::frames (f.view);
    f.feedReference (3, tone, tone);
    f.feed (20, sine (5000.0, 0.5f), sine (5000.0, 0.5f));

    EXPECT_EQ (Access::displayPrimary (f.view), curve);
    EXPECT_EQ (Access::primaryPath (f.view), path);
    EXPECT_EQ (Access::frames (f.view), framesWhileFrozen);
    EXPECT_EQ (Access::referenceQueue (f.view).getNumQueued(), 0);

    // The history kept filling: the first hop after unfreezing shows the current tone.
    f.view.setFrozen (false);
    f.feed (3, sine (5000.0, 0.5f), sine (5000.0, 0.5f));
    const auto& raw = Access::rawPrimary (f.view);
    EXPECT_GT (raw[(size_t) f.binOf (5000.0)], -10.0f);
    EXPECT_LT (raw[(size_t) f.binOf (1000.0)], -60.0f);
}

TEST (SpectrumAnalyzerPipeline, HiddenViewAnalysesNothingAndDropsTheReference)
{
    ViewFixture f;
    f.view.setVisible (false);
    const auto tone = sine (1000.0, 0.5f);
    f.feedReference (3, tone, tone);
    f.feed (f.ticksToSettle(), tone, tone);
    EXPECT_EQ (Access::frames (f.view), 0);
    EXPECT_EQ (Access::referenceQueue (f.view).getNumQueued(), 0);
}

TEST (SpectrumAnalyzerPipeline, ChannelModeOutsideTheKnownOnesIsMidSideAndClearsTheCurves)
{
    ViewFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.view.setChannelMode (1);
    f.feed (f.ticksToSettle(), tone, silence());
    EXPECT_GT (loudest (Access::rawPrimary (f.view)), -10.0f);

    f.view.setChannelMode (7);
    EXPECT_EQ (Access::engine (f.view).channelMode, 0);
    EXPECT_TRUE (allAt (Access::rawPrimary (f.view), -90.0f));
    EXPECT_TRUE (allAt (Access::displaySecondary (f.view), -90.0f));
    EXPECT_TRUE (Access::primaryPath (f.view).isEmpty());

    // Mid/Side of a left-only tone: both curves 6 dB below the tone.
    f.feed (f.ticksToSettle(), sine (1000.0, 1.0f), silence());
    const auto bin = (size_t) f.binOf (1000.0);
    EXPECT_NEAR (Access::rawPrimary (f.view)[bin], Access::rawSecondary (f.view)[bin], 0.1f);
}

TEST (SpectrumAnalyzerPipeline, RateChangeMovesTheAxisAndTheBinsButKeepsTheCurves)
{
    ViewFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);
    const auto curve = Access::rawPrimary (f.view);
    const auto binAt48k = Access::binX (f.view)[100];

    f.view.setSampleRate (96000.0);
    Access::tick (f.view);
    EXPECT_EQ (Access::sampleRate (f.view), 96000.0);
    EXPECT_EQ (Access::engine (f.view).getSampleRate(), 96000.0);
    EXPECT_FLOAT_EQ (f.view.getEffectiveMaxFrequency(), 48000.0f);
    EXPECT_GT (Access::binX (f.view)[100], binAt48k);
    EXPECT_EQ (Access::rawPrimary (f.view), curve);

    f.view.setFollowNyquist (false);
    EXPECT_FLOAT_EQ (f.view.getEffectiveMaxFrequency(), 20000.0f);
}

TEST (SpectrumAnalyzerPipeline, ReferenceIsAnalysedWhileHiddenAndShownAtOnce)
{
    ViewFixture f;
    const auto tone = sine (3000.0, 0.5f);
    for (int t = 0; t < f.ticksToSettle(); ++t)
    {
        f.view.pushGhostAudio (block (samplesPerTick, tone, tone, t * samplesPerTick));
        f.feed (1, silence(), silence());
    }
    const auto bin = (size_t) f.binOf (3000.0);
    EXPECT_GT (Access::referenceRaw (f.view)[bin], -10.0f);
    EXPECT_FALSE (Access::ghostShown (f.view));

    f.view.setGhostVisible (true);
    EXPECT_FALSE (Access::ghostShown (f.view)); // no reference signal reported yet
    f.view.setGhostActive (true);
    EXPECT_TRUE (Access::ghostShown (f.view));
    EXPECT_EQ (Access::referenceDisplay (f.view), Access::referenceRaw (f.view));
}

TEST (SpectrumAnalyzerPipeline, SubSonicLevelRisesQuicklyAndFallsSlowly)
{
    // A steady -10 dBFS tone at 15 Hz drives the level toward (-10 + 20) / 19; at order 16 the
    // bins are fine enough to hold it apart from 20 Hz.
    ViewFixture f;
    f.view.setFftOrder (16);
    f.view.setOverlapFactor (64); // a frame every 1024 samples
    f.view.setCurveDecay (0.0f);
    const auto tone = sine (15.0, std::pow (10.0f, -10.0f / 20.0f));

    auto feedFrames = [&] (int count, const std::function<float (int)>& signal)
    {
        const auto target = Access::frames (f.view) + count;
        while (Access::frames (f.view) < target)
            f.feed (1, signal, signal, 512);
    };
    auto targetOfRawCurve = [&]
    {
        const auto& raw = Access::rawPrimary (f.view);
        const auto lastBin = (size_t) std::ceil (20.0 / (rate / 65536.0));
        return std::clamp (
            (std::max (-20.0f, *std::max_element (raw.begin(), raw.begin() + lastBin + 1)) + 20.0f) / 19.0f,
            0.0f, 1.0f);
    };

    feedFrames (1, tone);
    EXPECT_NEAR (Access::infrasoundLevel (f.view), 0.6f * targetOfRawCurve(), 1e-4);

    feedFrames (12, tone);
    const auto level = Access::infrasoundLevel (f.view);
    EXPECT_NEAR (level, 10.0f / 19.0f, 0.05f);

    // Once the frames are silent the level falls by 5 % per frame.
    f.feed (70000 / 512, silence(), silence(), 512);
    const auto quietStart = Access::infrasoundLevel (f.view);
    ASSERT_GT (quietStart, 0.0f);
    feedFrames (3, silence());
    EXPECT_NEAR (Access::infrasoundLevel (f.view), quietStart * std::pow (0.95f, 3.0f), 1e-4);
}

TEST (SpectrumAnalyzerPipeline, NonFiniteSamplesDoNotStickInTheCurvesOrThePeakHold)
{
    ViewFixture f;
    f.view.setInfinitePeak (true);
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);

    auto broken = [tone] (int i)
    { return i % 997 == 0 ? std::numeric_limits<float>::quiet_NaN() : tone (i); };
    f.feed (4, broken, [] (int i) { return i % 1009 == 0 ? INFINITY : 0.0f; });
    f.feed (f.ticksToSettle(), tone, tone);

    for (const auto* curve :
         {&Access::rawPrimary (f.view), &Access::displayPrimary (f.view),
          &Access::peakHold (f.view).mainPrimary, &Access::peakHold (f.view).mainSecondary})
        EXPECT_TRUE (std::all_of (curve->begin(), curve->end(), [] (float v) { return std::isfinite (v); }));
    EXPECT_NEAR (Access::rawPrimary (f.view)[(size_t) f.binOf (1000.0)], -6.0f, 1.0f);
    EXPECT_FALSE (Access::primaryPath (f.view).getBounds().isEmpty());
}

//==============================================================================
TEST (SpectrumAnalyzerLevels, FullScaleSineAtABinCentreReadsZeroDecibels)
{
    ViewFixture f;
    f.view.setChannelMode (1);
    f.view.setCurveDecay (0.0f);
    const auto bin = 200;
    const auto tone = sine (f.binCentre (bin), 1.0f);
    f.feed (f.ticksToSettle(), tone, tone);

    EXPECT_NEAR (Access::rawPrimary (f.view)[bin], 0.0f, 0.01f);
    EXPECT_NEAR (Access::displayPrimary (f.view)[bin], 0.0f, 0.01f);

    // The measuring readout reads the displayed curve at the pointer's nearest bin: the
    // engine's own value there.
    EXPECT_EQ (levelAtFrequency (static_cast<float> (f.binCentre (bin)), Access::displayPrimary (f.view),
                                 Access::fftSize (f.view), Access::numBins (f.view), rate),
               Access::rawPrimary (f.view)[bin]);

    // The curve passes through 0 dB at that bin: the path's highest point lies at its y.
    const auto& axis = Access::axis (f.view);
    const auto zeroY = axis.levelToY (0.0f, 0.0f, f.view.getPlotArea().getHeight());
    EXPECT_NEAR (Access::primaryPath (f.view).getBounds().getY(), zeroY, 0.5f);

    // With 1/12-octave smoothing each bin reads the mean level of its range of bins.
    const auto unsmoothed = Access::rawPrimary (f.view);
    f.view.setSmoothingMode (3);
    f.feed (f.ticksToSettle(), tone, tone);
    const auto range = Access::engine (f.view).getBinRanges()[bin];
    float sum = 0.0f;
    for (int k = range.lo; k <= range.hi; ++k)
        sum += unsmoothed[(size_t) k];
    EXPECT_GT (range.hi, range.lo);
    EXPECT_NEAR (Access::rawPrimary (f.view)[bin], sum / static_cast<float> (range.hi - range.lo + 1), 0.01f);
}
