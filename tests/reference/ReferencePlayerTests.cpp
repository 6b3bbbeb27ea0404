/*
 * Tests a loop player whose message-thread side hands over loops with setBuffer and clear and
 * frees parked buffers with freeRetired, while render plays, fades, crossfades and swaps them on
 * the audio side. The helpers build constant and ramp loops, render into vectors, and join several
 * blocks the way a host would call render. ReferencePlayerTestAccess reads the player's private
 * slots (incoming, retired, active, next and overflow) to count the buffers it holds and to fill
 * its parking places. With every place taken, the tests check that render holds buffers back
 * instead of dropping them and catches up after freeRetired. The last tests stress hand-overs with
 * and without a running audio thread, and check that render makes no allocations.
 */
#include "AllocationCounter.h"
#include "reference/ReferencePlayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// Reaches the player's parking places, which no public call can fill up (every
// message-thread call frees one), so that the "all places taken" state is testable.
struct ReferencePlayerTestAccess
{
    /** Parks the buffer where the audio thread would; leaves it with the caller when no place is free. */
    static void park (ReferencePlayer& player, std::unique_ptr<LoopBuffer>& buffer)
    {
        // The buffer is released to the player only when a place is free, so a full player leaves
        // it in the caller's unique_ptr and nothing leaks or is parked twice.
        if (player.freeParkingPlaces() > 0)
            player.retire (buffer.release());
    }

    // Defined below the anonymous namespace because it needs makeLoop.
    static void fillParking (ReferencePlayer& player, float value);

    static int freePlaces (const ReferencePlayer& player) { return player.freeParkingPlaces(); }

    /** Buffers the player owns in any slot. */
    static int held (const ReferencePlayer& player)
    {
        // Each non-null slot adds one through bool-to-int conversion. incoming and retired are
        // read with load, while active, next and overflow are read directly, so this is only meant
        // for use while no audio thread runs.
        int count = (player.incoming.load() != nullptr) + (player.retired.load() != nullptr) +
                    (player.active != nullptr) + (player.next != nullptr);
        for (auto* slot : player.overflow)
            count += slot != nullptr;
        return count;
    }

    static bool hasUntakenIncoming (const ReferencePlayer& player)
    {
        return player.incoming.load() != nullptr;
    }
};

