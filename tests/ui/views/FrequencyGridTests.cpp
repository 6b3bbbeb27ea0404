/*
 * Tests the frequency grid: its label tables, the minor and labelled line frequencies it derives
 * from a FrequencyAxis, and the pixels renderGridImage paints for a GridContext. makeContext lays
 * out the plot as the spectrum view does and gives each painter its own opaque colour, so
 * hasColourIn can tell which painter touched an area. lineX and levelY place the probes through
 * the same axis the grid uses, so the expected positions follow any change in the mapping.
 */
#include "ui/views/FrequencyGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Opaque, distinct colours so that every painter's pixels can be told apart.
const juce::Colour gridColour {0xffff0000};
const juce::Colour labelColour {0xff00ff00};
const juce::Colour bandTextColour {0xff0000ff};
const juce::Colour highlightColour {0xffffff00};
const juce::Colour frameColour {0xff00ffff};

/** The spectrum view's layout for a view of the given size. */
GridContext makeContext (int width, int height, float minHz = 20.0f, float maxHz = 20000.0f)
{
    GridContext context;
    // The plot is inset 40 px left, 24 top, 22 right and 26 bottom, so an 800 × 450 view has a
    // plot of 40, 24, 738 × 400.
    context.plot = {40.0f, 24.0f, (float) width - 62.0f, (float) height - 50.0f};
    context.axis.setFrequencyRange (minHz, maxHz);
    context.axis.minDb = -90.0f;
    context.axis.maxDb = 3.0f;
    context.gridColour = gridColour;
    context.labelColour = labelColour;
    context.bandTextColour = bandTextColour;
    context.highlightColour = highlightColour;
    context.frameColour = frameColour;
    return context;
}

juce::Image render (const GridContext& context, int width, int height)
{
    // Renders at scale 1 with a default-constructed last argument; the resolution test passes its
    // own.
    return renderGridImage (context, (float) width, (float) height, 1.0f, {});
}

int lineX (const GridContext& context, float hz)
{
    // frequencyToX is relative to the plot's left edge, so the plot's x is added, and the cast
    // truncates to a pixel column.
    return (int) (context.axis.frequencyToX (hz, context.plot.getWidth()) + context.plot.getX());
}

int levelY (const GridContext& context, float db, float top, float height)
{
    // levelToY already takes the band's top, so no offset is added here.
    return (int) context.axis.levelToY (db, top, height);
}

bool hasColourIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // A pixel matches when its alpha is above 100 and each channel is within 39 of the
            // colour, so partly covered text pixels still count.
            if (pixel.getAlpha() > 100 && std::abs (pixel.getRed() - colour.getRed()) < 40 &&
                std::abs (pixel.getGreen() - colour.getGreen()) < 40 &&
                std::abs (pixel.getBlue() - colour.getBlue()) < 40)
                return true;
        }
    // An empty area has no pixels to check, so it gives false.
    return false;
}

std::vector<float> frequenciesOf (const std::vector<GridLabel>& labels)
{
    std::vector<float> hz;
    for (const auto& label : labels)
        hz.push_back (label.hz);
    return hz;
}
} // namespace

TEST (FrequencyGrid, LabelTablesMatchTheirValuesAndEndEmpty)
{
    // Each label table has exactly one entry per value in its value table.
    EXPECT_EQ (logFrequencyLabels().size(), (int) logLabelFrequencies.size());
    EXPECT_EQ (linearFrequencyLabels().size(), (int) linearLabelFrequencies.size());
    EXPECT_EQ (levelLabels().size(), (int) levelGridValues.size());
    EXPECT_EQ (logFrequencyLabels()[9], "1k");
    EXPECT_EQ (linearFrequencyLabels()[16], "48k");
    EXPECT_EQ (levelLabels()[16], "+3");
    EXPECT_EQ (levelLabels()[19], "");
    EXPECT_EQ (juce::String (frequencyBands[2].name), "Low-Mid");
}

