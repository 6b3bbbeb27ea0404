/*
 * Tests WaterfallView through WaterfallDriver and WaterfallViewTestAccess: clamped settings, the
 * hop derived from rate, speed and FFT size, the layout, rows drawn per tick, the warm-up,
 * freezing and hiding, allocation-free catch-up, both analysis engines, colour maps, when the
 * history clears, the pointer readout and concurrent pushing. Each test builds its own view or
 * driver, so no state carries between tests. A driver ticks once per fed block, so the number of
 * rows a block produces can be read with rowsSinceLastCall right after feeding it.
 */
#include "AllocationCounter.h"
#include "ScopedThemeState.h"
#include "WaterfallViewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <tuple>

namespace
{
// Packs an opaque ARGB value with alpha 0xff in the top byte, then red, green and blue; rgb (77,
// 77, 77) gives 0xff4d4d4d, matching juce::Colour::getARGB for comparisons.
juce::uint32 rgb (int r, int g, int b)
{
    return 0xff000000u | (juce::uint32 (r) << 16) | (juce::uint32 (g) << 8) | juce::uint32 (b);
}
} // namespace

//==============================================================================
// Settings and their limits

TEST (WaterfallView, StartsWithItsDefaults)
{
    // A bare view with no driver: it is never sized, ticked or given a rate, so the values read
    // are the constructor's own.
    WaterfallView view;
    // Order 12 gives 2^12 = 4096 points and 4096 / 2 + 1 = 2049 bins; the warm-up is one whole FFT
    // of samples.
    EXPECT_EQ (WaterfallViewTestAccess::fftOrder (view), 12);
    EXPECT_EQ (WaterfallViewTestAccess::fftSize (view), 4096);
    EXPECT_EQ (WaterfallViewTestAccess::numBins (view), 2049);
    EXPECT_EQ (view.getScrollSpeed(), 120);
    EXPECT_EQ (WaterfallViewTestAccess::hopSamples (view), 368); // 44100 / 120, until a rate arrives
    EXPECT_EQ (WaterfallViewTestAccess::warmupSamples (view), 4096);
    EXPECT_TRUE (WaterfallViewTestAccess::reassign (view));
    EXPECT_EQ (WaterfallViewTestAccess::colourMap (view), WaterfallView::jet);
    EXPECT_FLOAT_EQ (view.getBrightness(), 1.0f);
    EXPECT_TRUE (view.isOpaque());
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (view).minDb, -100.0f);
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (view).maxDb, 0.0f);
    EXPECT_EQ (WaterfallViewTestAccess::axis (view).scale, FrequencyAxis::logarithmicScale);
}

// Each setter must clamp out-of-range input before storing it, so the getters or private fields
// read back only legal values.
TEST (WaterfallView, ClampsEveryStoredSettingAtItsEntryPoint)
{
    // A named case pairs a setter call with the reader that shows what was stored, plus the value
    // expected after clamping.
    struct Case
    {
        const char* name;
        std::function<void (WaterfallView&)> apply;
        std::function<int (const WaterfallView&)> read;
        int expected;
    };
    const auto order = [] (const WaterfallView& v) { return WaterfallViewTestAccess::fftOrder (v); };
    const auto size = [] (const WaterfallView& v) { return WaterfallViewTestAccess::fftSize (v); };
    const auto speed = [] (const WaterfallView& v) { return v.getScrollSpeed(); };
    const auto map = [] (const WaterfallView& v) { return WaterfallViewTestAccess::colourMap (v); };
    const auto mode = [] (const WaterfallView& v) { return WaterfallViewTestAccess::channelMode (v); };
    // Brightness is compared as a rounded percentage, so the float clamp need not be bit-exact.
    const auto brightnessPercent = [] (const WaterfallView& v)
    { return juce::roundToInt (v.getBrightness() * 100); };

    // Order clamps to 11..13, and INT_MIN and INT_MAX are read through the size: 2048 = 2^11 and
    // 8192 = 2^13 show the extremes land on the range's ends. Speed clamps to 1..1000, map to
    // 0..3, brightness to 0..2 with NaN falling back to 1. Channel mode does not clamp: both 7 and
    // -1 fall back to 0.
    const std::vector<Case> cases {
        {"order 10", [] (auto& v) { v.setFftOrder (10); }, order, 11},
        {"order 14", [] (auto& v) { v.setFftOrder (14); }, order, 13},
        {"order INT_MIN", [] (auto& v) { v.setFftOrder (std::numeric_limits<int>::min()); }, size, 2048},
        {"order INT_MAX", [] (auto& v) { v.setFftOrder (std::numeric_limits<int>::max()); }, size, 8192},
        {"speed 0", [] (auto& v) { v.setScrollSpeed (0); }, speed, 1},
        {"speed -7", [] (auto& v) { v.setScrollSpeed (-7); }, speed, 1},
        {"speed 5000", [] (auto& v) { v.setScrollSpeed (5000); }, speed, 1000},
        {"map -1", [] (auto& v) { v.setColourMap (-1); }, map, 0},
        {"map 9", [] (auto& v) { v.setColourMap (9); }, map, 3},
        {"channel mode 7", [] (auto& v) { v.setChannelMode (7); }, mode, 0},
        {"channel mode -1", [] (auto& v) { v.setChannelMode (-1); }, mode, 0},
        {"brightness 5", [] (auto& v) { v.setBrightness (5.0f); }, brightnessPercent, 200},
        {"brightness -1", [] (auto& v) { v.setBrightness (-1.0f); }, brightnessPercent, 0},
        {"brightness NaN", [] (auto& v) { v.setBrightness (std::nanf ("")); }, brightnessPercent, 100},
    };

    for (const auto& c : cases)
    {
        // A fresh view per case keeps one case's clamp from masking another's.
        WaterfallView view;
        c.apply (view);
        EXPECT_EQ (c.read (view), c.expected) << c.name;
    }
}

