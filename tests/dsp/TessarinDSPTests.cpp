/*
 * Tests TessarinDSP as a whole chain: its setters for gain, mix, channel mode, output enables,
 * transient length and bypass, together with prepare, process, the meters and the two audition
 * stages it exposes as public members. Most tests build a chain with makeDsp, whose setters run
 * before prepare, then feed blocks through process and check the output either bit for bit or as a
 * gain factor. The threaded tests call the setters from the test thread while a second thread runs
 * process. AllocationCounter scopes check that process allocates nothing once the chain is
 * prepared.
 */
#include "AllocationCounter.h"
#include "dsp/ChannelMode.h"
#include "dsp/TessarinDSP.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr double dspSampleRate = 48000.0;
constexpr int dspBlockSize = 480;     // 10 ms at 48 kHz
constexpr int gainRampSamples = 2400; // 50 ms at 48 kHz

// Defaults to 480-sample blocks, two channels and 48 kHz; tests override the block size or channel
// count to exercise blocks longer than prepared and extra channels.
juce::dsp::ProcessSpec makeSpec (int maxBlock = dspBlockSize, int channels = 2, double rate = dspSampleRate)
{
    return {rate, static_cast<juce::uint32> (maxBlock), static_cast<juce::uint32> (channels)};
}

/** A chain set up the way the parameter listener leaves it: unity gain, fully wet. */
std::unique_ptr<TessarinDSP> makeDsp (float gainDb = 0.0f, float mix = 1.0f)
{
    auto dsp = std::make_unique<TessarinDSP>();
    dsp->setGainDb (gainDb);
    dsp->setMix (mix);
    dsp->setTransientLengthMs (1.0f);
    return dsp;
}

} // namespace

// With no channel mode or audition stage set, a 0 dB, fully wet chain must return the input bit
// for bit.
TEST (TessarinDSP, DefaultChainIsBitTransparent)
{
    auto dsp = makeDsp();
    dsp->prepare (makeSpec());
    const auto input = TestSignals::makeNoise (2, dspBlockSize, 1, 0.8f);
    auto output = input;
    dsp->process (output);
    EXPECT_TRUE (TestSignals::bitIdentical (input, output));
}

TEST (TessarinDSP, BypassIsBitExactAndHoldsTheMeters)
{
    // Non-trivial settings (+6 dB, half wet, tonal/transient and a band-pass stage) make sure
    // every meter has moved before the bypass.
    auto dsp = makeDsp (6.0f, 0.5f);
    dsp->setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    dsp->prepare (makeSpec());
    dsp->auditionStage1.setTargets (true, 1000.0f, 4.0f, false);

    // Ten 10 ms blocks of noise give the meters values to hold.
    for (int i = 0; i < 10; ++i)
    {
        auto warmUp = TestSignals::makeNoise (2, dspBlockSize, 100 + i, 0.5f);
        dsp->process (warmUp);
    }
    const float mid = dsp->getMidPeakDb();
    const float side = dsp->getSidePeakDb();
    const float dc = dsp->dcLevelDb.load();
    const float momentary = dsp->loudness.getMomentaryLufs();

    // While bypassed, a different and louder signal must pass bit-exact and leave all four meter
    // readings exactly as they were, compared with EXPECT_EQ rather than a tolerance.
    dsp->setBypassed (true);
    for (int i = 0; i < 10; ++i)
    {
        const auto input = TestSignals::makeSine (2, dspBlockSize, 3000.0, dspSampleRate, 0.9f);
        auto output = input;
        dsp->process (output);
        ASSERT_TRUE (TestSignals::bitIdentical (input, output));
    }
    EXPECT_EQ (dsp->getMidPeakDb(), mid);
    EXPECT_EQ (dsp->getSidePeakDb(), side);
    EXPECT_EQ (dsp->dcLevelDb.load(), dc);
    EXPECT_EQ (dsp->loudness.getMomentaryLufs(), momentary);

    // Once the bypass is off, the +6 dB gain and the audition stage change the block again.
    dsp->setBypassed (false);
    const auto input = TestSignals::makeNoise (2, dspBlockSize, 9, 0.5f);
    auto output = input;
    dsp->process (output);
    EXPECT_FALSE (TestSignals::bitIdentical (input, output));
}

