/*
 * Checks LoudnessMeter against known signals. Tests build stereo sine, constant and noise signals,
 * feed them through process in chosen chunk sizes after prepare, then compare the getters with
 * expected decibel values or with a second meter fed differently. Each test owns its meters and
 * shares only the helpers in the anonymous namespace. The behaviour covered runs from calibration
 * and K-weighting, the block schedule, gating and loudness range, through reset requests, mono
 * input, peak and RMS levels and non-finite samples, to the short-term history copy, allocation
 * after prepare and reads from another thread. A meter measures only after prepare, and a
 * requestReset takes effect at the next process call.
 */
#include "analysis/LoudnessMeter.h"

#include "AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Two channel buffers; frames reads the length of left only, so every helper keeps right the same
// size.
struct StereoSignal
{
    std::vector<float> left, right;
    int frames() const { return static_cast<int> (left.size()); }
};

/** A sine per channel; an amplitude of 0 leaves that channel silent. Phase counts from `start`. */
StereoSignal makeSine (double frequency, double sampleRate, float leftAmplitude, float rightAmplitude,
                       int frames, int64_t start = 0)
{
    StereoSignal s;
    s.left.resize (static_cast<size_t> (frames));
    s.right.resize (static_cast<size_t> (frames));
    for (int i = 0; i < frames; ++i)
    {
        // Using start + i lets a signal built in pieces join without a phase jump, which is why
        // later pieces pass the frame count already played as start.
        const auto v = static_cast<float> (
            std::sin (2.0 * pi * frequency * static_cast<double> (start + i) / sampleRate));
        s.left[static_cast<size_t> (i)] = leftAmplitude * v;
        s.right[static_cast<size_t> (i)] = rightAmplitude * v;
    }
    return s;
}

// Copies channels 0 and 1 of a TestSignals buffer into vectors, so the buffer must have at least
// two channels.
StereoSignal fromBuffer (const juce::AudioBuffer<float>& buffer)
{
    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (1);
    return {{left, left + buffer.getNumSamples()}, {right, right + buffer.getNumSamples()}};
}

StereoSignal makeConstant (float value, int frames)
{
    return fromBuffer (TestSignals::makeConstant (2, frames, value));
}

// The seed fixes the noise, so two meters in one test, and each run, see identical samples.
StereoSignal makeNoise (int frames, int64_t seed, float amplitude)
{
    return fromBuffer (TestSignals::makeNoise (2, frames, seed, amplitude));
}

// Appends b after a on each channel; callers give b a start offset so a sine continues in phase
// across the join.
StereoSignal concatenate (const StereoSignal& a, const StereoSignal& b)
{
    StereoSignal s = a;
    s.left.insert (s.left.end(), b.left.begin(), b.left.end());
    s.right.insert (s.right.end(), b.right.begin(), b.right.end());
    return s;
}

/** Feeds the signal in calls of `chunk` frames; mono passes no right channel. */
void feed (LoudnessMeter& meter, const StereoSignal& s, int chunk = 512, bool mono = false)
{
    for (int done = 0; done < s.frames(); done += chunk)
    {
        // The last call takes only the frames left, so a length that is not a multiple of chunk
        // still reaches the meter whole: 1000 frames in chunks of 512 make calls of 512 and 488.
        const int n = std::min (chunk, s.frames() - done);
        meter.process (s.left.data() + done, mono ? nullptr : s.right.data() + done, n);
    }
}

/** Feeds exactly one 100 ms block per call and calls `afterBlock` with the 1-based block number. */
void feedBlocks (LoudnessMeter& meter, const StereoSignal& s, const std::function<void (int)>& afterBlock)
{
    const int blockSize = meter.getBlockSize();
    // Stops at the last whole block, so trailing frames shorter than a block are never fed and the
    // callback always sees the meter right after a block boundary.
    for (int block = 0; (block + 1) * blockSize <= s.frames(); ++block)
    {
        meter.process (s.left.data() + block * blockSize, s.right.data() + block * blockSize, blockSize);
        afterBlock (block + 1);
    }
}

// Pairs a label for failure messages with a pointer to one of the meter's const noexcept float
// getters, so tests can loop over every reading.
struct Getter
{
    const char* name;
    float (LoudnessMeter::*read)() const noexcept;
};

// Every reading the tests check in bulk; a getter listed here takes part in the no-value, finite
// and meter-to-meter equality checks.
const Getter allGetters[] = {
    {"momentary", &LoudnessMeter::getMomentaryLufs},
    {"shortTerm", &LoudnessMeter::getShortTermLufs},
    {"integrated", &LoudnessMeter::getIntegratedLufs},
    {"peak", &LoudnessMeter::getPeakDb},
    {"dynamics", &LoudnessMeter::getDynamicsLu},
    {"crest", &LoudnessMeter::getCrestDb},
    {"range", &LoudnessMeter::getLoudnessRangeLu},
    {"momentaryMax", &LoudnessMeter::getMomentaryMaxLufs},
    {"shortTermMax", &LoudnessMeter::getShortTermMaxLufs},
    {"peakMax", &LoudnessMeter::getPeakMaxDb},
    {"averageDynamics", &LoudnessMeter::getAverageDynamicsLu},
    {"rms", &LoudnessMeter::getRmsDb},
    {"integratedRms", &LoudnessMeter::getIntegratedRmsDb},
    {"rmsMomentaryMax", &LoudnessMeter::getRmsMomentaryMaxDb},
    {"rmsMax", &LoudnessMeter::getRmsMaxDb},
};

