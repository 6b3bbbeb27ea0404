/*
 * Fills the area between a curve and a horizontal bottom edge into an RGB or ARGB image, with
 * antialiased edges. setCurve flattens the path into a polyline, bounds it within the clip and
 * samples each pixel column at several points, keeping the curve's height at each and the first
 * partly and fully covered rows. fill blends coverage-weighted colour into the rows the curve
 * crosses and the cut bottom row, then fills wholly covered rows as runs with ColourRunBlend. fill
 * draws only what the last setCurve stored.
 */
#include "ui/look/CurveAreaFill.h"

#include "ui/look/ColourRunBlend.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A sample with no curve above it gets an infinite top, which the coverage clamp in fill turns
// into nothing covered.
constexpr float outside = std::numeric_limits<float>::infinity();
// Marks a column with no fully covered row; as the largest int it loses every std::min.
constexpr int noFullRows = std::numeric_limits<int>::max();

void blendPixel (juce::uint8* pixel, bool rgbTarget, juce::PixelARGB colour, juce::uint32 level)
{
    if (rgbTarget)
        reinterpret_cast<juce::PixelRGB*> (pixel)->blend (colour, level);
    else
        reinterpret_cast<juce::PixelARGB*> (pixel)->blend (colour, level);
}
} // namespace

void CurveAreaFill::setCurve (const juce::Path& curve, const juce::AffineTransform& toPixels, float bottom,
                              juce::Rectangle<int> clip)
{
    // Cleared first, so any early return leaves an empty area, which fill draws as nothing.
    area = {};
    points.clear();
    juce::PathFlatteningIterator segment (curve, toPixels);
    while (segment.next())
    {
        // The first segment adds its start point too, giving n + 1 points for n segments.
        if (points.empty())
            points.emplace_back (segment.x1, segment.y1);
        points.emplace_back (segment.x2, segment.y2);
    }
    if (points.size() < 2 || !std::isfinite (bottom))
        return;

    auto minX = points.front().x, maxX = minX, minY = points.front().y;
    for (const auto& p : points)
    {
        if (!std::isfinite (p.x) || !std::isfinite (p.y))
            return;
        minX = std::min (minX, p.x);
        maxX = std::max (maxX, p.x);
        minY = std::min (minY, p.y);
    }

    bottomEdge = std::min (bottom, static_cast<float> (clip.getBottom()));
    const auto left = std::max (clip.getX(), static_cast<int> (std::floor (minX)));
    const auto right = std::min (clip.getRight(), static_cast<int> (std::ceil (maxX)));
    const auto top = std::max (clip.getY(), static_cast<int> (std::floor (minY)));
    const auto lowest = std::min (clip.getBottom(), static_cast<int> (std::ceil (bottomEdge)));
    if (right <= left || lowest <= top)
        return;

    area = {left, top, right - left, lowest - top};
    // fullEnd is the first row the bottom edge does not cover wholly: a bottom of 100.4 gives 100,
    // and row 100 is then blended by its coverage.
    fullEnd = std::max (top, static_cast<int> (std::floor (bottomEdge)));
    sampleColumns();
}

void CurveAreaFill::sampleColumns()
{
    const auto columns = static_cast<size_t> (area.getWidth());
    tops.resize (columns * samplesPerColumn);
    fullStart.resize (columns);
    partialStart.resize (columns);

    // The segment walk below only moves forward, so it relies on x increasing along the points.
    const auto first = points.front().x, last = points.back().x;
    const auto areaTop = static_cast<float> (area.getY());
    size_t segment = 0;

    for (size_t c = 0; c < columns; ++c)
    {
        auto highest = outside, lowest = -outside;
        bool reachesOutside = false;

        for (int s = 0; s < samplesPerColumn; ++s)
        {
            // Samples sit at the centres of equal sub-columns: with 4 samples, column 10 is
            // sampled at 10.125, 10.375, 10.625 and 10.875.
            const auto x = static_cast<float> (area.getX() + static_cast<int> (c)) +
                           (static_cast<float> (s) + 0.5f) / static_cast<float> (samplesPerColumn);
            auto top = outside;
            if (x >= first && x <= last)
            {
                // segment persists across samples and columns as x grows, and stops at the last
                // segment so that segment + 1 stays in range.
                while (segment + 2 < points.size() && points[segment + 1].x < x)
                    ++segment;
                const auto a = points[segment], b = points[segment + 1];
                const auto dx = b.x - a.x;
                // A vertical segment takes its higher end, so a step in the curve fills up to the
                // step's top.
                top = std::abs (dx) < 1.0e-6f ? std::min (a.y, b.y) : a.y + (x - a.x) / dx * (b.y - a.y);
                // Tops above the area are raised to its top row, so no coverage is counted above
                // it.
                top = std::max (top, areaTop);
                highest = std::min (highest, top);
                lowest = std::max (lowest, top);
            }
            else
            {
                reachesOutside = true;
            }
            tops[c * samplesPerColumn + (size_t) s] = top;
        }

        // No sample met the curve, so both passes of fill skip this column.
        if (highest == outside)
        {
            partialStart[c] = fullStart[c] = noFullRows;
            continue;
        }
        partialStart[c] = static_cast<int> (std::floor (highest));
        // The ceiling of the lowest top is the first row every sample covers wholly; a column with
        // any sample off the curve never counts as fully covered.
        fullStart[c] = reachesOutside ? noFullRows : static_cast<int> (std::ceil (lowest));
    }
}