// The expected hops fit rate / rows per second, rounded and capped at the FFT size: 44100 / 120 =
// 367.5 gives 368, 48000 / 30 gives 1600, speed 0 clamps to 1 so 48000 caps at 4096, speed 1 at
// order 11 caps at 2048, and 768000 / 30 = 25600 caps at 8192.
TEST (WaterfallView, HopFollowsRateSpeedAndFftSize)
{
    struct Case
    {
        double rate;
        int rowsPerSecond, order, hop;
    };
    for (const auto& c :
         {Case {44100.0, 120, 12, 368}, Case {48000.0, 120, 12, 400}, Case {48000.0, 30, 12, 1600},
          Case {48000.0, 240, 11, 200}, Case {48000.0, 0, 12, 4096}, Case {48000.0, 1, 11, 2048},
          Case {768000.0, 30, 13, 8192}})
    {
        // The rate is set in the constructor before the order and speed change, so each later
        // setter recomputes the hop against the known rate.
        WaterfallDriver driver (600, 300, c.rate);
        driver.view.setFftOrder (c.order);
        driver.view.setScrollSpeed (c.rowsPerSecond);
        EXPECT_EQ (WaterfallViewTestAccess::hopSamples (driver.view), c.hop)
            << c.rate << " Hz, " << c.rowsPerSecond << " rows/s";
    }
}

// The lowest frequency is one bin's width unless that falls below 20 Hz: 96000 / 4096 = 23.4375,
// 44100 / 2048 ≈ 21.533, while 44100 / 8192 ≈ 5.4 leaves the 20 Hz floor. The top follows Nyquist,
// or stays at 20 kHz once following is off, and octaves is log2 of top over bottom.
TEST (WaterfallView, FrequencyRangeFollowsRateOrderAndNyquistSetting)
{
    WaterfallDriver at96k (600, 300, 96000.0);
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (at96k.view).maxHz, 48000.0f);
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (at96k.view).minHz, 23.4375f); // one bin of 4096 points
    at96k.view.setFollowNyquist (false);
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (at96k.view).maxHz, 20000.0f);
    EXPECT_NEAR (WaterfallViewTestAccess::axis (at96k.view).octaves, std::log2 (20000.0 / 23.4375), 1e-5);

    WaterfallDriver at44k (600, 300, 44100.0);
    at44k.view.setFftOrder (11);
    EXPECT_NEAR (WaterfallViewTestAccess::axis (at44k.view).minHz, 21.533f, 0.001f);
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (at44k.view).maxHz, 22050.0f);
    at44k.view.setFftOrder (13);
    // 5.4 Hz bins: the setting holds.
    EXPECT_FLOAT_EQ (WaterfallViewTestAccess::axis (at44k.view).minHz, 20.0f);
}

