/*
 * Tests the reference-line set: its default and spare slots, adding, removing and resizing within
 * six slots, the level a line gives at a frequency, and drawing onto an image. The drawing tests
 * render into a fixed 800x450 ARGB image through PlotFixture, then check pixel columns and legend
 * rows for where the line's colour appears.
 */
#include "ui/views/ReferenceLineSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Only slots below count are read, so a filled slot beyond the count does not show up in the
// result.
std::vector<juce::String> labelsInUse (const ReferenceLineSet& set)
{
    std::vector<juce::String> labels;
    for (int i = 0; i < set.count; ++i)
        labels.push_back (set.lines[(size_t) i].label);
    return labels;
}

void expectDefaultSlot (const ReferenceLine& line, int index)
{
    EXPECT_EQ (line.label, "Line " + juce::String (index + 1));
    EXPECT_EQ (line.slopeDbPerOct, 0.0f);
    EXPECT_EQ (line.anchorDb, -30.0f);
    EXPECT_EQ (line.colour.getARGB(), referenceLinePalette[(size_t) index]);
    EXPECT_TRUE (line.enabled);
}

/** A plot of the spectrum's shape with the level range -90..+3 dB. */
struct PlotFixture
{
    // The plot spans x 40..740 and y 24..396 in the image.
    juce::Rectangle<float> plot {40.0f, 24.0f, 700.0f, 372.0f};
    FrequencyAxis axis;
    juce::Image image {juce::Image::ARGB, 800, 450, true};

    PlotFixture()
    {
        // The range is 93 dB, so level L lies (3 - L)/93 of the plot height below the top. For -30
        // dB that is 372 * 33/93 = 132, which puts it at y 156.
        axis.minDb = -90.0f;
        axis.maxDb = 3.0f;
    }

    void draw (const ReferenceLineSet& set, float tilt = 0.0f, bool split = false)
    {
        juce::Graphics g (image);
        drawReferenceLines (set, g, plot, axis, tilt, split);
    }

    /** Rows of a column where the line's colour shows. */
    std::vector<int> rowsAt (int x) const
    {
        std::vector<int> rows;
        // Only pixels with alpha above 60 are counted, so a faint antialiased fringe does not add
        // rows.
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 60)
                rows.push_back (y);
        return rows;
    }
};

ReferenceLineSet singleLine (float slope, float anchor, juce::String label = {})
{
    ReferenceLineSet set;
    set.count = 1;
    // Aggregate order: slope, anchor, colour, label, enabled.
    set.lines[0] = {slope, anchor, juce::Colour (0xff4488aa), label, true};
    return set;
}
} // namespace

TEST (ReferenceLineSet, DefaultsAndTheTwoSpareSlots)
{
    const ReferenceLine blank;
    EXPECT_EQ (blank.slopeDbPerOct, -3.0f);
    EXPECT_EQ (blank.anchorDb, -30.0f);
    EXPECT_EQ (blank.colour.getARGB(), 0u);
    EXPECT_FALSE (blank.enabled);

    ReferenceLineSet set;
    set.initDefaults();
    EXPECT_EQ (labelsInUse (set), (std::vector<juce::String> {"Flat", "Pink", "Beige", "Red"}));
    EXPECT_EQ (set.lines[2].slopeDbPerOct, -4.5f);
    EXPECT_EQ (set.lines[3].colour.getARGB(), 0xffaa4444u);
    EXPECT_FALSE (set.lines[1].enabled);

    set.setCount (6);
    expectDefaultSlot (set.lines[4], 4);
    expectDefaultSlot (set.lines[5], 5);
    // Six slots is the capacity, so a full set refuses add with -1 and keeps its count.
    EXPECT_EQ (set.add(), -1);
    EXPECT_EQ (set.count, 6);
}

TEST (ReferenceLineSet, RemovingAndShrinkingLeaveDefaultsBehind)
{
    ReferenceLineSet set;
    set.initDefaults();
    // Removing shifts the later lines down and resets the freed last slot to its default.
    set.remove (1);
    EXPECT_EQ (labelsInUse (set), (std::vector<juce::String> {"Flat", "Beige", "Red"}));
    expectDefaultSlot (set.lines[3], 3);

    set.remove (3); // outside the count
    set.remove (-1);
    EXPECT_EQ (set.count, 3);

    set.initDefaults();
    set.setCount (2);
    // Growing after a shrink brings back defaults, not the Beige and Red lines that were dropped.
    set.setCount (4);
    EXPECT_EQ (labelsInUse (set), (std::vector<juce::String> {"Flat", "Pink", "Line 3", "Line 4"}));
    expectDefaultSlot (set.lines[2], 2);

    // setCount clamps to 0..6, so -2 gives 0 and 40 gives 6.
    set.setCount (-2);
    EXPECT_EQ (set.count, 0);
    EXPECT_EQ (set.add(), 0);
    expectDefaultSlot (set.lines[0], 0);
    set.setCount (40);
    EXPECT_EQ (set.count, 6);

    EXPECT_EQ (set.find (6), nullptr);
    EXPECT_EQ (set.find (-1), nullptr);
    EXPECT_EQ (set.find (5), &set.lines[5]);
    // An out-of-range index still gets palette entry 0 as its colour.
    EXPECT_EQ (ReferenceLineSet::makeDefault (-3).colour.getARGB(), referenceLinePalette[0]);
}