bool isDifference (const Getter& g)
{
    // Member pointers compare equal only when they name the same function, so this picks out
    // exactly the three readings that are a difference of two levels.
    return g.read == &LoudnessMeter::getDynamicsLu || g.read == &LoudnessMeter::getCrestDb ||
           g.read == &LoudnessMeter::getAverageDynamicsLu;
}

/** What every getter reads before anything was measured: -100, and 0 for the three differences. */
void expectNoValues (const LoudnessMeter& meter, const char* when)
{
    // Exact float comparison: the no-value markers must come back as is, not as a computed value
    // near them.
    for (const auto& g : allGetters)
        EXPECT_EQ ((meter.*g.read)(), isDifference (g) ? 0.0f : -100.0f) << g.name << " " << when;
}

void expectAllFinite (const LoudnessMeter& meter, const std::string& when)
{
    // std::isfinite catches NaN and both infinities in every reading.
    for (const auto& g : allGetters)
        EXPECT_TRUE (std::isfinite ((meter.*g.read)())) << g.name << " " << when;
}
} // namespace

//==============================================================================
struct CalibrationCase
{
    // Serves as the case label and, through the name generator below, as the test name, so it must
    // be a valid test-name string.
    const char* name;
    double frequency;
    double sampleRate;
    float rightAmplitude; // relative to the left; -1 passes no right channel at all
    // Compared with momentary, short-term and integrated alike, within 0.1.
    double expectedLufs;
};

class LoudnessMeterCalibration : public testing::TestWithParam<CalibrationCase>
{
};

TEST_P (LoudnessMeterCalibration, SineAtMinus20dBFSReadsItsReferenceLoudness)
{
    const auto& c = GetParam();
    // Any negative rightAmplitude means mono: the right sine is then built silent and feed passes
    // nullptr for it.
    const bool mono = c.rightAmplitude < 0.0f;
    const float amplitude = TestSignals::gainOfDb (-20.0);

    LoudnessMeter meter;
    meter.prepare (c.sampleRate);
    // Five seconds are 50 blocks, enough to fill the momentary and short-term windows and to let
    // the integrated value appear.
    feed (meter,
          makeSine (c.frequency, c.sampleRate, amplitude, mono ? 0.0f : amplitude * c.rightAmplitude,
                    static_cast<int> (c.sampleRate * 5)),
          512, mono);

    EXPECT_NEAR (meter.getMomentaryLufs(), c.expectedLufs, 0.1);
    EXPECT_NEAR (meter.getShortTermLufs(), c.expectedLufs, 0.1);
    EXPECT_NEAR (meter.getIntegratedLufs(), c.expectedLufs, 0.1);
}

// Both channels at -20 dBFS read -20 LUFS; one channel alone reads 3 dB less.
INSTANTIATE_TEST_SUITE_P (LoudnessMeter, LoudnessMeterCalibration,
                          testing::Values (CalibrationCase {"stereo1k48", 1000.0, 48000.0, 1.0f, -20.0},
                                           CalibrationCase {"stereo997at48", 997.0, 48000.0, 1.0f, -20.0},
                                           CalibrationCase {"stereo997at44", 997.0, 44100.0, 1.0f, -20.0},
                                           CalibrationCase {"stereo997at96", 997.0, 96000.0, 1.0f, -20.0},
                                           CalibrationCase {"mono1k48", 1000.0, 48000.0, -1.0f, -20.0},
                                           CalibrationCase {"leftOnly997at48", 997.0, 48000.0, 0.0f, -23.01}),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// The expected response comes from the standard's published 48 kHz coefficient tables, not from
// the meter's own derivation. Our high-pass stage has unity gain at high frequencies, so the
// published stage (numerator 1, -2, 1) is divided by its own gain at Nyquist.
class LoudnessMeterWeighting : public testing::TestWithParam<double>
{
};

TEST_P (LoudnessMeterWeighting, MatchesThePublishedKWeightingAt48k)
{
    const double frequency = GetParam();
    const auto response = [] (double f, double b0, double b1, double b2, double a1, double a2)
    {
        // z1 is e^(-jw) for frequency f at a 48 kHz rate; the lambda returns the biquad magnitude
        // |B(z)/A(z)| at that point.
        const auto z1 = std::polar (1.0, -2.0 * pi * f / 48000.0);
        const auto z2 = z1 * z1;
        return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
    };
    const double shelf = response (frequency, 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                   -1.69065929318241, 0.73248077421585);
    const auto highPass = [&] (double f)
    { return response (f, 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621); };
    // The magnitudes of the two stages multiply, so the expected weighting gain is the shelf times
    // the normalised high-pass.
    const double gain = shelf * highPass (frequency) / highPass (24000.0);

    // With a = 0.1 the power sum of both channels is a^2 = 0.01, so the expected value works out
    // to -20 + 20*log10(gain) - 0.691.
    const float amplitude = 0.1f;
    // Two channels of a sine with mean square a^2 / 2 each.
    const double expected = 10.0 * std::log10 (amplitude * amplitude * gain * gain) - 0.691;

    LoudnessMeter meter;
    meter.prepare (48000.0);
    // Four seconds at 48 kHz leave the 3 s short-term window entirely inside the steady sine.
    feed (meter, makeSine (frequency, 48000.0, amplitude, amplitude, 48000 * 4));
    EXPECT_NEAR (meter.getShortTermLufs(), expected, 0.02) << frequency << " Hz";
}

INSTANTIATE_TEST_SUITE_P (LoudnessMeter, LoudnessMeterWeighting,
                          testing::Values (25.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0,
                                           15000.0, 20000.0));

//==============================================================================
TEST (LoudnessMeter, BlockSizeIsATenthOfTheRateAndAtLeastOne)
{
    struct Case
    {
        double rate;
        int blockSize;
    };
    // The expected sizes show rounding to nearest (15 Hz gives 1.5, read as 2; 12 Hz gives 1.2,
    // read as 1), a floor of 1 for zero, negative and NaN rates, and a ceiling of 1000000000 for
    // an infinite rate.
    const Case cases[] = {{48000.0, 4800},
                          {44100.0, 4410},
                          {22050.0, 2205},
                          {96000.0, 9600},
                          {15.0, 2},
                          {12.0, 1},
                          {0.0, 1},
                          {-48000.0, 1},
                          {std::numeric_limits<double>::quiet_NaN(), 1},
                          {std::numeric_limits<double>::infinity(), 1000000000}};

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (c.rate);
        EXPECT_EQ (meter.getBlockSize(), c.blockSize) << c.rate;

        // Nothing is reported before the block is complete, something right after.
        if (c.blockSize > 1 && c.blockSize < 100000)
        {
            // A block of 1 cannot be split and the infinite-rate block is too large to build, so
            // only the middle cases feed a block as blockSize - 1 frames plus one more.
            const auto s = makeSine (c.rate / 8.0, c.rate, 0.5f, 0.5f, c.blockSize);
            meter.process (s.left.data(), s.right.data(), c.blockSize - 1);
            // One frame short of the block the peak still reads the no-value -100.
            EXPECT_EQ (meter.getPeakDb(), -100.0f) << c.rate;
            meter.process (s.left.data() + c.blockSize - 1, s.right.data() + c.blockSize - 1, 1);
            EXPECT_GT (meter.getPeakDb(), -100.0f) << c.rate;
        }

        // A rate without a meaningful K-weighting still measures finite values.
        if (!(c.rate > 0.0))
        {
            // With block size 1 each of the 64 frames completes a block; the peak of a constant
            // 0.5 is 20*log10(0.5) = -6.02 dB.
            const auto s = makeConstant (0.5f, 64);
            feed (meter, s);
            expectAllFinite (meter, "rate " + std::to_string (c.rate));
            EXPECT_NEAR (meter.getPeakDb(), -6.02, 0.01);
        }
    }
}