// At 600 x 300 the plot leaves 40 px left, 22 right, 24 top and 26 bottom. With a reference shown,
// the 250 rows split into two 123-row strips with a 4-row gap: 24 + 123 = 147, the reference
// starts at 151 and ends at 274, the plot's bottom.
TEST (WaterfallView, LayoutLeavesMarginsAndSplitsOnlyWhileAReferenceIsShown)
{
    WaterfallDriver driver (600, 300);
    auto& view = driver.view;
    EXPECT_EQ (WaterfallViewTestAccess::plotBounds (view), juce::Rectangle<int> (40, 24, 538, 250));
    EXPECT_EQ (WaterfallViewTestAccess::mainStrip (view).getBounds(),
               WaterfallViewTestAccess::plotBounds (view));
    EXPECT_EQ (WaterfallViewTestAccess::mainStrip (view).getImage().getWidth(), 538);

    view.setGhostVisible (true); // no reference signal present: no split
    EXPECT_FALSE (WaterfallViewTestAccess::ghostStripShown (view));
    EXPECT_EQ (WaterfallViewTestAccess::mainStrip (view).getBounds().getHeight(), 250);

    // Only visible and active together split the plot; visibility alone is not enough.
    view.setGhostActive (true);
    EXPECT_TRUE (WaterfallViewTestAccess::ghostStripShown (view));
    EXPECT_EQ (WaterfallViewTestAccess::mainStrip (view).getBounds(),
               juce::Rectangle<int> (40, 24, 538, 123));
    EXPECT_EQ (WaterfallViewTestAccess::referenceStrip (view).getBounds(),
               juce::Rectangle<int> (40, 151, 538, 123));
    EXPECT_EQ (WaterfallViewTestAccess::referenceStrip (view).getImage().getHeight(), 123);

    // Hiding the reference releases its image as well as giving the main strip back its full
    // height.
    view.setGhostVisible (false);
    EXPECT_FALSE (WaterfallViewTestAccess::referenceStrip (view).getImage().isValid());
    EXPECT_EQ (WaterfallViewTestAccess::mainStrip (view).getBounds().getHeight(), 250);

    // The margins total 62 px across and 50 down, so 62 wide or 50 high leaves no plot, while 63 x
    // 51 leaves a 1 x 1 image. With a height of 0 or 1 the driver's modulo makes every count 0.
    for (auto [width, height, hasPlot] : {std::tuple {62, 300, false}, {600, 50, false}, {63, 51, true}})
    {
        WaterfallDriver small (width, height);
        EXPECT_EQ (WaterfallViewTestAccess::mainStrip (small.view).getImage().isValid(), hasPlot)
            << width << " x " << height;
        small.feedSine (1000.0, 0.5f, 0.5);
        EXPECT_EQ (small.rowsSinceLastCall(), 0) << "a 1-row image has no room to scroll";
    }
}

//==============================================================================
// Rows per tick

TEST (WaterfallView, DrawsOneRowPerTickWithADueHopAndAtMostFour)
{
    WaterfallDriver driver; // 48 kHz, 120 rows/s: a hop of 400 samples
    // warmUp feeds 4096 samples of silence, which is 96 past the last multiple of 400.
    driver.warmUp();
    // Lines the hop counter up at 0.
    driver.feedSilence (WaterfallViewTestAccess::hopSamples (driver.view) - (4096 % 400));
    // Drops the rows drawn so far, so each step below counts only its own.
    driver.rowsSinceLastCall();

    struct Step
    {
        int samples, rows;
    };
    // Up to 1600 samples, one row per 400. At 4000 and 16000 ten and forty hops are due but only
    // four rows come, and the following empty tick draws none, so the surplus is dropped, not
    // carried over. Both are multiples of 400, so the last 200 + 200 land exactly on the next hop.
    for (const auto& step :
         {Step {399, 0}, Step {1, 1}, Step {400, 1}, Step {800, 2}, Step {1200, 3}, Step {1600, 4},
          Step {4000, 4}, Step {16000, 4}, Step {0, 0}, Step {200, 0}, Step {200, 1}})
    {
        driver.feedSilence (step.samples);
        EXPECT_EQ (driver.rowsSinceLastCall(), step.rows) << step.samples << " samples";
    }
}

TEST (WaterfallView, WaitsForAFullFftAfterAnOrderChange)
{
    // Default driver: 48 kHz and 120 rows per second, so the hop is 400 at every order used here.
    WaterfallDriver driver;
    driver.warmUp();
    driver.feedSilence (2000);
    EXPECT_GT (driver.rowsSinceLastCall(), 0);

    // A new order sets the warm-up to the new FFT size and restarts the ring.
    driver.view.setFftOrder (13);
    EXPECT_EQ (WaterfallViewTestAccess::warmupSamples (driver.view), 8192);
    EXPECT_EQ (WaterfallViewTestAccess::mainStrip (driver.view).getRingRow(), 0)
        << "the history starts afresh";
    // Clears the driver's remembered ring row so the reset itself is not counted as movement.
    driver.rowsSinceLastCall();
    // 8000 + 191 = 8191 samples is still one short of the 8192-sample warm-up, so nothing may be
    // drawn yet.
    driver.feedSilence (8000);
    EXPECT_EQ (driver.rowsSinceLastCall(), 0);
    driver.feedSilence (191);
    EXPECT_EQ (driver.rowsSinceLastCall(), 0);
    driver.feedSilence (401); // the last sample of the warm-up and 400 more: one hop due
    EXPECT_EQ (driver.rowsSinceLastCall(), 1);

    // The counts fit hops at multiples of 400 counted from the order change: 8592 samples crossed
    // 8400 for one row, and 399 more reach 8991, past 8800, for another. Re-setting the same order
    // must not restart that count.
    driver.view.setFftOrder (13); // unchanged: no new warm-up
    driver.feedSilence (399);
    EXPECT_EQ (driver.rowsSinceLastCall(), 1);
}