namespace
{
// Most tests prepare at this rate, so fadeSteps and levelSteps below are step counts at 48 kHz.
constexpr double playerRate = 48000.0;
constexpr int fadeSteps = 480;   // 10 ms at 48 kHz
constexpr int levelSteps = 2400; // 50 ms at 48 kHz
constexpr int longLoop = 96000;  // long enough that no test below reaches its seam

/** A loop of constant value: left +value, right -value, so a swapped or
    duplicated channel shows. */
std::unique_ptr<LoopBuffer> makeLoop (int length, float value, int channels = 2)
{
    auto loop = std::make_unique<LoopBuffer>();
    // A channel count of 1 or a length of 0 gives the unplayable loops used in
    // UnplayableLoopIsReplacedAtOnceByTheNextOne.
    loop->audio.setSize (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (loop->audio.getWritePointer (ch), ch == 0 ? value : -value,
                                           length);
    return loop;
}

/** A loop whose samples name their own position: left[p] = p + offset, right = -left. */
std::unique_ptr<LoopBuffer> makeRampLoop (int length, float offset)
{
    auto loop = std::make_unique<LoopBuffer>();
    loop->audio.setSize (2, length);
    for (int p = 0; p < length; ++p)
    {
        // With offset 1, position 0 holds 1 rather than 0, so a gain applied to the first sample
        // still shows in the output.
        loop->audio.setSample (0, p, static_cast<float> (p) + offset);
        loop->audio.setSample (1, p, -(static_cast<float> (p) + offset));
    }
    return loop;
}

struct Block
{
    // Holds render's return value, which tells whether it wrote audio.
    bool produced = false;
    std::vector<float> left, right;
};

Block renderPlayer (ReferencePlayer& player, int numSamples)
{
    juce::AudioBuffer<float> out (2, numSamples);
    // Cleared first, so any sample that render leaves untouched reads as 0, which isSilent relies
    // on.
    out.clear();
    Block block;
    block.produced = player.render (out, numSamples);
    block.left.assign (out.getReadPointer (0), out.getReadPointer (0) + numSamples);
    block.right.assign (out.getReadPointer (1), out.getReadPointer (1) + numSamples);
    return block;
}

/** Renders in blocks of blockSize and joins them, as a host would call. */
Block renderJoined (ReferencePlayer& player, int numSamples, int blockSize)
{
    Block all;
    // Starts true and is ANDed with each block's result, so the joined block counts as produced
    // only if every block was.
    all.produced = true;
    for (int done = 0; done < numSamples; done += blockSize)
    {
        // The last block takes the remainder: 203 samples in blocks of 37 gives five blocks of 37
        // and one of 18.
        auto block = renderPlayer (player, std::min (blockSize, numSamples - done));
        all.produced = all.produced && block.produced;
        all.left.insert (all.left.end(), block.left.begin(), block.left.end());
        all.right.insert (all.right.end(), block.right.begin(), block.right.end());
    }
    return all;
}

bool isSilent (const Block& block, int from = 0)
{
    // Checks both channels for an exact zero from index from to the end. A from beyond the size
    // gives true.
    for (size_t i = static_cast<size_t> (from); i < block.left.size(); ++i)
        if (block.left[i] != 0.0f || block.right[i] != 0.0f)
            return false;
    return true;
}
} // namespace

void ReferencePlayerTestAccess::fillParking (ReferencePlayer& player, float value)
{
    // Each pass parks one 16-sample loop of value 9, so a parked loop that wrongly played would
    // show as 9 or -9.
    while (player.freeParkingPlaces() > 0)
    {
        auto loop = makeLoop (16, value);
        park (player, loop);
    }
}

//==============================================================================
TEST (ReferencePlayer, RefusesBadCallsWithoutWriting)
{
    struct Case
    {
        const char* what;
        int channels, capacity, numSamples;
        bool loaded;
    };
    const Case cases[] = {
        {"zero samples", 2, 64, 0, true},      {"negative count", 2, 64, -5, true},
        {"mono destination", 1, 64, 64, true}, {"destination too short", 2, 32, 64, true},
        {"nothing loaded", 2, 64, 64, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReferencePlayer player;
        player.prepare (playerRate);
        if (c.loaded)
            player.setBuffer (makeLoop (1000, 0.5f));

        // Every sample is set to 7 first, so a refused call that still wrote anything changes the
        // magnitude checked below.
        juce::AudioBuffer<float> out (c.channels, c.capacity);
        for (int ch = 0; ch < c.channels; ++ch)
            juce::FloatVectorOperations::fill (out.getWritePointer (ch), 7.0f, c.capacity);

        EXPECT_FALSE (player.render (out, c.numSamples));
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ (out.getMagnitude (ch, 0, c.capacity), 7.0f);
    }
}

TEST (ReferencePlayer, SharedFlagsFollowHandOverAndClear)
{
    ReferencePlayer player;
    player.prepare (playerRate);

    auto loop = makeLoop (1234, 0.5f);
    loop->integratedLufs = -14.5f;
    player.setBuffer (std::move (loop));
    EXPECT_TRUE (player.hasLoop());
    // The length and loudness are visible as soon as setBuffer returns, before any render has
    // taken the loop.
    EXPECT_EQ (player.bufferLength.load(), 1234);
    EXPECT_EQ (player.bufferLufs.load(), -14.5f);

    player.setBuffer (nullptr);
    EXPECT_FALSE (player.hasLoop());
    EXPECT_EQ (player.bufferLength.load(), 0);
    // -100 is what bufferLufs reads when no loop is set.
    EXPECT_EQ (player.bufferLufs.load(), -100.0f);

    player.setBuffer (makeLoop (500, 0.5f));
    player.clear();
    EXPECT_FALSE (player.hasLoop());
    EXPECT_EQ (player.bufferLength.load(), 0);
    EXPECT_EQ (player.bufferLufs.load(), -100.0f);
    EXPECT_FALSE (renderPlayer (player, 64).produced) << "the cleared loop was never taken and must not play";
    // Zero held buffers means the clear freed the loop that was still waiting in incoming.
    EXPECT_EQ (ReferencePlayerTestAccess::held (player), 0);
}

TEST (ReferencePlayer, LoopWrapsPastTheHeadItAlreadyPlayedInTheSeam)
{
    struct Case
    {
        int length;
        double sampleRate;
        int expectedCrossfade;
    };
    // 5 ms, but never more than a quarter of the loop.
    const Case cases[] = {
        {100, 48000.0, 25}, {4000, 48000.0, 240}, {1000, 44100.0, 220},
        {40, 96000.0, 10},  {3, 48000.0, 0},      {1, 48000.0, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("length " + std::to_string (c.length) + " at " + std::to_string (c.sampleRate));
        ReferencePlayer player;
        player.prepare (c.sampleRate);
        player.setBuffer (makeRampLoop (c.length, 0.0f));

        // This is the 10 ms fade-in length. Rendering past it keeps the fade gain out of the
        // samples checked below.
        const int fade = static_cast<int> (c.sampleRate * 0.01);
        renderJoined (player, fade + 7, 256); // past the fade-in, to an odd position

        // More than two loop lengths, in blocks of 37, so a full cycle after a wrap is captured
        // and seams fall across block edges.
        const auto out = renderJoined (player, 2 * c.length + 3, 37);
        ASSERT_TRUE (out.produced);

        const int e = c.expectedCrossfade;
        // A cycle lasts d samples: the plain part from e up to d - 1, then the seam. The seam
        // blends tail position d + j with head position j, then play goes on at e. For length 100,
        // e is 25 and d is 75, so 50 plain samples come before the 25 seam samples.
        const int d = c.length - e;

        // Find a sample that plays position e outside the seam: the first one after a wrap.
        size_t start = 0;
        // Requiring the next sample to be e + 1 keeps a seam blend that happens to equal e from
        // matching. When the plain part is shorter than two samples, as for length 1, only the
        // first value is checked.
        while (start < out.left.size() && !(out.left[start] == static_cast<float> (e) &&
                                            (d - e < 2 || out.left[start + 1] == static_cast<float> (e + 1))))
            ++start;
        // The whole cycle, including the sample at start + d that follows the seam, must lie
        // inside the rendered output.
        ASSERT_LT (start + static_cast<size_t> (d), out.left.size());

        for (int k = 0; k < d - e; ++k)
            ASSERT_EQ (out.left[start + static_cast<size_t> (k)], static_cast<float> (e + k))
                << "plain part, k " << k;

        for (int j = 0; j < e; ++j)
        {
            const double theta = j / static_cast<double> (e) * juce::MathConstants<double>::halfPi;
            // An equal-power crossfade: the cosine weight falls on the tail and the sine weight
            // rises on the head. The tolerance grows with the value because float precision does.
            const double expected = std::cos (theta) * (d + j) + std::sin (theta) * j;
            const auto i = start + static_cast<size_t> (d - e + j);
            EXPECT_NEAR (out.left[i], expected, 1e-4 * (d + j)) << "seam, j " << j;
            // Exact negation shows both channels get the same gains.
            EXPECT_EQ (out.right[i], -out.left[i]);
        }

        EXPECT_EQ (out.left[start + static_cast<size_t> (d)], static_cast<float> (e))
            << "after the seam the loop continues where the head left off";
    }
}

TEST (ReferencePlayer, FadesInOverTenMillisecondsAfterHandOverAndAfterPrepare)
{
    struct Case
    {
        double sampleRate;
        int steps;
    };
    // A rate of 0 or below plays at 44100 Hz, but its ramps have no steps.
    const Case cases[] = {{48000.0, 480}, {44100.0, 441}, {22050.0, 220}, {0.0, 0}, {-1.0, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        const auto expectFadeIn = [&c] (const Block& block, int firstPosition)
        {
            for (int k = 0; k < static_cast<int> (block.left.size()); ++k)
            {
                // The ramp is linear and counts from k + 1, so the first sample already has gain
                // 1/steps. At 48 kHz the gain is 1/480 for sample 0 and 1 from sample 479 on.
                const double fade =
                    c.steps == 0 ? 1.0 : std::min (1.0, (k + 1) / static_cast<double> (c.steps));
                // The ramp loop is offset by 1, so position p sounds as p + 1.
                const double expected = fade * (firstPosition + k + 1);
                ASSERT_NEAR (block.left[static_cast<size_t> (k)], expected, 1e-4 * expected)
                    << "sample " << k;
            }
        };

        ReferencePlayer player;
        player.prepare (c.sampleRate);
        player.setBuffer (makeRampLoop (longLoop, 1.0f));
        const auto first = renderPlayer (player, c.steps + 100);
        ASSERT_TRUE (first.produced);
        expectFadeIn (first, 0);

        const int position = player.playPosition.load();
        // steps + 100 is far below longLoop, so no wrap has happened and the position equals the
        // number of samples rendered: 580 at 48 kHz.
        ASSERT_EQ (position, c.steps + 100);

        // A prepare mid-playback restarts the fade but keeps the place in the loop.
        player.prepare (c.sampleRate);
        const auto afterPrepare = renderPlayer (player, c.steps + 100);
        expectFadeIn (afterPrepare, position);
    }
}

TEST (ReferencePlayer, SwapFadesTheOldLoopOutBeforeTheNewOneFadesIn)
{
    ReferencePlayer player;
    player.prepare (playerRate);
    player.setBuffer (makeLoop (longLoop, 0.25f));
    renderPlayer (player, 1000);

    player.setBuffer (makeLoop (longLoop, 0.5f));
    const auto fadeOut = renderPlayer (player, 1000);
    ASSERT_TRUE (fadeOut.produced);
    for (int k = 0; k < fadeSteps; ++k)
        ASSERT_NEAR (fadeOut.left[static_cast<size_t> (k)], 0.25 * (1.0 - (k + 1.0) / fadeSteps), 1e-5);
    EXPECT_TRUE (isSilent (fadeOut, fadeSteps)) << "the old loop is silent once faded out";
    // The take-over happens within this block, once the fade-out ends.
    EXPECT_EQ (player.playPosition.load(), 0) << "the new loop is ready at its start";

    const auto fadeIn = renderPlayer (player, 1000);
    for (int k = 0; k < 1000; ++k)
    {
        const double expected = 0.5 * std::min (1.0, (k + 1.0) / fadeSteps);
        ASSERT_NEAR (fadeIn.left[static_cast<size_t> (k)], expected, 1e-5);
        ASSERT_EQ (fadeIn.right[static_cast<size_t> (k)], -fadeIn.left[static_cast<size_t> (k)]);
    }
}

TEST (ReferencePlayer, NewestHandOverWins)
{
    // Ops: 'S' hands over a loop of value arg / 10, 'R' renders arg samples, 'C' clears.
    struct Op
    {
        char type;
        int arg;
    };
    struct Case
    {
        const char* what;
        std::vector<Op> ops;
        float finalValue; // 0: render reports no audio at the end
    };
    // In the fourth case, S2 arrives after the clear, so 0.2 plays. In the last case no render
    // runs at all: the clear and 0.1 are overtaken by 0.3 before the audio thread sees either.
    const Case cases[] = {
        {"two hand-overs within one block", {{'S', 1}, {'S', 2}, {'R', 2000}}, 0.2f},
        {"plain swap", {{'S', 1}, {'R', 2000}, {'S', 2}, {'R', 2000}}, 0.2f},
        {"hand-over while another waits behind a fade",
         {{'S', 1}, {'R', 2000}, {'S', 2}, {'R', 100}, {'S', 3}, {'R', 2000}},
         0.3f},
        {"clear, then a new loop", {{'S', 1}, {'R', 2000}, {'C', 0}, {'S', 2}, {'R', 2000}}, 0.2f},
        {"clear while a loop waits", {{'S', 1}, {'R', 2000}, {'S', 2}, {'R', 100}, {'C', 0}}, 0.0f},
        {"hand-over after the cleared request", {{'S', 1}, {'C', 0}, {'S', 3}}, 0.3f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReferencePlayer player;
        player.prepare (playerRate);
        for (const auto& op : c.ops)
        {
            if (op.type == 'S')
                player.setBuffer (makeLoop (longLoop, static_cast<float> (op.arg) / 10.0f));
            else if (op.type == 'R')
                renderPlayer (player, op.arg);
            else
                player.clear();
        }

        // 2000 samples cover any fade-out still running plus a full fade-in (960 in total), so the
        // last sample is at full gain.
        const auto settled = renderJoined (player, 2000, 500);
        if (c.finalValue == 0.0f)
        {
            EXPECT_FALSE (settled.produced);
            continue;
        }
        ASSERT_TRUE (settled.produced);
        EXPECT_FLOAT_EQ (settled.left.back(), c.finalValue);
        EXPECT_FLOAT_EQ (settled.right.back(), -c.finalValue);
    }
}

TEST (ReferencePlayer, LateHandOverKeepsTheRunningFadeOut)
{
    ReferencePlayer player;
    player.prepare (playerRate);
    player.setBuffer (makeLoop (longLoop, 0.1f));
    renderPlayer (player, 2000);
    player.setBuffer (makeLoop (longLoop, 0.2f));
    renderPlayer (player, 100);

    player.setBuffer (makeLoop (longLoop, 0.3f));
    const auto block = renderPlayer (player, 1000);

    // 100 of the 480 fade steps were done before; restarting the fade would leave sound at 380.
    EXPECT_GT (block.left[378], 0.0f);
    // In this block, sample i is fade step 100 + i, with gain 1 - (101 + i) / 480. Sample 378
    // keeps 0.1 / 480, and sample 379 reaches 0.
    EXPECT_TRUE (isSilent (block, fadeSteps - 100));
    EXPECT_FLOAT_EQ (renderJoined (player, 1000, 250).left.back(), 0.3f);
}

TEST (ReferencePlayer, LevelRampsOverFiftyMilliseconds)
{
    struct Case
    {
        float fromDb, toDb;
    };
    const Case cases[] = {{0.0f, -6.0f}, {-12.0f, 0.0f}, {0.0f, -100.0f}, {-100.0f, 0.0f}, {0.0f, -120.0f}};
    // Mirrors the player's rule that -100 dB or lower is silence, so the -100 and -120 cases
    // expect 0.
    const auto gainOf = [] (float db) { return db <= -100.0f ? 0.0 : std::pow (10.0, db / 20.0); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.fromDb) + " dB to " + std::to_string (c.toDb) + " dB");
        ReferencePlayer player;
        player.levelDb = c.fromDb;
        player.prepare (playerRate); // the level starts where it stands, without a ramp
        player.setBuffer (makeLoop (longLoop, 0.5f));
        const auto settled = renderPlayer (player, 1000);
        EXPECT_NEAR (settled.left.back(), 0.5 * gainOf (c.fromDb), 1e-6);

        // levelDb is a public member. render picks up the change and ramps towards it.
        player.levelDb = c.toDb;
        const auto ramp = renderPlayer (player, levelSteps + 100);
        const double from = gainOf (c.fromDb), to = gainOf (c.toDb);
        // Samples 0, 1199 and 2398 lie on the linear ramp with gain from + (to - from)(k + 1) /
        // 2400. For 0 to -6 dB, sample 1199 is about 0.5 × 0.75.
        for (int k : {0, levelSteps / 2 - 1, levelSteps - 2})
            EXPECT_NEAR (ramp.left[static_cast<size_t> (k)],
                         0.5 * (from + (to - from) * (k + 1.0) / levelSteps), 1e-4)
                << "sample " << k;
        EXPECT_FLOAT_EQ (ramp.left[levelSteps - 1], static_cast<float> (0.5 * to)) << "reached after 50 ms";
        EXPECT_FLOAT_EQ (ramp.left.back(), static_cast<float> (0.5 * to));
    }
}

TEST (ReferencePlayer, PositionReadsAsSecondsInTheFile)
{
    struct Case
    {
        double sampleRate;
        int rendered;
        double loopStart, expected;
    };
    // A rate of 0 plays at 44100 Hz.
    const Case cases[] = {{48000.0, 24000, 12.5, 13.0}, {0.0, 22050, 1.0, 1.5}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        ReferencePlayer player;
        player.prepare (c.sampleRate);
        auto loop = makeLoop (longLoop, 0.5f);
        loop->loopStartSeconds = c.loopStart;
        player.setBuffer (std::move (loop));
        renderJoined (player, c.rendered, 500);
        EXPECT_NEAR (player.getPositionSeconds(), c.expected, 1e-9);
    }
}

TEST (ReferencePlayer, UnplayableLoopIsReplacedAtOnceByTheNextOne)
{
    struct Case
    {
        const char* what;
        int channels, length;
    };
    const Case cases[] = {{"mono", 1, 1000}, {"empty", 2, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ReferencePlayer player;
        player.prepare (playerRate);
        player.setBuffer (makeLoop (c.length, 0.9f, c.channels));
        EXPECT_FALSE (renderPlayer (player, 256).produced);

        // Without the replacement, the good loop would wait forever behind a
        // fade-out that an unplayable loop never runs.
        player.setBuffer (makeLoop (longLoop, 0.5f));
        const auto block = renderPlayer (player, 1000);
        ASSERT_TRUE (block.produced);
        // The first sample of the fade-in has gain 1/480, so 0.5/480.
        EXPECT_NEAR (block.left[0], 0.5f / fadeSteps, 1e-6) << "fades in from silence";
        EXPECT_FLOAT_EQ (block.left.back(), 0.5f);
    }
}

//==============================================================================
// With every parking place taken the audio thread must not let go of any buffer:
// it holds back and catches up once the message thread frees a place.

TEST (ReferencePlayer, FullParkingDelaysATakeOverInsteadOfDroppingTheWaitingLoop)
{
    using Access = ReferencePlayerTestAccess;
    ReferencePlayer player;
    player.prepare (playerRate);
    player.setBuffer (makeLoop (longLoop, 0.1f));
    renderPlayer (player, 2000);
    player.setBuffer (makeLoop (longLoop, 0.2f));
    // This renders 10 of the 480 fade-out steps of 0.1.
    renderPlayer (player, 10); // 0.2 waits behind the fade-out of 0.1
    player.setBuffer (makeLoop (longLoop, 0.3f));
    // Filled after the hand-over of 0.3, so that taking 0.3 would need a place to park the waiting
    // 0.2.
    Access::fillParking (player, 9.0f);
    const int held = Access::held (player);

    const auto block = renderPlayer (player, 100);
    EXPECT_TRUE (block.produced);
    EXPECT_TRUE (Access::hasUntakenIncoming (player)) << "no place for the loop it would displace";
    EXPECT_EQ (Access::held (player), held);
    // Steps 0 to 9 came earlier, so this block's first sample is step 10, with gain 1 - 11/480.
    EXPECT_NEAR (block.left[0], 0.1 * (1.0 - 11.0 / fadeSteps), 1e-5) << "the fade-out goes on meanwhile";

    float last = 0.0f;
    // Each tick frees parked buffers and renders. 20 ticks of 256 samples cover the rest of the
    // fade plus a fade-in.
    for (int tick = 0; tick < 20 && last != 0.3f; ++tick)
    {
        player.freeRetired();
        last = renderPlayer (player, 256).left.back();
    }
    EXPECT_FLOAT_EQ (last, 0.3f);
    EXPECT_FALSE (Access::hasUntakenIncoming (player));
}

TEST (ReferencePlayer, FullParkingHoldsAFinishedFadeInSilence)
{
    using Access = ReferencePlayerTestAccess;
    ReferencePlayer player;
    player.prepare (playerRate);
    player.setBuffer (makeLoop (longLoop, 0.1f));
    renderPlayer (player, 2000);
    player.setBuffer (makeLoop (longLoop, 0.2f));
    Access::fillParking (player, 9.0f);
    const int held = Access::held (player);

    const auto fadeOut = renderPlayer (player, 1000);
    const auto held1 = renderPlayer (player, 500);
    EXPECT_TRUE (held1.produced);
    EXPECT_TRUE (isSilent (fadeOut, fadeSteps));
    // produced stays true because a loop is still active, though it is held at zero gain.
    EXPECT_TRUE (isSilent (held1)) << "the old loop stays silent while it cannot be parked";
    EXPECT_EQ (Access::held (player), held);

    player.freeRetired();
    // A one-sample block shows that the finished fade-out is only replaced by the waiting loop
    // after the block is written.
    EXPECT_TRUE (isSilent (renderPlayer (player, 1))) << "the switch happens at the end of this block";
    const auto fadeIn = renderPlayer (player, 1000);
    // 0.2 starts its fade-in at gain 1/480.
    EXPECT_NEAR (fadeIn.left[0], 0.2 / fadeSteps, 1e-6);
    EXPECT_FLOAT_EQ (fadeIn.left.back(), 0.2f);
}

TEST (ReferencePlayer, FullParkingKeepsAClearPendingAndSilent)
{
    using Access = ReferencePlayerTestAccess;
    ReferencePlayer player;
    player.prepare (playerRate);
    player.setBuffer (makeLoop (longLoop, 0.1f));
    renderPlayer (player, 2000);
    player.setBuffer (makeLoop (longLoop, 0.2f));
    renderPlayer (player, 10);

    // The clear leaves two loops to park, the active 0.1 and the waiting 0.2, before 0.3 can be
    // taken.
    player.clear();
    player.setBuffer (makeLoop (longLoop, 0.3f));
    Access::fillParking (player, 9.0f);
    const int held = Access::held (player);

    EXPECT_FALSE (renderPlayer (player, 256).produced) << "the cleared loops must not play on";
    EXPECT_TRUE (Access::hasUntakenIncoming (player)) << "the new loop waits until the clear is done";
    EXPECT_EQ (Access::held (player), held);

    player.freeRetired(); // room for one of the two cleared loops
    EXPECT_FALSE (renderPlayer (player, 256).produced);
    EXPECT_TRUE (Access::hasUntakenIncoming (player));
    // The freed place took one cleared loop, so one fewer buffer is held, and the second still
    // waits.
    EXPECT_EQ (Access::held (player), held - 1);

    player.freeRetired();
    const auto block = renderPlayer (player, 1000);
    ASSERT_TRUE (block.produced);
    EXPECT_NEAR (block.left[0], 0.3f / fadeSteps, 1e-6) << "the new loop starts at 0 with a fade-in";
    EXPECT_FLOAT_EQ (block.left.back(), 0.3f);
}

//==============================================================================
TEST (ReferencePlayer, RapidHandOversWithoutAudioThreadKeepOnlyTheNewest)
{
    ReferencePlayer player;
    player.prepare (playerRate);
    for (int i = 1; i <= 5000; ++i)
    {
        // Lengths vary between 64 and 363. Every seventh step also clears and every eleventh frees
        // parked buffers, all with no render in between.
        player.setBuffer (makeLoop (64 + i % 300, 0.25f));
        if (i % 7 == 0)
            player.clear();
        if (i % 11 == 0)
            player.freeRetired();
    }
    player.setBuffer (makeLoop (longLoop, 0.75f));
    // The only buffer left is the final loop waiting in incoming, so each loop replaced before the
    // audio thread took it was freed by the message-thread calls themselves.
    EXPECT_EQ (ReferencePlayerTestAccess::held (player), 1) << "every superseded loop was freed at once";

    EXPECT_FLOAT_EQ (renderJoined (player, 2000, 500).left.back(), 0.75f);
}

TEST (ReferencePlayerThreaded, RapidHandOversWhileTheAudioThreadRuns)
{
    ReferencePlayer player;
    player.prepare (playerRate);

    std::atomic<bool> stop {false};
    std::atomic<size_t> audioThreadAllocations {0};
    std::atomic<int> blocksRendered {0};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> out (2, 128);
            // Created on the audio thread, so its count covers that thread's render calls, which
            // the test expects to stay at 0.
            AllocationCounter counter;
            while (!stop.load())
            {
                // Block sizes cycle from 1 to 128, staying within the 128-sample buffer and moving
                // seams and fades across block edges.
                player.render (out, 1 + blocksRendered.load() % 128);
                ++blocksRendered;
            }
            audioThreadAllocations = counter.count();
        });

    // A fixed seed makes the sequence repeatable. Cases 3 to 5 all hand over, so half of the
    // operations are setBuffer calls.
    juce::Random random (42);
    for (int i = 0; i < 20000; ++i)
    {
        switch (random.nextInt (6))
        {
            case 0:
                player.clear();
                break;
            case 1:
                player.freeRetired();
                break;
            case 2:
                player.levelDb = -random.nextFloat() * 30.0f;
                break;
            default:
                player.setBuffer (makeLoop (1 + random.nextInt (2000), 0.25f));
                break;
        }
        if (i % 64 == 0)
            std::this_thread::yield();
    }

    // Waits for 5000 blocks so that rendering overlaps the message-thread calls before the thread
    // stops.
    while (blocksRendered.load() < 5000)
        std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_EQ (audioThreadAllocations.load(), 0u);

    // The player still works and the newest loop wins; whatever it parked is freed
    // as the message thread catches up, and the rest by the destructor.
    player.levelDb = 0.0f;
    player.setBuffer (makeLoop (longLoop, 0.75f));
    float last = 0.0f;
    for (int tick = 0; tick < 20 && last != 0.75f; ++tick)
    {
        player.freeRetired();
        last = renderJoined (player, 3000, 500).left.back();
    }
    EXPECT_FLOAT_EQ (last, 0.75f);

    // Whatever is still parked drains one place per timer tick.
    for (int tick = 0; tick <= ReferencePlayer::numOverflowSlots; ++tick)
    {
        player.freeRetired();
        renderPlayer (player, 64);
    }
    player.freeRetired();
    EXPECT_EQ (ReferencePlayerTestAccess::held (player), 1) << "only the playing loop is left";
}

TEST (ReferencePlayer, RenderDoesNotAllocate)
{
    ReferencePlayer player;
    player.prepare (playerRate);

    std::vector<std::unique_ptr<LoopBuffer>> loops;
    // Built before the counter exists, so only the player calls below run while it counts. Lengths
    // from 300 mean a 512-sample block crosses the seam each time.
    for (int i = 0; i < 6 + ReferencePlayer::numOverflowSlots; ++i)
        loops.push_back (makeLoop (300 + i, 0.1f * (i + 1))); // short: the seam comes every block
    juce::AudioBuffer<float> out (2, 512);

    AllocationCounter counter;
    player.setBuffer (std::move (loops[0]));
    player.render (out, 512);
    player.levelDb = -6.0f;
    player.render (out, 512);
    player.setBuffer (std::move (loops[1]));
    player.render (out, 100);
    player.setBuffer (std::move (loops[2]));
    player.render (out, 512);
    player.clear();
    player.setBuffer (std::move (loops[3]));
    // Block sizes from 1 to 476 take the fade-in and seams through many block boundaries.
    for (int i = 0; i < 20; ++i)
        player.render (out, 1 + i * 25);

    // Held back by full parking, then catching up.
    player.setBuffer (std::move (loops[4]));
    player.render (out, 10);
    player.setBuffer (std::move (loops[5]));
    // park only takes loops while places are free. Any loop it refuses stays in the vector and is
    // freed with it after the test.
    for (int i = 6; i < static_cast<int> (loops.size()); ++i)
        ReferencePlayerTestAccess::park (player, loops[static_cast<size_t> (i)]);
    for (int i = 0; i < 10; ++i)
    {
        player.render (out, 512);
        player.freeRetired();
    }
    EXPECT_EQ (counter.count(), 0u);
}