TEST (FrequencyGrid, MinorLinesFollowTheScaleAndStopAtTheAxisTop)
{
    FrequencyAxis linear;
    linear.scale = FrequencyAxis::linearScale;
    linear.setFrequencyRange (0.0f, 96000.0f);
    auto lines = minorGridFrequencies (linear);
    // 80 lines from 250 to 20000 Hz every 250 Hz, plus 76 lines from 21000 to 96000 Hz every 1000
    // Hz.
    ASSERT_EQ (lines.size(), 80u + 76u); // 250..20000 every 250, then 21 k..96 k every 1 k
    EXPECT_EQ (lines[79], 20000.0f);
    EXPECT_EQ (lines[80], 21000.0f);
    EXPECT_EQ (lines.back(), 96000.0f);

    FrequencyAxis logarithmic;
    logarithmic.setFrequencyRange (20.0f, 22050.0f);
    lines = minorGridFrequencies (logarithmic);
    EXPECT_EQ (lines.front(), 20.0f);
    // The top minor line is 22 kHz, the last step at or below the 22050 Hz limit.
    EXPECT_EQ (lines.back(), 22000.0f);
    // 1.5 kHz is one of the log scale's minor lines, and 1.25 kHz is not.
    EXPECT_NE (std::find (lines.begin(), lines.end(), 1500.0f), lines.end());
    EXPECT_EQ (std::find (lines.begin(), lines.end(), 1250.0f), lines.end());

    FrequencyAxis unbounded;
    unbounded.minHz = 20.0f;
    // The fields are set directly here, bypassing setFrequencyRange, and an infinite upper limit
    // must still end the list at 20 kHz.
    unbounded.maxHz = std::numeric_limits<float>::infinity();
    lines = minorGridFrequencies (unbounded);
    EXPECT_EQ (lines.back(), 20000.0f);

    FrequencyAxis huge;
    huge.setFrequencyRange (100000.0f, 1.0e9f);
    // Even a range reaching 1 GHz ends its minor lines at 400 kHz.
    EXPECT_EQ (minorGridFrequencies (huge).back(), 400000.0f);
}

TEST (FrequencyGrid, OnlyLabelsInsideTheRangeAreShown)
{
    FrequencyAxis axis;
    axis.setFrequencyRange (20.0f, 20000.0f);
    const auto labels = labelledGridFrequencies (axis);
    // Only the labelled values from 20 to 20000 Hz appear, in ascending order.
    EXPECT_EQ (frequenciesOf (labels),
               (std::vector<float> {20, 40, 80, 120, 200, 500, 1000, 2000, 5000, 10000, 20000}));
    EXPECT_EQ (labels.front().text, "20");
    EXPECT_EQ (labels.back().text, "20k");

    axis.scale = FrequencyAxis::linearScale;
    axis.setFrequencyRange (10.0f, 24000.0f);
    // On a linear range up to 24 kHz, the last label is 24k.
    EXPECT_EQ (labelledGridFrequencies (axis).back().text, "24k");
}

TEST (FrequencyGrid, LinesAndLabelsLandWhereTheAxisPutsThem)
{
    const auto context = makeContext (800, 450);
    const auto image = render (context, 800, 450);
    const auto midPlot = (int) context.plot.getCentreY();

    // The labelled 1 kHz line is one full-colour pixel wide.
    const auto x1k = lineX (context, 1000.0f);
    // The line pixel equals the opaque grid colour exactly and both neighbours are fully
    // transparent, so the line covers a single column.
    EXPECT_EQ (image.getPixelAt (x1k, midPlot), gridColour);
    EXPECT_EQ (image.getPixelAt (x1k + 1, midPlot).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (x1k - 1, midPlot).getAlpha(), 0);
    // A minor line (3 kHz) carries 72 % of the grid alpha.
    EXPECT_NEAR (image.getPixelAt (lineX (context, 3000.0f), midPlot).getAlpha(), 184, 1);

    // "1k" sits centred on its line in the label area below the plot.
    const auto labelTop = (int) context.plot.getBottom() + 6;
    // A box 30 px wide, centred on the line and starting 6 px below the plot, must hold label
    // pixels; a box starting 16 px right of the line must not.
    EXPECT_TRUE (hasColourIn (image, {x1k - 15, labelTop, 30, 16}, labelColour));
    EXPECT_FALSE (hasColourIn (image, {x1k + 16, labelTop, 20, 16}, labelColour));

    // Level lines: 0 dB labelled (full colour) with its text right-aligned at x 32; -6 and -3
    // labelled too; -85 dB minor at 45 % alpha.
    const auto top = context.plot.getY(), height = context.plot.getHeight();
    const auto y0 = levelY (context, 0.0f, top, height);
    EXPECT_EQ (image.getPixelAt ((int) context.plot.getCentreX() + 3, y0), gridColour);
    EXPECT_EQ (image.getPixelAt ((int) context.plot.getCentreX() + 3, levelY (context, -6.0f, top, height)),
               gridColour);
    // 0.45 × 255 ≈ 114.75, which rounds to 115.
    EXPECT_NEAR (image.getPixelAt ((int) context.plot.getCentreX() + 3, levelY (context, -85.0f, top, height))
                     .getAlpha(),
                 115, 1);
    // The plot starts at x 40, so label pixels may appear in columns 20 to 32 but none in 33 to
    // 38.
    EXPECT_TRUE (hasColourIn (image, {20, y0 - 7, 13, 14}, labelColour));
    EXPECT_FALSE (hasColourIn (image, {33, y0 - 7, 6, 14}, labelColour));
    // +6 dB is above the +3 dB maxDb, so no label may appear at its row.
    EXPECT_FALSE (hasColourIn (image, {0, levelY (context, 6.0f, top, height) - 7, 40, 10},
                               labelColour)); // above range
}

