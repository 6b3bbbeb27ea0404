#include "SpectrumAnalyzerTestSupport.h"
#include "ui/views/ReadoutFormatting.h"
#include "ui/views/SpectrumAnalysis.h"

#include <gtest/gtest.h>

namespace SpectrumAnalysisTests
{
using namespace SpectrumViewTest;

namespace
{
/** The pipeline on its own, with the main queue a view would own, at 48 kHz; the curves are
    laid into a 1538 x 850 plot from 20 Hz to Nyquist and -90..3 dB, as in a 1600 x 900 view. */
struct AnalysisFixture
{
    StereoSampleFifo queue {SpectrumAnalyzer::queueCapacity, 1};
    SpectrumAnalysis analysis {queue};
    FrequencyAxis axis;
    SpectrumAnalysis::CurveGeometry geometry;
    bool referenceShown = false;
    int samplesFed = 0;

    AnalysisFixture()
    {
        analysis.setSampleRate (rate);
        axis.setFrequencyRange (20.0f, static_cast<float> (rate / 2.0));
        axis.minDb = geometry.minDb = -90.0f;
        axis.maxDb = geometry.maxDb = 3.0f;
        geometry.width = 1538.0f;
        geometry.height = 850.0f;
        analysis.updateBinPositions (axis, geometry.width);
    }

    /** What the view's tick does: move what arrived into the history, then analyse it. */
    void tick() { analysis.processTick (queue.pullIntoHistory(), geometry, referenceShown); }

    /** Pushes `ticks` ticks of `perTick` samples each, ticking after each push. */
    void feed (int ticks, const std::function<float (int)>& left, const std::function<float (int)>& right,
               int perTick = samplesPerTick)
    {
        for (int t = 0; t < ticks; ++t)
        {
            queue.push (block (perTick, left, right, samplesFed));
            samplesFed += perTick;
            tick();
        }
    }

    int ticksToSettle() const
    {
        return (analysis.getFftSize() + 4 * analysis.getHopSize()) / samplesPerTick + 1;
    }

    int binOf (double hz) const { return static_cast<int> (std::lround (hz * analysis.getFftSize() / rate)); }

    double binCentre (int bin) const { return bin * rate / analysis.getFftSize(); }

    const std::vector<float>& raw() const { return analysis.getRawPrimary(); }
    const std::vector<float>& display() const { return analysis.getDisplayPrimary(); }
};
} // namespace

//==============================================================================
TEST (SpectrumAnalysis, OrderChangeResizesQueuesAndHistoryAndWaitsForFreshSamples)
{
    AnalysisFixture f;
    f.analysis.setFftOrder (14);

    EXPECT_EQ (f.analysis.getFftSize(), 16384);
    EXPECT_EQ (f.analysis.getNumBins(), 8193);
    EXPECT_EQ (f.queue.getCapacity(), std::max (32768, StereoSampleFifo::minimumCapacity));
    EXPECT_EQ (f.queue.historySize, 16384 + f.queue.getCapacity());
    EXPECT_EQ (f.analysis.getReference().fifo.getCapacity(), f.queue.getCapacity());
    EXPECT_TRUE (std::all_of (f.queue.historyLeft.begin(), f.queue.historyLeft.end(),
                              [] (float v) { return v == 0.0f; }));

    // 21 ticks of 768 bring 16128 samples: still warming up; the 22nd completes 16384.
    const auto tone = sine (1000.0, 0.5f);
    f.feed (21, tone, tone);
    EXPECT_EQ (f.analysis.getFramesAnalysed(), 0);
    EXPECT_TRUE (allAt (f.raw(), -90.0f));
    f.feed (1, tone, tone);
    EXPECT_EQ (f.analysis.getFramesAnalysed(), 1);
    EXPECT_GT (loudest (f.raw()), -10.0f);
}

TEST (SpectrumAnalysis, OverlapIsClampedAndSetsTheHop)
{
    struct Case
    {
        int order, overlap, expectedOverlap, expectedHop;
    };
    const Case cases[] = {
        {13, 1, 2, 4096}, {13, 100, 64, 128}, {13, 4, 4, 2048}, {8, 64, 64, 4}, {16, 3, 3, 21845}};

    AnalysisFixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "order " << c.order << ", overlap " << c.overlap);
        f.analysis.setFftOrder (c.order);
        f.analysis.setOverlapFactor (c.overlap);
        EXPECT_EQ (f.analysis.getOverlapFactor(), c.expectedOverlap);
        EXPECT_EQ (f.analysis.getHopSize(), c.expectedHop);
    }
}

