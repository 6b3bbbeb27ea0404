#include "ui/views/ScopeCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using Range = std::pair<int, int>;

constexpr int samplesPerBeat = 24000; // 48 kHz at 120 bpm

/** A history ring like the sample queue's, filled with samples that carry their own index
    (left = index, right = -index), so that a captured position says which sample it holds. */
struct FakeHistory
{
    explicit FakeHistory (int size) : left ((size_t) size, 0.0f), right ((size_t) size, 0.0f) {}

    void push (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ++pushed;
            left[(size_t) writePos] = (float) pushed;
            right[(size_t) writePos] = -(float) pushed;
            writePos = (writePos + 1) % (int) left.size();
        }
    }

    /** Pushes `count` samples of a signal (the same on both channels), indexed like push. */
    template <typename Signal> void pushSignal (int count, Signal&& signal)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto x = signal (pushed++);
            left[(size_t) writePos] = x;
            right[(size_t) writePos] = x;
            writePos = (writePos + 1) % (int) left.size();
        }
    }

    ScopeHistory view() const { return {left.data(), right.data(), (int) left.size(), writePos}; }

    std::vector<float> left, right;
    int writePos = 0;
    int pushed = 0; // index of the newest sample
};

/** A capture in left/right mode at 48 kHz and 120 bpm (24000 samples per beat) with the
    callbacks recorded. */
struct CaptureRig
{
    explicit CaptureRig (int historySize = 1 << 18) : history (historySize), ghost (historySize)
    {
        capture.setChannelMode (1);
        capture.onColumnsWritten = [this] (int a, int b) { written.push_back ({a, b}); };
        capture.onColumnsCleared = [this] (int a, int b) { cleared.push_back ({a, b}); };
        capture.onPictureCleared = [this] { ++pictureClears; };
    }

    /** Pushes `count` new samples and runs one tick with the transport given. */
    bool tick (int count, ScopeTransport::State transport = {})
    {
        history.push (count);
        ghost.push (count);
        return tickPushed (count, transport);
    }

    /** One tick over the `count` samples pushed last. */
    bool tickPushed (int count, ScopeTransport::State transport = {})
    {
        ScopeCapture::Input input;
        input.main = history.view();
        input.ghost = ghost.view();
        input.captureGhost = captureGhost;
        input.spectralColouring = spectral;
        input.numNew = count;
        input.sampleRate = rate;
        input.transport = transport;
        return capture.process (input);
    }

    ScopeTransport::State playingAt (double ppq, double loopLength = 0.0, double loopStart = 0.0) const
    {
        return {ppq, true, loopLength, loopStart};
    }

    /** Playing at the given capture position of a one-beat window, `beat` beats on; half a
        sample further so that the truncation to a position is exact. */
    static ScopeTransport::State playingAtPosition (int position, int beat = 0)
    {
        return {beat + (position + 0.5) / samplesPerBeat, true, 0.0, 0.0};
    }

    /** The sample index held at a capture position (0 = never written). */
    int sampleAt (int position) const { return (int) capture.getPrimary()[(size_t) position]; }

    void clearRecords()
    {
        written.clear();
        cleared.clear();
        pictureClears = 0;
    }

    double rate = 48000.0;
    bool captureGhost = false;
    bool spectral = false;
    FakeHistory history, ghost;
    ScopeCapture capture;
    std::vector<Range> written, cleared;
    int pictureClears = 0;
};
} // namespace

