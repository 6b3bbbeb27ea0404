#include "ui/views/StrokeRasteriser.h"

#include "ui/views/SolidColourBlend.h"

#include <algorithm>
#include <cmath>

namespace
{
// The framework's edge tables count in 1/256 pixel, horizontally and vertically.
constexpr int subPixels = 256;

// Beyond these the framework's integer arithmetic would overflow, or its step arithmetic
// convert a slope no int holds: such outlines are left to the framework itself.
constexpr int largestCoordinate = 1 << 20;
constexpr double steepestSlope = 1.0e9;
} // namespace

bool StrokeRasteriser::rasterise (juce::Rectangle<int> areaToFill, const juce::Path& outline,
                                  const juce::AffineTransform& toPixels)
{
    area = areaToFill;
    collected.clear();
    const auto inRange = [] (int v) { return v > -largestCoordinate && v < largestCoordinate; };
    if (!inRange (area.getX()) || !inRange (area.getY()) || !inRange (area.getRight()) ||
        !inRange (area.getBottom()) || !collectEdges (outline, toPixels))
    {
        area = {};
        return false;
    }

    sortIntoRows();
    resolveLevels (outline.isUsingNonZeroWinding());
    return true;
}

bool StrokeRasteriser::collectEdges (const juce::Path& outline, const juce::AffineTransform& toPixels)
{
    // The framework's path edge table, step for step: each flattened line adds an edge on every
    // row it crosses, several on a row for a shallow line, at the line's x in the middle of each
    // step's sub-rows, clamped into the area.
    const auto leftLimit = subPixels * area.getX();
    const auto topLimit = subPixels * area.getY();
    const auto rightLimit = subPixels * area.getRight();
    const auto heightLimit = subPixels * area.getHeight();

    juce::PathFlatteningIterator iter (outline, toPixels);
    while (iter.next())
    {
        auto y1 = juce::roundToInt (iter.y1 * 256.0f);
        auto y2 = juce::roundToInt (iter.y2 * 256.0f);
        if (y1 == y2)
            continue;

        y1 -= topLimit;
        y2 -= topLimit;
        const auto startY = y1;
        int direction = -1;
        if (y1 > y2)
        {
            std::swap (y1, y2);
            direction = 1;
        }
        y1 = std::max (y1, 0);
        y2 = std::min (y2, heightLimit);
        if (y1 >= y2)
            continue;

        const double startX = 256.0f * iter.x1;
        const double multiplier = (iter.x2 - iter.x1) / (iter.y2 - iter.y1);
        if (!(std::abs (multiplier) < steepestSlope) || !(std::abs (startX) < 256.0 * largestCoordinate))
            return false;

        const auto stepSize = juce::jlimit (1, 256, 256 / (1 + (int) std::abs (multiplier)));
        do
        {
            const auto step = std::min ({stepSize, y2 - y1, 256 - (y1 & 255)});
            auto x = juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY));
            if (x < leftLimit)
                x = leftLimit;
            else if (x >= rightLimit)
                x = rightLimit - 1;

            collected.push_back ({y1 / subPixels, x, direction * step});
            y1 += step;
        } while (y1 < y2);
    }
    return true;
}

void StrokeRasteriser::sortIntoRows()
{
    // A counting sort by row keeps each row's edges in the order they came, which is the order
    // of the outline's lines: runs already sorted by x, ascending or descending.
    const auto rows = static_cast<size_t> (area.getHeight());
    rowStart.assign (rows + 1, 0);
    rowEnd.resize (rows);
    for (const auto& e : collected)
        ++rowStart[static_cast<size_t> (e.row) + 1];
    for (size_t r = 0; r < rows; ++r)
        rowStart[r + 1] += rowStart[r];

    std::copy (rowStart.begin(), rowStart.end() - 1, rowEnd.begin());
    edges.resize (collected.size());
    for (const auto& e : collected)
        edges[static_cast<size_t> (rowEnd[static_cast<size_t> (e.row)]++)] = {e.x, e.winding};

    for (size_t r = 0; r < rows; ++r)
        std::sort (edges.begin() + rowStart[r], edges.begin() + rowEnd[r],
                   [] (const Edge& a, const Edge& b) { return a.x < b.x; });
}