TEST (WaterfallView, FrozenOrHiddenViewKeepsItsPictureAndDropsReferenceSamples)
{
    // A reference is shown so that the reference strip can be inspected after the frozen and
    // hidden phases.
    WaterfallDriver driver;
    driver.view.setGhostVisible (true);
    driver.view.setGhostActive (true);
    driver.feedSine (1000.0, 0.5f, 0.5);
    // A copy of the main strip's indices, compared byte for byte while nothing may be drawn.
    const auto before = WaterfallViewTestAccess::mainStrip (driver.view).getPixelIndices();
    driver.rowsSinceLastCall();

    // First freezing, then hiding, each followed by undoing both so the next pass and the final
    // check start live.
    for (auto hide : {false, true})
    {
        if (hide)
            driver.view.setVisible (false);
        else
            driver.view.setFrozen (true);

        // A loud reference tone arrives while nothing is analysed.
        const auto tone = TestSignals::makeSine (2, 4096, 3000.0, 48000.0, 0.9f);
        driver.view.pushGhostAudio (tone);
        driver.feedSine (1000.0, 0.5f, 0.2);
        EXPECT_EQ (driver.rowsSinceLastCall(), 0);
        EXPECT_EQ (WaterfallViewTestAccess::mainStrip (driver.view).getPixelIndices(), before);

        // Both calls run every pass, whichever of the two stopped the view.
        driver.view.setFrozen (false);
        driver.view.setVisible (true);
    }

    // Back live: the reference history holds silence, not the discarded tone.
    driver.feedSine (1000.0, 0.5f, 0.1);
    // The reference strip's top row is its newest, so a floor index of 0 at 3000 Hz shows the loud
    // tone pushed while stopped never reached the analysis; -1 would instead mean the row was
    // never drawn.
    WaterfallRowStrip::Pick pick;
    const auto& reference = WaterfallViewTestAccess::referenceStrip (driver.view);
    // The reference uses the same frequency axis as the main strip, scaled to its own width.
    const auto x = reference.getBounds().getX() +
                   WaterfallViewTestAccess::axis (driver.view)
                       .frequencyToX (3000.0f, static_cast<float> (reference.getBounds().getWidth()));
    ASSERT_TRUE (reference.pick ({x, static_cast<float> (reference.getBounds().getY())}, 1.0f, {}, pick));
    EXPECT_EQ (pick.index, 0);
}

// At a transform scale of 2 the image is physical size: 2 * (2200 - 62) = 4276 columns, the widest
// the test sizes for.
TEST (WaterfallView, StalledTimerNeitherQueuesWorkNorAllocates)
{
    // The widest view the editor allows at a UI scale of 2.
    WaterfallDriver driver (2200, 1176, 48000.0, 2.0f);
    const auto& strip = WaterfallViewTestAccess::mainStrip (driver.view);
    ASSERT_EQ (strip.getImage().getWidth(), 2 * (2200 - 62));
    // The raw pixel pointer is kept to show later that the image was not rebuilt.
    const auto* pixels = juce::Image::BitmapData (strip.getImage(), juce::Image::BitmapData::readOnly).data;

    driver.feedSine (1000.0, 0.5f, 0.3);
    // Both engines must catch up on a backlog without allocating.
    for (auto reassign : {true, false})
    {
        driver.view.setReassign (reassign);
        // Runs the engine once after the switch, so anything it sets up the first time happens
        // before the counter starts.
        driver.feedSilence (800);
        juce::AudioBuffer<float> backlog (2, 16000);
        backlog.clear();
        driver.rowsSinceLastCall();

        // The counter's scope covers only the one feed and its tick.
        AllocationCounter allocations;
        driver.feed (backlog); // 40 hops due after a stall
        EXPECT_EQ (allocations.count(), 0u) << "reassign " << reassign;
        // 16000 / 400 = 40 hops are due but the cap draws four rows, each two physical pixels tall
        // at scale 2, so the ring moves 8.
        EXPECT_EQ (driver.rowsSinceLastCall(), 4 * 2) << "four rows of two physical pixels";
    }

    // Re-laying out at an unchanged size must keep the same image and its pixel memory.
    driver.view.updateLayout();
    EXPECT_EQ (juce::Image::BitmapData (strip.getImage(), juce::Image::BitmapData::readOnly).data, pixels)
        << "the history image is made once per size";
}