//==============================================================================
TEST (ScopeCapture, WindowLengthFollowsModeDivisionTempoAndIsCappedToOneHistory)
{
    constexpr int history = 1048576;
    struct Case
    {
        int syncMode, division, freeWindow;
        double tempo, rate;
        int expectedLength;
        float expectedShownMs;
    };
    const Case cases[] = {
        {1, 2, 1, 120.0, 48000.0, 24000, 500.0f},        // free 500 ms
        {1, 2, 5, 120.0, 44100.0, 441000, 10000.0f},     // free 10 s
        {0, 2, 1, 120.0, 48000.0, 24000, 500.0f},        // one beat at 120 bpm
        {0, 0, 1, 90.0, 44100.0, 7350, 166.6667f},       // a sixteenth at 90 bpm
        {0, 7, 1, 20.0, 48000.0, history, 21845.333f},   // 8 bars at 20 bpm ask for 96 s
        {1, 2, 5, 120.0, 192000.0, history, 5461.3335f}, // 10 s at 192 kHz: 5.46 s fit
        {0, 7, 1, 120.0, 192000.0, history, 5461.3335f}, // 8 bars at 120 bpm: 16 s asked
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.syncMode << " division " << c.division << " free "
                                         << c.freeWindow << " " << c.tempo << " bpm " << c.rate << " Hz");
        CaptureRig rig (history);
        rig.rate = c.rate;
        rig.capture.setSyncMode (c.syncMode);
        rig.capture.setTimeDivision (c.division);
        rig.capture.setFreeWindow (c.freeWindow);
        rig.capture.setTempo (c.tempo);

        EXPECT_TRUE (rig.tick (64)); // a new length empties the capture and asks for a redraw
        EXPECT_EQ (rig.capture.getCaptureLength(), c.expectedLength);
        EXPECT_EQ ((int) rig.capture.getPrimary().size(), c.expectedLength);
        EXPECT_EQ ((int) rig.capture.getHueSecondary().size(), c.expectedLength);
        EXPECT_NEAR (rig.capture.getShownWindowMs (c.rate, history), c.expectedShownMs, 0.01f);
        // What is shown is what was captured, to the sample.
        EXPECT_NEAR (rig.capture.getShownWindowMs (c.rate, history) * c.rate / 1000.0, c.expectedLength, 1.0);
        EXPECT_FALSE (rig.tick (64));
    }
}