void StrokeRasteriser::resolveLevels (bool nonZeroWinding)
{
    // From windings to levels as the framework does: edges at one x merge, a winding's magnitude
    // saturates (non-zero rule) or folds (even-odd rule), and the row's last level is forced to
    // 0. Edges at one x merge whatever their order, so the order a sort leaves them in is free.
    for (size_t r = 0; r < rowEnd.size(); ++r)
    {
        if (rowEnd[r] == rowStart[r])
            continue;

        auto* src = edges.data() + rowStart[r];
        auto* const end = edges.data() + rowEnd[r];
        auto* dest = src;
        int level = 0;
        while (src < end)
        {
            level += src->level;
            const auto x = src->x;
            ++src;
            while (src < end && src->x == x)
                level += (src++)->level;

            auto corrected = std::abs (level);
            if (corrected / subPixels != 0)
            {
                if (nonZeroWinding)
                {
                    corrected = 255;
                }
                else
                {
                    corrected &= 511;
                    if (corrected / subPixels != 0)
                        corrected = 511 - corrected;
                }
            }
            *dest++ = {x, corrected};
        }
        (dest - 1)->level = 0;
        rowEnd[r] = static_cast<int> (dest - edges.data());
    }
}

template <class Callback>
void StrokeRasteriser::iterate (Callback& callback, int passes, juce::Rectangle<int> clip) const noexcept
{
    // Row by row, every pass that reaches the row: each pixel still sees the passes in order
    // (a pass touches a pixel once), and the row's pixels stay in the cache between them.
    const auto clipLeft = subPixels * clip.getX();
    const auto clipRight = subPixels * clip.getRight();
    for (int y = clip.getY(); y < clip.getBottom(); ++y)
    {
        const auto row = y - area.getY();
        for (int dx = 0; dx < passes; ++dx)
            walkRow (callback, y, row, dx * subPixels, clipLeft, dx > 0 ? clipRight - 1 : clipRight);
        for (int dy = 1; dy < passes; ++dy)
            walkRow (callback, y, row - dy, 0, clipLeft, clipRight);
    }
}

template <class Callback>
void StrokeRasteriser::walkRow (Callback& callback, int y, int row, int offset, int clipLeft,
                                int clipRight) const noexcept
{
    const auto r = static_cast<size_t> (row);
    if (row < 0 || r >= rowEnd.size() || rowEnd[r] - rowStart[r] < 2)
        return;

    // The row cut to [clipLeft, clipRight) as the framework cuts a table's line to a range:
    // edges beyond the right end go and the last kept one moves there (its level is never
    // read); the edge in force at the left end moves there with its level, those before it go.
    const Edge* first = edges.data() + rowStart[r];
    const Edge* last = edges.data() + rowEnd[r] - 1;
    auto lastX = last->x + offset;
    if (clipRight < lastX)
    {
        if (clipRight <= first->x + offset)
            return;
        while (clipRight < (last - 1)->x + offset)
            --last;
        lastX = clipRight;
    }

    auto firstX = first->x + offset;
    if (clipLeft > firstX)
    {
        first = last;
        for (auto x = lastX; x > clipLeft; x = first->x + offset)
            --first;
        firstX = clipLeft;
    }
    if (first == last)
        return;

    // The framework's walk along a line: coverage within one pixel accumulates, a pixel
    // where a level ends is plotted with what accumulated, and the whole pixels between
    // are one run at the level.
    callback.setEdgeTableYPos (y);
    auto x = firstX;
    int accumulated = 0;
    for (const auto* e = first; e != last; ++e)
    {
        const auto level = e->level;
        const auto endX = e + 1 == last ? lastX : e[1].x + offset;
        const auto endOfRun = endX / subPixels;
        if (endOfRun == x / subPixels)
        {
            accumulated += (endX - x) * level;
        }
        else
        {
            accumulated += (subPixels - (x & 0xff)) * level;
            accumulated /= subPixels;
            x /= subPixels;
            if (accumulated > 0)
            {
                if (accumulated >= 255)
                    callback.handleEdgeTablePixelFull (x);
                else
                    callback.handleEdgeTablePixel (x, accumulated);
            }
            if (level > 0)
            {
                const auto numPixels = endOfRun - ++x;
                if (numPixels > 0)
                    callback.handleEdgeTableLine (x, numPixels, level);
            }
            accumulated = (endX & 0xff) * level;
        }
        x = endX;
    }

    accumulated /= subPixels;
    if (accumulated > 0)
    {
        x /= subPixels;
        if (accumulated >= 255)
            callback.handleEdgeTablePixelFull (x);
        else
            callback.handleEdgeTablePixel (x, accumulated);
    }
}

void StrokeRasteriser::blendPasses (const juce::Image::BitmapData& target, juce::PixelARGB colour, int passes,
                                    juce::Rectangle<int> clip) const
{
    clip = clip.getIntersection (area.withTrimmedLeft (passes - 1).withTrimmedTop (passes - 1));
    if (clip.isEmpty() || passes <= 0)
        return;

    if (target.pixelFormat == juce::Image::RGB)
    {
        SolidColourBlend<juce::PixelRGB> fill (target, colour);
        iterate (fill, passes, clip);
    }
    else if (target.pixelFormat == juce::Image::ARGB)
    {
        SolidColourBlend<juce::PixelARGB> fill (target, colour);
        iterate (fill, passes, clip);
    }
}