//==============================================================================
// Analysis

TEST (WaterfallView, BothEnginesPlaceAToneAndTheReassignedOneSharpens)
{
    struct Case
    {
        const char* name;
        bool reassign;
        int channelMode;
        bool sharp;
    };
    for (const auto& c :
         {Case {"reassigned", true, 0, true}, Case {"plain", false, 0, false},
          Case {"reassigned, left channel", true, 1, true}, Case {"plain, mono", false, 3, false}})
    {
        // At 1100 wide the main strip is 1100 - 62 = 1038 px wide and starts at x = 40, the values
        // passed to xToFrequency below.
        WaterfallDriver driver (1100, 300);
        driver.view.setReassign (c.reassign);
        driver.view.setChannelMode (c.channelMode);
        driver.feedSine (1000.0, 0.5f, 0.5);

        const auto top =
            static_cast<float> (WaterfallViewTestAccess::mainStrip (driver.view).getBounds().getY());
        const auto toneX = driver.xOf (1000.0f);
        auto lit = 0, peakIndex = 0;
        auto peakX = 0.0f;
        // Scans the newest row 60 px either side of the tone, counting pixels above -60 dB and
        // tracking the brightest one.
        for (auto x = toneX - 60.0f; x <= toneX + 60.0f; x += 1.0f)
        {
            const auto index = driver.indexAt ({x, top});
            // Indices 0..255 span -100..0 dB, so -60 dB sits at 255 * 40 / 100 = 102.
            lit += index > 102 ? 1 : 0; // above -60 dB
            if (index > peakIndex)
                std::tie (peakIndex, peakX) = std::tuple (index, x);
        }

        SCOPED_TRACE (c.name);
        EXPECT_NEAR (WaterfallViewTestAccess::axis (driver.view).xToFrequency (peakX - 40.0f, 1038.0f),
                     1000.0f, 15.0f);
        // An amplitude of 0.5 is about -6 dBFS, so the expected index is 255 - 15 = 240, within 5.
        EXPECT_NEAR (peakIndex, 255 - 6 * 255 / 100, 5); // about -6 dBFS
        // The reassigned engine must light at most three pixels around the tone, the plain one at
        // least six.
        if (c.sharp)
            EXPECT_LE (lit, 3);
        else
            EXPECT_GE (lit, 6);
        EXPECT_EQ (driver.indexAt ({driver.xOf (5000.0f), top}), 0) << "far from the tone: the floor";
    }
}

TEST (WaterfallView, TonalTransientModeAnalysesWithThePlainEngineEvenWhenReassigning)
{
    // Index 0 holds the plain engine's history and index 1 the history made with reassignment
    // asked for.
    std::vector<std::int16_t> history[2];
    for (auto reassign : {false, true})
    {
        WaterfallDriver driver (800, 200);
        driver.view.setReassign (reassign);
        // Channel mode 2, which the test name calls tonal/transient, must give the same indices
        // whether or not reassignment is on.
        driver.view.setChannelMode (2);
        driver.feedSine (1000.0, 0.5f, 0.2);
        driver.feedSine (3000.0, 0.5f, 0.2); // the new tone is the transient part
        history[reassign ? 1 : 0] = WaterfallViewTestAccess::mainStrip (driver.view).getPixelIndices();
    }
    EXPECT_EQ (history[0], history[1]);
    // The histories must also hold a lit tone, so two empty histories cannot pass the equality.
    EXPECT_GT (*std::max_element (history[0].begin(), history[0].end()), 100);
}

TEST (WaterfallView, ColourMapsInterpolateTheirStops)
{
    struct Case
    {
        int map, entry;
        juce::uint32 colour;
    };
    for (const auto& c :
         {Case {WaterfallView::jet, 0, rgb (0, 0, 0)}, Case {WaterfallView::jet, 128, rgb (0, 198, 78)},
          Case {WaterfallView::jet, 255, rgb (255, 255, 255)}, Case {WaterfallView::fire, 0, rgb (0, 0, 4)},
          Case {WaterfallView::fire, 51, rgb (40, 11, 84)},
          Case {WaterfallView::fire, 153, rgb (159, 42, 99)},
          Case {WaterfallView::fire, 255, rgb (252, 255, 164)},
          Case {WaterfallView::virid, 0, rgb (68, 1, 84)},
          Case {WaterfallView::virid, 128, rgb (33, 145, 140)},
          Case {WaterfallView::virid, 255, rgb (253, 231, 37)}, Case {WaterfallView::mono, 0, rgb (0, 0, 0)},
          Case {WaterfallView::mono, 77, rgb (77, 77, 77)},
          Case {WaterfallView::mono, 255, rgb (255, 255, 255)}})
    {
        // A fresh view per case, so each table is built by setColourMap from the map's own stops.
        WaterfallView view;
        view.setColourMap (c.map);
        EXPECT_EQ (WaterfallViewTestAccess::colourTable (view)[static_cast<size_t> (c.entry)], c.colour)
            << "map " << c.map << " entry " << c.entry;
    }
}