TEST (LoudnessMeter, FreshPreparedAndSilentMetersReadNoValue)
{
    // A default-constructed meter reports 48 kHz and 4800-frame blocks even though prepare has not
    // run.
    LoudnessMeter meter;
    expectNoValues (meter, "after construction");
    EXPECT_EQ (meter.getSampleRate(), 48000.0);
    EXPECT_EQ (meter.getBlockSize(), 4800);

    // Before prepare there is nowhere to keep a gating history, so nothing is measured.
    feed (meter, makeSine (1000.0, 48000.0, 0.5f, 0.5f, 4800 * 20));
    expectNoValues (meter, "after audio before prepare");

    meter.prepare (44100.0);
    expectNoValues (meter, "after prepare");

    // Eight seconds of zeros complete 80 blocks, yet every reading stays at its no-value marker
    // and the short-term history stays empty.
    feed (meter, makeConstant (0.0f, 44100 * 8));
    expectNoValues (meter, "after 8 s of silence");
    float history[4];
    EXPECT_EQ (meter.copyShortTermHistory (history, 4), 0);
}

TEST (LoudnessMeter, FirstIntegratedAndRangeValuesAppearOnSchedule)
{
    // The 4th block starts the gating history and its 10th entry computes the integrated value;
    // the 30th block starts the range history, which is computed at every 10th entry once 30 exist.
    struct Case
    {
        const char* name;
        float (LoudnessMeter::*read)() const noexcept;
        int firstBlock;
    };
    // The firstBlock values follow the schedule above: 4 + 9 = 13 for integrated and 30 + 29 = 59
    // for range, while momentary and short-term read after the first block already.
    const Case cases[] = {{"momentary", &LoudnessMeter::getMomentaryLufs, 1},
                          {"shortTerm", &LoudnessMeter::getShortTermLufs, 1},
                          {"integrated", &LoudnessMeter::getIntegratedLufs, 13},
                          {"range", &LoudnessMeter::getLoudnessRangeLu, 59}};

    LoudnessMeter meter;
    meter.prepare (48000.0);
    // 70 blocks of a steady stereo sine at -20 dBFS, so once the schedule checks pass the
    // integrated reads -20 and the range 0.
    feedBlocks (meter, makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 70),
                [&] (int block)
                {
                    for (const auto& c : cases)
                    {
                        if (block < c.firstBlock)
                            EXPECT_EQ ((meter.*c.read)(), -100.0f) << c.name << " after block " << block;
                        else
                            EXPECT_GT ((meter.*c.read)(), -100.0f) << c.name << " after block " << block;
                    }
                });
    EXPECT_NEAR (meter.getIntegratedLufs(), -20.0, 0.1);
    EXPECT_NEAR (meter.getLoudnessRangeLu(), 0.0, 0.1);
}

class LoudnessMeterCallSizes : public testing::TestWithParam<int>
{
};

TEST_P (LoudnessMeterCallSizes, ResultsDoNotDependOnHowTheStreamIsCut)
{
    // 40 blocks of noise and then 25 of a quieter, unequal sine: 65 blocks with a level change,
    // enough for integrated and range updates.
    const auto signal =
        concatenate (makeNoise (4800 * 40, 7, 0.3f), makeSine (440.0, 48000.0, 0.05f, 0.02f, 4800 * 25));

    LoudnessMeter reference, meter;
    reference.prepare (48000.0);
    meter.prepare (48000.0);
    // The reference gets exactly one block per call; the parameter cuts include single frames, odd
    // sizes, one less and one more than a block, ten blocks and the whole signal in one call.
    feed (reference, signal, 4800);
    feed (meter, signal, GetParam());

    // Exact equality: however the stream is cut, the arithmetic must not change at all.
    for (const auto& g : allGetters)
        EXPECT_EQ ((meter.*g.read)(), (reference.*g.read)()) << g.name;
}

