#include "ui/views/AudioVisualizerBase.h"

#include "RepaintCounter.h"
#include "RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
/** A view that records what the base asks of it and paints itself in one colour. */
class ProbeView : public AudioVisualizerBase
{
public:
    ProbeView() : AudioVisualizerBase (8192, 1024) { setSize (40, 30); }

    using AudioVisualizerBase::createCacheImage;
    using AudioVisualizerBase::drainReferenceQueue;
    using AudioVisualizerBase::drawCacheImage;
    using AudioVisualizerBase::fifo;
    using AudioVisualizerBase::isAnalysisPaused;
    using AudioVisualizerBase::needsRepaint;
    using AudioVisualizerBase::updateCachedScale;

    std::vector<int> analysedCounts;
    int rateChanges = 0;
    juce::Colour fill {juce::Colours::white};
    bool drawsFrame = false; // the next tick repaints a corner for a frame of its own

private:
    void paintVisualization (juce::Graphics& g) override { g.fillAll (fill); }
    void processNewSamples (int numNew) override
    {
        analysedCounts.push_back (numNew);
        if (std::exchange (drawsFrame, false))
        {
            repaintsNewFrame();
            repaint (0, 0, 4, 4);
        }
    }
    void sampleRateChanged() override { ++rateChanges; }
};

/** Installs a counter on the (now visible) component, which owns it. */
RepaintCounter& countRepaints (juce::Component& component)
{
    auto& counter = RepaintCounter::installOn (component);
    component.setVisible (true);
    counter.count = 0; // becoming visible repaints once
    return counter;
}

juce::AudioBuffer<float> makeSilentBlock (int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    block.clear();
    return block;
}
} // namespace

TEST (AudioVisualizerBase, IsLiveAsSoonAsItExists)
{
    ProbeView view;
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 16);
    EXPECT_EQ (view.getSampleRate(), 44100.0);
    EXPECT_EQ (view.fifo.historySize, 1024);

    // It is the processor's sink: a block pushed through the interface reaches the history.
    IAudioDataSink& sink = view;
    sink.pushAudio (makeSilentBlock (300));
    view.timerCallback();
    EXPECT_EQ (view.analysedCounts, (std::vector<int> {300}));
}

TEST (AudioVisualizerBase, AcceptsOnlyFiniteRatesFrom1kHzTo768kHz)
{
    struct Case
    {
        double handedOver;
        bool accepted;
        bool repaints;
    };
    const Case cases[] = {
        {1000.0, true, true},
        {768000.0, true, true},
        {48000.0, true, true},
        {999.999, false, true},
        {768000.5, false, true},
        {std::numeric_limits<double>::infinity(), false, true},
        {std::numeric_limits<double>::quiet_NaN(), false, false},
        {-48000.0, false, false},
        {0.0, false, false},
    };

    for (const auto& c : cases)
    {
        ProbeView view;
        auto& repaints = countRepaints (view);
        view.setSampleRate (96000.0);
        view.timerCallback();
        ASSERT_EQ (view.rateChanges, 1);
        repaints.count = 0;

        view.setSampleRate (c.handedOver);
        view.timerCallback();
        EXPECT_EQ (view.getSampleRate(), c.accepted ? c.handedOver : 96000.0) << c.handedOver;
        EXPECT_EQ (view.rateChanges, c.accepted ? 2 : 1) << c.handedOver;
        EXPECT_EQ (repaints.count, c.repaints ? 1 : 0) << c.handedOver;

        view.timerCallback(); // taken once only
        EXPECT_EQ (view.rateChanges, c.accepted ? 2 : 1) << c.handedOver;
    }
}

TEST (AudioVisualizerBase, OnlyTheLatestPendingRateIsTaken)
{
    ProbeView view;
    view.setSampleRate (48000.0);
    view.setSampleRate (500.0);
    view.timerCallback();
    EXPECT_EQ (view.getSampleRate(), 44100.0);
    EXPECT_EQ (view.rateChanges, 0);
}