struct GainStep
{
    int atSample; // a multiple of blockSize
    float db;
};

struct GainCase
{
    const char* name;
    float dbBeforePrepare;
    std::vector<GainStep> steps;
    std::vector<std::pair<int, float>> expectedGainAt;
};

TEST (TessarinDSP, GainChangesAreFiftyMillisecondLinearRamps)
{
    const float up = TestSignals::gainOfDb (12.0f);
    const float half = TestSignals::gainOfDb (-6.0f);
    // The first ramp runs three 480-sample blocks, 1440 of its 2400 samples, before the second
    // change. With up ≈ 3.981, afterSecond = 1 + 2.981 × 0.6 ≈ 2.789, which is where the ramp back
    // to unity starts.
    const float afterSecond =
        1.0f + (up - 1.0f) * 1440.0f / gainRampSamples; // where the first ramp was stopped

    // The ramp advances before its first sample, so sample 0 is already 1/2400 of the way, sample
    // 1199 is halfway and sample 2399 has arrived; the −100 dB case expects exactly zero, not just
    // a very small gain.
    const GainCase cases[] = {
        {"+12 dB during playback",
         0.0f,
         {{0, 12.0f}},
         {{0, 1.0f + (up - 1.0f) / gainRampSamples},
          {1199, 1.0f + (up - 1.0f) * 0.5f},
          {2399, up},
          {4000, up}}},
        {"a second change continues from the present value",
         0.0f,
         {{0, 12.0f}, {1440, 0.0f}},
         {{1439, afterSecond},
          {1440 + 1199, afterSecond + (1.0f - afterSecond) * 0.5f},
          {1440 + 2399, 1.0f}}},
        {"after prepare the gain applies at once and a change starts from it",
         -6.0f,
         {{960, 0.0f}},
         {{0, half}, {959, half}, {960 + 1199, half + (1.0f - half) * 0.5f}, {960 + 2399, 1.0f}}},
        {"-100 dB is exact silence", 0.0f, {{0, -100.0f}}, {{2399, 0.0f}, {4000, 0.0f}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto dsp = makeDsp (c.dbBeforePrepare);
        dsp->prepare (makeSpec());

        // A constant input through mid/side with both outputs on reads the gain sample by sample.
        std::vector<float> gains;
        // Ten blocks make 4800 samples; a step fires only when its sample equals a block start, so
        // the gain changes between blocks as a host would change it.
        for (int start = 0; start < 4800; start += dspBlockSize)
        {
            for (const auto& step : c.steps)
                if (step.atSample == start)
                    dsp->setGainDb (step.db);
            auto buffer = TestSignals::makeConstant (2, dspBlockSize, 0.5f);
            dsp->process (buffer);
            for (int i = 0; i < dspBlockSize; ++i)
                gains.push_back (buffer.getSample (0, i) / 0.5f);
        }

        for (const auto& [sample, expected] : c.expectedGainAt)
        {
            // A relative tolerance of expected × 1e-4 would be zero for a zero target, so silence
            // is compared exactly.
            if (expected == 0.0f)
                EXPECT_EQ (gains[static_cast<size_t> (sample)], 0.0f) << "sample " << sample;
            else
                EXPECT_NEAR (gains[static_cast<size_t> (sample)], expected, expected * 1.0e-4f)
                    << "sample " << sample;
        }
    }
}

TEST (TessarinDSP, DryWetBlendsThePreGainSignal)
{
    struct Case
    {
        float mix, gainDb, expectedFactor;
    };
    // The gain is set before prepare, so it applies at once and the factor is constant from sample
    // 0. The dry signal is taken before the gain, so factor = mix × gain + (1 − mix); for example,
    // mix 0.5 at +6 dB gives 0.5 × 1.995 + 0.5 ≈ 1.498.
    const Case cases[] = {
        {0.0f, 12.0f, 1.0f}, // fully dry is the block before the gain stage
        {0.5f, 6.0f, 0.5f * TestSignals::gainOfDb (6.0f) + 0.5f},
        {1.0f, 6.0f, TestSignals::gainOfDb (6.0f)},
        {-0.5f, 6.0f, 1.0f},                        // limited to 0
        {1.5f, 6.0f, TestSignals::gainOfDb (6.0f)}, // limited to 1
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << ", gain " << c.gainDb << " dB");
        auto dsp = makeDsp (c.gainDb, c.mix);
        dsp->prepare (makeSpec());
        const auto input = TestSignals::makeNoise (2, dspBlockSize, 3, 0.3f);
        auto output = input;
        dsp->process (output);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < dspBlockSize; ++i)
                ASSERT_NEAR (output.getSample (ch, i), input.getSample (ch, i) * c.expectedFactor, 1.0e-6f);
    }
}