INSTANTIATE_TEST_SUITE_P (LoudnessMeter, LoudnessMeterCallSizes,
                          testing::Values (1, 17, 512, 4799, 4801, 48000, 4800 * 65));

//==============================================================================
TEST (LoudnessMeter, GatesKeepQuietPassagesOutOfTheIntegratedLoudness)
{
    // 10 s at -20 dBFS, then 10 s at a second level. Ungated, a quiet second half would pull the
    // integrated value down by 3 dB; the three momentary windows that straddle the change pass the
    // gates and may pull it by less than 0.1 dB.
    struct Case
    {
        const char* name;
        double secondLevelDb;
        double expectedShift; // from the reading after the first half
    };
    // For aboveBothGates the second half carries 10^(-0.5), about 0.316, of the first half's
    // power, so the mean (1 + 0.316) / 2, about 0.658, shifts the reading by about -1.82 dB. The
    // -35 dB case lies 15 dB under the first half and the -25 dB case 5 dB under, so the relative
    // gate sits between them.
    const Case cases[] = {
        {"silence", -1000.0, 0.0},
        {"belowAbsoluteGate", -80.0, 0.0},
        {"belowRelativeGate", -35.0, 0.0},
        // Above both gates the two halves average by power.
        {"aboveBothGates", -25.0, 10.0 * std::log10 ((1.0 + std::pow (10.0, -0.5)) / 2.0)},
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (48000.0);
        // Levels below -300 dB give an exact zero amplitude, so the silence case feeds true zeros.
        const float quiet = c.secondLevelDb < -300.0 ? 0.0f : TestSignals::gainOfDb (c.secondLevelDb);
        feed (meter, makeSine (1000.0, 48000.0, 0.1f, 0.1f, 480000));
        // The shift is judged from the meter's own reading after the first half, not from an
        // assumed -20.
        const float firstHalf = meter.getIntegratedLufs();
        EXPECT_NEAR (firstHalf, -20.0, 0.05) << c.name;
        // Starting at frame 480000 continues the phase of the first half.
        feed (meter, makeSine (1000.0, 48000.0, quiet, quiet, 480000, 480000));
        EXPECT_NEAR (meter.getIntegratedLufs(), firstHalf + c.expectedShift, 0.1) << c.name;
    }
}

TEST (LoudnessMeter, LoudnessRangeSpansTheLoudAndQuietSections)
{
    struct Case
    {
        double firstDb, secondDb, expectedLu, tolerance;
    };
    // In the first four cases the expected range is the level gap between the halves, for example
    // -40 then -20 gives 20 LU.
    const Case cases[] = {{-20.0, -30.0, 10.0, 1.0},
                          {-20.0, -15.0, 5.0, 1.0},
                          {-40.0, -20.0, 20.0, 1.0},
                          {-20.0, -20.0, 0.0, 0.05},
                          // The quiet half falls below the range's -20 LU relative gate; only the
                          // short-term windows straddling the change stay, far from the 25 LU of
                          // an ungated range.
                          {-10.0, -35.0, 0.0, 2.5}};

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (48000.0);
        // 20 s per half is 200 blocks each, so each half fills many short-term windows on its own.
        const int frames = 48000 * 20;
        const float a = TestSignals::gainOfDb (c.firstDb), b = TestSignals::gainOfDb (c.secondDb);
        feed (meter, concatenate (makeSine (1000.0, 48000.0, a, a, frames),
                                  makeSine (1000.0, 48000.0, b, b, frames, frames)));
        EXPECT_NEAR (meter.getLoudnessRangeLu(), c.expectedLu, c.tolerance)
            << c.firstDb << " then " << c.secondDb;
    }
}

TEST (LoudnessMeter, LongRunsKeepOnlyTheNewestHourAndHalfHour)
{
    // A low rate keeps 71 minutes of audio quick; a loud first 10 minutes must have left both windows.
    constexpr double rate = 8000.0;
    LoudnessMeter meter;
    meter.prepare (rate);
    // One minute at 8 kHz is 480000 frames; position carries the sine phase across minutes.
    const int minute = static_cast<int> (rate * 60);
    int64_t position = 0;
    const auto play = [&] (float amplitude, int minutes)
    {
        for (int m = 0; m < minutes; ++m, position += minute)
            feed (meter, makeSine (1000.0, rate, amplitude, amplitude, minute, position), 4096);
    };
    // Amplitudes 0.3 and 0.1 differ by 20*log10(3), about 9.54 dB; after 61 quiet minutes the loud
    // ten lie more than an hour back.
    play (0.3f, 10);
    play (0.1f, 61);

    // Integrated equal to momentary shows that no loud block is left in the integration, and a
    // range of 0 shows the same for the range window.
    EXPECT_NEAR (meter.getIntegratedLufs(), meter.getMomentaryLufs(), 0.01);
    EXPECT_NEAR (meter.getLoudnessRangeLu(), 0.0, 0.05);
    // The maxima still remember the loud start: they run since reset, not over a window.
    EXPECT_NEAR (meter.getMomentaryMaxLufs() - meter.getMomentaryLufs(), 20.0 * std::log10 (3.0), 0.05);
}

