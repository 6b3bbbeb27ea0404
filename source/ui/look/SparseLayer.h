#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A mostly transparent layer (a grid with its labels) kept as the runs of its visible pixels,
    laid out for blending over opaque images of one pixel format. Blending it then costs only its
    visible pixels, where the framework's image fill would blend every pixel of the layer, clear
    ones included; the picture is the same, byte for byte (the framework's blend, PixelBlend).

    A layer that changes rarely is taken once (`take`) and blended over a new background as often
    as that changes: the views lay their grids over each step of the window's animated frame.
    With the sparseLayers fast path off (FastPaths), the layer is drawn through the framework.
    Message thread (as any paint); the target is an image with no Graphics open on it.
*/
class SparseLayer
{
public:
    /** Keeps the visible pixels of `layer` (ARGB, premultiplied), laid out for targets of
        `targetFormat` (RGB or ARGB). Any other layer or format leaves it empty. */
    void take (const juce::Image& layer, juce::Image::PixelFormat targetFormat);

    /** Forgets the layer. */
    void clear();

    /** Blends the layer's pixels inside `area` over the same pixels of `target` (layer and target
        share their pixel coordinates), as drawing the layer at (0, 0) clipped to `area` would.
        A target of another pixel format than the layer was taken for gets the framework's
        drawing of the layer. */
    void blendOver (juce::Image& target, juce::Rectangle<int> area) const;

    /** The size of the layer taken (0 by 0 when empty). */
    juce::Rectangle<int> getBounds() const noexcept { return bounds; }

    /** The pixel format the layer was taken for. */
    juce::Image::PixelFormat getFormat() const noexcept { return format; }

    /** How many visible pixels the layer holds. */
    size_t getNumPixels() const noexcept { return numPixels; }

private:
    struct Run
    {
        int x = 0, length = 0;
        size_t offset = 0; // of its first byte in `sources` and `alphas`
    };

    juce::Image layerImage; // for the framework's drawing
    juce::Rectangle<int> bounds;
    juce::Image::PixelFormat format = juce::Image::UnknownFormat;
    int pixelStride = 0;
    size_t numPixels = 0;
    std::vector<Run> runs;
    std::vector<size_t> rowStarts; // index of each row's first run; one more at the end
    std::vector<juce::uint8> sources, alphas;
};