TEST (SpectrumAnalysis, OrdersOutsideTheSupportedRangeAreClamped)
{
    AnalysisFixture f;
    const std::pair<int, int> cases[] = {{20, 16}, {7, 8}, {-3, 8}, {12, 12}};
    for (const auto& [order, expected] : cases)
    {
        f.analysis.setFftOrder (order);
        EXPECT_EQ (f.analysis.getFftOrder(), expected) << order;
        EXPECT_LE (f.queue.getCapacity(), f.queue.getStorageCapacity());
        EXPECT_LE (f.analysis.getReference().fifo.getCapacity(),
                   f.analysis.getReference().fifo.getStorageCapacity());
    }
}

TEST (SpectrumAnalysis, FramesFallDueOncePerHop)
{
    // Order 13, overlap 4 at 48 kHz: a frame per 2048 samples, so about every third tick.
    AnalysisFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.feed (11, tone, tone); // 8448 samples: the warm-up frame at 8192
    const auto afterWarmUp = f.analysis.getFramesAnalysed();
    EXPECT_EQ (afterWarmUp, 1);

    f.feed (40, tone, tone); // 30720 more samples: 8448 + 30720 = 39168 -> frames at 10240 .. 38912
    EXPECT_EQ (f.analysis.getFramesAnalysed() - afterWarmUp, (39168 - 8192) / 2048);

    // A late tick bringing many hops at once analyses each of them.
    f.analysis.setOverlapFactor (64); // hop 128
    const auto before = f.analysis.getFramesAnalysed();
    f.feed (1, tone, tone, 128 * 50);
    EXPECT_EQ (f.analysis.getFramesAnalysed() - before, 50);
}

TEST (SpectrumAnalysis, InterpolationGlidesByOneSixtiethOfASecondPerHop)
{
    // At 48 kHz with a hop of 2048 the display covers 800 / 2048 of the way to the newest
    // frame on every tick that brings samples; without interpolation it is the frame.
    AnalysisFixture f;
    f.analysis.setCurveDecay (0.0f);
    const auto loud = sine (1500.0, 0.5f), quiet = sine (1500.0, 0.02f);
    f.feed (f.ticksToSettle(), loud, loud);
    EXPECT_EQ (f.display(), f.raw());

    f.analysis.setInterpolation (true);
    const auto bin = (size_t) f.binOf (1500.0);
    const auto factor = 800.0f / 2048.0f;
    float largestLag = 0.0f;

    for (int t = 0; t < 16; ++t)
    {
        const auto before = f.display()[bin];
        f.feed (1, quiet, quiet);
        const auto target = f.raw()[bin];
        EXPECT_NEAR (f.display()[bin], before + (target - before) * factor, 1e-3) << "tick " << t;
        largestLag = std::max (largestLag, f.display()[bin] - target);
    }
    EXPECT_GT (largestLag, 3.0f);

    f.analysis.setInterpolation (false);
    f.feed (3, quiet, quiet);
    EXPECT_EQ (f.display(), f.raw());
}

TEST (SpectrumAnalysis, PeakHoldStartsFromTheFloorAndOnlyRises)
{
    AnalysisFixture f;
    const auto tone = sine (2000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);

    f.analysis.setPeakHold (true);
    const auto& hold = f.analysis.getPeakHold();
    EXPECT_TRUE (allAt (hold.mainPrimary, -90.0f));

    f.feed (f.ticksToSettle(), tone, tone);
    const auto bin = static_cast<size_t> (f.binOf (2000.0));
    const auto held = hold.mainPrimary[bin];
    EXPECT_GT (held, -10.0f);
    EXPECT_FALSE (hold.mainPrimaryPath.isEmpty());

    f.feed (f.ticksToSettle(), silence(), silence());
    EXPECT_EQ (hold.mainPrimary[bin], held);
    EXPECT_LT (f.raw()[bin], held - 3.0f);

    f.analysis.setPeakHold (false);
    EXPECT_TRUE (allAt (hold.mainPrimary, -90.0f));
    EXPECT_TRUE (hold.mainPrimaryPath.isEmpty());
}

TEST (SpectrumAnalysis, ChannelModeOutsideTheKnownOnesIsMidSideAndClearsTheCurves)
{
    AnalysisFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.analysis.setChannelMode (1);
    f.feed (f.ticksToSettle(), tone, silence());
    EXPECT_GT (loudest (f.raw()), -10.0f);

    f.analysis.setChannelMode (7);
    EXPECT_EQ (f.analysis.getChannelMode(), 0);
    EXPECT_EQ (f.analysis.getEngine().channelMode, 0);
    EXPECT_TRUE (allAt (f.raw(), -90.0f));
    EXPECT_TRUE (allAt (f.analysis.getDisplaySecondary(), -90.0f));
    EXPECT_TRUE (f.analysis.getPrimaryPath().isEmpty());

    // Mid/Side of a left-only tone: both curves 6 dB below the tone.
    f.feed (f.ticksToSettle(), sine (1000.0, 1.0f), silence());
    const auto bin = (size_t) f.binOf (1000.0);
    EXPECT_NEAR (f.raw()[bin], f.analysis.getRawSecondary()[bin], 0.1f);
}

