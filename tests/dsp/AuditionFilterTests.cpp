/*
 * Exercises AuditionFilter on its own. Each test prepares a fresh filter at 48 kHz, sets its
 * targets, feeds test signals through runBlocks in 512-sample pieces, then checks the output or
 * the filter's getters. The getters report the values the filter is working with, so they are read
 * only after at least one block has run. meanSquare measures power across all channels, so a
 * compensated band can be compared with the input level.
 */
#include "dsp/AuditionFilter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double auditionSampleRate = 48000.0;
constexpr int auditionBlockSize = 512;

// Passes the block size as the maximum block and defaults to two channels; the channel-limit test
// prepares only one so that channel 1 lies beyond the prepared ones.
void prepareFilter (AuditionFilter& filter, int channels = 2)
{
    filter.prepare ({auditionSampleRate, static_cast<juce::uint32> (auditionBlockSize),
                     static_cast<juce::uint32> (channels)});
}

/** Runs the whole buffer through the filter in host-sized blocks. */
void runBlocks (AuditionFilter& filter, juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> whole (buffer);
    // The last piece is shorter when the length is not a multiple of 512, so 1000 samples run as
    // 512 then 488; every piece views the buffer's own memory, so the output lands in place.
    for (int start = 0; start < buffer.getNumSamples(); start += auditionBlockSize)
    {
        auto block = whole.getSubBlock (
            static_cast<size_t> (start),
            static_cast<size_t> (std::min (auditionBlockSize, buffer.getNumSamples() - start)));
        filter.process (AuditionFilter::Context (block));
    }
}

// Averages squared samples over every channel in [start, start + length), accumulating in double;
// the result is a power ratio against full scale, not dB.
double meanSquare (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    return sum / (buffer.getNumChannels() * length);
}
} // namespace

// Each case uses a fresh filter, so no clamped value carries into the next; one block is enough
// for the active cutoff and Q to show the limits of 10 Hz to 0.49 × sample rate and Q 0.1 to 30.
TEST (AuditionFilter, TargetsAreLimitedToTheUsableRange)
{
    struct Case
    {
        float frequency, q, expectedCutoff, expectedQ;
    };
    const Case cases[] = {
        {5.0f, 1.0f, 10.0f, 1.0f},        // below 10 Hz works at 10 Hz
        {30000.0f, 1.0f, 23520.0f, 1.0f}, // above 0.49 x 48 kHz works at 23520 Hz
        {1000.0f, 100.0f, 1000.0f, 30.0f},
        {1000.0f, 0.01f, 1000.0f, 0.1f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz, Q " << c.q);
        AuditionFilter filter;
        prepareFilter (filter);
        filter.setTargets (true, c.frequency, c.q, false);
        auto buffer = TestSignals::makeNoise (2, auditionBlockSize, 1, 0.1f);
        runBlocks (filter, buffer);
        EXPECT_FLOAT_EQ (filter.getActiveCutoff(), c.expectedCutoff);
        EXPECT_FLOAT_EQ (filter.getActiveQ(), c.expectedQ);
        // Clamped settings must also give finite output; only channel 0 is checked.
        for (int i = 0; i < auditionBlockSize; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    }
}

TEST (AuditionFilter, BandPassKeepsTheBandAndNotchRemovesIt)
{
    // Uncompensated fourth-order response at the centre and a decade below it.
    struct Case
    {
        bool notch;
        double toneHz;
        float minDb, maxDb;
    };
    const Case cases[] = {
        {false, 1000.0, -0.5f, 0.5f},
        {false, 100.0, -200.0f, -35.0f},
        {true, 1000.0, -200.0f, -40.0f},
        {true, 100.0, -0.5f, 0.5f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.notch ? "notch " : "band-pass ") << c.toneHz << " Hz");
        AuditionFilter filter;
        // Turned off before prepare so the measured level is the raw filter response, not one
        // lifted back toward the input.
        filter.levelCompensation = false;
        prepareFilter (filter);
        filter.setTargets (true, 1000.0f, 2.0f, c.notch);
        auto buffer = TestSignals::makeSine (2, 48000, c.toneHz, auditionSampleRate, 0.5f);
        runBlocks (filter, buffer);
        // Subtracting the 0.5-amplitude sine's own level (0.5/√2, about −9.03 dB) leaves the
        // filter's gain in dB: the band-pass passes 1 kHz within ±0.5 dB and cuts 100 Hz by at
        // least 35 dB, and the notch does the reverse.
        const float gainDb =
            TestSignals::rmsDb (buffer, 0, 24000) - juce::Decibels::gainToDecibels (0.5f / std::sqrt (2.0f));
        EXPECT_GE (gainDb, c.minDb);
        EXPECT_LE (gainDb, c.maxDb);
    }
}

TEST (AuditionFilter, CompensationBringsANarrowBandBackToTheInputLevel)
{
    AuditionFilter filter;
    prepareFilter (filter);
    // Q 10 at 1 kHz keeps only a narrow slice of the noise, so without compensation the output
    // would sit well below the input.
    filter.setTargets (true, 1000.0f, 10.0f, false);

    const auto input = TestSignals::makeNoise (2, 96000, 42, 0.25f);
    auto output = input;
    runBlocks (filter, output);

    const double inputPower = meanSquare (input, 0, input.getNumSamples());
    // Only the second second of output, samples 48000 to 95999, is measured, which gives the
    // compensation time to settle; its power must be within ±2 dB of the input's.
    const double levelDb = 10.0 * std::log10 (meanSquare (output, 48000, 48000) / inputPower);
    EXPECT_NEAR (levelDb, 0.0, 2.0) << "the band plays about as loud as the full signal";
    EXPECT_LE (filter.getAppliedGain(), AuditionFilter::maximumGain);

    // No 30 ms stretch may exceed 3 times (+4.8 dB) the input's power, beyond the short attack.
    const int window = 1440;
    for (int start = 24000; start + window <= output.getNumSamples(); start += window / 2)
        ASSERT_LE (meanSquare (output, start, window), inputPower * 3.0 * 1.15) << "window at " << start;
}

TEST (AuditionFilter, CompensationNeverBoostsBeyondItsLimits)
{
    struct Case
    {
        const char* name;
        juce::AudioBuffer<float> input;
        float expectedTargetGain;
    };
    Case cases[] = {
        // Nothing in the band: the gain wants to be huge and stops at +30 dB.
        {"tone far outside the band", TestSignals::makeSine (2, 48000, 100.0, auditionSampleRate, 0.5f),
         AuditionFilter::maximumGain},
        // Input power at or below 1e-8: nothing is boosted.
        {"silence", juce::AudioBuffer<float> (2, 48000), 1.0f},
        {"noise below -80 dBFS", TestSignals::makeNoise (2, 48000, 9, 1.0e-4f), 1.0f},
    };
    // A newly constructed AudioBuffer's contents are not initialised, so the silence case is
    // cleared before use.
    cases[1].input.clear();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AuditionFilter filter;
        prepareFilter (filter);
        // A narrow band at 10 kHz, Q 30, far above the 100 Hz tone, drives the wanted gain to its
        // limit.
        filter.setTargets (true, 10000.0f, 30.0f, false);

        juce::dsp::AudioBlock<float> whole (c.input);
        float largestApplied = 0.0f;
        for (int start = 0; start < c.input.getNumSamples(); start += auditionBlockSize)
        {
            const auto length = std::min (auditionBlockSize, c.input.getNumSamples() - start);
            auto block = whole.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (length));
            filter.process (AuditionFilter::Context (block));
            // The largest gain over all blocks is kept, because the final value alone would hide
            // an overshoot along the way.
            largestApplied = std::max (largestApplied, filter.getAppliedGain());
        }
        EXPECT_NEAR (filter.getTargetGain(), c.expectedTargetGain, 1.0e-3f);
        EXPECT_LE (largestApplied, AuditionFilter::maximumGain);
        // The applied gain must end at unity or above, so compensation only ever boosts.
        EXPECT_GE (filter.getAppliedGain(), 1.0f);
    }
}

