#include "ui/views/SpectrumPath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Elements
{
    std::vector<juce::Point<float>> starts, lines, quadratics;
    int closes = 0;
};

Elements elementsOf (const juce::Path& path)
{
    Elements elements;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            elements.starts.emplace_back (it.x1, it.y1);
        else if (it.elementType == juce::Path::Iterator::lineTo)
            elements.lines.emplace_back (it.x1, it.y1);
        else if (it.elementType == juce::Path::Iterator::quadraticTo)
            elements.quadratics.emplace_back (it.x2, it.y2);
        else if (it.elementType == juce::Path::Iterator::closePath)
            ++elements.closes;
    }
    return elements;
}

/** Bins evenly spaced `spacing` px apart from x 0, levels from a function of the bin. */
struct Fixture
{
    std::vector<float> binX, levels;
    SpectrumPathLayout layout;
    SpectrumPathScratch scratch;

    Fixture (int bins, float spacing, float width, float height, std::function<float (int)> level)
    {
        for (int i = 0; i < bins; ++i)
        {
            binX.push_back (static_cast<float> (i) * spacing);
            levels.push_back (level (i));
        }
        layout.binX = &binX;
        layout.minDb = -90.0f;
        layout.maxDb = 0.0f;
        layout.width = width;
        layout.height = height;
    }

    juce::Path build (bool closed)
    {
        juce::Path path;
        buildSpectrumPath (path, levels, static_cast<int> (levels.size()), layout, closed, scratch);
        return path;
    }
};
} // namespace

TEST (SpectrumPath, BucketWidthGrowsWithThePlotWidth)
{
    const std::pair<float, int> cases[] = {{700.0f, 1},  {767.0f, 1},  {769.0f, 2},
                                           {1100.0f, 2}, {1600.0f, 3}, {0.0f, 1}};
    for (const auto& [width, bucket] : cases)
        EXPECT_EQ (spectrumPathBucketWidth (width), bucket) << width;
}

TEST (SpectrumPath, EachBucketKeepsOnlyItsLoudestBinAtItsOwnPosition)
{
    // Four bins per pixel on a 700 px plot: one point per pixel column survives, the loudest
    // (bin 4k + 2 is loudest in each column).
    Fixture f (4 * 700 + 1, 0.25f, 700.0f, 90.0f, [] (int i) { return i % 4 == 2 ? -10.0f : -60.0f; });
    const auto elements = elementsOf (f.build (false));

    ASSERT_EQ (elements.starts.size(), 1u);
    const auto points = elements.lines.size() + elements.quadratics.size();
    EXPECT_NEAR (static_cast<double> (points), 701.0, 2.0);
    for (const auto& p : elements.lines)
    {
        if (p.x > 1.0f && p.x < 700.0f) // the last bin, at x 700, is alone in its bucket
        {
            EXPECT_FLOAT_EQ (p.y, 10.0f) << "at x " << p.x;
        }
    }
}

TEST (SpectrumPath, ClosePointsAreJoinedByLinesFarOnesByCurves)
{
    // Bins 2 px apart are joined by lines; 10 px apart by quadratic curves.
    Fixture near (50, 2.0f, 700.0f, 90.0f, [] (int i) { return -20.0f - static_cast<float> (i % 7); });
    const auto nearElements = elementsOf (near.build (false));
    EXPECT_TRUE (nearElements.quadratics.empty());
    EXPECT_GT (nearElements.lines.size(), 40u);

    Fixture far (50, 10.0f, 700.0f, 90.0f, [] (int i) { return -20.0f - static_cast<float> (i % 7); });
    const auto farElements = elementsOf (far.build (false));
    // Bin 0 is never drawn; bins 1..49 plus the point carried to x 0 make 50 points, 49 gaps.
    EXPECT_EQ (farElements.quadratics.size(), 49u);
}

TEST (SpectrumPath, ClosedPathRunsDownToItsBandsBottomAtBothEnds)
{
    // A split view builds the secondary curve in the lower half: offset and bottom follow.
    for (const float offset : {0.0f, 100.0f})
    {
        SCOPED_TRACE (offset);
        Fixture f (200, 3.0f, 700.0f, 100.0f, [] (int) { return -45.0f; });
        f.layout.yOffset = offset;
        const auto path = f.build (true);
        const auto elements = elementsOf (path);

        ASSERT_EQ (elements.starts.size(), 1u);
        EXPECT_EQ (elements.starts.front(), juce::Point<float> (0.0f, 100.0f + offset));
        EXPECT_EQ (elements.closes, 1);
        EXPECT_FLOAT_EQ (elements.lines.back().y, 100.0f + offset);
        EXPECT_FLOAT_EQ (elements.lines.front().y, 50.0f + offset); // -45 dB is half-way down
        EXPECT_NEAR (path.getBounds().getBottom(), 100.0f + offset, 1e-3);
    }
}

TEST (SpectrumPath, SimplifiedPathKeepsCornersAndDropsStraightRuns)
{
    // A straight ramp and then a step: simplified, only the ends and the corners remain.
    Fixture f (301, 2.0f, 700.0f, 90.0f,
               [] (int i) { return i < 200 ? -80.0f + 0.2f * static_cast<float> (i) : -10.0f; });
    f.layout.simplify = true;
    const auto elements = elementsOf (f.build (false));

    EXPECT_TRUE (elements.quadratics.empty());
    EXPECT_LE (elements.lines.size(), 6u);
    EXPECT_GE (elements.lines.size(), 3u);
}

TEST (SpectrumPath, TooFewBinsOrNoPositionsGiveAnEmptyPath)
{
    Fixture f (2, 5.0f, 700.0f, 90.0f, [] (int) { return -20.0f; });
    EXPECT_TRUE (f.build (true).isEmpty());

    Fixture g (100, 5.0f, 700.0f, 90.0f, [] (int) { return -20.0f; });
    g.binX.clear();
    EXPECT_TRUE (g.build (true).isEmpty());
}