TEST (SpectrumAnalysis, RateChangeKeepsQueuesAndCurves)
{
    AnalysisFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);
    const auto curve = f.raw();
    const auto capacity = f.queue.getCapacity();
    const auto binAt48k = f.analysis.getBinPositions()[100];

    f.analysis.setSampleRate (96000.0);
    EXPECT_EQ (f.analysis.getEngine().getSampleRate(), 96000.0);
    EXPECT_EQ (f.raw(), curve);
    EXPECT_EQ (f.queue.getCapacity(), capacity);

    // Bin 100 lies twice as high at twice the rate.
    f.analysis.updateBinPositions (f.axis, f.geometry.width);
    EXPECT_GT (f.analysis.getBinPositions()[100], binAt48k);
}

TEST (SpectrumAnalysis, ReferenceIsAnalysedWhileNotShownAndShownAtOnce)
{
    AnalysisFixture f;
    const auto tone = sine (3000.0, 0.5f);
    for (int t = 0; t < f.ticksToSettle(); ++t)
    {
        f.analysis.pushReference (block (samplesPerTick, tone, tone, t * samplesPerTick));
        f.feed (1, silence(), silence());
    }
    const auto& reference = f.analysis.getReference();
    const auto bin = (size_t) f.binOf (3000.0);
    EXPECT_GT (reference.rawPrimary[bin], -10.0f);
    EXPECT_TRUE (allAt (reference.displayPrimary, -90.0f)) << "not shown: no ballistics";
    EXPECT_TRUE (reference.primaryPath.isEmpty());

    f.analysis.showReference (f.geometry);
    EXPECT_EQ (reference.displayPrimary, reference.rawPrimary);
    EXPECT_FALSE (reference.primaryPath.isEmpty());

    // Without main samples a tick moves nothing, not even the reference.
    f.analysis.pushReference (block (samplesPerTick, tone, tone));
    f.tick();
    EXPECT_EQ (reference.fifo.getNumQueued(), samplesPerTick);

    // While the view rests the reference queue is emptied, not analysed.
    const auto frames = f.analysis.getFramesAnalysed();
    f.analysis.discardReference();
    EXPECT_EQ (reference.fifo.getNumQueued(), 0);
    EXPECT_EQ (f.analysis.getFramesAnalysed(), frames);
}

TEST (SpectrumAnalysis, SubSonicLevelRisesQuicklyAndFallsSlowly)
{
    // A steady -10 dBFS tone at 15 Hz drives the level toward (-10 + 20) / 19; at order 16 the
    // bins are fine enough to hold it apart from 20 Hz.
    AnalysisFixture f;
    f.analysis.setFftOrder (16);
    f.analysis.setOverlapFactor (64); // a frame every 1024 samples
    f.analysis.setCurveDecay (0.0f);
    f.analysis.updateBinPositions (f.axis, f.geometry.width);
    const auto tone = sine (15.0, std::pow (10.0f, -10.0f / 20.0f));

    auto feedFrames = [&] (int count, const std::function<float (int)>& signal)
    {
        const auto target = f.analysis.getFramesAnalysed() + count;
        while (f.analysis.getFramesAnalysed() < target)
            f.feed (1, signal, signal, 512);
    };
    auto targetOfRawCurve = [&]
    {
        const auto& raw = f.raw();
        const auto lastBin = (size_t) std::ceil (20.0 / (rate / 65536.0));
        return std::clamp (
            (std::max (-20.0f, *std::max_element (raw.begin(), raw.begin() + lastBin + 1)) + 20.0f) / 19.0f,
            0.0f, 1.0f);
    };

    feedFrames (1, tone);
    EXPECT_NEAR (f.analysis.getInfrasoundLevel(), 0.6f * targetOfRawCurve(), 1e-4);

    feedFrames (12, tone);
    EXPECT_NEAR (f.analysis.getInfrasoundLevel(), 10.0f / 19.0f, 0.05f);

    // Once the frames are silent the level falls by 5 % per frame.
    f.feed (70000 / 512, silence(), silence(), 512);
    const auto quietStart = f.analysis.getInfrasoundLevel();
    ASSERT_GT (quietStart, 0.0f);
    feedFrames (3, silence());
    EXPECT_NEAR (f.analysis.getInfrasoundLevel(), quietStart * std::pow (0.95f, 3.0f), 1e-4);
}

