#include "ui/views/StrokeRasteriser.h"

#include "ui/views/SolidColourBlend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
    const auto inRange = [] (int v) { return v > -largestCoordinate && v < largestCoordinate; };
    if (!inRange (area.getX()) || !inRange (area.getY()) || !inRange (area.getRight()) ||
        !inRange (area.getBottom()) || !collectEdges (outline, toPixels))
    {
        area = {};
        return false;
    }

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
    clearRows();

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

            const auto row = static_cast<size_t> (y1 / subPixels);
            if (rowEnd[row] - rowStart[row] == rowCapacity)
                widenRows();
            edges[static_cast<size_t> (rowEnd[row]++)] = {x, direction * step};
            y1 += step;
        } while (y1 < y2);
    }
    return true;
}

void StrokeRasteriser::clearRows()
{
    // Each row has room for as many edges as the busiest row so far, in one block kept from
    // outline to outline; the edges of a row stay in the order they came, the order of the
    // outline's lines, which leaves them in a few runs already ordered by x.
    const auto rows = static_cast<size_t> (area.getHeight());
    rowCapacity = std::max (rowCapacity, 16);
    edges.resize (std::max (edges.size(), rows * static_cast<size_t> (rowCapacity)));
    rowStart.resize (rows);
    rowEnd.resize (rows);
    for (size_t r = 0; r < rows; ++r)
        rowStart[r] = rowEnd[r] = static_cast<int> (r) * rowCapacity;
}

void StrokeRasteriser::widenRows()
{
    // From the last row back, so that no row is overwritten before it has moved.
    const auto wider = rowCapacity * 2;
    edges.resize (std::max (edges.size(), rowStart.size() * static_cast<size_t> (wider)));
    for (auto r = rowStart.size(); r-- > 0;)
    {
        const auto start = static_cast<int> (r) * wider;
        std::copy_backward (edges.begin() + rowStart[r], edges.begin() + rowEnd[r],
                            edges.begin() + start + (rowEnd[r] - rowStart[r]));
        rowEnd[r] = start + (rowEnd[r] - rowStart[r]);
        rowStart[r] = start;
    }
    rowCapacity = wider;
}

/** Where the run of edges from `from` that runs one way in x ends; a falling run is turned
    round, so that the edges up to there are in order. */
StrokeRasteriser::Edge* StrokeRasteriser::orderedRunEnd (Edge* from, Edge* end)
{
    auto* next = from + 1;
    if (next == end)
        return end;
    if (next->x < from->x)
    {
        while (next + 1 != end && next[1].x <= next->x)
            ++next;
        std::reverse (from, ++next);
        return next;
    }
    while (next + 1 != end && next[1].x >= next->x)
        ++next;
    return next + 1;
}

/** Merges two runs ordered by x into `out`, without a branch on which is taken. */
StrokeRasteriser::Edge* StrokeRasteriser::mergeRuns (const Edge* a, const Edge* aEnd, const Edge* b,
                                                     const Edge* bEnd, Edge* out)
{
    while (a != aEnd && b != bEnd)
    {
        const auto takeB = b->x < a->x;
        *out++ = takeB ? *b : *a;
        b += takeB ? 1 : 0;
        a += takeB ? 0 : 1;
    }
    out = std::copy (a, aEnd, out);
    return std::copy (b, bEnd, out);
}

