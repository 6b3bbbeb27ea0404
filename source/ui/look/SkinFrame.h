#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace SkinAnimations
{
struct ColourField;
}

/** The animated skin's picture as every paint draws it: the cached render of the picture with
    the DnB colour field (a soft ARGB image enlarged over the whole picture with nearest-neighbour
    sampling, as the overlay draws it at low resampling quality) laid over it in the product's own
    pixels, once, instead of over the window by every component that paints a part of it. The
    frame is made again only when the render or the field changed: at most 30 times a second.

    Message thread (as any paint); the frame is an image of its own, written through BitmapData
    with no Graphics open on it.
*/
class SkinFrame
{
public:
    /** What to lay over the render. */
    struct Layers
    {
        /** An ARGB image (premultiplied) to blend over the render, or null for none. */
        const juce::Image* field = nullptr;
        /** Changes whenever the field's pixels do. */
        juce::uint32 fieldGeneration = 0;
        /** Places the field on the render's pixels: a scale and a translation. */
        juce::AffineTransform fieldToRender;

        /** The DnB colour field enlarged over the design canvas, which `canvasToRender` places on
            the render's pixels; no layer without a field. */
        static Layers ofColourField (const SkinAnimations::ColourField& field,
                                     const juce::AffineTransform& canvasToRender);
    };

    /** The render with the field blended in, made anew only when the render (another image, or
        the same one of another size) or the field changed since the last call; the render itself
        when there is no field or the render is neither RGB nor ARGB. The result stays
        valid until the next call or `release`. */
    const juce::Image& compose (const juce::Image& render, const Layers& layers);

    /** Blends the field over the rows `rows` of `target` (RGB or ARGB, an image with no
        Graphics open on it) in place, as `compose` blends it over its copy of the render;
        `fieldToRender` then places the field on the target's pixels. Nothing happens without a
        field or for another format. */
    void blendInto (juce::Image& target, const Layers& layers, juce::Range<int> rows);

    /** Drops the frame (and the reference it keeps to the last render). */
    void release();

    /** How many frames were made since construction, for inspection. */
    int getComposeCount() const noexcept { return composeCount; }

private:
    static bool hasField (const Layers& layers) noexcept;
    bool isUpToDate (const juce::Image& render, const Layers& layers) const noexcept;
    void blendRows (const juce::Image* source, juce::Image& target, const Layers& layers,
                    juce::Range<int> rows);
    void layOutColumns (const juce::Image::BitmapData& field, const juce::AffineTransform& toField,
                        int width);
    void layOutFieldRow (const juce::Image::BitmapData& field, int row, int pixelStride);

    juce::Image frame;
    juce::Image composedRender;
    Layers composed;
    int composeCount = 0;

    // The field's columns under the frame's pixels (byte offsets in a field row), and one field
    // row laid out along them in the frame's byte order, each byte's alpha beside it.
    std::vector<int> fieldColumns;
    juce::AffineTransform columnsFor;
    int columnsFieldWidth = -1;
    std::vector<juce::uint8> fieldSources, fieldAlphas;
    int laidOutRow = -1;
    const juce::Image* rowField = nullptr;
    juce::uint32 rowGeneration = 0;
    int rowStride = 0;
};
