#include "ComponentRender.h"
#include "PixelProbes.h"
#include "RepaintRecorder.h"
#include "SpectrumAnalyzerTestSupport.h"

#include <gtest/gtest.h>

namespace SpectrumAnalyzerPipelineTests
{
using namespace SpectrumViewTest;

// How the view drives its analysis (SpectrumAnalysis, tested on its own in
// SpectrumAnalysisTests.cpp): when it rests, what its controls restart, what a new rate moves.

//==============================================================================
TEST (SpectrumAnalyzerPipeline, ControlsThatRestartTheCurvesReachTheAnalysis)
{
    ViewFixture f;
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);
    ASSERT_GT (loudest (Access::rawPrimary (f.view)), -10.0f);

    f.view.setChannelMode (7);
    EXPECT_EQ (Access::engine (f.view).channelMode, 0);
    EXPECT_TRUE (allAt (Access::rawPrimary (f.view), -90.0f));
    EXPECT_TRUE (Access::primaryPath (f.view).isEmpty());
    EXPECT_TRUE (Access::curvesDirty (f.view));

    f.feed (f.ticksToSettle(), tone, tone);
    f.view.setInfinitePeak (true);
    EXPECT_TRUE (f.view.getInfinitePeak());
    EXPECT_TRUE (allAt (Access::rawPrimary (f.view), -90.0f));
    EXPECT_TRUE (allAt (Access::peakHold (f.view).mainPrimary, -90.0f));

    f.view.setFftOrder (12);
    EXPECT_EQ (Access::fftSize (f.view), 4096);
    EXPECT_EQ (Access::queue (f.view).historySize, 4096 + Access::queue (f.view).getCapacity());
    EXPECT_EQ (Access::binX (f.view).size(), 2049u);
}

TEST (SpectrumAnalyzerPipeline, FreezeHoldsTheCurvesAndEmptiesTheReferenceQueue)
{
    ViewFixture f;
    f.view.setCurveDecay (0.0f);
    const auto tone = sine (1000.0, 0.5f);
    f.feed (f.ticksToSettle(), tone, tone);
    f.view.setFrozen (true);
    EXPECT_TRUE (Access::frozen (f.view));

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

TEST (SpectrumAnalyzerPipeline, RepaintsThePlotOncePerChangeOfTheCurves)
{
    // Between two analysed frames nothing on screen changes, and a new frame changes only the
    // plot: the labels, axes and band strip around it are not drawn again.
    for (const bool gliding : {false, true})
    {
        SCOPED_TRACE (gliding ? "display glides between frames" : "display jumps to each frame");
        ViewFixture f;
        f.view.setInterpolation (gliding);
        auto& recorder = RepaintRecorder::attach (f.view);
        const auto plot = SpectrumAnalyzerTestAccess::plotArea (f.view).getSmallestIntegerContainer();

        int framesSeen = Access::frames (f.view), frameTicks = 0, ticks = 0;
        const auto tone = sine (1000.0, 0.5f);
        for (int t = 0; t < 3 * f.ticksToSettle(); ++t, ++ticks)
        {
            recorder.areas.clear();
            f.feed (1, tone, tone);
            const auto newFrame = Access::frames (f.view) != framesSeen;
            framesSeen = Access::frames (f.view);
            frameTicks += newFrame ? 1 : 0;

            for (const auto& area : recorder.areas)
                EXPECT_EQ (area, plot) << "tick " << t;
            if (newFrame)
            {
                EXPECT_EQ (recorder.areas.size(), 1u) << "tick " << t;
            }
            else if (!gliding)
            {
                EXPECT_TRUE (recorder.areas.empty()) << "tick " << t;
            }
        }
        EXPECT_GT (frameTicks, 3);
        EXPECT_LT (frameTicks, ticks);
    }
}

TEST (SpectrumAnalyzerPipeline, PartialRepaintsLeaveTheSamePictureAsAWholeOne)
{
    // A window keeps what the view drew outside the areas it repaints: after many frames of
    // changing noise, drawn only where the view asked, the picture equals a whole new render.
    for (const float scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE (scale);
        ViewFixture f (800, 450);
        f.view.setInfinitePeak (true); // the peak hold is drawn and changes with the frames too
        auto& recorder = RepaintRecorder::attach (f.view);
        SimulatedScreen screen (f.view, recorder, scale);

        const auto noise = stereoPinkNoise (7, 0.5f, 0.3f);
        for (int t = 0; t < 2 * f.ticksToSettle(); ++t)
        {
            f.feed (1, noise.first, noise.second);
            screen.update();
        }
        EXPECT_EQ (screen.countDifferencesFromWhole(), 0);
    }
}

TEST (SpectrumAnalyzerPipeline, EachFrameOfTheCurvesLeavesNothingOfThePreviousOnes)
{
    // A frame lays the grid again only where the last curves lay: after many frames of changing
    // noise and tones, the view's picture equals one drawn from a frame made anew, whatever the
    // curves draw (strokes, fades, fills, halves, held peaks).
    struct Case
    {
        int fillMode;
        bool peakHold, split;
    };
    for (const auto& c : {Case {0, true, false}, Case {1, false, false}, Case {2, true, true}})
    {
        SCOPED_TRACE (testing::Message()
                      << "fill " << c.fillMode << ", peak hold " << c.peakHold << ", split " << c.split);
        ViewFixture f (800, 450);
        f.view.setFillMode (c.fillMode);
        f.view.setInfinitePeak (c.peakHold);
        f.view.setSplitSpectrum (c.split);

        const auto noise = stereoPinkNoise (11, 0.5f, 0.3f);
        for (int t = 0; t < f.ticksToSettle(); ++t)
        {
            const auto hz = 200.0 * (1 + t % 7);
            const auto tone = sine (hz, 0.4f);
            const auto mixed = [&] (int i) { return tone (i) + noise.first (i) * (float) (t % 3); };
            f.feed (1, mixed, noise.second);
            ComponentRender::paint (f.view, 1.0f);
        }
        const auto kept = ComponentRender::paint (f.view, 1.0f);
        f.view.resized(); // the grid, the frame and the curves made anew
        EXPECT_TRUE (PixelProbes::sameImages (kept, ComponentRender::paint (f.view, 1.0f)));
    }
}

} // namespace SpectrumAnalyzerPipelineTests