void StrokeRasteriser::sortRow (Edge* begin, Edge* end)
{
    // A row of a stroke's outline is a few runs: the edges of the side drawn forwards, in
    // order, then those of the side drawn back, in reverse, broken where a joint turns the
    // outline back on itself. The runs are merged pairwise, back and forth between the row and
    // a scratch row; a row of very many runs is sorted.
    constexpr int mostRuns = 16;
    const auto size = static_cast<size_t> (end - begin);
    if (size < 2)
        return;

    std::array<int, mostRuns + 1> bounds;
    int runs = 0;
    bounds[0] = 0;
    for (auto* from = begin; from != end;)
    {
        if (runs == mostRuns)
        {
            std::sort (begin, end, [] (const Edge& a, const Edge& b) { return a.x < b.x; });
            return;
        }
        from = orderedRunEnd (from, end);
        bounds[(size_t) ++runs] = static_cast<int> (from - begin);
    }

    merged.resize (std::max (merged.size(), size));
    auto* source = begin;
    auto* target = merged.data();
    while (runs > 1)
    {
        int kept = 0;
        for (int i = 0; i < runs; i += 2)
        {
            const auto from = bounds[(size_t) i];
            const auto middle = bounds[(size_t) i + 1];
            const auto to = i + 2 <= runs ? bounds[(size_t) i + 2] : middle;
            mergeRuns (source + from, source + middle, source + middle, source + to, target + from);
            bounds[(size_t) ++kept] = to;
        }
        runs = kept;
        std::swap (source, target);
    }
    if (source != begin)
        std::copy (source, source + size, begin);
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

        sortRow (edges.data() + rowStart[r], edges.data() + rowEnd[r]);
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

namespace
{
/** Hands a pixel's accumulated coverage to the callback as the framework's walk does: nothing
    for none, a full pixel from 255 up. */
template <class Callback>
void plotPixel (Callback& callback, int x, int level) noexcept
{
    if (level <= 0)
        return;
    if (level >= 255)
        callback.handleEdgeTablePixelFull (x);
    else
        callback.handleEdgeTablePixel (x, level);
}
} // namespace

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
            plotPixel (callback, x, accumulated);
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

    plotPixel (callback, x / subPixels, accumulated / subPixels);
}

namespace
{
/** The colour a framework fill blends a partly covered pixel with: each component scaled by
    the coverage as `blend (colour, level)` scales it (by level / 256, where a run's
    `multiplyAlpha` scales by (level + 1) / 256). */
juce::PixelARGB scaledForPixel (juce::PixelARGB colour, int level) noexcept
{
    const auto scaled = [level] (juce::uint8 component)
    { return static_cast<juce::uint8> ((level * component) >> 8); };
    return {scaled (colour.getAlpha()), scaled (colour.getRed()), scaled (colour.getGreen()),
            scaled (colour.getBlue())};
}
} // namespace

/** Blends one span into a row of pixels, moved `shift` pixels left. */
template <class PixelType>
forcedinline void StrokeRasteriser::blendSpan (juce::uint8* line, int stride, const Span& span,
                                               int shift) noexcept
{
    auto* pixel = line + (span.x - shift) * stride;
    for (int i = 0; i < span.width; ++i, pixel += stride)
        reinterpret_cast<PixelType*> (pixel)->blend (span.colour);
}

/** Keeps what a walk along a row blends, as spans of one colour, to blend them again later;
    and blends them as it goes into `line`, if there is one. A pixel's colour is the one the
    framework's fill blends it with: `blend (colour, level)` is the blend of that colour. */
template <class PixelType> struct StrokeRasteriser::SpanRecorder
{
    std::vector<Span>& spans;
    juce::PixelARGB colour;
    int stride, shift;
    juce::uint8* line = nullptr;

    void setEdgeTableYPos (int) noexcept {}
    void handleEdgeTablePixel (int x, int level) { add ({x, 1, scaledForPixel (colour, level)}); }
    void handleEdgeTablePixelFull (int x) { add ({x, 1, colour}); }
    void handleEdgeTableLine (int x, int width, int level)
    {
        auto scaled = colour;
        scaled.multiplyAlpha (level);
        add ({x, width, scaled});
    }

private:
    void add (Span span)
    {
        spans.push_back (span);
        if (line != nullptr)
            blendSpan<PixelType> (line, stride, span, shift);
    }
};

