/*
 * Tests the helpers and drawing routines that decorate a waterfall plot. Pure functions pick the
 * time-axis step and format its labels. The time axis, colour legend and frequency grid are
 * painted into cleared ARGB canvases and checked by reading single pixels for the exact grid
 * colour, or by scanning rectangles for any non-transparent pixel. Each canvas is drawn through a
 * juce::Graphics held in an inner scope, so the context is destroyed before any pixel is read.
 */
#include "ui/views/WaterfallDecorations.h"

#include "ui/views/ReadoutFormatting.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>

namespace
{
// Two distinct opaque colours, so a probed pixel shows whether a grid line or a label was drawn
// there.
const juce::Colour axisGridColour (0xff405060);
const juce::Colour axisLabelColour (0xffe0e0e0);

// The final true clears the image, so every pixel starts with alpha 0 and any non-zero alpha means
// something was painted.
juce::Image transparentCanvas (int width = 200, int height = 260)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

// Scans the half-open rectangle and stops at the first pixel that is not fully transparent.
bool anyPixelIn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}
} // namespace

// Each step is the smallest in the list that keeps ticks at least 28 rows apart: 120 rows/s at
// 0.25 s gives 30 rows, and 280 rows/s at 0.1 s gives exactly 28. At 240 rows/s, 0.1 s would give
// only 24 rows, so 0.25 s (60 rows) is chosen. Zero rows per second falls back to the largest
// step, as one row per second does.
TEST (WaterfallDecorations, TimeStepKeepsTicksAtLeast28RowsApart)
{
    struct Case
    {
        int rowsPerSecond;
        double step;
    };
    for (const auto& c :
         {Case {120, 0.25}, Case {60, 0.5}, Case {30, 1.0}, Case {240, 0.25}, Case {280, 0.1},
          Case {1000, 0.1}, Case {20, 2.0}, Case {10, 5.0}, Case {3, 10.0}, Case {1, 30.0}, Case {0, 30.0}})
        EXPECT_DOUBLE_EQ (WaterfallDecorations::timeStepSeconds (c.rowsPerSecond), c.step) << c.rowsPerSecond;
}

// The value 0.1 * 3 is not exactly 0.3 as a double, yet it must still print as "0.3s", and 0.1 *
// 10 as "1s".
TEST (WaterfallDecorations, TimeLabelsDropTrailingZeros)
{
    struct Case
    {
        double seconds, step;
        const char* text;
    };
    for (const auto& c : {Case {0.25, 0.25, "0.25s"}, Case {0.5, 0.25, "0.5s"}, Case {0.75, 0.25, "0.75s"},
                          Case {1.0, 0.25, "1s"}, Case {1.5, 0.5, "1.5s"}, Case {0.1 * 3, 0.1, "0.3s"},
                          Case {0.1 * 10, 0.1, "1s"}, Case {2.0, 1.0, "2s"}, Case {10.0, 5.0, "10s"},
                          Case {60.0, 30.0, "60s"}})
        EXPECT_EQ (WaterfallDecorations::timeLabel (c.seconds, c.step), juce::String (c.text));
}

TEST (WaterfallDecorations, TimeAxisTicksEveryStepDownToTheStripsEnd)
{
    // With labelNow false, the tick at the strip's top (time zero) loses its label, while its tick
    // line is still drawn.
    for (auto labelNow : {true, false})
    {
        auto canvas = transparentCanvas();
        {
            juce::Graphics g (canvas);
            // 120 rows/s: a tick every 30 rows at y 24, 54, ..., 204; 234 passes 24 + 200 - 4.
            WaterfallDecorations::drawTimeAxis (g, {40, 24, 100, 200}, 120, labelNow, axisGridColour,
                                                axisLabelColour);
        }

        // Seven ticks at y 24, 54, ..., 204. Each tick covers x 36 to 39, just left of the strip
        // at x 40, and x 35 stays clear. Its label sits in the 34 px to the left, in 14 rows
        // centred on the tick.
        for (int tick = 0; tick < 7; ++tick)
        {
            const auto y = 24 + 30 * tick;
            EXPECT_EQ (canvas.getPixelAt (36, y), axisGridColour) << "tick at " << y;
            EXPECT_EQ (canvas.getPixelAt (39, y), axisGridColour);
            EXPECT_EQ (canvas.getPixelAt (35, y).getAlpha(), 0);
            EXPECT_TRUE (anyPixelIn (canvas, {0, y - 7, 34, 14}) == (tick > 0 || labelNow))
                << "label at " << y;
        }
        EXPECT_FALSE (anyPixelIn (canvas, {36, 225, 4, 35})) << "no tick past the strip";
        EXPECT_FALSE (anyPixelIn (canvas, {40, 0, 160, 260})) << "nothing over the strip";
    }

    auto canvas = transparentCanvas();
    {
        juce::Graphics g (canvas);
        // With a strip only 3 px tall, not even the zero tick may be drawn.
        WaterfallDecorations::drawTimeAxis (g, {40, 24, 100, 3}, 120, true, axisGridColour, axisLabelColour);
    }
    EXPECT_FALSE (anyPixelIn (canvas, canvas.getBounds())) << "a strip under 4 px gets no axis";
}