TEST (ReferenceLineSet, LevelFollowsSlopeAnchorAndDisplayTilt)
{
    const ReferenceLine pink {-3.0f, -30.0f, {}, "Pink", true};
    // The anchor is the level at 1 kHz. 4 kHz is two octaves up, so -30 + 2 * -3 = -36, and a +3
    // dB/oct tilt adds 2 * 3 back to give -30.
    EXPECT_FLOAT_EQ (pink.levelAt (1000.0f, 0.0f), -30.0f);
    EXPECT_FLOAT_EQ (pink.levelAt (4000.0f, 0.0f), -36.0f);
    EXPECT_FLOAT_EQ (pink.levelAt (4000.0f, 3.0f), -30.0f); // drawn flat on a +3 dB/oct tilt
}

TEST (ReferenceLineSet, FlatLineLiesAtItsLevelAndDisabledLinesAreNotDrawn)
{
    PlotFixture fixture;
    auto set = singleLine (0.0f, -30.0f);
    fixture.draw (set);

    // 33/93 of the plot height below its top, across the whole plot.
    const auto expectedY = 24.0f + 372.0f * 33.0f / 93.0f;
    for (int x : {45, 400, 735})
    {
        const auto rows = fixture.rowsAt (x);
        ASSERT_FALSE (rows.empty()) << x;
        // At most two rows per column keeps the drawn line thin.
        EXPECT_NEAR (rows.front(), expectedY, 1.0f) << x;
        EXPECT_LE (rows.size(), 2u) << x;
    }

    PlotFixture hidden;
    set.lines[0].enabled = false;
    hidden.draw (set);
    EXPECT_TRUE (hidden.rowsAt (400).empty());
}

TEST (ReferenceLineSet, PartsOutsideThePlotAreLeftOutNotDrawnAlongTheEdge)
{
    // +12 dB/oct through -30 dB leaves the top (+3 dB) at about 6.7 kHz.
    PlotFixture fixture;
    fixture.draw (singleLine (12.0f, -30.0f));
    // The line reaches +3 dB, 33 dB above its anchor, after 33/12 octaves above 1 kHz. Adding the
    // plot's left edge of 40 turns that x into an image column.
    const auto exitX = fixture.axis.frequencyToX (1000.0f * std::exp2 (33.0f / 12.0f), 700.0f) + 40.0f;

    EXPECT_FALSE (fixture.rowsAt ((int) exitX - 20).empty());
    // From 12 px past the exit up to the right edge, no column may show colour, which rules out
    // clamping the line along the top.
    for (int x = (int) exitX + 12; x < 740; x += 25)
        EXPECT_TRUE (fixture.rowsAt (x).empty()) << x;
}

TEST (ReferenceLineSet, SplitPlotCarriesTheLinesInBothHalves)
{
    PlotFixture fixture;
    fixture.draw (singleLine (0.0f, -30.0f), 0.0f, true);
    // Each half is 186 px tall and holds the full dB range: y 24 + 66 = 90 in the top half and 276
    // in the bottom half.
    const auto half = 372.0f / 2.0f;
    const auto rows = fixture.rowsAt (400);
    ASSERT_GE (rows.size(), 2u);
    EXPECT_NEAR (rows.front(), 24.0f + half * 33.0f / 93.0f, 1.0f);
    EXPECT_NEAR (rows.back(), 24.0f + half + half * 33.0f / 93.0f, 1.5f);
}

TEST (ReferenceLineSet, LegendListsLabelledLinesTopMostFirst)
{
    // Lines far below the legend column; the blue one lies higher at the left edge.
    ReferenceLineSet set;
    set.count = 4;
    set.lines[0] = {0.0f, -70.0f, juce::Colour (0xffff0000), "Low", true};
    set.lines[1] = {0.0f, -60.0f, juce::Colour (0xff0000ff), "High", true};
    set.lines[2] = {0.0f, -80.0f, juce::Colour (0xff00ff00), "", true};     // no legend entry
    set.lines[3] = {0.0f, -50.0f, juce::Colour (0xffffff00), "Off", false}; // neither
    PlotFixture fixture;
    fixture.draw (set);

    // Masking the low five bits of each channel merges antialiased shades, so blue 0xff0000ff
    // counts as 0xff0000e0.
    const auto dominantColourIn = [&] (int top)
    {
        std::map<juce::uint32, int> counts;
        for (int y = top; y < top + 16; ++y)
            for (int x = 44; x < 88; ++x)
                if (const auto pixel = fixture.image.getPixelAt (x, y); pixel.getAlpha() > 150)
                    ++counts[pixel.withAlpha (1.0f).getARGB() & 0xffe0e0e0u];
        auto best = std::max_element (counts.begin(), counts.end(),
                                      [] (const auto& a, const auto& b) { return a.second < b.second; });
        return best == counts.end() ? 0u : best->first;
    };
    // The lines lie near y 276 and below, well under these legend rows. "High" (-60 dB) is listed
    // first, then "Low", and the unlabelled and disabled lines leave the third row empty.
    EXPECT_EQ (dominantColourIn (28), 0xff0000e0u);
    EXPECT_EQ (dominantColourIn (45), 0xffe00000u);
    EXPECT_EQ (dominantColourIn (62), 0u);
}
