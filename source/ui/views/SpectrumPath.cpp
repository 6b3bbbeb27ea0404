/*
 * Turns a dB-per-bin spectrum into a juce::Path. collectPoints maps bins to plot points and merges
 * each pixel bucket into its loudest point. The points are then either thinned by an iterative
 * Douglas-Peucker pass or joined by straight lines and smoothed curves. The caller's scratch
 * vectors are reused across calls, so a steady plot size builds without allocating.
 */
#include "ui/views/SpectrumPath.h"

#include <algorithm>
#include <cmath>

namespace
{
using Point = juce::Point<float>;

/** Distance of p from the line through a and b (from a when they nearly coincide). */
float distanceFromLine (Point p, Point a, Point b)
{
    const auto d = b - a;
    const auto length = std::hypot (d.x, d.y);
    if (length < 0.001f)
        return p.getDistanceFrom (a);
    // Cross product of b - a with p - a, divided by the segment length, gives the perpendicular
    // distance.
    return std::abs (d.x * (a.y - p.y) - d.y * (a.x - p.x)) / length;
}

/** Marks the points a Douglas-Peucker pass keeps at `tolerance`, without recursion. */
void markKeptPoints (const std::vector<Point>& points, std::vector<std::uint8_t>& keep,
                     std::vector<std::pair<int, int>>& ranges, float tolerance)
{
    // Needs at least one point; buildSpectrumPath returns before calling this on an empty list.
    // Both end points are always kept.
    const auto count = static_cast<int> (points.size());
    keep.assign (points.size(), 0);
    keep.front() = keep.back() = 1;
    ranges.clear();
    ranges.emplace_back (0, count - 1);

    // Ranges waiting to be split sit on an explicit stack instead of recursion.
    while (!ranges.empty())
    {
        const auto [first, last] = ranges.back();
        ranges.pop_back();

        float farthest = 0.0f;
        int split = -1;
        // Only the interior points are tested, so a range of two adjacent points is never split.
        for (int i = first + 1; i < last; ++i)
        {
            const auto distance =
                distanceFromLine (points[(size_t) i], points[(size_t) first], points[(size_t) last]);
            if (distance > farthest)
            {
                farthest = distance;
                split = i;
            }
        }

        if (split >= 0 && farthest > tolerance)
        {
            keep[(size_t) split] = 1;
            // Both halves share the split point, which is already marked kept.
            ranges.emplace_back (first, split);
            ranges.emplace_back (split, last);
        }
    }
}

void collectPoints (const std::vector<float>& levels, int n, const SpectrumPathLayout& layout,
                    std::vector<Point>& points)
{
    // Width 700 gives lround(1.37) = 1, so no merging; width 1500 gives lround(2.93) = 3 pixels
    // per bucket.
    const auto bucketWidth = static_cast<float> (spectrumPathBucketWidth (layout.width));
    const auto range = layout.maxDb - layout.minDb;
    const auto& binX = *layout.binX;
    int lastBucket = 0;

    points.clear();
    // Starting at 1 skips bin 0.
    for (int i = 1; i < n; ++i)
    {
        const auto x = binX[(size_t) i];
        // maxDb maps to yOffset and minDb to yOffset + height. With -90..3 dB, a level of -46.5
        // lands exactly halfway. A zero range puts every point at the band's top.
        const auto y = range != 0.0f ? (1.0f - (levels[(size_t) i] - layout.minDb) / range) * layout.height +
                                           layout.yOffset
                                     : layout.yOffset;
        const auto bucket = static_cast<int> (x / bucketWidth);

        // Only consecutive points in the same bucket are merged.
        if (!points.empty() && bucket == lastBucket)
        {
            // The loudest bin of a bucket (the smallest y) stands for all of them.
            if (y < points.back().y)
                points.back() = {x, y};
            continue;
        }
        points.emplace_back (x, y);
        lastBucket = bucket;
    }

    // A point at x 0 with the first level makes the path start at the plot's left edge.
    if (!points.empty() && points.front().x > 0.0f)
        points.insert (points.begin(), Point (0.0f, points.front().y));
}

void addSmoothCurve (juce::Path& path, const std::vector<Point>& p)
{
    const auto count = p.size();
    for (size_t j = 0; j + 1 < count; ++j)
    {
        const auto a = p[j], b = p[j + 1];
        // Segments under 3.5 px are drawn straight.
        if (b.x - a.x < 3.5f)
        {
            path.lineTo (b);
            continue;
        }
        // The Catmull-Rom tangents at both ends, as one quadratic control point.
        const auto before = p[j > 0 ? j - 1 : 0];
        const auto after = p[std::min (j + 2, count - 1)];
        const auto c1 = a + (b - before) / 6.0f;
        const auto c2 = b - (after - a) / 6.0f;
        // c1 and c2 are the cubic Bezier controls of the Catmull-Rom segment; (3c1 + 3c2 - a - b)
        // / 4 is the usual single quadratic control that approximates them.
        path.quadraticTo ((c1 * 3.0f + c2 * 3.0f - a - b) / 4.0f, b);
    }
}
} // namespace

int spectrumPathBucketWidth (float width)
{
    // Width 1024 gives 2; width 512 would round to 1, and any value under 2 becomes 1.
    const auto d = static_cast<int> (std::lround (width / 512.0f));
    return d < 2 ? 1 : d;
}

void buildSpectrumPath (juce::Path& path, const std::vector<float>& levels, int numBins,
                        const SpectrumPathLayout& layout, bool closed, SpectrumPathScratch& scratch)
{
    path.clear();

    if (numBins < 3 || layout.binX == nullptr || layout.binX->empty())
        return;

    // The bin count is limited by the shortest of the count, the levels and the bin positions.
    const auto n =
        static_cast<int> (std::min ({static_cast<size_t> (numBins), levels.size(), layout.binX->size()}));
    if (n < 3)
        return;

    auto& points = scratch.points;
    collectPoints (levels, n, layout, points);
    if (points.empty())
        return;

    const auto bottom = layout.height + layout.yOffset;
    const auto first = points.front();
    // A closed path starts on the band's bottom so the fill reaches down from the first point.
    path.startNewSubPath (first.x, closed ? bottom : first.y);
    path.lineTo (first);

    if (layout.simplify)
    {
        markKeptPoints (points, scratch.keep, scratch.ranges, 1.0f);
        for (size_t i = 1; i < points.size(); ++i)
            if (scratch.keep[i] != 0)
                path.lineTo (points[i]);
    }
    else
    {
        addSmoothCurve (path, points);
    }

    if (closed)
    {
        path.lineTo (points.back().x, bottom);
        path.closeSubPath();
    }
}
