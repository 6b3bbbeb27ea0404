#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** An outline's coverage, rasterised once and blended at whole-pixel offsets: the passes of a
    stroke several physical pixels wide.

    The coverage is the framework's own, to the byte: `rasterise` computes the rows of
    `juce::EdgeTable (area, outline, toPixels)` (the same flattening, the same 256ths of a pixel
    and roundings, the same edge clamping and winding rule), and `blendPasses` blends a colour
    into the target as iterating copies of that table moved by whole pixels and cut to a clip
    would, pixels and runs split where the framework splits them. What it saves is the work
    around that: a table allocated for every stroke and copied, moved, clipped and walked again
    for every pass. Here a row is walked once, and what the walk blends is blended again, moved,
    for the other passes; only a pass whose clip cuts the row walks it again.

    Its rows are kept from call to call and grow to the largest outline seen, so a painter that
    keeps one allocates nothing once warmed up. One thread at a time (the painting thread).
*/
class StrokeRasteriser
{
public:
    /** Rasterises `outline` drawn through `toPixels` into the rows of `area` (in pixels), as the
        framework's edge table for that area does. False, with nothing kept, for an outline or
        area whose arithmetic reaches beyond the range it reproduces (coordinates far outside
        any image, slopes too shallow for the framework's own step arithmetic): the caller then
        draws through the framework. */
    bool rasterise (juce::Rectangle<int> area, const juce::Path& outline,
                    const juce::AffineTransform& toPixels);

    /** Blends `colour` (premultiplied) into `target`, an RGB or ARGB image's pixels, by the
        last rasterised coverage as a stroke's passes: moved 0 to `passes - 1` pixels right, then
        1 to `passes - 1` pixels down, each within the pixels of `clip` (which must lie inside the
        target and whose left and top sides are `passes - 1` pixels inside the rasterised area).
        Pixel for pixel as the framework fills each pass from a copy of the table translated by
        its offset and clipped as a context clips it: a pass moved to the right with the
        context's table for the clip, which ends 1/256 pixel before the clip's right side. */
    void blendPasses (const juce::Image::BitmapData& target, juce::PixelARGB colour, int passes,
                      juce::Rectangle<int> clip);

private:
    /** A row's edge: where the coverage changes (in 1/256 pixel) and the level from there. */
    struct Edge
    {
        int x, level;
    };

    bool collectEdges (const juce::Path& outline, const juce::AffineTransform& toPixels);
    void clearRows();
    void widenRows();
    void sortRow (Edge* begin, Edge* end);
    static Edge* orderedRunEnd (Edge* from, Edge* end);
    static Edge* mergeRuns (const Edge* a, const Edge* aEnd, const Edge* b, const Edge* bEnd, Edge* out);
    void resolveLevels (bool nonZeroWinding);

    /** A run of pixels one walk along a row blends with one colour. */
    struct Span
    {
        int x, width;
        juce::PixelARGB colour;
    };
    template <class PixelType> struct SpanRecorder;
    template <class PixelType>
    static void blendSpan (juce::uint8* line, int stride, const Span& span, int shift) noexcept;

    template <class PixelType>
    void blendRows (const juce::Image::BitmapData& target, juce::PixelARGB colour, int passes,
                    juce::Rectangle<int> clip);
    template <class Callback>
    void walkRow (Callback& callback, int y, int row, int offset, int clipLeft, int clipRight) const noexcept;

    juce::Rectangle<int> area;
    std::vector<Edge> edges, merged;
    std::vector<int> rowStart, rowEnd; // each row's edges are edges[rowStart[row] .. rowEnd[row])
    int rowCapacity = 0;
    std::vector<Span> spans;
    std::vector<int> spanStart; // each row's spans are spans[spanStart[row] .. spanStart[row + 1])
};