TEST (SpectrumAnalysis, NonFiniteSamplesDoNotStickInTheCurvesOrThePeakHold)
{
    AnalysisFixture f;
    f.analysis.setPeakHold (true);
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);

    auto broken = [tone] (int i)
    { return i % 997 == 0 ? std::numeric_limits<float>::quiet_NaN() : tone (i); };
    f.feed (4, broken, [] (int i) { return i % 1009 == 0 ? INFINITY : 0.0f; });
    f.feed (f.ticksToSettle(), tone, tone);

    const auto& hold = f.analysis.getPeakHold();
    for (const auto* curve : {&f.raw(), &f.display(), &hold.mainPrimary, &hold.mainSecondary})
        EXPECT_TRUE (std::all_of (curve->begin(), curve->end(), [] (float v) { return std::isfinite (v); }));
    EXPECT_NEAR (f.raw()[(size_t) f.binOf (1000.0)], -6.0f, 1.0f);
    EXPECT_FALSE (f.analysis.getPrimaryPath().getBounds().isEmpty());
}

TEST (SpectrumAnalysis, SplitLaysThePrimaryInTheUpperHalfAndTheSecondaryInTheLower)
{
    // Split, each curve is the whole-plot curve squeezed into its half: the primary into the
    // upper one, the secondary into the lower.
    AnalysisFixture f;
    f.analysis.setChannelMode (1);
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, sine (3000.0, 0.1f));

    const auto primary = f.analysis.getPrimaryPath().getBounds();
    const auto secondary = f.analysis.getSecondaryPath().getBounds();
    f.geometry.split = true;
    ASSERT_TRUE (f.analysis.updateDisplayCurves (f.geometry, false, true));

    const auto half = f.geometry.height / 2.0f;
    const auto upper = f.analysis.getPrimaryPath().getBounds();
    const auto lower = f.analysis.getSecondaryPath().getBounds();
    EXPECT_NEAR (upper.getY(), primary.getY() / 2.0f, 0.01f);
    EXPECT_NEAR (upper.getBottom(), primary.getBottom() / 2.0f, 0.01f);
    EXPECT_NEAR (lower.getY(), half + secondary.getY() / 2.0f, 0.01f);
    EXPECT_NEAR (lower.getBottom(), half + secondary.getBottom() / 2.0f, 0.01f);
    EXPECT_EQ (upper.getX(), primary.getX());
    EXPECT_EQ (lower.getRight(), secondary.getRight());
}

//==============================================================================
TEST (SpectrumAnalysisLevels, FullScaleSineAtABinCentreReadsZeroDecibels)
{
    AnalysisFixture f;
    f.analysis.setChannelMode (1);
    f.analysis.setCurveDecay (0.0f);
    const auto bin = 200;
    const auto tone = sine (f.binCentre (bin), 1.0f);
    f.feed (f.ticksToSettle(), tone, tone);

    EXPECT_NEAR (f.raw()[bin], 0.0f, 0.01f);
    EXPECT_NEAR (f.display()[bin], 0.0f, 0.01f);

    // The measuring readout reads the displayed curve at the pointer's nearest bin: the
    // engine's own value there.
    EXPECT_EQ (levelAtFrequency (static_cast<float> (f.binCentre (bin)), f.display(), f.analysis.getFftSize(),
                                 f.analysis.getNumBins(), rate),
               f.raw()[bin]);

    // The curve passes through 0 dB at that bin: the path's highest point lies at its y.
    const auto zeroY = f.axis.levelToY (0.0f, 0.0f, f.geometry.height);
    EXPECT_NEAR (f.analysis.getPrimaryPath().getBounds().getY(), zeroY, 0.5f);

    // With 1/12-octave smoothing each bin reads the mean level of its range of bins.
    const auto unsmoothed = f.raw();
    f.analysis.setSmoothingMode (3);
    f.feed (f.ticksToSettle(), tone, tone);
    const auto range = f.analysis.getEngine().getBinRanges()[bin];
    float sum = 0.0f;
    for (int k = range.lo; k <= range.hi; ++k)
        sum += unsmoothed[(size_t) k];
    EXPECT_GT (range.hi, range.lo);
    EXPECT_NEAR (f.raw()[bin], sum / static_cast<float> (range.hi - range.lo + 1), 0.01f);
}

} // namespace SpectrumAnalysisTests