TEST (AuditionFilter, SwitchingToNotchClearsTheCompensation)
{
    AuditionFilter filter;
    prepareFilter (filter);
    // The same out-of-band setup as the limit test, run for 0.5 s so the applied gain has climbed
    // past 2 (+6 dB) before the switch.
    filter.setTargets (true, 10000.0f, 30.0f, false);
    auto buffer = TestSignals::makeSine (2, 24000, 100.0, auditionSampleRate, 0.5f);
    runBlocks (filter, buffer);
    ASSERT_GT (filter.getAppliedGain(), 2.0f);

    filter.setTargets (true, 10000.0f, 30.0f, true);
    auto next = TestSignals::makeSine (2, auditionBlockSize, 100.0, auditionSampleRate, 0.5f);
    runBlocks (filter, next);
    // One block after the switch to notch, both gains read exactly 1, so no compensation carries
    // into notch mode.
    EXPECT_EQ (filter.getAppliedGain(), 1.0f);
    EXPECT_EQ (filter.getTargetGain(), 1.0f);
}

TEST (AuditionFilter, DisablingPassesBitExactAndReenablingStartsClean)
{
    AuditionFilter used;
    prepareFilter (used);
    used.setTargets (true, 2000.0f, 4.0f, false);
    // 9600 samples (0.2 s) of use leave filter and compensation state behind for the later
    // comparison.
    auto warmUp = TestSignals::makeNoise (2, 9600, 3, 0.5f);
    runBlocks (used, warmUp);

    used.setTargets (false, 2000.0f, 4.0f, false);
    const auto input = TestSignals::makeNoise (2, 4096, 4, 0.5f);
    auto passed = input;
    runBlocks (used, passed);
    EXPECT_TRUE (TestSignals::bitIdentical (input, passed));
    // An active cutoff of −1 is what the filter reports while it is turned off.
    EXPECT_EQ (used.getActiveCutoff(), -1.0f);

    // Enabled again, it must sound exactly like a stage that never ran.
    AuditionFilter fresh;
    prepareFilter (fresh);
    // Both filters get identical targets and input, so bit identity means re-enabling left nothing
    // of the earlier filter or gain state in the output.
    for (auto* filter : {&used, &fresh})
        filter->setTargets (true, 2000.0f, 4.0f, false);
    auto fromUsed = input;
    auto fromFresh = input;
    runBlocks (used, fromUsed);
    runBlocks (fresh, fromFresh);
    EXPECT_TRUE (TestSignals::bitIdentical (fromUsed, fromFresh));
}

TEST (AuditionFilter, ChannelsBeyondThePreparedOnesAreLeftAlone)
{
    AuditionFilter filter;
    // Prepared for one channel but fed two: channel 1 must match the input byte for byte, while
    // channel 0 is filtered.
    prepareFilter (filter, 1);
    filter.setTargets (true, 1000.0f, 2.0f, false);
    const auto input = TestSignals::makeNoise (2, auditionBlockSize, 8, 0.5f);
    auto output = input;
    runBlocks (filter, output);
    EXPECT_EQ (
        std::memcmp (input.getReadPointer (1), output.getReadPointer (1), sizeof (float) * auditionBlockSize),
        0);
    EXPECT_NE (
        std::memcmp (input.getReadPointer (0), output.getReadPointer (0), sizeof (float) * auditionBlockSize),
        0);
}