TEST (ScopeCapture, TempoSettingRules)
{
    ScopeCapture capture;
    EXPECT_FALSE (capture.setTempo (120.005)); // within 0.01 of the current tempo
    EXPECT_TRUE (capture.setTempo (5.0));
    EXPECT_EQ (capture.getTempo(), 20.0); // raised to 20
    EXPECT_FALSE (capture.setTempo (std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE (capture.setTempo (-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE (capture.setTempo (0.0)); // a host without tempo: still 20
    EXPECT_EQ (capture.getTempo(), 20.0);
    EXPECT_FLOAT_EQ (capture.getWindowMs(), 3000.0f); // one beat at 20 bpm
}

//==============================================================================
TEST (ScopeCapture, FreeRunningSweepWrapsAndAFullTickRewritesTheWindow)
{
    CaptureRig rig;
    rig.capture.setSyncMode (1);
    rig.capture.setFreeWindow (0); // 200 ms = 9600 samples
    rig.tick (4000);
    ASSERT_EQ (rig.capture.getCaptureLength(), 9600);
    EXPECT_EQ (rig.written, (std::vector<Range> {{0, 4000}}));
    EXPECT_EQ (rig.sampleAt (3999), 4000); // the newest sample sits just before the cursor
    EXPECT_EQ (rig.sampleAt (0), 1);

    rig.clearRecords();
    rig.tick (7000); // runs past the end: two runs of columns
    EXPECT_EQ (rig.capture.getWritePosition(), 1400);
    EXPECT_EQ (rig.written, (std::vector<Range> {{4000, 9600}, {0, 1400}}));
    EXPECT_EQ (rig.capture.getDrawnExtent(), 9600);
    EXPECT_EQ (rig.sampleAt (1399), 11000);
    EXPECT_EQ (rig.sampleAt (4000), 4001);

    rig.clearRecords();
    rig.tick (20000); // more than a window: the newest 9600 samples, the whole window redrawn
    EXPECT_EQ (rig.written, (std::vector<Range> {{0, 9600}}));
    EXPECT_EQ (rig.capture.getWritePosition(), 1400);
    EXPECT_EQ (rig.sampleAt (1399), 31000);
    EXPECT_EQ (rig.sampleAt (1400), 31000 - 9600 + 1);
}

TEST (ScopeCapture, HostSyncBeforeFirstPlaybackRunsFreeWithTheBeatWindow)
{
    CaptureRig rig;
    rig.tick (1000, {8.0, false, 0.0, 0.0});
    EXPECT_EQ (rig.capture.getCaptureLength(), samplesPerBeat);
    EXPECT_FALSE (rig.capture.hasHostPlayed());
    EXPECT_EQ (rig.capture.getWritePosition(), 1000);
}

TEST (ScopeCapture, HostSyncPlacesEverySampleAtItsBeatPhase)
{
    CaptureRig rig;
    rig.tick (480, CaptureRig::playingAtPosition (6000, 16)); // a new view is phase-aligned at once
    ASSERT_EQ (rig.capture.getCaptureLength(), samplesPerBeat);
    EXPECT_TRUE (rig.capture.hasHostPlayed());

    // A quarter of the beat in: the newest sample lands just before position 6000, and the
    // positions before it hold the samples that came before it.
    EXPECT_EQ (rig.capture.getWritePosition(), 6000);
    EXPECT_EQ (rig.sampleAt (5999), 480);
    EXPECT_EQ (rig.sampleAt (5520), 1);
    EXPECT_EQ (rig.written.back(), (Range {0, 6000}));

    // The next block of 10 ms continues from there.
    rig.clearRecords();
    rig.tick (480, CaptureRig::playingAtPosition (6480, 16));
    EXPECT_EQ (rig.written, (std::vector<Range> {{6000, 6480}}));
    EXPECT_EQ (rig.sampleAt (6479), 960);
    EXPECT_EQ (rig.sampleAt (6000), 481);
}

TEST (ScopeCapture, HostSyncStepsBackJumpsAndWraps)
{
    CaptureRig rig;
    const auto at = [] (int position, int beat) { return CaptureRig::playingAtPosition (position, beat); };
    rig.tick (480, at (12000, 0));
    rig.tick (480, at (12480, 0));
    ASSERT_EQ (rig.capture.getWritePosition(), 12480);

    // A step back of up to 10 ms (480 samples here) is jitter: the write position stays.
    rig.clearRecords();
    rig.tick (100, at (12080, 0));
    EXPECT_EQ (rig.capture.getWritePosition(), 12480);
    EXPECT_TRUE (rig.written.empty());

    // Playing on to just before the window's end, then across it: the tick's samples land on
    // both sides of the wrap, the older ones at the end of the window.
    rig.tick (11320, at (23800, 0));
    ASSERT_EQ (rig.capture.getWritePosition(), 23800);
    rig.clearRecords();
    rig.tick (480, at (280, 1));
    EXPECT_EQ (rig.capture.getWritePosition(), 280);
    EXPECT_EQ (rig.written, (std::vector<Range> {{23800, 24000}, {0, 280}}));
    EXPECT_EQ (rig.sampleAt (279), rig.history.pushed);
    EXPECT_EQ (rig.sampleAt (0), rig.history.pushed - 279);
    EXPECT_EQ (rig.sampleAt (23999), rig.history.pushed - 280);
    EXPECT_EQ (rig.sampleAt (23800), rig.history.pushed - 479);
    EXPECT_EQ (rig.pictureClears, 0); // other modes overwrite the old pass column by column

    rig.tick (480, at (12000, 1));
    ASSERT_EQ (rig.capture.getWritePosition(), 12000);
    const auto before = rig.sampleAt (2000);

    // A jump back (host loop or relocation): only the samples of this tick lie before the new
    // play position; what the earlier pass captured further left stays.
    rig.clearRecords();
    rig.tick (480, at (6000, 0));
    EXPECT_EQ (rig.capture.getWritePosition(), 6000);
    EXPECT_EQ (rig.written, (std::vector<Range> {{5520, 6000}}));
    EXPECT_EQ (rig.sampleAt (2000), before);
    EXPECT_EQ (rig.sampleAt (5999), rig.history.pushed);

    // A jump back that lands later in the window (the phase moves on) is limited the same way.
    rig.clearRecords();
    rig.tick (480, at (18000, -1));
    EXPECT_EQ (rig.written, (std::vector<Range> {{17520, 18000}}));
}

TEST (ScopeCapture, TonalTransientWrapStartsAnEmptyPicture)
{
    CaptureRig rig;
    rig.capture.setChannelMode (2);
    rig.tick (480, CaptureRig::playingAtPosition (21600));
    rig.clearRecords();
    rig.tick (480, CaptureRig::playingAtPosition (480, 1));
    EXPECT_EQ (rig.pictureClears, 1);
    EXPECT_EQ (rig.capture.getDrawnExtent(), 480);
}

TEST (ScopeCapture, StoppingHoldsTheWindowAndPlayResumesAtTheCurrentPhase)
{
    CaptureRig rig;
    rig.tick (480, CaptureRig::playingAtPosition (12000, 4));
    rig.tick (480, CaptureRig::playingAtPosition (12480, 4));
    const auto held = rig.capture.getPrimary();

    rig.clearRecords();
    for (int i = 0; i < 5; ++i)
        rig.tick (480, {4.52, false, 0.0, 0.0}); // the last position, stopped
    EXPECT_TRUE (rig.written.empty());
    EXPECT_EQ (rig.capture.getPrimary(), held);
    EXPECT_EQ (rig.capture.getWritePosition(), 12480);

    rig.tick (480, CaptureRig::playingAtPosition (19200, 4));
    EXPECT_EQ (rig.capture.getWritePosition(), 19200);
    EXPECT_EQ (rig.sampleAt (19199), rig.history.pushed);
}

TEST (ScopeCapture, SyncModeChangeRestartsAndFirstPassWritesOnlyWhatArrived)
{
    CaptureRig rig;
    rig.tick (480, CaptureRig::playingAtPosition (12000));
    rig.capture.setSyncMode (1);
    EXPECT_EQ (rig.pictureClears, 1);
    EXPECT_FALSE (rig.capture.setSyncMode (1));
    rig.capture.setSyncMode (0);
    EXPECT_EQ (rig.capture.getSamplesSinceReset(), 0);
    EXPECT_FALSE (rig.capture.hasHostPlayed());
    for (auto v : rig.capture.getPrimary())
        ASSERT_EQ (v, 0.0f);

    rig.clearRecords();
    rig.tick (480, CaptureRig::playingAtPosition (
                       18000)); // phase position 18000, but only 480 samples since the reset
    EXPECT_EQ (rig.capture.getWritePosition(), 480);
    EXPECT_EQ (rig.sampleAt (479), rig.history.pushed);
}

TEST (ScopeCapture, HostLoopBlanksThePictureOutsideTheLoop)
{
    struct Case
    {
        const char* name;
        double loopLength, loopStart;
        std::vector<Range> expectedCleared;
    };
    // A window of 4 bars (16 beats) at 120 bpm: 384000 samples, one beat 24000.
    const Case cases[] = {
        {"one beat inside", 1.0, 2.0, {{0, 48000}, {72000, 384000}}},
        {"as long as the window", 16.0, 0.0, {}},
        {"longer than the window", 40.0, 3.0, {}},
        {"passing the window end", 4.0, 14.0, {{48000, 336000}}},
        {"zero length", 0.0, 2.0, {}},
        {"negative length", -1.0, 2.0, {}},
        {"absurd length", 1.0e300, 2.0, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig (1 << 20);
        rig.capture.setTimeDivision (6);
        rig.tick (480, rig.playingAt (2.5, c.loopLength, c.loopStart));
        rig.clearRecords();
        ScopeTransport transport;
        transport.publish (2.52, true, c.loopLength, c.loopStart); // as the host hands it over
        rig.tick (480, transport.read());
        EXPECT_EQ (rig.cleared, c.expectedCleared);
        EXPECT_LT (rig.capture.getLoopLengthSamples(), rig.capture.getCaptureLength());
        // Blanking hides the picture; the samples stay.
        EXPECT_EQ (rig.sampleAt (rig.capture.getWritePosition() - 1), rig.history.pushed);
    }
}

TEST (ScopeCapture, TimeOffsetWrapsAndRotatesTheCapturedWindow)
{
    CaptureRig rig;
    rig.tick (12000, CaptureRig::playingAtPosition (12000));
    const auto atSix = rig.sampleAt (6000);
    ASSERT_EQ (atSix, 6001);

    rig.clearRecords();
    EXPECT_TRUE (rig.capture.setTimeOffset (0.25, rig.rate)); // the window starts a quarter later
    EXPECT_EQ (rig.capture.getTimeOffset(), 0.25);
    EXPECT_EQ (rig.sampleAt (0), atSix);
    EXPECT_EQ (rig.capture.getWritePosition(), 6000);
    EXPECT_EQ (rig.capture.getDrawnExtent(), samplesPerBeat);
    EXPECT_FALSE (rig.capture.setTimeOffset (0.25, rig.rate)); // same value: no rotation
    EXPECT_EQ (rig.sampleAt (0), atSix);

    struct Case
    {
        double requested, stored;
    };
    const Case cases[] = {{32.0, 0.0},
                          {-0.5, 31.5},
                          {65.25, 1.25},
                          {-1.0e-18, 0.0},
                          {std::numeric_limits<double>::quiet_NaN(), 0.0},
                          {std::numeric_limits<double>::infinity(), 0.0}};
    for (const auto& c : cases)
    {
        rig.capture.setTimeOffset (c.requested, rig.rate);
        EXPECT_EQ (rig.capture.getTimeOffset(), c.stored) << c.requested;
    }
}

TEST (ScopeCapture, TimeOffsetOfACappedWindowMovesTheCapturedPartRoundTheWholeWindow)
{
    // A history of 16384 samples holds only the first 16384 of the 24000 positions of a beat.
    constexpr int history = 1 << 14;
    CaptureRig rig (history);
    rig.tick (history, CaptureRig::playingAtPosition (16000));
    ASSERT_EQ (rig.capture.getCaptureLength(), history);
    ASSERT_EQ (rig.sampleAt (15999), rig.history.pushed);

    auto offset = 0.0;
    for (auto step : {0.25, 0.5, 0.875, 0.6})
    {
        SCOPED_TRACE (step);
        const auto before = rig.capture.getPrimary();
        offset += step;
        rig.capture.setTimeOffset (offset, rig.rate);

        // Position p now holds what the window position p + shift held: nothing when that lies
        // beyond the captured part.
        const auto shift = (int) std::llround (step * samplesPerBeat);
        for (int p = 0; p < history; ++p)
        {
            const auto from = (p + shift) % samplesPerBeat;
            ASSERT_EQ (rig.capture.getPrimary()[(size_t) p], from < history ? before[(size_t) from] : 0.0f)
                << p;
        }
    }

    // Playing on, the samples land at their phase in the moved window: the newest of the first
    // tick, at position 16000 with no offset, now sits 0.225 beats (5400 samples) earlier.
    const auto firstNewest = rig.history.pushed;
    rig.tick (480, CaptureRig::playingAtPosition (16480));
    EXPECT_EQ (rig.capture.getWritePosition(), 16480 - 5400);
    EXPECT_EQ (rig.sampleAt (16480 - 5400 - 1), rig.history.pushed);
    EXPECT_EQ (rig.sampleAt (16000 - 5400 - 1), firstNewest);
}

TEST (ScopeCapture, ChannelModeIsSanitisedAndMonoShowsTheSumOnBoth)
{
    CaptureRig rig;
    rig.capture.setChannelMode (7);
    EXPECT_EQ (rig.capture.getChannelMode(), 0);
    rig.capture.setChannelMode (3);
    rig.capture.setSyncMode (1);
    rig.tick (100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (rig.capture.getPrimary()[(size_t) i], rig.capture.getSecondary()[(size_t) i]);
}

TEST (ScopeCapture, GhostIsAlignedLikeTheLiveSignal)
{
    CaptureRig rig;
    rig.captureGhost = true;
    rig.tick (480, CaptureRig::playingAtPosition (12000));
    rig.tick (480, CaptureRig::playingAtPosition (12480));
    for (int position : {5600, 11999, 12479})
        EXPECT_EQ (rig.capture.getGhostPrimary()[(size_t) position],
                   rig.capture.getPrimary()[(size_t) position]);

    rig.capture.setSyncMode (1);
    rig.tick (700);
    EXPECT_EQ (rig.capture.getGhostPrimary()[699], rig.capture.getPrimary()[699]);
}

TEST (ScopeCapture, NonFiniteSamplesAreCapturedAsSilenceAndColoursStayValid)
{
    CaptureRig rig;
    rig.capture.setChannelMode (2);
    rig.capture.setSyncMode (1);
    rig.spectral = true;

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    for (int block = 0; block < 30; ++block)
    {
        rig.history.pushSignal (
            512,
            [&] (int i) {
                return i == 1546 ? nan : i == 2049 ? inf : i == 2050 ? -inf : std::sin (0.1f * (float) i);
            });
        rig.tickPushed (512);
    }

    const auto& env = rig.capture.getEnvelope();
    EXPECT_TRUE (std::isfinite (env.fast) && std::isfinite (env.slow));
    EXPECT_GT (env.fast, 0.1f); // recovered: it follows the sine again

    for (const auto* buffer : {&rig.capture.getPrimary(), &rig.capture.getSecondary(),
                               &rig.capture.getHuePrimary(), &rig.capture.getHueSecondary()})
        for (auto v : *buffer)
            ASSERT_TRUE (std::isfinite (v));
}

TEST (ScopeCapture, SpectralColourOfEveryChunkFollowsTheSignalAtDisplayRate)
{
    // Ticks of 16 ms as the display timer brings them; the frame of the newest chunk must not
    // run into the older pass (or the empty window) beyond the write position.
    struct Case
    {
        int syncMode;
        double hz;
        float low, high;
    };
    const Case cases[] = {
        {1, 50.0, 0.0f, 0.2f}, {1, 9000.0, 0.65f, 0.83f}, {0, 50.0, 0.0f, 0.2f}, {0, 9000.0, 0.65f, 0.83f}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.syncMode == 0 ? "host sync " : "free ") << c.hz << " Hz");
        CaptureRig rig;
        rig.capture.setChannelMode (0);
        rig.capture.setSyncMode (c.syncMode);
        rig.spectral = true;
        for (int tick = 0; tick < 80; ++tick)
        {
            rig.history.pushSignal (768,
                                    [&] (int i) {
                                        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi *
                                                                        c.hz * i / 48000.0);
                                    });
            rig.tickPushed (768, {(rig.history.pushed + 0.5) / samplesPerBeat, true, 0.0, 0.0});
        }

        ASSERT_EQ (rig.capture.getCaptureLength(), samplesPerBeat);
        int outside = 0;
        for (auto position : rig.capture.getHuePrimary())
            if (position < c.low || position > c.high)
                ++outside;
        EXPECT_EQ (outside, 0);
        // Mid/side of a mono tone: the silent side trace is red.
        for (auto position : rig.capture.getHueSecondary())
            ASSERT_EQ (position, 0.0f);
    }
}
