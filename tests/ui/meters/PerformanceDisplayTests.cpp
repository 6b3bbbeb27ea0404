#include "ui/meters/PerformanceDisplay.h"

#include "ComponentRender.h"
#include "MessageLoop.h"
#include "RepaintCounter.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "core/ProcessingLoadStats.h"
#include "ui/meters/SystemProcessCpuClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace
{
/** A clock moved by hand: wall time and process CPU time advance only when told. */
class FakeCpuClock final : public IProcessCpuClock
{
public:
    struct Time
    {
        double cpuSeconds = 0.0;
        int64_t wallNanoseconds = 0;
        bool readable = true;
    };

    explicit FakeCpuClock (std::shared_ptr<Time> t) : time (std::move (t)) {}

    bool readProcessCpuSeconds (double& seconds) override
    {
        if (!time->readable)
            return false;
        seconds = time->cpuSeconds;
        return true;
    }
    int64_t nowNanoseconds() override { return time->wallNanoseconds; }

private:
    std::shared_ptr<Time> time;
};

constexpr int64_t tickNs = 100'000'000;
const juce::Colour green (0xff90ee90), yellow (0xffffff00), red (0xffff0000), grey (0xff808080);

class PerformanceDisplayTest : public ::testing::Test
{
protected:
    PerformanceDisplayTest() : display (std::make_unique<FakeCpuClock> (time))
    {
        display.setBounds (0, 0, 210, 178);
        display.setLoadStats (&stats);
    }

    /** One 100 ms tick in which the process used `cores` full cores. */
    void tick (double cores = 0.0)
    {
        time->wallNanoseconds += tickNs;
        time->cpuSeconds += cores * 0.1;
        display.timerCallback();
    }

    juce::String line (int index) const { return display.getLines()[index].text; }
    juce::Colour colour (int index) const { return display.getLines()[index].colour; }

    std::shared_ptr<FakeCpuClock::Time> time = std::make_shared<FakeCpuClock::Time>();
    ProcessingLoadStats stats;
    PerformanceDisplay display;
};
} // namespace

TEST_F (PerformanceDisplayTest, LinesShowTheRunningMeansWithTheirLoadColours)
{
    for (int i = 0; i < 200; ++i)
        stats.update (0.5, 48000.0, 480); // 0.5 ms of a 10 ms block
    ASSERT_EQ (display.getLines().size(), 4);
    EXPECT_EQ (line (0), juce::String::formatted ("Avg: %.2f ms", stats.averageMs.load()));
    EXPECT_EQ (line (1), juce::String::formatted ("DSP: %.0f%%", stats.loadPercent.load()));
    EXPECT_EQ (line (2), "CPU: --");
    EXPECT_EQ (colour (2), grey);
    EXPECT_EQ (line (3), "GPU: n/a");
    EXPECT_EQ (colour (3), grey);

    // Each limit belongs to the worse colour.
    struct Case
    {
        double averageMs, loadPercent;
        juce::Colour averageColour, loadColour;
        const char* averageText;
        const char* loadText;
    };
    const Case cases[] = {
        {0.0, 0.0, green, green, "Avg: 0.00 ms", "DSP: 0%"},
        {0.999, 24.9, green, green, "Avg: 1.00 ms", "DSP: 25%"},
        {1.0, 25.0, yellow, yellow, "Avg: 1.00 ms", "DSP: 25%"},
        {2.999, 74.9, yellow, yellow, "Avg: 3.00 ms", "DSP: 75%"},
        {3.0, 75.0, red, red, "Avg: 3.00 ms", "DSP: 75%"},
        {12.345, 180.0, red, red, "Avg: 12.35 ms", "DSP: 180%"},
    };
    for (const auto& c : cases)
    {
        stats.averageMs = c.averageMs;
        stats.loadPercent = c.loadPercent;
        EXPECT_EQ (line (0), c.averageText);
        EXPECT_EQ (colour (0), c.averageColour) << c.averageMs;
        EXPECT_EQ (line (1), c.loadText);
        EXPECT_EQ (colour (1), c.loadColour) << c.loadPercent;
    }

    display.setLoadStats (nullptr);
    ASSERT_EQ (display.getLines().size(), 1);
    EXPECT_EQ (line (0), "No processor");
}