TEST (WaterfallView, ColourMapChangeRecoloursTheHistoryFromItsIndices)
{
    WaterfallDriver driver;
    driver.feedSine (1000.0, 0.5f, 0.3);
    const auto& strip = WaterfallViewTestAccess::mainStrip (driver.view);
    // The newest row of the ring, the one drawn at the strip's top at y = 24.
    const auto row = strip.getRingRow();
    WaterfallRowStrip::Pick tone;
    ASSERT_TRUE (strip.pick ({driver.xOf (1000.0f), 24.0f}, 1.0f, {}, tone));
    ASSERT_GT (tone.index, 200);

    // Switching maps repaints the stored history from its indices: in mono, index i becomes grey
    // (i, i, i).
    driver.view.setColourMap (WaterfallView::mono);
    EXPECT_EQ (strip.getImage().getPixelAt (tone.column, row).getARGB(),
               rgb (tone.index, tone.index, tone.index));
    // The ring moves to lower rows, so row - 1 is the next to be written and, with the history far
    // from full, still shows the theme background.
    EXPECT_EQ (strip.getImage().getPixelAt (tone.column, row - 1), juce::Colour (Theme::background))
        << "rows never drawn stay background";
}

TEST (WaterfallView, HistoryStartsAfreshOnlyWhenItsMeaningChanges)
{
    struct Case
    {
        const char* name;
        std::function<void (WaterfallDriver&)> change;
        bool clears;
    };
    // Clearing means no index at or above 0 is left and the ring is back at row 0. Order, rate,
    // channel mode, engine, Nyquist setting, reference split, theme and size clear; a repeated
    // value, a rejected 500 Hz rate, speed, brightness, colour map and freeze keep the picture.
    const std::vector<Case> cases {
        {"FFT order", [] (auto& d) { d.view.setFftOrder (13); }, true},
        {"same FFT order", [] (auto& d) { d.view.setFftOrder (12); }, false},
        {"sample rate",
         [] (auto& d)
         {
             d.view.setSampleRate (44100.0);
             d.tick();
         },
         true},
        {"rejected sample rate",
         [] (auto& d)
         {
             d.view.setSampleRate (500.0);
             d.tick();
         },
         false},
        {"channel mode", [] (auto& d) { d.view.setChannelMode (1); }, true},
        {"same channel mode", [] (auto& d) { d.view.setChannelMode (0); }, false},
        {"reassignment", [] (auto& d) { d.view.setReassign (false); }, true},
        {"follow Nyquist", [] (auto& d) { d.view.setFollowNyquist (false); }, true},
        {"reference split",
         [] (auto& d)
         {
             d.view.setGhostVisible (true);
             d.view.setGhostActive (true);
         },
         true},
        {"theme", [] (auto& d) { d.view.applyThemeColours(); }, true},
        {"new size", [] (auto& d) { d.view.setSize (700, 300); }, true},
        {"scroll speed", [] (auto& d) { d.view.setScrollSpeed (30); }, false},
        {"brightness", [] (auto& d) { d.view.setBrightness (1.5f); }, false},
        {"colour map", [] (auto& d) { d.view.setColourMap (WaterfallView::fire); }, false},
        {"freeze", [] (auto& d) { d.view.setFrozen (true); }, false},
    };

    for (const auto& c : cases)
    {
        WaterfallDriver driver;
        driver.feedSine (1000.0, 0.5f, 0.3);
        c.change (driver);
        const auto& indices = WaterfallViewTestAccess::mainStrip (driver.view).getPixelIndices();
        // Indices of -1 mark rows never drawn, so any value of 0 or more is history.
        const auto drawn = std::count_if (indices.begin(), indices.end(), [] (auto i) { return i >= 0; });
        EXPECT_EQ (drawn == 0, c.clears) << c.name;
        EXPECT_EQ (WaterfallViewTestAccess::mainStrip (driver.view).getRingRow() == 0, c.clears) << c.name;
    }
}

//==============================================================================
// Pointer readout