void CurveAreaFill::fill (juce::Image& target, juce::Colour colour) const
{
    const auto pixel = colour.getPixelARGB();
    fill (target, [pixel] (int) { return pixel; });
}

void CurveAreaFill::fill (juce::Image& target, const RowColour& rowColour) const
{
    const auto format = target.getFormat();
    if (area.isEmpty() || (format != juce::Image::RGB && format != juce::Image::ARGB))
        return;

    const auto bounds = area.getIntersection (target.getBounds());
    if (bounds.isEmpty())
        return;

    const auto rgbTarget = format == juce::Image::RGB;
    juce::Image::BitmapData data (target, juce::Image::BitmapData::readWrite);
    const auto stride = data.pixelStride;

    // Row colours are fetched once per visible row, because both passes look them up per pixel.
    std::vector<juce::PixelARGB> rows ((size_t) area.getHeight());
    for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
        rows[(size_t) (y - area.getY())] = rowColour (y);
    auto colourOf = [&] (int y) { return rows[(size_t) (y - area.getY())]; };

    // The antialiased edge: the rows each column's curve passes through, and the bottom row
    // where the bottom edge is not whole.
    int firstFull = noFullRows;
    for (int x = bounds.getX(); x < bounds.getRight(); ++x)
    {
        const auto c = (size_t) (x - area.getX());
        if (partialStart[c] == noFullRows)
            continue;
        const auto* columnTops = &tops[c * samplesPerColumn];
        // The edge pass stops where full coverage begins, or at fullEnd, whose row the blend below
        // handles.
        const auto end = fullStart[c] == noFullRows ? bounds.getBottom() : std::min (fullStart[c], fullEnd);
        firstFull = std::min (firstFull, fullStart[c]);

        auto blendCovered = [&] (int y)
        {
            const auto rowTop = static_cast<float> (y);
            const auto rowBottom = std::min (rowTop + 1.0f, bottomEdge);
            float covered = 0.0f;
            for (int s = 0; s < samplesPerColumn; ++s)
                covered += std::clamp (rowBottom - std::max (rowTop, columnTops[s]), 0.0f, 1.0f);
            // With 4 samples covering 1, 1, 0.5 and 0, covered is 2.5 and the level round(2.5 ×
            // 63.75) = 159.
            const auto level = juce::roundToInt (covered * (255.0f / samplesPerColumn));
            const auto colour = colourOf (y);
            if (level > 0 && colour.getAlpha() > 0)
                blendPixel (data.getPixelPointer (x, y), rgbTarget, colour, (juce::uint32) level);
        };

        for (auto y = std::max (partialStart[c], bounds.getY()); y < end; ++y)
            blendCovered (y);
        // The row the bottom edge cuts is only partly covered, even in columns that are otherwise
        // fully covered.
        if (fullStart[c] != noFullRows && fullEnd < bounds.getBottom())
            blendCovered (fullEnd);
    }

    // The covered rows, as runs of columns whose coverage has begun. Columns go in groups
    // that know the first and last row their coverage begins at, so that only the rows where
    // the curve passes through a group look at its columns one by one.
    constexpr int groupColumns = 32;
    const auto numGroups = (bounds.getWidth() + groupColumns - 1) / groupColumns;
    // Each group starts with earliest noFullRows and latest 0; one column without full coverage
    // raises latest to noFullRows, so that group never counts as wholly covered.
    std::vector<std::pair<int, int>> groupRows ((size_t) numGroups, {noFullRows, 0});
    for (int x = bounds.getX(); x < bounds.getRight(); ++x)
    {
        auto& [earliest, latest] = groupRows[(size_t) ((x - bounds.getX()) / groupColumns)];
        const auto start = fullStart[(size_t) (x - area.getX())];
        earliest = std::min (earliest, start);
        latest = std::max (latest, start);
    }

    for (auto y = std::max (firstFull, bounds.getY()); y < std::min (fullEnd, bounds.getBottom()); ++y)
    {
        const auto colour = colourOf (y);
        if (colour.getAlpha() == 0)
            continue;
        const ColourRunBlend rowBlend (colour, format);
        auto* line = data.getLinePointer (y);

        int runStart = -1;
        auto endRun = [&] (int x)
        {
            if (runStart >= 0 && x > runStart)
                rowBlend.blend (line + runStart * stride, x - runStart);
            runStart = -1;
        };

        for (int group = 0; group < numGroups; ++group)
        {
            const auto left = bounds.getX() + group * groupColumns;
            const auto right = std::min (left + groupColumns, bounds.getRight());
            const auto [earliest, latest] = groupRows[(size_t) group];
            // Every column of the group is covered from row latest on, so the run extends over the
            // whole group without visiting its columns.
            if (y >= latest)
            {
                if (runStart < 0)
                    runStart = left;
                continue;
            }
            // No column of the group is covered yet, so any open run ends at the group's left
            // edge.
            if (y < earliest)
            {
                endRun (left);
                continue;
            }
            for (int x = left; x < right; ++x)
            {
                if (fullStart[(size_t) (x - area.getX())] <= y)
                {
                    if (runStart < 0)
                        runStart = x;
                }
                else
                {
                    endRun (x);
                }
            }
        }
        // Closes a run that reaches the right edge of the visible area.
        endRun (bounds.getRight());
    }
}
