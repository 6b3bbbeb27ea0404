#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** Fills the area between a curve that runs left to right and a bottom edge, straight into an
    image's pixels: what filling the curve closed down to the bottom would draw, without
    building an edge table for a path that crosses most rows hundreds of times, and with one
    colour per row blended by a loop the compiler can vectorise.

    Coverage is exact vertically and sampled four times across each pixel column, which is
    how the framework's own rasteriser antialiases too, so the fill looks the same.
    Message thread (as any paint).
*/
class CurveAreaFill
{
public:
    /** The premultiplied colour of one pixel row (a transparent one skips the row). */
    using RowColour = std::function<juce::PixelARGB (int row)>;

    /** Lays the curve (`toPixels` maps it to the image's pixels) over the area from its top
        down to `bottom` (in pixels), inside `clip`. An empty curve gives an empty area. */
    void setCurve (const juce::Path& curve, const juce::AffineTransform& toPixels, float bottom,
                   juce::Rectangle<int> clip);

    /** Blends one colour over the area (an ARGB or RGB image). */
    void fill (juce::Image& target, juce::Colour colour) const;

    /** Blends each row's colour over the area (an ARGB or RGB image). */
    void fill (juce::Image& target, const RowColour& rowColour) const;

private:
    static constexpr int samplesPerColumn = 4;

    void sampleColumns();

    std::vector<juce::Point<float>> points;
    std::vector<float> tops;    // samplesPerColumn per column; +inf outside the curve
    std::vector<int> fullStart; // first fully covered row of each column
    std::vector<int> partialStart;
    juce::Rectangle<int> area; // the columns and rows the fill may touch
    float bottomEdge = 0.0f;
    int fullEnd = 0; // rows from fullStart up to here are fully covered
};