// Prepared for 256 samples, then given 1000 in one call: the whole block must get the same factor
// as a normal one, and the call must not allocate to handle the extra length.
TEST (TessarinDSP, BlocksLongerThanPreparedAreProcessedWhole)
{
    struct Case
    {
        float mix, gainDb, expectedFactor;
    };
    const Case cases[] = {{0.0f, 12.0f, 1.0f},
                          {0.5f, 6.0f, 0.5f * TestSignals::gainOfDb (6.0f) + 0.5f},
                          {1.0f, -6.0f, TestSignals::gainOfDb (-6.0f)}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << ", gain " << c.gainDb << " dB");
        auto dsp = makeDsp (c.gainDb, c.mix);
        dsp->prepare (makeSpec (256));
        const auto input = TestSignals::makeNoise (2, 1000, 4, 0.3f);
        auto output = input;
        {
            // The counter's scope covers only the process call.
            AllocationCounter allocations;
            dsp->process (output);
            EXPECT_EQ (allocations.count(), 0u);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (ch, i), input.getSample (ch, i) * c.expectedFactor, 1.0e-6f)
                    << "channel " << ch << " sample " << i;
    }
}

TEST (TessarinDSP, ChannelsBeyondThePreparedOnesPassUntouched)
{
    // Prepared for two channels but fed four: channels 2 and 3 pass as given, while channel 0
    // still gets the +6 dB gain.
    auto dsp = makeDsp (6.0f);
    dsp->prepare (makeSpec (dspBlockSize, 2));
    const auto input = TestSignals::makeNoise (4, dspBlockSize, 12, 0.5f);
    auto output = input;
    dsp->process (output);
    for (int ch : {2, 3})
        EXPECT_EQ (std::memcmp (input.getReadPointer (ch), output.getReadPointer (ch),
                                sizeof (float) * dspBlockSize),
                   0);
    EXPECT_NEAR (output.getSample (0, 10), input.getSample (0, 10) * TestSignals::gainOfDb (6.0f), 1.0e-6f);
}

