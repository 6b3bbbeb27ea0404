#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace SkinAnimations
{
struct ColourField;
}

/** The DnB colour field (a soft ARGB image enlarged over the whole picture with nearest-neighbour
    sampling, as the overlay draws it at low resampling quality) blended into rows of an animated
    skin's frame in the product's own pixels. The field's columns under the frame's pixels, and the
    field row last laid out along them, are kept for the next rows and frames: the field changes at
    most 30 times a second, the frame's rows far more often.

    Message thread (as any paint); the frame is written through BitmapData with no Graphics open
    on it.
*/
class ColourFieldLayer
{
public:
    /** The field and where it lies on the frame. */
    struct Field
    {
        /** An ARGB image (premultiplied) to blend over the frame, or null for none. */
        const juce::Image* image = nullptr;
        /** Changes whenever the field's pixels do. */
        juce::uint32 generation = 0;
        /** Places the field on the frame's pixels: a scale and a translation. */
        juce::AffineTransform toFrame;

        /** The DnB colour field enlarged over the design canvas, which `canvasToFrame` places on
            the frame's pixels; no layer without a field. */
        static Field ofColourField (const SkinAnimations::ColourField& field,
                                    const juce::AffineTransform& canvasToFrame);
    };

    /** Blends the field over the rows `rows` of `target` (RGB or ARGB, an image with no Graphics
        open on it) in place. Nothing happens without a field or for another format. */
    void blendInto (juce::Image& target, const Field& placed, juce::Range<int> rows);

    /** Drops what is kept for the next rows. */
    void release();

private:
    static bool hasField (const Field& placed) noexcept;
    void blendRows (juce::Image& target, const Field& placed, juce::Range<int> rows);
    void layOutColumns (const juce::Image::BitmapData& field, const juce::AffineTransform& toField,
                        int width);
    void layOutFieldRow (const juce::Image::BitmapData& field, int row, int pixelStride);
    template <juce::Image::PixelFormat format>
    void layOutRow (const juce::uint8* line, juce::uint8* sources, juce::uint8* alphas) const noexcept;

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
