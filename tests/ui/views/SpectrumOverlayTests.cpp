/*
 * Tests the spectrum view's pointer readout, its drag measurement and its band-pass audition
 * overlay. Most tests share a 700 x 400 plot and a 20 Hz to 20 kHz axis spanning -100 to 0 dB.
 * CursorReadout turns a pointer position into a frequency and a level, and readoutBin turns a
 * frequency into a spectrum bin. MeasureState tracks a drag, and drawMeasureOverlay paints from
 * that state only once the drag has moved. AuditionOverlay turns a drag into a centre frequency, a
 * Q, a text label and a closed response path, and clear() empties them again.
 */
#include "ui/views/AuditionOverlay.h"
#include "ui/views/CursorReadout.h"
#include "ui/views/MeasureState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The plot's left edge is at x 40 and its top at y 24, so its bottom is at y 424 and its right
// edge at x 740.
const juce::Rectangle<float> overlayPlot {40.0f, 24.0f, 700.0f, 400.0f};

// The default -100 to 0 dB range is what the expected levels in the tests below assume.
FrequencyAxis makeOverlayAxis (float minDb = -100.0f, float maxDb = 0.0f)
{
    FrequencyAxis axis;
    axis.setFrequencyRange (20.0f, 20000.0f);
    axis.minDb = minDb;
    axis.maxDb = maxDb;
    return axis;
}

// The images are created cleared, so any pixel with alpha above zero was painted by the overlay.
bool anyPixelDrawn (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}
} // namespace

TEST (CursorReadout, ReadsFrequencyAndLevelInTheBandUnderThePointer)
{
    struct Case
    {
        float y;
        bool split;
        float expectedDb;
    };
    // Whole plot: the top is 0 dB, the bottom -100; split: each half spans the whole range.
    const Case cases[] = {
        {24.0f, false, 0.0f},   {224.0f, false, -50.0f}, {424.0f, false, -100.0f}, {524.0f, false, -125.0f},
        {124.0f, true, -50.0f}, {224.0f, true, 0.0f},    {324.0f, true, -50.0f},
    };
    // Worked cases: y 224 is 200 of 400 px down, so -50 dB. y 524 lies 100 px below the plot and
    // reads -125 dB, so the level is extrapolated, not clamped. In split mode each 200 px half
    // spans the whole range, so y 124 is half-way down the top half and reads -50 dB.
    const auto axis = makeOverlayAxis();
    for (const auto& c : cases)
    {
        CursorReadout readout;
        // Pointer x 390 is 350 px into the 700 px plot, so the frequency must match the axis
        // mapping at that offset.
        readout.update (390.0f, c.y, axis, overlayPlot, c.split);
        EXPECT_TRUE (readout.active);
        EXPECT_NEAR (readout.db, c.expectedDb, 1.0e-3f) << c.y << (c.split ? " split" : "");
        EXPECT_NEAR (readout.hz, axis.xToFrequency (350.0f, 700.0f), 1.0e-2f);
    }

    CursorReadout flat;
    // A plot of zero height must still give a level, and it reads the -100 dB floor.
    flat.update (100.0f, 100.0f, axis, {40.0f, 24.0f, 700.0f, 0.0f}, false);
    EXPECT_EQ (flat.db, -100.0f);
}

TEST (CursorReadout, BinOfThePointerStaysInsideTheSpectrum)
{
    // 1000 Hz times 8192 divided by 48000 is 170.67, which rounds to bin 171.
    EXPECT_EQ (readoutBin (1000.0f, 8192, 4097, 48000.0), 171);
    // 1 Hz would be bin 0.17, but the result is held at bin 1.
    EXPECT_EQ (readoutBin (1.0f, 8192, 4097, 48000.0), 1);
    // 30000 Hz would be bin 5120 and is held at the last bin, 4096. A sample rate of zero also
    // falls back to bin 1.
    EXPECT_EQ (readoutBin (30000.0f, 8192, 4097, 48000.0), 4096);
    EXPECT_EQ (readoutBin (1000.0f, 8192, 4097, 0.0), 1);
}

TEST (MeasureState, CountsAsAMeasurementOnceDraggedThreePixelsAcross)
{
    MeasureState state;
    EXPECT_FALSE (state.update ({10.0f, 10.0f})); // not active
    EXPECT_EQ (state.current, juce::Point<float>());

    state.begin ({100.0f, 50.0f}, true);
    EXPECT_TRUE (state.secondary);
    // Only the horizontal distance counts: 2.9 px across stays below the threshold, however far
    // the pointer moves down.
    EXPECT_FALSE (state.update ({102.9f, 80.0f}));
    // 3 px to the left is enough, so the threshold applies to the distance in either direction.
    EXPECT_TRUE (state.update ({97.0f, 50.0f}));
    EXPECT_TRUE (state.update ({100.0f, 50.0f})); // stays a measurement when it comes back
    EXPECT_EQ (state.current, juce::Point<float> (100.0f, 50.0f));

    state.begin ({0.0f, 0.0f}, false);
    // begin() clears the moved flag left over from the previous drag.
    EXPECT_FALSE (state.moved);
}

