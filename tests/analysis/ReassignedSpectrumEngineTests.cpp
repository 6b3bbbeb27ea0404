/*
 * Tests for ReassignedSpectrumEngine, which is prepared with an FFT order, sample rate and floor
 * and then turns one frame of two channel rings into a vector of dB columns laid out over a
 * FrequencyAxis. Each test builds an engine through makeEngine, feeds synthetic tones or noise to
 * analyseFrame and reads the columns back, often through loudestFrequency on a linear axis. They
 * cover where tones land between bins and beside each other, which channel each mode reads, the 12
 * dB drawing threshold above the floor, empty and unprepared input, order and rate limits, and
 * that repeat calls with an unchanged column count do not allocate.
 */
#include "AllocationCounter.h"
#include "analysis/ReassignedSpectrumEngine.h"
#include "SpectrumTestRings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ReassignedSpectrumEngineTests
{
using namespace SpectrumTestRings;

namespace
{
// Every engine here runs at 48 kHz, which sets the bin spacing the tests reason about, e.g. 48000
// / 8192 ≈ 5.86 Hz at order 13.
constexpr double rate = 48000.0;

// The default floor of -100 dB is the exact value that undrawn or floor-only columns read in the
// tests below.
ReassignedSpectrumEngine makeEngine (int order, float floorDb = -100.0f)
{
    ReassignedSpectrumEngine engine;
    engine.setFftOrder (order, rate, floorDb);
    return engine;
}

// Sets the range before the scale, so the axis maps columns linearly onto lowHz..highHz, which is
// what loudestFrequency relies on.
FrequencyAxis linearAxis (float lowHz, float highHz)
{
    FrequencyAxis axis;
    axis.setFrequencyRange (lowHz, highHz);
    axis.scale = FrequencyAxis::linearScale;
    return axis;
}

/** The frequency in Hz of the loudest column of a linear axis. */
float loudestFrequency (const std::vector<float>& columns, const FrequencyAxis& axis)
{
    // max_element returns the first of equal maxima, so a tie reports the lowest column.
    const auto peak = std::max_element (columns.begin(), columns.end()) - columns.begin();
    // The column index over the column count is the fraction along the axis, e.g. column 230 of
    // 500 on 980..1030 Hz is expected to read 1003 Hz.
    return axis.frequencyAtFraction (static_cast<float> (peak) / static_cast<float> (columns.size()));
}
} // namespace

TEST (ReassignedSpectrumEngine, SineBetweenBinsLandsOnTheColumnOfItsTrueFrequency)
{
    // At order 13 and 48 kHz the bins lie 5.86 Hz apart: 1003 Hz sits a fifth of a bin above
    // bin 171 and 1005 Hz half a bin, so a correction of the wrong sign lands several Hz off.
    auto engine = makeEngine (13);
    const auto n = engine.getFftSize();
    const auto axis = linearAxis (980.0f, 1030.0f); // 0.1 Hz per column
    const int columns = 500;

    for (const double hz : {1003.0, 1005.0, 1010.0})
    {
        SCOPED_TRACE (hz);
        const auto tone = sine (n, hz, rate, 1.0f, 0.3);
        std::vector<float> out;
        // The same tone goes to both channels in mode 0, so the mid signal is the full tone and
        // the loudest column should sit near 0 dB.
        engine.analyseFrame (tone, tone, 0, 0, columns, axis, out);
        ASSERT_EQ (out.size(), static_cast<size_t> (columns));
        // 0.15 Hz is a column and a half at 0.1 Hz per column, so the peak may be on the tone's
        // column or a neighbour but no further.
        EXPECT_NEAR (loudestFrequency (out, axis), hz, 0.15);
        EXPECT_NEAR (*std::max_element (out.begin(), out.end()), 0.0f,
                     1.0f); // within the window's scalloping
    }
}

TEST (ReassignedSpectrumEngine, TwoCloseSinesFallOnDifferentColumns)
{
    // 7 Hz apart: once the window's main lobes no longer overlap, each tone's energy gathers
    // on the 0.1 Hz column of its own frequency, and nothing lands between them.
    const auto axis = linearAxis (980.0f, 1030.0f);
    const int columns = 500;

    // Orders 15 and 16 give bins of about 1.46 Hz and 0.73 Hz at 48 kHz, fine enough that the two
    // main lobes 7 Hz apart do not overlap.
    for (const int order : {15, 16})
    {
        SCOPED_TRACE (order);
        auto engine = makeEngine (order);
        const auto n = engine.getFftSize();
        const auto pair = sum (sine (n, 1003.0, rate, 0.5f), sine (n, 1010.0, rate, 0.5f, 1.0));
        std::vector<float> out;
        // Both channels carry the pair and mode 3 reads their mean, so each tone keeps its 0.5
        // amplitude, about -6.02 dB.
        engine.analyseFrame (pair, pair, 0, 3, columns, axis, out);

        // Maps a frequency to the iterator of its nearest column, so the searches below can be
        // given in Hz.
        auto column = [&] (float hz) { return out.begin() + std::lround (axis.frequencyToX (hz, columns)); };
        // The two searches split at 1006.5 Hz, midway between the tones, so each finds only its
        // own peak.
        const auto lower = std::max_element (column (995.0f), column (1006.5f));
        const auto upper = std::max_element (column (1006.5f), column (1020.0f));
        const auto between = std::max_element (column (1005.0f), column (1008.0f));

        EXPECT_NEAR (axis.xToFrequency (static_cast<float> (lower - out.begin()), columns), 1003.0f, 0.15f);
        EXPECT_NEAR (axis.xToFrequency (static_cast<float> (upper - out.begin()), columns), 1010.0f, 0.15f);
        // Half amplitude reads about -6.02 dB; the -8 dB limit leaves some 2 dB for scalloping and
        // window loss.
        EXPECT_GT (*lower, -8.0f);
        EXPECT_GT (*upper, -8.0f);
        // The 1005..1008 Hz stretch must stay at least 60 dB down, showing no energy is spread
        // between the two columns.
        EXPECT_LT (*between, -60.0f);
    }
}

TEST (ReassignedSpectrumEngine, LeftRightModeAnalysesTheLeftChannelAndOthersTheMid)
{
    // A 1 kHz tone on the left and a 3 kHz tone on the right tell from the two readings which
    // channel combination was analysed.
    auto engine = makeEngine (12);
    const auto n = engine.getFftSize();
    FrequencyAxis axis; // 20 Hz .. 20 kHz, logarithmic
    const int columns = 1500;
    const auto left = sine (n, 1000.0, rate, 1.0f);
    const auto right = sine (n, 3000.0, rate, 1.0f);

    auto levelNear = [&] (const std::vector<float>& out, float hz)
    {
        // The peak is taken over seven columns, three either side of the nearest, so a tone
        // landing a little off its column is still found.
        const auto c = static_cast<long> (std::lround (axis.frequencyToX (hz, columns)));
        return *std::max_element (out.begin() + c - 3, out.begin() + c + 4);
    };

    struct Case
    {
        int mode;
        float at1k, at3k;
    };
    // Mode 1 reads the left alone, so 1 kHz is at 0 dB and 3 kHz at the -100 dB floor; modes 0 and
    // 3 read the mean of the channels, which halves each tone to 20·log10(0.5) ≈ -6.02 dB.
    for (const auto c : {Case {1, 0.0f, -100.0f}, Case {0, -6.02f, -6.02f}, Case {3, -6.02f, -6.02f}})
    {
        SCOPED_TRACE (c.mode);
        std::vector<float> out;
        engine.analyseFrame (left, right, 0, c.mode, columns, axis, out);
        EXPECT_NEAR (levelNear (out, 1000.0f), c.at1k, 1.0f);
        EXPECT_NEAR (levelNear (out, 3000.0f), c.at3k, 1.0f);
    }
}

TEST (ReassignedSpectrumEngine, OnlyBinsMoreThanTwelveDecibelsAboveTheFloorAreDrawn)
{
    // With the floor at -80 dB the drawing threshold is -68 dB, so the -69 dB case falls just
    // under it and -67 dB just over.
    auto engine = makeEngine (12, -80.0f);
    const auto n = engine.getFftSize();
    const auto axis = linearAxis (100.0f, 10000.0f);
    const auto bin = 100;
    // Centring the tone on bin 100 avoids scalloping, which is why a drawn peak must match its
    // level within 0.05 dB.
    const auto hz = binCentre (bin, n, rate);

    struct Case
    {
        float levelDb;
        bool drawn;
    };
    for (const auto c : {Case {-69.0f, false}, Case {-67.0f, true}, Case {-10.0f, true}})
    {
        SCOPED_TRACE (c.levelDb);
        // The amplitude is 10^(dB/20), e.g. -67 dB gives about 0.000447.
        const auto tone = sine (n, hz, rate, std::pow (10.0f, c.levelDb / 20.0f));
        std::vector<float> out;
        engine.analyseFrame (tone, tone, 0, 0, 800, axis, out);
        const auto loudest = *std::max_element (out.begin(), out.end());
        if (c.drawn)
            EXPECT_NEAR (loudest, c.levelDb, 0.05);
        else
            EXPECT_EQ (loudest, -80.0f);
    }
}

TEST (ReassignedSpectrumEngine, EmptyOrUnpreparedInputGivesEmptyOrFloorColumns)
{
    FrequencyAxis axis;
    const std::vector<float> ring (4096, 0.5f);
    std::vector<float> out (7, 1.0f);

    auto engine = makeEngine (12);
    // Zero or negative column counts clear the output, even though it held 7 values beforehand.
    engine.analyseFrame (ring, ring, 0, 0, 0, axis, out);
    EXPECT_TRUE (out.empty());
    engine.analyseFrame (ring, ring, 0, 0, -4, axis, out);
    EXPECT_TRUE (out.empty());

    // A left ring of 100 samples is shorter than the 4096-sample frame, so the output is resized
    // to 10 columns, all at the -100 dB floor.
    engine.analyseFrame (std::vector<float> (100, 0.5f), ring, 0, 0, 10, axis, out);
    EXPECT_EQ (out, std::vector<float> (10, -100.0f));

    // A default-constructed engine reports an FFT size of 0 and analyseFrame still fills floor
    // columns instead of failing.
    ReassignedSpectrumEngine unprepared;
    EXPECT_EQ (unprepared.getFftSize(), 0);
    unprepared.analyseFrame (ring, ring, 0, 0, 10, axis, out);
    EXPECT_EQ (out, std::vector<float> (10, -100.0f));
}

TEST (ReassignedSpectrumEngine, FftOrderIsClampedAndBadRatesAreIgnored)
{
    ReassignedSpectrumEngine engine;
    // Order 99 is clamped to the top of the range, 16, and order 2 below to 8.
    engine.setFftOrder (99, 44100.0, -90.0f);
    EXPECT_EQ (engine.getFftOrder(), 16);
    // A rate of 0 is ignored, so the 44100 Hz given earlier stays in force.
    engine.setFftOrder (2, 0.0, -90.0f);
    EXPECT_EQ (engine.getFftOrder(), 8);
    EXPECT_EQ (engine.getSampleRate(), 44100.0);
}

TEST (ReassignedSpectrumEngine, AnalyseFrameDoesNotAllocateWhileTheColumnCountStays)
{
    for (const int order : {11, 13})
    {
        auto engine = makeEngine (order);
        const auto n = engine.getFftSize();
        const auto left = noise (n, 9), right = noise (n, 10);
        FrequencyAxis axis;
        std::vector<float> out;
        // This first call at 1500 columns sizes the output and anything the engine keeps per
        // column, so only the later calls are counted.
        engine.analyseFrame (left, right, 3, 0, 1500, axis, out);

        AllocationCounter counter;
        // Changing the start index and the channel mode between calls must not allocate either, as
        // long as the column count stays 1500.
        for (const int mode : {0, 1, 3})
            engine.analyseFrame (left, right, 100, mode, 1500, axis, out);
        EXPECT_EQ (counter.count(), 0u) << "order " << order;
    }
}

} // namespace ReassignedSpectrumEngineTests