TEST_F (PerformanceDisplayTest, CpuLoadIsProcessTimeOverWallTimeInCoresTimesHundred)
{
    tick (1.0);
    EXPECT_EQ (line (2), "CPU: --"); // one sample: nothing to measure from yet
    tick (1.0);
    EXPECT_EQ (line (2), "CPU: 100%");
    EXPECT_EQ (colour (2), red);
    tick (2.0);
    EXPECT_EQ (line (2), "CPU: 200%"); // two busy cores, not divided by the processor count
    tick (0.2);
    EXPECT_EQ (line (2), "CPU: 20%");
    EXPECT_EQ (colour (2), green);
    tick (0.5);
    EXPECT_EQ (colour (2), yellow);

    // A clock that went backwards reads 0; no wall time keeps the last value.
    time->cpuSeconds -= 1.0;
    tick (0.0);
    EXPECT_EQ (line (2), "CPU: 0%");
    display.timerCallback();
    EXPECT_EQ (line (2), "CPU: 0%");

    // A failed read shows "--" and keeps the previous sample to measure from.
    time->readable = false;
    tick (1.0);
    EXPECT_EQ (line (2), "CPU: --");
    time->readable = true;
    tick (1.0);
    EXPECT_EQ (line (2), "CPU: 100%"); // two cores over the two ticks since the last good sample
}

TEST (ProcessCpuSampler, FileTimesAreHundredNanosecondUnits)
{
    EXPECT_DOUBLE_EQ (ProcessCpuSampler::fileTimeToSeconds (10'000'000u, 0u), 1.0);
    EXPECT_DOUBLE_EQ (ProcessCpuSampler::fileTimeToSeconds (0u, 1u), 4294967296.0 * 1.0e-7);
}

TEST (ProcessCpuSampler, TheSystemClockCountsEveryThreadOfTheProcess)
{
    // Two threads spin and time themselves: the process's clock counts at least what both
    // used together, however busy the machine is (a loaded machine gives them less than a core).
    SystemProcessCpuClock clock;
    double before = 0.0, after = 0.0;
    ASSERT_TRUE (clock.readProcessCpuSeconds (before));
    std::atomic<bool> stop {false};
    double threadSeconds[2] {};
    const auto spin = [&] (double& used)
    {
        const auto threadTime = []
        {
            timespec t {};
            clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
            return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
        };
        const auto start = threadTime();
        volatile double x = 0.0;
        while (!stop)
            x = x + 1.0;
        used = threadTime() - start;
    };
    std::thread a (spin, std::ref (threadSeconds[0])), b (spin, std::ref (threadSeconds[1]));
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    stop = true;
    a.join();
    b.join();
    ASSERT_TRUE (clock.readProcessCpuSeconds (after));
    EXPECT_GT (threadSeconds[0], 0.0);
    EXPECT_GT (threadSeconds[1], 0.0);
    EXPECT_GE (after - before, threadSeconds[0] + threadSeconds[1]);
}

TEST_F (PerformanceDisplayTest, RepaintsOnlyWhenAShownValueChanges)
{
    auto* counter = &RepaintCounter::installOn (display); // owned by the display from here on
    display.setVisible (true);
    tick (0.5);
    tick (0.5);
    ASSERT_EQ (line (2), "CPU: 50%");

    counter->count = 0;
    stats.averageMs = 0.5;
    tick (0.5);
    EXPECT_EQ (counter->count, 1); // the mean time changed
    for (int i = 0; i < 10; ++i)
        tick (0.5);
    EXPECT_EQ (counter->count, 1); // a steady load repaints nothing

    stats.averageMs = 0.5049; // below the shown resolution
    stats.loadPercent = 0.4;
    tick (0.504);
    EXPECT_EQ (counter->count, 1);

    for (auto change : std::initializer_list<std::function<void()>> {[&] { stats.averageMs = 0.51; },
                                                                     [&] { stats.loadPercent = 0.6; },
                                                                     [&] { time->cpuSeconds += 0.001; }})
    {
        change();
        tick (0.5);
    }
    EXPECT_EQ (counter->count, 4);
}