TEST (FrequencyGrid, SplitScaleRepeatsTheLabelsPerHalfWithASeparator)
{
    auto context = makeContext (800, 450);
    context.split = true;
    const auto image = render (context, 800, 450);

    // In split mode each half of the plot is a level band of its own, with its own labels.
    const auto half = context.plot.getHeight() / 2.0f;
    const auto centreX = (int) context.plot.getCentreX() + 3;
    for (auto top : {context.plot.getY(), context.plot.getY() + half})
    {
        const auto y0 = levelY (context, 0.0f, top, half);
        EXPECT_EQ (image.getPixelAt (centreX, y0), gridColour);
        EXPECT_TRUE (hasColourIn (image, {20, y0 - 7, 13, 14}, labelColour));
    }
    // The boundary between the two halves is drawn as a grid-colour line.
    EXPECT_EQ (image.getPixelAt (centreX, (int) (context.plot.getY() + half)), gridColour);
}

TEST (FrequencyGrid, BandStripSeparatesBandsButNotAtTheRangeEdge)
{
    auto context = makeContext (1600, 900);
    const auto withoutHints = render (context, 1600, 900);
    // Without bandHints the strip above the plot holds no band text.
    EXPECT_FALSE (hasColourIn (withoutHints, {40, 3, 1538, 16}, bandTextColour));

    context.bandHints = true;
    auto image = render (context, 1600, 900);
    // A one-column slice of rows 5 to 16, moved to a line's x by withX.
    const juce::Rectangle<int> edgeRows (0, 5, 1, 12);
    EXPECT_TRUE (hasColourIn (image, {40, 3, 1538, 16}, bandTextColour));
    EXPECT_EQ (image.getPixelAt (lineX (context, 2000.0f), 10), gridColour);
    EXPECT_EQ (image.getPixelAt (lineX (context, 80.0f), 10), gridColour);
    // No separator is drawn at 20 kHz, the top of the range.
    EXPECT_FALSE (hasColourIn (image, edgeRows.withX (lineX (context, 20000.0f)), gridColour));
    // A grid-colour row at y 19 runs across the plot's centre, under the band strip.
    EXPECT_EQ (image.getPixelAt ((int) context.plot.getCentreX(), 19), gridColour);

    // The auditioned band ("Mid", 600..2000 Hz) shows both edges in the highlight colour and
    // drops its own separator.
    context.auditionedBand = 3;
    image = render (context, 1600, 900);
    EXPECT_EQ (image.getPixelAt (lineX (context, 600.0f), 10), highlightColour);
    EXPECT_EQ (image.getPixelAt (lineX (context, 2000.0f), 10), highlightColour);
    // A separator that is not an edge of the auditioned band stays in the grid colour.
    EXPECT_EQ (image.getPixelAt (lineX (context, 300.0f), 10), gridColour);
}

TEST (FrequencyGrid, ImageCoversTheViewAtPhysicalResolution)
{
    const auto context = makeContext (800, 450);
    const auto image = renderGridImage (context, 800.0f, 450.0f, 2.0f, {0.5f, 0.25f});
    // 2 × 800 + 1 = 1601 and 2 × 450 + 1 = 901, one physical pixel more than twice the logical
    // size in each direction.
    EXPECT_EQ (image.getWidth(), 1601);
    EXPECT_EQ (image.getHeight(), 901);

    // The 1 kHz line: logical x maps to physical 2x + 0.5, two pixels wide, starting mid-pixel.
    const auto x = 2 * lineX (context, 1000.0f);
    const auto y = (int) (2.0f * context.plot.getCentreY());
    // x + 1 is covered and x + 3 is clear, so at scale 2 the line spans two physical pixels.
    EXPECT_EQ (image.getPixelAt (x + 1, y), gridColour);
    EXPECT_EQ (image.getPixelAt (x + 3, y).getAlpha(), 0);

    // The plot frame is one logical pixel centred on the plot's edge.
    const auto frameX = (int) (2.0f * context.plot.getX());
    EXPECT_EQ (image.getPixelAt (frameX, y), frameColour);
    // The pixel just outside the frame is partly covered; two pixels out nothing is drawn.
    EXPECT_GT (image.getPixelAt (frameX - 1, y).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (frameX - 2, y).getAlpha(), 0);
}