TEST (MeasureState, OverlayAppearsOnlyOnceMoved)
{
    const auto axis = makeOverlayAxis();
    // A flat -40 dB curve is passed as both curves, so the measured line is level.
    std::vector<float> curve (4097, -40.0f);
    const auto drawWith = [&] (const MeasureState& state)
    {
        juce::Image image (juce::Image::ARGB, 800, 450, true);
        juce::Graphics g (image);
        drawMeasureOverlay (g, state, overlayPlot, axis, 8192, 4097, 48000.0, false, curve, curve,
                            juce::Colours::orange);
        return image;
    };

    MeasureState state;
    state.begin ({200.0f, 100.0f}, false);
    // A drag of only 2 px must leave the image untouched.
    state.update ({202.0f, 100.0f});
    EXPECT_FALSE (anyPixelDrawn (drawWith (state)));

    state.update ({400.0f, 100.0f});
    const auto image = drawWith (state);
    // Guides at both ends; the measured line at -40 dB, 40 % down the plot.
    EXPECT_GT (image.getPixelAt (200, 400).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (400, 400).getAlpha(), 0);
    // -40 dB is 40 % of the way down the -100 to 0 dB range, so 24 + 0.4 x 400 = y 184. The red
    // and alpha checks come from the orange overlay colour.
    const auto onLine = image.getPixelAt (300, (int) (24.0f + 0.4f * 400.0f));
    EXPECT_GT (onLine.getRed(), 200);
    EXPECT_GT (onLine.getAlpha(), 150);
}

TEST (AuditionOverlay, QFollowsTheHeightAndStopsAtItsLimits)
{
    struct Case
    {
        float dy, q;
    };
    // Q falls linearly from 10 at the top to 0.5 at the full height of 400, and is clamped outside
    // that span. Half-way (200) gives (10 + 0.5) / 2 = 5.25.
    for (auto c : {Case {0.0f, 10.0f}, Case {400.0f, 0.5f}, Case {-50.0f, 10.0f}, Case {900.0f, 0.5f},
                   Case {200.0f, 5.25f}})
        EXPECT_FLOAT_EQ (auditionQFromY (c.dy, 400.0f), c.q) << c.dy;
}

TEST (AuditionOverlay, ResponseIsABandPassAroundTheCentre)
{
    AuditionOverlay overlay;
    overlay.centreHz = 1000.0f;
    overlay.q = 10.0f;
    EXPECT_FLOAT_EQ (overlay.responseDb (1000.0f), 0.0f);
    // 2000 Hz and 500 Hz are each one octave from the centre and give the same attenuation, so the
    // response is symmetric on a log-frequency axis.
    EXPECT_NEAR (overlay.responseDb (2000.0f), -47.1f, 0.05f);
    EXPECT_NEAR (overlay.responseDb (500.0f), -47.1f, 0.05f);
}

TEST (AuditionOverlay, DragSetsCentreQAndLabelAndIsHeldInsideThePlot)
{
    // A linear 200..2200 Hz axis over 2000 px puts 1200 Hz at x 1000 exactly.
    FrequencyAxis axis;
    axis.scale = FrequencyAxis::linearScale;
    axis.setFrequencyRange (200.0f, 2200.0f);
    axis.minDb = -60.0f;
    axis.maxDb = 0.0f;
    // With a height of 95, y 75 gives Q = 10 - 9.5 x 75 / 95 = 2.5.
    const juce::Rectangle<float> widePlot (0.0f, 0.0f, 2000.0f, 95.0f);

    AuditionOverlay overlay;
    // update() before begin() changes nothing.
    overlay.update ({1000.0f, 75.0f}, widePlot, axis);
    EXPECT_FALSE (overlay.active); // only once begun

    overlay.begin ({1000.0f, 75.0f}, widePlot, axis);
    EXPECT_TRUE (overlay.active);
    EXPECT_FLOAT_EQ (overlay.centreHz, 1200.0f);
    EXPECT_NEAR (overlay.q, 2.5f, 1.0e-5f);
    EXPECT_EQ (overlay.label, "1.2 kHz  Q 2.5");
    EXPECT_GT (overlay.labelWidth, 8);

    // A point left of and below the plot is held at the plot's left edge (200 Hz) and at the
    // minimum Q.
    overlay.update ({-300.0f, 500.0f}, widePlot, axis);
    EXPECT_FLOAT_EQ (overlay.centreHz, 200.0f);
    EXPECT_FLOAT_EQ (overlay.q, 0.5f);
    EXPECT_EQ (overlay.label, "200 Hz  Q 0.5");

    // The response is closed along the plot bottom and held at the floor far from the centre.
    const auto bounds = overlay.response.getBounds();
    EXPECT_FLOAT_EQ (bounds.getBottom(), 95.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 2000.0f);
    EXPECT_GE (bounds.getY(), 0.0f);

    overlay.clear();
    EXPECT_FALSE (overlay.active);
    EXPECT_TRUE (overlay.response.isEmpty());
}