TEST_F (PerformanceDisplayTest, AClickZeroesTheStatisticsAtOnce)
{
    for (int i = 0; i < 100; ++i)
        stats.update (2.0, 48000.0, 480);
    SyntheticMouse::click (display, {20.0f, 20.0f});
    EXPECT_EQ (stats.averageMs.load(), 0.0);
    EXPECT_EQ (stats.peakMs.load(), 0.0);
    EXPECT_EQ (stats.loadPercent.load(), 0.0);
    EXPECT_EQ (stats.blockCount.load(), 0);
    EXPECT_EQ (line (0), "Avg: 0.00 ms");
    EXPECT_EQ (line (1), "DSP: 0%");

    stats.update (2.0, 48000.0, 480); // the running means climb back from there
    EXPECT_EQ (line (0), "Avg: 0.02 ms");
}

TEST_F (PerformanceDisplayTest, SamplesOnlyWhileVisible)
{
    EXPECT_FALSE (display.isSampling()); // built hidden
    display.setVisible (true);
    EXPECT_TRUE (display.isSampling());
    tick (1.0);
    EXPECT_EQ (line (2), "CPU: 100%"); // the first sample was taken when it appeared

    display.setVisible (false);
    EXPECT_FALSE (display.isSampling());
    EXPECT_EQ (line (2), "CPU: --"); // an average over the hidden time would mislead
    display.setVisible (true);
    EXPECT_TRUE (display.isSampling());
}

TEST_F (PerformanceDisplayTest, StartedByItsOwnerItSamplesWhileHiddenToo)
{
    // The editor starts the sampling when it opens: the box has a reading before it shows, and
    // hiding it again neither stops the sampling nor forgets the reading.
    display.startSampling();
    EXPECT_TRUE (display.isSampling());
    EXPECT_FALSE (display.isVisible());
    tick (0.5);
    EXPECT_EQ (line (2), "CPU: 50%");

    display.setVisible (true);
    EXPECT_EQ (line (2), "CPU: 50%") << "shown with the reading it has";
    tick (1.0);
    EXPECT_EQ (line (2), "CPU: 100%");

    display.setVisible (false);
    EXPECT_TRUE (display.isSampling());
    EXPECT_EQ (line (2), "CPU: 100%");
    tick (0.25);
    EXPECT_EQ (line (2), "CPU: 25%") << "each reading covers the last interval only";
}

TEST (PerformanceDisplayLifetime, NoTickAfterTheDisplayIsGone)
{
    // The real timer runs while shown; deleting the display stops it (ASan sees any late call).
    auto display = std::make_unique<PerformanceDisplay>();
    ProcessingLoadStats stats;
    display->setLoadStats (&stats);
    display->setVisible (true);
    pumpMessagesFor (250);
    ASSERT_TRUE (display->isSampling());
    display.reset();
    pumpMessagesFor (150);
}

TEST_F (PerformanceDisplayTest, PaintsItsLinesLeftAlignedInTheirColours)
{
    ScopedThemeState theme;
    stats.averageMs = 4.0;    // red
    stats.loadPercent = 30.0; // yellow
    const auto image = ComponentRender::paint (display, 2.0f);

    // Black at alpha 204 over the background, a grey frame, and each line's colour in its row.
    EXPECT_EQ (image.getPixelAt (1, 1), grey);
    const auto rowHasColour = [&] (int y0, juce::Colour wanted)
    {
        for (int y = y0 * 2; y < (y0 + 14) * 2; ++y)
            for (int x = 10; x < 200; ++x)
                if (image.getPixelAt (x, y) == wanted)
                    return true;
        return false;
    };
    EXPECT_TRUE (rowHasColour (5, red));
    EXPECT_TRUE (rowHasColour (19, yellow));
    EXPECT_TRUE (rowHasColour (33, grey));
    EXPECT_FALSE (rowHasColour (5, yellow));
    EXPECT_FALSE (rowHasColour (19, red));
}