TEST (TessarinDSP, MonoBuffersPassTheSplittingModesAndKeepTheStereoMeters)
{
    for (int mode : {0, 1, 2})
    {
        SCOPED_TRACE (mode);
        auto dsp = makeDsp();
        // The three splitting modes with both outputs off, prepared for one channel.
        dsp->setChannelMode (mode);
        dsp->setPrimaryOutputEnabled (false);
        dsp->setSecondaryOutputEnabled (false);
        dsp->prepare (makeSpec (dspBlockSize, 1));

        auto stereo = TestSignals::makeSine (2, dspBlockSize, 440.0, dspSampleRate, 0.5f);
        // A first stereo block sets the mid and side meters; the mono blocks that follow must
        // leave them exactly as they were.
        dsp->process (stereo);
        const float mid = dsp->getMidPeakDb();
        const float side = dsp->getSidePeakDb();

        for (int i = 0; i < 50; ++i)
        {
            // A tone for the loudness meter (which ignores DC) riding on DC for the DC meter.
            auto input = TestSignals::makeSine (1, dspBlockSize, 1000.0, dspSampleRate, 0.25f);
            for (int s = 0; s < dspBlockSize; ++s)
                input.addSample (0, s, 0.25f);
            auto output = input;
            dsp->process (output);
            // Bit identity with both outputs off shows that a mono block skips the split entirely.
            ASSERT_TRUE (TestSignals::bitIdentical (input, output));
        }
        EXPECT_EQ (dsp->getMidPeakDb(), mid);
        EXPECT_EQ (dsp->getSidePeakDb(), side);
        EXPECT_GT (dsp->dcLevelDb.load(), -100.0f) << "the DC meter reads channel 0";
        EXPECT_GT (dsp->loudness.getMomentaryLufs(), -100.0f) << "the loudness meter reads channel 0";
    }
}

TEST (TessarinDSP, MetersReadTheBlockBeforeTheGain)
{
    auto dsp = makeDsp (-20.0f);
    dsp->prepare (makeSpec());

    // L = 0.5, R = 0: mid and side both peak at 0.25 (-12 dB), whatever the gain.
    juce::AudioBuffer<float> buffer (2, dspBlockSize);
    buffer.clear();
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, dspBlockSize);
    dsp->process (buffer);
    // 20·log10(0.25) ≈ −12.04 dB; these readings would be lower if the meters read the block after
    // the −20 dB gain.
    EXPECT_NEAR (dsp->getMidPeakDb(), -12.04f, 0.01f);
    EXPECT_NEAR (dsp->getSidePeakDb(), -12.04f, 0.01f);
    EXPECT_GT (dsp->dcLevelDb.load(), -100.0f);

    juce::AudioBuffer<float> empty (2, 0);
    // An empty block drops both peak meters to their −100 dB floor.
    dsp->process (empty);
    EXPECT_EQ (dsp->getMidPeakDb(), -100.0f);
    EXPECT_EQ (dsp->getSidePeakDb(), -100.0f);

    // A NaN or infinity poisons the DC states for one block only.
    auto poisoned = TestSignals::makeConstant (2, dspBlockSize, 0.5f);
    poisoned.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 7, std::numeric_limits<float>::infinity());
    dsp->process (poisoned);
    // The DC meter reads −100 for the poisoned block, and the next clean block of 0.5 DC reads
    // above that again.
    EXPECT_EQ (dsp->dcLevelDb.load(), -100.0f);
    auto clean = TestSignals::makeConstant (2, dspBlockSize, 0.5f);
    dsp->process (clean);
    EXPECT_GT (dsp->dcLevelDb.load(), -100.0f);
}