//==============================================================================
TEST (LoudnessMeter, ResetRequestClearsOnlyTheLongTermResults)
{
    const float loud = TestSignals::gainOfDb (-10.0), quiet = TestSignals::gainOfDb (-30.0);
    // Five loud seconds at -10 dBFS and five quiet seconds at -30 dBFS give the long-term results
    // and the maxima something to forget.
    const auto history = concatenate (makeSine (1000.0, 48000.0, loud, loud, 48000 * 5),
                                      makeSine (1000.0, 48000.0, quiet, quiet, 48000 * 5, 48000 * 5));
    // 40 quiet blocks starting at 10 s continue the phase of history.
    const auto after = makeSine (1000.0, 48000.0, quiet, quiet, 4800 * 40, 48000 * 10);

    LoudnessMeter untouched, reset;
    for (auto* m : {&untouched, &reset})
    {
        m->prepare (48000.0);
        // Fed one block per call, so both meters sit on a block boundary when the reset is
        // requested.
        feed (*m, history, 4800);
    }
    // Only this meter gets the request; untouched receives the same blocks in step inside the
    // callback, each after reset has processed it.
    reset.requestReset();

    feedBlocks (reset, after,
                [&] (int block)
                {
                    untouched.process (after.left.data() + (block - 1) * 4800,
                                       after.right.data() + (block - 1) * 4800, 4800);

                    // The short windows run on undisturbed.
                    for (auto read : {&LoudnessMeter::getMomentaryLufs, &LoudnessMeter::getShortTermLufs,
                                      &LoudnessMeter::getPeakDb, &LoudnessMeter::getRmsDb,
                                      &LoudnessMeter::getCrestDb, &LoudnessMeter::getDynamicsLu})
                        EXPECT_EQ ((reset.*read)(), (untouched.*read)()) << "block " << block;

                    // Integrated needs 10 fresh momentary powers, the range 30 fresh short-term powers.
                    EXPECT_EQ (reset.getIntegratedLufs() == -100.0f, block < 10) << "block " << block;
                    EXPECT_EQ (reset.getLoudnessRangeLu() == -100.0f, block < 30) << "block " << block;

                    if (block == 1)
                    {
                        // The maxima restart from the first block after the reset.
                        EXPECT_EQ (reset.getMomentaryMaxLufs(), reset.getMomentaryLufs());
                        EXPECT_EQ (reset.getShortTermMaxLufs(), reset.getShortTermLufs());
                        // The peak of the -30 dBFS sine: the loud blocks before the reset no
                        // longer count toward the maximum.
                        EXPECT_NEAR (reset.getPeakMaxDb(), -30.0, 0.01);
                        EXPECT_EQ (reset.getRmsMaxDb(), reset.getRmsDb());
                        // A sine's RMS lies 3.01 dB below its peak, so -30 - 3.01 = -33.01.
                        EXPECT_NEAR (reset.getRmsMomentaryMaxDb(), -33.01, 0.01);
                        EXPECT_NEAR (reset.getIntegratedRmsDb(), -33.01, 0.01);
                        // With no integrated value yet, average dynamics shows its no-value 0.
                        EXPECT_EQ (reset.getAverageDynamicsLu(), 0.0f);
                        float values[8];
                        // Only the one short-term value from the block after the reset is in the
                        // history.
                        EXPECT_EQ (reset.copyShortTermHistory (values, 8), 1);
                        EXPECT_EQ (values[0], reset.getShortTermLufs());

                        // Without a reset, the maxima still hold the loud start.
                        EXPECT_NEAR (untouched.getMomentaryMaxLufs(), -10.0, 0.1);
                        EXPECT_NEAR (untouched.getPeakMaxDb(), -10.0, 0.01);
                    }
                });
    // After 40 quiet blocks the reset meter has integrated only quiet audio.
    EXPECT_NEAR (reset.getIntegratedLufs(), -30.0, 0.1);
    EXPECT_NEAR (untouched.getIntegratedLufs(), -10.1, 0.1); // the quiet half is below the relative gate
}

TEST (LoudnessMeter, PendingResetIsTakenEvenByACallThatMeasuresNothing)
{
    const auto s = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 48000 * 2);
    struct Case
    {
        const float* left;
        int numSamples;
    };
    // Three calls that feed no samples: a null left pointer, zero frames and a negative count.
    const Case cases[] = {{nullptr, 512}, {s.left.data(), 0}, {s.left.data(), -5}};

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (48000.0);
        feed (meter, s);
        ASSERT_GT (meter.getIntegratedLufs(), -100.0f);
        const float momentary = meter.getMomentaryLufs();

        meter.requestReset();
        EXPECT_GT (meter.getIntegratedLufs(), -100.0f) << "a request alone changes nothing";
        // Even such a call applies the pending request: integrated and the momentary maximum
        // clear, while momentary, which needs a fresh block, keeps its last value.
        meter.process (c.left, s.right.data(), c.numSamples);
        EXPECT_EQ (meter.getIntegratedLufs(), -100.0f);
        EXPECT_EQ (meter.getMomentaryMaxLufs(), -100.0f);
        EXPECT_EQ (meter.getMomentaryLufs(), momentary);
    }
}

TEST (LoudnessMeter, PrepareStartsAgainFromScratch)
{
    const auto first = makeNoise (4800 * 70, 3, 0.5f);
    const auto second = makeSine (300.0, 44100.0, 0.2f, 0.1f, 4410 * 65);

    LoudnessMeter reused, fresh;
    reused.prepare (48000.0);
    feed (reused, first);
    reused.process (first.left.data(), first.right.data(), 1000); // leaves a half-filled block behind
    // The pending request is also left in place; the second prepare must drop it along with the
    // partial block.
    reused.requestReset();

    reused.prepare (44100.0);
    // Every reading is back at its no-value marker and the history is empty.
    expectNoValues (reused, "after a second prepare");
    float history[4];
    EXPECT_EQ (reused.copyShortTermHistory (history, 4), 0);

    fresh.prepare (44100.0);
    feed (reused, second);
    feed (fresh, second);
    // Exact equality with a meter prepared once at 44.1 kHz shows that nothing from the first
    // rate, the partial block or the request carries over.
    for (const auto& g : allGetters)
        EXPECT_EQ ((reused.*g.read)(), (fresh.*g.read)()) << g.name;
}