template <class PixelType>
void StrokeRasteriser::blendRows (const juce::Image::BitmapData& target, juce::PixelARGB colour, int passes,
                                  juce::Rectangle<int> clip)
{
    // The walk along a row gives the same pixels and levels for each pass that moves the row by
    // whole pixels and leaves it uncut: it is walked once, blended as the first pass, and its
    // spans blended again for every other such pass. A pass that cuts the row walks it again,
    // cut. The walk that records moves the row right as far as the passes reach back, so that
    // every x is at least 0 and a pixel is where x / 256 truncates to, as for the passes.
    const auto reach = passes - 1;
    const auto clipLeft = subPixels * clip.getX();
    const auto clipRight = subPixels * clip.getRight();
    SolidColourBlend<PixelType> cutFill (target, colour);
    SpanRecorder<PixelType> recorder {spans, colour, target.pixelStride, reach};
    spans.clear();
    spanStart.resize (rowEnd.size() + 1);

    // A row that every pass cuts (it reaches beyond the clip's right side, or beyond its left
    // side even when moved the furthest right) has no spans: nothing would blend them.
    const auto record = [&] (int row, juce::uint8* line)
    {
        const auto r = static_cast<size_t> (row);
        spanStart[r] = static_cast<int> (spans.size());
        if (rowEnd[r] - rowStart[r] >= 2 && edges[(size_t) rowEnd[r] - 1].x <= clipRight &&
            edges[(size_t) rowStart[r]].x + subPixels * reach >= clipLeft)
        {
            recorder.line = line;
            walkRow (recorder, 0, row, subPixels * reach, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max());
        }
        spanStart[r + 1] = static_cast<int> (spans.size());
    };
    const auto uncut = [&] (size_t r, int offset, int passRight)
    {
        return edges[(size_t) rowStart[r]].x + offset >= clipLeft &&
               edges[(size_t) rowEnd[r] - 1].x + offset <= passRight;
    };
    const auto blendPass = [&] (int y, int row, int dx, int passRight)
    {
        const auto r = static_cast<size_t> (row);
        if (rowEnd[r] - rowStart[r] < 2)
            return;
        if (!uncut (r, subPixels * dx, passRight))
        {
            walkRow (cutFill, y, row, subPixels * dx, clipLeft, passRight);
            return;
        }
        auto* const line = target.getLinePointer (y);
        const auto* const end = spans.data() + spanStart[r + 1];
        for (const auto* span = spans.data() + spanStart[r]; span != end; ++span)
            blendSpan<PixelType> (line, target.pixelStride, *span, reach - dx);
    };

    // Row by row, every pass that reaches the row: each pixel still sees the passes in order
    // (a pass touches a pixel once), and the row's pixels stay in the cache between them.
    const auto firstRow = clip.getY() - area.getY();
    for (int row = firstRow - reach; row < firstRow; ++row)
        record (row, nullptr);
    for (int y = clip.getY(); y < clip.getBottom(); ++y)
    {
        const auto row = y - area.getY();
        const auto r = static_cast<size_t> (row);
        if (rowEnd[r] - rowStart[r] >= 2 && uncut (r, 0, clipRight))
        {
            record (row, target.getLinePointer (y));
        }
        else
        {
            record (row, nullptr);
            blendPass (y, row, 0, clipRight);
        }
        for (int dx = 1; dx < passes; ++dx)
            blendPass (y, row, dx, clipRight - 1);
        for (int dy = 1; dy < passes; ++dy)
            blendPass (y, row - dy, 0, clipRight);
    }
}

void StrokeRasteriser::blendPasses (const juce::Image::BitmapData& target, juce::PixelARGB colour, int passes,
                                    juce::Rectangle<int> clip)
{
    clip = clip.getIntersection (area.withTrimmedLeft (passes - 1).withTrimmedTop (passes - 1));
    if (clip.isEmpty() || passes <= 0)
        return;

    if (target.pixelFormat == juce::Image::RGB)
        blendRows<juce::PixelRGB> (target, colour, passes, clip);
    else if (target.pixelFormat == juce::Image::ARGB)
        blendRows<juce::PixelARGB> (target, colour, passes, clip);
}