TEST (TessarinDSP, ModeChangesReachTheAudioThread)
{
    struct Case
    {
        const char* name;
        std::vector<int> modes; // given before the next block; the last must win
        bool expectLeftSilent, expectRightSilent;
    };
    // Primary off, secondary on, on independent noise.
    const Case cases[] = {
        {"left/right", {1}, true, false},
        {"two quick changes: only the second arrives", {1, 3}, true, true},
        {"three quick changes", {3, 0, 1}, true, false},
        {"an unknown mode runs as mid/side", {7}, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto dsp = makeDsp();
        dsp->setPrimaryOutputEnabled (false);
        dsp->prepare (makeSpec());
        auto first = TestSignals::makeNoise (2, dspBlockSize, 5, 0.5f);
        // A first block runs before the changes, so they reach a chain that is already processing.
        dsp->process (first);

        for (int mode : c.modes)
            dsp->setChannelMode (mode);
        // getChannelMode returns the last value given, even the unknown 7.
        EXPECT_EQ (dsp->getChannelMode(), c.modes.back());

        auto output = TestSignals::makeNoise (2, dspBlockSize, 6, 0.5f);
        dsp->process (output);
        EXPECT_EQ (output.getMagnitude (0, 0, dspBlockSize) == 0.0f, c.expectLeftSilent);
        EXPECT_EQ (output.getMagnitude (1, 0, dspBlockSize) == 0.0f, c.expectRightSilent);
    }
}

TEST (TessarinDSPThreaded, ModeChangesRacingTheAudioThreadLoseNoStrategy)
{
    // Leaks show up under the leak checker; here the output must also stay sound throughout.
    auto dsp = makeDsp();
    // 64-sample blocks let the audio thread process many blocks while the mode changes run.
    dsp->prepare (makeSpec (64));
    std::atomic<bool> done {false};

    std::thread audio (
        [&]
        {
            auto buffer = TestSignals::makeNoise (2, 64, 1, 0.5f);
            while (!done.load())
            {
                dsp->process (buffer);
                for (int i = 0; i < 64; ++i)
                    if (!std::isfinite (buffer.getSample (0, i)))
                        std::abort();
            }
        });

    for (int i = 0; i < 20000; ++i)
        dsp->setChannelMode (i % 4);
    // The last mode set before stopping is left/right; after the join, turning primary off must
    // silence the left and keep the right, which shows that mode was the one in force.
    dsp->setChannelMode (static_cast<int> (ChannelMode::leftRight));
    done.store (true);
    audio.join();

    dsp->setPrimaryOutputEnabled (false);
    auto output = TestSignals::makeNoise (2, 64, 2, 0.5f);
    dsp->process (output);
    EXPECT_EQ (output.getMagnitude (0, 0, 64), 0.0f);
    EXPECT_GT (output.getMagnitude (1, 0, 64), 0.0f);
}

TEST (TessarinDSPThreaded, SettersFromAnotherThreadWhileProcessing)
{
    // Every setter runs against a live audio thread (host automation and editor gestures do). The
    // output must stay finite throughout, and once the writer stops, the values it set last must
    // be the ones in force: after a settling time the chain sounds exactly like one that was given
    // those values from the start. The last round differs from every earlier one, so a lost or
    // stale write shows.
    struct Settings
    {
        float gainDb, mix, transientMs;
        bool primary, secondary;
        bool stage1On;
        float stage1Hz, stage1Q;
        bool stage2On;
        float stage2Hz, stage2Q;
        bool stage2Notch;

        // Applies every setting through the public setters in a fixed order; stage 1 is never a
        // notch.
        void applyTo (TessarinDSP& dsp) const
        {
            dsp.setGainDb (gainDb);
            dsp.setMix (mix);
            dsp.setTransientLengthMs (transientMs);
            dsp.setPrimaryOutputEnabled (primary);
            dsp.setSecondaryOutputEnabled (secondary);
            dsp.auditionStage1.setTargets (stage1On, stage1Hz, stage1Q, false);
            dsp.auditionStage2.setTargets (stage2On, stage2Hz, stage2Q, stage2Notch);
        }
    };
    const Settings beforeLast {-12.0f, 0.2f, 1.0f,  false,   true, true,
                               300.0f, 4.0f, false, 1000.0f, 1.0f, false};
    // last lies outside every random range: gain +6 dB against −12 to 0, mix 1 against below 0.5,
    // transient 8 ms against 0.1 to 5, and stage 2 at 5 kHz against 20 to 2020 Hz. A random value
    // still in force would therefore show.
    const Settings last {6.0f, 1.0f, 8.0f, true, false, false, 300.0f, 4.0f, true, 5000.0f, 2.0f, true};

    auto dsp = makeDsp();
    dsp->setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    dsp->prepare (makeSpec (128));
    // nonFinite is set on the audio thread and read only after the join.
    std::atomic<bool> done {false}, nonFinite {false};

    std::thread audio (
        [&]
        {
            const auto input = TestSignals::makeNoise (2, 128, 1, 0.5f);
            while (!done.load())
            {
                auto block = input;
                dsp->process (block);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 128; ++i)
                        if (!std::isfinite (block.getSample (ch, i)))
                            nonFinite = true;
            }
        });

    juce::Random random (17);
    for (int i = 0; i < 20000; ++i)
    {
        // Ranges: gain −12 to 0 dB, mix 0 to 0.5, transient 0.1 to 5 ms, both frequencies 20 to
        // 2020 Hz and both Q values 0.5 to 10.5.
        const Settings randomSettings {random.nextFloat() * 12.0f - 12.0f,
                                       random.nextFloat() * 0.5f,
                                       0.1f + random.nextFloat() * 4.9f,
                                       random.nextBool(),
                                       random.nextBool(),
                                       random.nextBool(),
                                       20.0f + random.nextFloat() * 2000.0f,
                                       0.5f + random.nextFloat() * 10.0f,
                                       random.nextBool(),
                                       20.0f + random.nextFloat() * 2000.0f,
                                       0.5f + random.nextFloat() * 10.0f,
                                       random.nextBool()};
        randomSettings.applyTo (*dsp);
    }
    beforeLast.applyTo (*dsp);
    last.applyTo (*dsp);
    done.store (true);
    audio.join();
    EXPECT_FALSE (nonFinite.load());

    auto reference = makeDsp();
    reference->setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    // The reference gets the same mode and the last settings before prepare, so it starts in that
    // state instead of reaching it.
    last.applyTo (*reference);
    reference->prepare (makeSpec (128));

    // Four seconds outlast every ramp and envelope of the chain (the slowest, the audition stage's
    // level tracking, has a 0.35 s time constant).
    const auto input = TestSignals::makeNoise (2, 48000 * 4, 2, 0.5f);
    juce::AudioBuffer<float> block (2, 128), expected (2, 128);
    // The 192000 samples split evenly into 1500 blocks of 128; both chains see the same input, and
    // only the final block is compared.
    for (int start = 0; start + 128 <= input.getNumSamples(); start += 128)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            block.copyFrom (ch, 0, input, ch, start, 128);
            expected.copyFrom (ch, 0, input, ch, start, 128);
        }
        dsp->process (block);
        reference->process (expected);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 128; ++i)
            ASSERT_NEAR (block.getSample (ch, i), expected.getSample (ch, i), 1.0e-3f) << "channel " << ch;
    EXPECT_GT (block.getMagnitude (0, 128), 0.01f) << "a silent chain would match any settings";
}