//==============================================================================
TEST (LoudnessMeter, MonoCallsMeasureTheLeftChannelAsBoth)
{
    const auto s =
        concatenate (makeNoise (4800 * 40, 11, 0.2f), makeSine (2500.0, 48000.0, 0.3f, 0.3f, 4800 * 30));
    // Left copied into both channels: a mono call must read exactly like this stereo one.
    StereoSignal doubled {s.left, s.left};

    LoudnessMeter mono, stereo;
    mono.prepare (48000.0);
    stereo.prepare (48000.0);
    feed (mono, s, 512, true);
    feed (stereo, doubled, 512);

    for (const auto& g : allGetters)
        EXPECT_EQ ((mono.*g.read)(), (stereo.*g.read)()) << g.name;
}

TEST (LoudnessMeter, SamplePeakIsTheLargestMagnitudeOfTheChannelsMeasured)
{
    struct Case
    {
        const char* name;
        float left, right;
        bool mono;
        double expectedDb;
    };
    // Expected peaks: 20*log10(0.5) = -6.02 for mono with right ignored, 20*log10(0.9) = -0.92
    // whichever channel holds it, and 20*log10(2) = +6.02 above full scale, unclipped.
    const Case cases[] = {{"mono", 0.5f, 0.9f, true, -6.02},
                          {"rightLouder", 0.5f, 0.9f, false, -0.92},
                          {"leftLouder", 0.9f, 0.5f, false, -0.92},
                          {"aboveFullScale", 2.0f, 0.1f, false, 6.02}};

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (48000.0);
        // A quarter-rate sine hits +-1 exactly, so the sample peak equals the amplitude.
        feed (meter, makeSine (12000.0, 48000.0, c.left, c.right, 48000), 512, c.mono);
        EXPECT_NEAR (meter.getPeakDb(), c.expectedDb, 0.01) << c.name;
        EXPECT_NEAR (meter.getPeakMaxDb(), c.expectedDb, 0.01) << c.name;
    }
}

TEST (LoudnessMeter, LevelsOfASineAndOfDc)
{
    struct Case
    {
        const char* name;
        StereoSignal signal;
        double peakDb, rmsDb, crestDb;
        bool audible; // K-weighting removes DC, so a constant has no loudness
    };
    // rmsDb is the mean square over both channels: 0.5 and 0.25 give (0.125 + 0.03125) / 2, about
    // 0.078, which is -11.07 dB, and crest is peak minus RMS, -6.02 + 11.07 = 5.05; for DC the RMS
    // equals the peak and the crest is 0.
    const Case cases[] = {
        {"sine", makeSine (12000.0, 48000.0, 0.5f, 0.5f, 48000 * 4), -6.02, -9.03, 3.01, true},
        {"unequalChannels", makeSine (12000.0, 48000.0, 0.5f, 0.25f, 48000 * 4), -6.02, -11.07, 5.05, true},
        {"dc", makeConstant (0.25f, 48000 * 4), -12.04, -12.04, 0.0, false},
        {"negativeDc", makeConstant (-0.25f, 48000 * 4), -12.04, -12.04, 0.0, false},
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (48000.0);
        feed (meter, c.signal);
        EXPECT_NEAR (meter.getPeakDb(), c.peakDb, 0.01) << c.name;
        EXPECT_NEAR (meter.getRmsDb(), c.rmsDb, 0.01) << c.name;
        EXPECT_NEAR (meter.getIntegratedRmsDb(), c.rmsDb, 0.01) << c.name;
        EXPECT_NEAR (meter.getCrestDb(), c.crestDb, 0.01) << c.name;
        // Dynamics is the peak minus the short-term loudness.
        if (c.audible)
            EXPECT_NEAR (meter.getDynamicsLu(), meter.getPeakDb() - meter.getShortTermLufs(), 1.0e-4)
                << c.name;
        else
            EXPECT_LT (meter.getShortTermLufs(), -70.0f) << c.name;
    }
}

TEST (LoudnessMeter, PeakHoldsForThreeSecondsAndItsMaximumUntilReset)
{
    auto s = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 40);
    // A single -0.9 sample reads 20*log10(0.9) = -0.92 dB, far above the 0.1 sine's -20 dB.
    s.right[100] = -0.9f; // a click in the first block

    LoudnessMeter meter;
    meter.prepare (48000.0);
    feedBlocks (meter, s,
                [&] (int block)
                {
                    // The click is held through block 30, 3 s of 100 ms blocks, and then the peak
                    // falls back to the sine's own -20 dB, which a 1 kHz sine reaches exactly at
                    // 48 kHz.
                    EXPECT_NEAR (meter.getPeakDb(), block <= 30 ? -0.92 : -20.0, 0.01) << "block " << block;
                    EXPECT_NEAR (meter.getPeakMaxDb(), -0.92, 0.01) << "block " << block;
                });
}