TEST (AudioVisualizerBase, TickRepaintsOnlyWhenSomethingChanged)
{
    ProbeView view;
    auto& repaints = countRepaints (view);

    view.timerCallback();
    view.timerCallback();
    EXPECT_EQ (repaints.count, 0);
    EXPECT_EQ (view.analysedCounts, (std::vector<int> {0, 0})); // the view may still animate

    view.pushAudio (makeSilentBlock (64));
    view.timerCallback();
    EXPECT_EQ (repaints.count, 1);

    view.needsRepaint = true;
    view.timerCallback();
    EXPECT_EQ (repaints.count, 2);
    EXPECT_FALSE (view.needsRepaint);

    view.timerCallback();
    EXPECT_EQ (repaints.count, 2);
    EXPECT_EQ (view.analysedCounts, (std::vector<int> {0, 0, 64, 0, 0}));
}

TEST (AudioVisualizerBase, AChangeBehindTheViewGoesWithItsNextFrameOrWaitsTwoTicksAtMost)
{
    // What each tick brings, in order: 'f' the view repaints a frame of its own, 'w' something
    // repaints the whole view anyway, '.' nothing; 'c' (before the tick) a change behind the
    // view asks to be painted. The view must repaint whole exactly once per change, with the
    // first tick that repaints it anyway, and no later than the second tick.
    struct Case
    {
        const char* ticks;
        std::vector<int> wholeRepaintsAfterEachTick;
    };
    const std::vector<Case> cases {
        {"c..", {0, 1}},
        {"c...", {0, 1, 1}},
        {"cf", {1}},
        {"c.f", {0, 1}},
        {"cw.", {1, 1}},
        {"c...c..", {0, 1, 1, 1, 2}},
        // A second change while the first waits does not extend the wait.
        {"c.c.", {0, 1}},
        {"f..", {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ticks);
        ProbeView view;
        view.setVisible (true);
        view.stopTimer();
        auto& repaints = RepaintRecorder::attach (view);
        repaints.clear();

        std::vector<int> wholeAfterEachTick;
        for (const auto* tick = c.ticks; *tick != 0; ++tick)
        {
            if (*tick == 'c')
            {
                view.repaintWithNextFrame();
                continue;
            }
            view.drawsFrame = *tick == 'f';
            view.needsRepaint = *tick == 'w';
            view.timerCallback();
            wholeAfterEachTick.push_back (repaints.wholeRepaints);
        }
        EXPECT_EQ (wholeAfterEachTick, c.wholeRepaintsAfterEachTick);
    }
}

TEST (AudioVisualizerBase, CrtEffectFadesInAndOutAndRepaintsEveryTickMeanwhile)
{
    ProbeView view;
    auto& repaints = countRepaints (view);

    view.setCrtEffect (true);
    std::vector<float> amounts;
    for (int tick = 0; tick < 21; ++tick)
    {
        view.timerCallback();
        amounts.push_back (view.getCrtAmount());
    }
    EXPECT_LT (amounts[18], 1.0f);
    EXPECT_EQ (amounts[19], 1.0f); // 20 ticks
    EXPECT_EQ (amounts[20], 1.0f);
    EXPECT_EQ (repaints.count, 21);

    view.setCrtEffect (false);
    for (int tick = 0; tick < 10; ++tick)
        view.timerCallback();
    EXPECT_NEAR (view.getCrtAmount(), 0.5f, 1.0e-5f);

    view.setCrtEffect (true); // halfway back up, no jump
    view.timerCallback();
    EXPECT_NEAR (view.getCrtAmount(), 0.55f, 1.0e-5f);
    view.setCrtEffect (false);
    float previous = view.getCrtAmount();
    while (view.getCrtAmount() > 0.0f)
    {
        view.timerCallback();
        EXPECT_NEAR (previous - view.getCrtAmount(), 0.05f, 1.0e-5f);
        previous = view.getCrtAmount();
    }

    // Once faded out and with nothing else changing, the view rests.
    repaints.count = 0;
    view.timerCallback();
    view.timerCallback();
    EXPECT_EQ (repaints.count, 0);
}

TEST (AudioVisualizerBase, PaintGoesThroughTheCrtImageOnlyWhileTheEffectShows)
{
    ProbeView view;
    juce::Image canvas (juce::Image::ARGB, 40, 30, true);

    {
        juce::Graphics g (canvas);
        view.paintEntireComponent (g, false);
    }
    EXPECT_EQ (canvas.getPixelAt (20, 16), juce::Colours::white);

    view.setCrtEffect (true);
    for (int tick = 0; tick < 20; ++tick)
        view.timerCallback();
    {
        juce::Graphics g (canvas);
        view.paintEntireComponent (g, false);
    }
    const auto centre = canvas.getPixelAt (20, 16);
    EXPECT_EQ (centre.getGreen(), 255);
    EXPECT_LT (centre.getRed(), 110);
    EXPECT_GT (centre.getBlue(), centre.getRed());
}

TEST (AudioVisualizerBase, HiddenOrFrozenViewsRestAndTheirReferenceQueueIsEmptied)
{
    ProbeView view;
    view.setVisible (true);
    EXPECT_FALSE (view.isAnalysisPaused (false));
    EXPECT_TRUE (view.isAnalysisPaused (true));
    view.setVisible (false);
    EXPECT_TRUE (view.isAnalysisPaused (false));

    // The main history keeps filling while hidden.
    view.pushAudio (makeSilentBlock (100));
    view.timerCallback();
    EXPECT_EQ (view.analysedCounts.back(), 100);

    StereoSampleFifo reference (8192, 256);
    reference.push (makeSilentBlock (500));
    EXPECT_EQ (ProbeView::drainReferenceQueue (reference, true), 0);
    EXPECT_EQ (reference.getNumQueued(), 0);
    reference.push (makeSilentBlock (500));
    EXPECT_EQ (ProbeView::drainReferenceQueue (reference, false), 500);
    EXPECT_EQ (reference.getNumQueued(), 0);
}

TEST (AudioVisualizerBase, CacheImagesLandPixelForPixel)
{
    const auto empty = ProbeView::createCacheImage (0, -4);
    EXPECT_EQ (empty.getWidth(), 1);
    EXPECT_EQ (empty.getHeight(), 1);
    EXPECT_EQ (empty.getPixelAt (0, 0).getAlpha(), 0);

    // A checkerboard of physical pixels, rendered for a view whose origin lies at a fraction
    // of a physical pixel (scale 2, phase 0.5, 0.25)...
    constexpr float scale = 2.0f;
    const juce::Point<float> phase (0.5f, 0.25f);
    auto cached = ProbeView::createCacheImage (21, 10);
    for (int y = 0; y < cached.getHeight(); ++y)
        for (int x = 0; x < cached.getWidth(); ++x)
            cached.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::red : juce::Colours::blue);

    // ...drawn through that view's context shows each pixel unblended at its place.
    juce::Image screen (juce::Image::ARGB, 21, 10, true);
    {
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (scale).translated (phase));
        ProbeView::drawCacheImage (g, cached, scale, phase);
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ (screen.getPixelAt (x, y), cached.getPixelAt (x, y)) << x << "," << y;

    // Nothing is drawn for a null image.
    juce::Image untouched (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (untouched);
    ProbeView::drawCacheImage (g, juce::Image(), 1.0f, {});
    EXPECT_EQ (untouched.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (AudioVisualizerBase, CachedScaleFollowsTheComponentTransform)
{
    ProbeView view;
    float stored = 0.0f;
    EXPECT_TRUE (view.updateCachedScale (stored));
    EXPECT_FLOAT_EQ (stored, 1.0f);
    EXPECT_FALSE (view.updateCachedScale (stored));

    juce::Component parent;
    parent.addAndMakeVisible (view);
    parent.setTransform (juce::AffineTransform::scale (1.5f));
    EXPECT_TRUE (view.updateCachedScale (stored));
    EXPECT_FLOAT_EQ (stored, 1.5f);
    parent.setTransform (juce::AffineTransform::scale (1.505f)); // within 0.01: kept
    EXPECT_FALSE (view.updateCachedScale (stored));
    parent.removeChildComponent (&view);
}