TEST (TessarinDSP, TransientLengthFollowsTheSampleRate)
{
    // A one-pole coefficient from a time constant in samples: 1 ms at 48 kHz is 48 samples, giving
    // 1 − e^(−1/48) ≈ 0.0206, while at 96 kHz, 96 samples give about 0.0104.
    const auto coefficient = [] (double rate, double ms)
    { return static_cast<float> (1.0 - std::exp (-1.0 / (rate * ms * 0.001))); };

    struct Case
    {
        const char* name;
        bool setBeforeFirstPrepare;
        float ms;
        std::vector<double> preparedRates;
        float expected;
    };
    // A chain constructed directly rather than through makeDsp reports 0.02 until a length is
    // given.
    const Case cases[] = {
        {"never given keeps the default", false, 0.0f, {48000.0}, 0.02f},
        {"given before the first prepare", true, 1.0f, {48000.0}, coefficient (48000.0, 1.0)},
        {"given while prepared", false, 2.0f, {48000.0}, coefficient (48000.0, 2.0)},
        {"a new rate recomputes it", true, 1.0f, {44100.0, 96000.0}, coefficient (96000.0, 1.0)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TessarinDSP dsp;
        if (c.setBeforeFirstPrepare)
            dsp.setTransientLengthMs (c.ms);
        for (double rate : c.preparedRates)
            dsp.prepare (makeSpec (dspBlockSize, 2, rate));
        // A length given while prepared is checked only after a block has run.
        if (!c.setBeforeFirstPrepare && c.ms > 0.0f)
        {
            dsp.setTransientLengthMs (c.ms);
            auto buffer = TestSignals::makeConstant (2, 16, 0.0f);
            dsp.process (buffer);
        }
        EXPECT_NEAR (dsp.getFastCoefficient(), c.expected, 1.0e-6f);
    }
}

TEST (TessarinDSP, AuditionStagesRunInTheChain)
{
    auto dsp = makeDsp();
    dsp->prepare (makeSpec());
    // Stage 2 is a notch at the tone's frequency, and stage 1 stays off.
    dsp->auditionStage2.setTargets (true, 1000.0f, 2.0f, true); // notch out the tone

    float levelDb = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        juce::AudioBuffer<float> buffer (2, dspBlockSize);
        // The start offset keeps the sine continuous across blocks, so the notch sees one unbroken
        // tone.
        TestSignals::fillSine (buffer, 1000.0, dspSampleRate, 0.5f, static_cast<int64_t> (i) * dspBlockSize);
        dsp->process (buffer);
        levelDb = TestSignals::rmsDb (buffer, 0);
    }
    // The last of 20 blocks, 200 ms in, must read below −40 dB, where the unfiltered tone would
    // read about −9 dB.
    EXPECT_LT (levelDb, -40.0f);
}