TEST (LoudnessMeter, MaximaKeepTheLoudestValuesSinceReset)
{
    const float loud = TestSignals::gainOfDb (-10.0), quiet = TestSignals::gainOfDb (-30.0);
    LoudnessMeter meter;
    meter.prepare (48000.0);
    // Five seconds loud, then five quiet with continuous phase; the quiet half fills the momentary
    // and short-term windows entirely.
    feed (meter, makeSine (12000.0, 48000.0, loud, loud, 48000 * 5));
    feed (meter, makeSine (12000.0, 48000.0, quiet, quiet, 48000 * 5, 48000 * 5));

    // 12 kHz: the K-weighting shelf adds about 4 dB, so loudness sits above the -10/-30 dBFS levels.
    const float loudness = meter.getMomentaryLufs();
    EXPECT_NEAR (meter.getShortTermLufs(), loudness, 0.01);
    EXPECT_NEAR (meter.getMomentaryMaxLufs(), loudness + 20.0, 0.05);
    EXPECT_NEAR (meter.getShortTermMaxLufs(), loudness + 20.0, 0.05);
    EXPECT_NEAR (meter.getPeakMaxDb(), -10.0, 0.01);
    // RMS of a -10 dBFS sine is -10 - 3.01 = -13.01; the current RMS of the quiet sine is -33.01.
    EXPECT_NEAR (meter.getRmsMaxDb(), -13.01, 0.01);
    EXPECT_NEAR (meter.getRmsMomentaryMaxDb(), -13.01, 0.01);
    EXPECT_NEAR (meter.getRmsDb(), -33.01, 0.01);

    // The quiet half sits below the relative gate; average dynamics follow the integrated value.
    EXPECT_NEAR (meter.getIntegratedLufs(), meter.getMomentaryMaxLufs(), 0.2);
    EXPECT_NEAR (meter.getAverageDynamicsLu(), meter.getPeakMaxDb() - meter.getIntegratedLufs(), 1.0e-4);
}

TEST (LoudnessMeter, IntegratedRmsSkipsBlocksBelowMinus70dBFS)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    const float quiet = TestSignals::gainOfDb (-80.0);
    feed (meter, makeSine (1000.0, 48000.0, 0.1f, 0.1f, 48000 * 2));
    feed (meter, makeSine (1000.0, 48000.0, quiet, quiet, 48000 * 6, 48000 * 2));

    // Integrated RMS equals the loud part's -23.01 alone: the six seconds at -80 dBFS, with RMS
    // -83.01, add nothing.
    EXPECT_NEAR (meter.getIntegratedRmsDb(), -23.01, 0.01);
    EXPECT_NEAR (meter.getRmsDb(), -83.01, 0.01);
}

//==============================================================================
TEST (LoudnessMeter, NonFiniteOrAbsurdSamplesDoNotPoisonTheMeter)
{
    struct Case
    {
        const char* name;
        float value;
        // A finite value, however absurd, is a real level: it may rule the peak and the long-term
        // results, but the short windows must recover exactly once it has passed through them.
        bool finite;
    };
    const Case cases[] = {{"nan", std::numeric_limits<float>::quiet_NaN(), false},
                          {"inf", std::numeric_limits<float>::infinity(), false},
                          {"minusInf", -std::numeric_limits<float>::infinity(), false},
                          {"huge", 1.0e18f, true}};

    const auto steady = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 70);
    for (const auto& c : cases)
    {
        LoudnessMeter clean, hit;
        for (auto* m : {&clean, &hit})
        {
            m->prepare (48000.0);
            // The 70 blocks go in as calls of 20, 20, 20 and 10 blocks.
            feed (*m, steady, 4800 * 20); // three long calls of 20 blocks
        }
        auto spoiled = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 10, 4800 * 70);
        // Bad samples on both channels, one frame apart, inside the first of the ten blocks.
        spoiled.left[2000] = c.value;
        spoiled.right[2001] = c.value;
        const auto cleanPart = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 10, 4800 * 70);

        // One call covering ten blocks: only the block holding the bad sample may suffer.
        hit.process (spoiled.left.data(), spoiled.right.data(), spoiled.frames());
        // clean gets the same ten blocks without the bad samples, as the comparison.
        clean.process (cleanPart.left.data(), cleanPart.right.data(), cleanPart.frames());
        expectAllFinite (hit, c.name);
        // By the end of ten blocks the momentary window no longer covers the first block, so only
        // a bad value that leaked past its block would move this.
        EXPECT_NEAR (hit.getMomentaryLufs(), clean.getMomentaryLufs(), 0.01) << c.name;

        // Once the bad block has left the 3 s window, the windows read exactly as if it never came.
        const auto more = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 30, 4800 * 80);
        // 30 more blocks, checked for finiteness after each one, move the bad block out of the 3 s
        // window.
        feedBlocks (hit, more,
                    [&] (int block)
                    { expectAllFinite (hit, std::string (c.name) + " block " + std::to_string (block)); });
        feed (clean, more, 4800);

        EXPECT_NEAR (hit.getMomentaryLufs(), clean.getMomentaryLufs(), 1.0e-4) << c.name;
        EXPECT_NEAR (hit.getShortTermLufs(), clean.getShortTermLufs(), 1.0e-4) << c.name;
        EXPECT_NEAR (hit.getRmsDb(), clean.getRmsDb(), 1.0e-4) << c.name;
        // For non-finite samples the long-term results and the peak maximum must ignore the bad
        // block entirely; a huge finite sample is a real level and may rule them.
        if (!c.finite)
        {
            EXPECT_NEAR (hit.getIntegratedLufs(), -20.0, 0.1) << c.name;
            EXPECT_NEAR (hit.getLoudnessRangeLu(), 0.0, 0.2) << c.name;
            EXPECT_EQ (hit.getPeakMaxDb(), clean.getPeakMaxDb()) << c.name;
            EXPECT_EQ (hit.getCrestDb(), clean.getCrestDb()) << c.name;
        }

        // Every stored short-term value, including those from windows that held the bad block,
        // must be finite.
        std::vector<float> values (LoudnessMeter::historyCapacity);
        const int n = hit.copyShortTermHistory (values.data(), LoudnessMeter::historyCapacity);
        EXPECT_TRUE (
            std::all_of (values.begin(), values.begin() + n, [] (float v) { return std::isfinite (v); }))
            << c.name;
    }
}