TEST (WaterfallDecorations, LegendShowsTheColourOfEachLevelAtTheCurrentBrightness)
{
    WaterfallRowStrip::ColourTable colours;
    // The low byte of each colour is its own index, so a legend pixel names the table entry it
    // shows.
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xff000000u | static_cast<juce::uint32> (i);

    const juce::Rectangle<int> plot (40, 24, 538, 250);
    // The legend ends flush with the plot's right edge with its "0 dB" label. So d is the label's
    // left edge, the bar's columns 0 to 139 start at d - 146, and the frame runs one pixel further
    // left.
    const auto highWidth = measureTextWidth (Typography::makeFont (12.0f * Theme::textScale), "0 dB");
    const auto d = plot.getRight() - highWidth;

    struct Case
    {
        float brightness;
        int column, index;
    };
    // The column maps to an index scaled by brightness and capped at 255. At brightness 1, column
    // 69 gives round(69 / 139 * 255) = 127. At 0.5, column 139 gives 127.5, which rounds to 128.
    // At 2, column 70 already passes 255.
    for (const auto& c : {Case {1.0f, 0, 0}, Case {1.0f, 69, 127}, Case {1.0f, 139, 255},
                          Case {0.5f, 139, 128}, Case {2.0f, 70, 255}})
    {
        auto canvas = transparentCanvas (600, 300);
        {
            juce::Graphics g (canvas);
            WaterfallDecorations::drawLegend (g, plot, -100.0f, 0.0f, c.brightness, colours, axisGridColour,
                                              axisLabelColour);
        }
        EXPECT_EQ (canvas.getPixelAt (d - 146 + c.column, 11).getARGB(),
                   colours[static_cast<size_t> (c.index)])
            << "column " << c.column << " at brightness " << c.brightness;
        EXPECT_EQ (canvas.getPixelAt (d - 147, 10), axisGridColour) << "frame";
        // Ticks at y 19 under the bar, placed at (dB + 100) / 100 of its 139-pixel span.
        for (auto tickDb : {-100, -80, -20, 0}) // every 20 dB on a 100 dB range
            EXPECT_EQ (canvas.getPixelAt (juce::roundToInt ((tickDb + 100) / 100.0f * 139.0f) + d - 146, 19),
                       axisGridColour)
                << tickDb << " dB tick";
        EXPECT_TRUE (anyPixelIn (canvas, {d, 7, highWidth, 14})) << "upper label";
        // The legend must stay in the band above the plot, which starts at y 24.
        EXPECT_FALSE (anyPixelIn (canvas, {0, 24, 600, 276})) << "nothing inside the plot";
    }

    // A plot 150 px wide, and one whose top at y 12 leaves too little room above it, both get no
    // legend at all.
    for (const auto& tooSmall :
         {juce::Rectangle<int> (40, 24, 150, 250), juce::Rectangle<int> (40, 12, 538, 250)})
    {
        auto canvas = transparentCanvas (600, 300);
        {
            juce::Graphics g (canvas);
            WaterfallDecorations::drawLegend (g, tooSmall, -100.0f, 0.0f, 1.0f, colours, axisGridColour,
                                              axisLabelColour);
        }
        EXPECT_FALSE (anyPixelIn (canvas, canvas.getBounds())) << tooSmall.toString();
    }
}

TEST (WaterfallDecorations, FrequencyGridRoundsLinesAndLabelsOnlyTheRange)
{
    FrequencyAxis axis;
    axis.setFrequencyRange (23.4375f, 24000.0f);
    const juce::Rectangle<int> plot (40, 24, 538, 250);
    // Converts a frequency to the canvas column on which its grid line should fall.
    const auto lineX = [&] (float hz) { return juce::roundToInt (axis.frequencyToX (hz, 538.0f) + 40.0f); };

    auto canvas = transparentCanvas (600, 300);
    {
        juce::Graphics g (canvas);
        WaterfallDecorations::drawFrequencyGrid (g, axis, plot, axisGridColour, axisLabelColour);
    }

    // Labelled lines run from the plot's top row (24) to its bottom row (273), and their labels
    // sit in the 14 rows below.
    for (auto hz : {40.0f, 1000.0f, 20000.0f}) // labelled: full grid colour over the whole plot
    {
        EXPECT_EQ (canvas.getPixelAt (lineX (hz), 24), axisGridColour) << hz;
        EXPECT_EQ (canvas.getPixelAt (lineX (hz), 273), axisGridColour) << hz;
        EXPECT_TRUE (anyPixelIn (canvas, {lineX (hz) - 18, 276, 36, 14})) << "label of " << hz;
    }
    // 0.72 × 255 = 183.6 rounds to 184, since a minor line drawn over a transparent canvas keeps
    // exactly that alpha.
    for (auto hz : {30.0f, 1500.0f, 23000.0f}) // minor: 72 % of the grid colour's alpha
        EXPECT_EQ (canvas.getPixelAt (lineX (hz), 100).getAlpha(), 184) << hz;

    // 10 Hz lies below the axis's 23.4375 Hz start, so nothing is labelled at the far left.
    EXPECT_FALSE (anyPixelIn (canvas, {0, 276, 30, 14})) << "no label for 10 Hz, below the range";
    EXPECT_FALSE (anyPixelIn (canvas, {0, 0, 600, 24})) << "nothing above the plot";
}