TEST (WaterfallView, ReadoutNamesFrequencyLevelAndAgeOfAKnownTone)
{
    // One second at 120 rows per second fills well over 30 rows, enough for the look-up 30 rows
    // down.
    WaterfallDriver driver (1100, 400);
    driver.feedSine (1000.0, 0.5f, 1.0);
    const auto top = static_cast<float> (WaterfallViewTestAccess::mainStrip (driver.view).getBounds().getY());

    const auto now = WaterfallViewTestAccess::lookupHover (driver.view, {driver.xOf (1000.0f), top});
    ASSERT_TRUE (now.valid && now.hasLevel);
    EXPECT_FALSE (now.onReference);
    EXPECT_NEAR (now.hz, 1000.0f, 15.0f);
    EXPECT_NEAR (now.levelDb, -6.0f, 1.5f);
    const auto lines = WaterfallViewTestAccess::readoutLines (now);
    EXPECT_TRUE (lines[0].endsWith ("Hz")) << lines[0];
    // 1000 Hz lies between B5 and C6 in equal temperament, so the note line may name either,
    // depending on rounding.
    EXPECT_TRUE (lines[2].startsWith ("B5") || lines[2].startsWith ("C6")) << lines[2];
    EXPECT_EQ (lines[3], "now");

    // 30 rows down at 120 rows per second: a quarter of a second ago, the same tone.
    const auto earlier =
        WaterfallViewTestAccess::lookupHover (driver.view, {driver.xOf (1000.0f) + 1.0f, top + 30.0f});
    EXPECT_FLOAT_EQ (earlier.secondsAgo, 0.25f);
    EXPECT_EQ (WaterfallViewTestAccess::readoutLines (earlier)[3], "-0.25 s");
    EXPECT_NEAR (earlier.hz, 1000.0f, 15.0f) << "the level's column names the frequency";
    EXPECT_NEAR (earlier.levelDb, -6.0f, 1.5f);

    // Far from the tone the level sits at the -100 dB floor, shown as an upper bound.
    const auto floor = WaterfallViewTestAccess::lookupHover (driver.view, {driver.xOf (8000.0f), top});
    EXPECT_TRUE (floor.atFloor);
    EXPECT_EQ (WaterfallViewTestAccess::readoutLines (floor)[1], "<= -100.0 dB");
}

TEST (WaterfallView, ReadoutOutsideTheStripsAndOverUndrawnHistory)
{
    WaterfallDriver driver (600, 300);
    driver.view.setGhostVisible (true);
    driver.view.setGhostActive (true);

    // The main strip ends at 147 and the reference starts at 151, so y = 149 falls in the gap.
    const auto gapY =
        static_cast<float> (WaterfallViewTestAccess::mainStrip (driver.view).getBounds().getBottom() + 2);
    EXPECT_FALSE (WaterfallViewTestAccess::lookupHover (driver.view, {300.0f, gapY}).valid)
        << "the gap between the strips";
    EXPECT_FALSE (WaterfallViewTestAccess::lookupHover (driver.view, {10.0f, 50.0f}).valid)
        << "left of the plot";

    // y = 200 is 49 rows below the reference's top at 151, and 49 / 120 ≈ 0.41 s.
    const auto reference = WaterfallViewTestAccess::lookupHover (driver.view, {300.0f, 200.0f});
    EXPECT_TRUE (reference.valid && reference.onReference);
    EXPECT_FALSE (reference.hasLevel) << "never drawn";
    const auto lines = WaterfallViewTestAccess::readoutLines (reference);
    EXPECT_EQ (lines[1], "-- dB");
    EXPECT_TRUE (lines[0].endsWith ("Hz"));
    EXPECT_FALSE (lines[2].isEmpty());
    EXPECT_EQ (lines[3], "-0.41 s"); // 49 rows below the strip's top at 120 rows/s
}

TEST (WaterfallView, ReadoutUndoesTheBrightnessARowWasDrawnWith)
{
    WaterfallDriver driver;
    driver.view.setBrightness (2.0f);
    driver.feedSine (1000.0, 0.5f, 0.3);
    // Brightness 2 was in force when these rows were drawn, and the readout must undo it.
    const auto sample = WaterfallViewTestAccess::lookupHover (driver.view, {driver.xOf (1000.0f), 24.0f});
    ASSERT_TRUE (sample.hasLevel);
    EXPECT_TRUE (sample.clippedHigh);
    // Indices cover 100 dB at brightness 1, so at brightness 2 the full index 255 is reached at
    // -100 + 100 / 2 = -50 dB, and anything louder clips there.
    EXPECT_FLOAT_EQ (sample.levelDb, -50.0f); // index 255 at brightness 2: half the range
    EXPECT_EQ (WaterfallViewTestAccess::readoutLines (sample)[1], ">= -50.0 dB");

    // Out-of-range values draw at 0..2.
    for (auto [asked, used] : {std::pair {7.0f, 2.0f}, {-1.0f, 0.0f}, {std::nanf (""), 1.0f}})
    {
        driver.view.setBrightness (asked);
        driver.feedSilence (800); // at least one hop
        const auto& strip = WaterfallViewTestAccess::mainStrip (driver.view);
        EXPECT_FLOAT_EQ (strip.getRowGains()[static_cast<size_t> (strip.getRingRow())], used) << asked;
    }
}