//==============================================================================
TEST (LoudnessMeter, ShortTermHistoryCopiesTheNewestValuesOldestFirst)
{
    // Silence first: -100 values are not recorded. Then a rising level, so every value differs.
    LoudnessMeter meter;
    meter.prepare (48000.0);
    // 5 blocks of silence, whose -100 short-term values are not stored.
    feed (meter, makeConstant (0.0f, 4800 * 5));

    std::vector<float> recorded;
    for (int block = 0; block < 25; ++block)
    {
        // Amplitude rises by 0.01 per block, so each recorded short-term value differs from the
        // one before.
        const float a = 0.01f * static_cast<float> (block + 1);
        const auto s = makeSine (1000.0, 48000.0, a, a, 4800, 4800 * block);
        meter.process (s.left.data(), s.right.data(), 4800);
        recorded.push_back (meter.getShortTermLufs());
    }

    struct Case
    {
        int maxCount, expected;
    };
    // A maxCount above the stored 25 clamps to 25, and zero or negative counts copy nothing.
    for (const auto& c :
         {Case {10, 10}, Case {25, 25}, Case {100, 25}, Case {1, 1}, Case {0, 0}, Case {-3, 0}})
    {
        // 123 fills everything, so any write past the returned count stays visible.
        std::vector<float> copy (200, 123.0f);
        ASSERT_EQ (meter.copyShortTermHistory (copy.data(), c.maxCount), c.expected) << c.maxCount;
        // The copy must equal the newest recorded values, oldest first.
        EXPECT_TRUE (std::equal (copy.begin(), copy.begin() + c.expected, recorded.end() - c.expected))
            << c.maxCount;
        EXPECT_EQ (copy[static_cast<size_t> (c.expected)], 123.0f) << "wrote past the count " << c.maxCount;
    }
    // A null destination copies nothing and returns 0.
    EXPECT_EQ (meter.copyShortTermHistory (nullptr, 10), 0);
}

TEST (LoudnessMeter, ShortTermHistoryKeepsTheNewestThreeThousandValues)
{
    // 800-frame blocks at 8 kHz keep 3017 blocks cheap; the 17 oldest values must have been
    // dropped.
    constexpr double rate = 8000.0;
    LoudnessMeter meter;
    meter.prepare (rate);

    std::vector<float> recorded;
    juce::Random random (5);
    for (int block = 0; block < 3017; ++block)
    {
        // Random levels between 0.05 and 0.35 from a fixed seed, so no two neighbouring values are
        // likely to match.
        const float a = 0.05f + 0.3f * random.nextFloat();
        const auto s = makeSine (1000.0, rate, a, a, 800, 800 * block);
        meter.process (s.left.data(), s.right.data(), 800);
        recorded.push_back (meter.getShortTermLufs());
    }

    std::vector<float> copy (4000);
    ASSERT_EQ (meter.copyShortTermHistory (copy.data(), 4000), 3000);
    EXPECT_TRUE (std::equal (copy.begin(), copy.begin() + 3000, recorded.end() - 3000));
}

//==============================================================================
TEST (LoudnessMeter, NothingAllocatesAfterPrepare)
{
    const auto stereo = makeNoise (4800 * 70, 9, 0.5f);
    std::vector<float> history (LoudnessMeter::historyCapacity);

    LoudnessMeter meter;
    meter.prepare (48000.0);

    // Counts heap allocations from here on; every call below must make none, including resets,
    // history copies and a second prepare.
    AllocationCounter allocations;
    feed (meter, stereo, 512);             // integrated and range updates included
    feed (meter, stereo, 4800 * 10, true); // mono, several blocks per call
    meter.requestReset();
    meter.process (stereo.left.data(), stereo.right.data(), 256);
    meter.copyShortTermHistory (history.data(), LoudnessMeter::historyCapacity);
    meter.prepare (44100.0); // a second prepare reuses the histories
    feed (meter, stereo, 512);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (LoudnessMeterThreaded, ReadersOnOtherThreadsSeeWholeValues)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    const auto s = makeSine (1000.0, 48000.0, 0.1f, 0.1f, 4800 * 80);

    std::atomic<bool> done {false};
    std::atomic<int> badReads {0};
    // The reader keeps reading and requesting resets while this thread feeds audio; a torn read
    // would show as a momentary value far from -20 LUFS or as a non-finite history entry.
    std::thread reader (
        [&]
        {
            std::vector<float> history (LoudnessMeter::historyCapacity);
            while (!done.load())
            {
                const float m = meter.getMomentaryLufs();
                // -100 is allowed before the first block completes; any other value must be within
                // 1 LU of the 0.1 sine's -20 LUFS.
                if (m != -100.0f && std::abs (m + 20.0f) > 1.0f)
                    ++badReads;
                const int n = meter.copyShortTermHistory (history.data(), LoudnessMeter::historyCapacity);
                for (int i = 0; i < n; ++i)
                    if (!std::isfinite (history[static_cast<size_t> (i)]))
                        ++badReads;
                // requestReset is called from this reader thread while process runs on the other.
                meter.requestReset();
            }
        });
    feed (meter, s, 512);
    // Set only after all audio has been fed, so the reader keeps running for the whole feed.
    done.store (true);
    reader.join();
    EXPECT_EQ (badReads.load(), 0);
}