TEST (TessarinDSP, ProcessNeverAllocatesAfterPrepare)
{
    auto dsp = makeDsp (0.0f, 0.5f);
    dsp->setChannelMode (static_cast<int> (ChannelMode::tonalTransient));
    dsp->prepare (makeSpec (512));
    dsp->auditionStage1.setTargets (true, 800.0f, 3.0f, false);
    dsp->auditionStage2.setTargets (true, 2500.0f, 1.0f, true);

    auto buffer = TestSignals::makeNoise (2, 512, 21, 0.5f);
    size_t allocations = 0;
    const auto processCounted = [&] (juce::AudioBuffer<float>& block)
    {
        AllocationCounter counter;
        dsp->process (block);
        allocations += counter.count();
    };

    // Over 200 blocks, changes arrive at different periods (gain every 7, mix every 11, mode every
    // 17, and enables, transient length and stage 1 every 5), so several kinds of change often
    // land on the same block.
    for (int i = 0; i < 200; ++i)
    {
        // Changes between blocks, as the message thread or host automation would make them.
        if (i % 7 == 0)
            dsp->setGainDb (static_cast<float> (i % 13) - 6.0f);
        if (i % 11 == 0)
            dsp->setMix (static_cast<float> (i % 5) / 4.0f);
        if (i % 17 == 0)
            dsp->setChannelMode (i % 4);
        if (i % 5 == 0)
        {
            dsp->setPrimaryOutputEnabled (i % 10 != 0);
            dsp->setTransientLengthMs (0.5f + static_cast<float> (i % 9));
            dsp->auditionStage1.setTargets (i % 3 != 0, 200.0f + 10.0f * static_cast<float> (i), 3.0f,
                                            i % 2 == 0);
        }
        processCounted (buffer);
    }

    // A 2000-sample block, beyond the 512 prepared, and a process call after reset must not
    // allocate either.
    auto longBlock = TestSignals::makeNoise (2, 2000, 22, 0.5f);
    processCounted (longBlock);
    dsp->reset();
    processCounted (buffer);

    EXPECT_EQ (allocations, 0u);
}