TEST (WaterfallView, ReadoutTextsFollowTheirFormats)
{
    struct Case
    {
        float hz, secondsAgo;
        juce::String frequency, age;
    };
    // Under 1000 Hz whole hertz are shown, so 999.6 rounds to "1000 Hz", while 1000 and above use
    // kHz with two decimals. Ages under 0.05 s read "now", others as negative seconds with two
    // decimals: 7.126 gives "-7.13 s".
    for (const auto& c :
         {Case {999.6f, 0.0f, "1000 Hz", "now"}, Case {1000.0f, 0.049f, "1.00 kHz", "now"},
          Case {12345.0f, 0.05f, "12.35 kHz", "-0.05 s"}, Case {20.2f, 7.126f, "20 Hz", "-7.13 s"}})
    {
        // Only the fields the two lines need are set; the rest keep their defaults.
        WaterfallViewTestAccess::HoverSample sample;
        sample.valid = true;
        sample.hz = c.hz;
        sample.secondsAgo = c.secondsAgo;
        const auto lines = WaterfallViewTestAccess::readoutLines (sample);
        EXPECT_EQ (lines[0], c.frequency);
        EXPECT_EQ (lines[3], c.age);
    }
}

TEST (WaterfallView, HoverFollowsThePointerInsideThePlot)
{
    WaterfallDriver driver;
    auto& view = driver.view;
    // Builds a mouse event at a point and passes it to mouseMove, returning it so the last one can
    // also be given to mouseExit.
    const auto move = [&view] (float x, float y)
    {
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                                      juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                      juce::Time::getCurrentTime(), {x, y}, juce::Time::getCurrentTime(), 0,
                                      false);
        view.mouseMove (event);
        return event;
    };

    // The 600 x 300 plot covers x 40..577 and y 24..273, so 39 is outside and (577, 273) is its
    // last pixel.
    move (100.0f, 100.0f);
    EXPECT_TRUE (WaterfallViewTestAccess::hoverActive (view));
    move (39.0f, 100.0f);
    EXPECT_FALSE (WaterfallViewTestAccess::hoverActive (view));
    move (577.0f, 273.0f); // last pixel of the plot
    EXPECT_TRUE (WaterfallViewTestAccess::hoverActive (view));
    view.mouseExit (move (578.0f, 273.0f));
    EXPECT_FALSE (WaterfallViewTestAccess::hoverActive (view));
}

//==============================================================================
// Threads: the audio thread only pushes; reconfiguring on the message thread must stay safe.

TEST (WaterfallViewThreads, AudioThreadPushesWhileTheViewReconfigures)
{
    // A reference is shown so pushGhostAudio feeds a live strip during the run.
    WaterfallDriver driver (400, 200);
    driver.view.setGhostVisible (true);
    driver.view.setGhostActive (true);

    std::atomic<bool> running {true};
    // The audio thread pushes main and reference blocks and re-sets the 48 kHz rate the driver
    // already set, in a loop until stopped.
    std::thread audio (
        [&]
        {
            auto block = TestSignals::makeNoise (2, 512, 7, 0.5f);
            while (running.load())
            {
                driver.view.pushAudio (block);
                driver.view.pushGhostAudio (block);
                driver.view.setSampleRate (48000.0);
                std::this_thread::yield();
            }
        });

    // The message thread changes the order every 50 ticks, cycling 11, 12, 13, and toggles the
    // reference split every 70.
    for (int i = 0; i < 300; ++i)
    {
        if (i % 50 == 0)
            driver.view.setFftOrder (11 + (i / 50) % 3);
        if (i % 70 == 0)
            driver.view.setGhostActive (!WaterfallViewTestAccess::ghostStripShown (driver.view));
        driver.tick();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // The audio thread is joined before the final checks, so they run without concurrent pushes.
    running = false;
    audio.join();

    // warmUp reads the current FFT size, so it covers whichever order the loop ended on, and 1000
    // more samples span two hops, so a fresh row must appear.
    driver.warmUp();
    driver.feedSilence (1000);
    const auto& indices = WaterfallViewTestAccess::mainStrip (driver.view).getPixelIndices();
    EXPECT_TRUE (std::any_of (indices.begin(), indices.end(), [] (auto i) { return i >= 0; }));
}
