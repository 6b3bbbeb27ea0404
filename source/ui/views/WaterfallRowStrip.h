#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

/** One history strip of the waterfall: a ring of pixel rows at the display's physical
    resolution, newest row at `ringRow`, plus the colour index and brightness each pixel was
    drawn with, so that the history can be recoloured and read back without its spectra.

    The history is kept in the pixel format of the window it is painted into (RGB or ARGB, all
    opaque), so that painting copies rows rather than converting pixels.

    Message thread only. Memory is sized by layout (once per physical size) and by a change of
    the painted format; drawing rows, recolouring and painting allocate nothing of their own.
*/
class WaterfallRowStrip
{
public:
    /** 256 opaque colours, 0xAARRGGBB, one per level index. */
    using ColourTable = std::array<juce::uint32, 256>;

    /** Level index of a display value (0 bottom of the level range .. 1 top, already
        multiplied by the brightness): 0 below 0, 255 at 1 and above, rounded in between. */
    static int levelToIndex (float value) noexcept;

    /** Places the strip at a logical rectangle of the view. The physical rectangle is the
        rectangle's corners times `physicalScale` plus `pixelPhase`, rounded. A new physical size
        replaces the image (filled with `background`, every index -1); an empty one releases it;
        the same size keeps the history. */
    void layout (juce::Rectangle<int> logicalBounds, float physicalScale, juce::Point<float> pixelPhase,
                 juce::Colour background);

    /** Forgets the history: image filled with `background`, every index -1, ring at row 0. */
    void clear (juce::Colour background);

    /** Draws one analysis row, one level in dB per image column, over `physicalScale` physical
        rows (the fraction carried to the next row), moving the ring up. Nothing happens when
        there is no image or `levelsDb` does not hold one value per column. */
    void drawRow (const std::vector<float>& levelsDb, float minDb, float maxDb, float brightness,
                  float physicalScale, const ColourTable& colours);

    /** Repaints every stored pixel from its index with new colours (`background` where nothing
        was drawn yet). */
    void recolour (const ColourTable& colours, juce::Colour background);

    /** Paints the ring with its newest row at the top of the strip, pixel for pixel, and notes
        the pixel format of the image it paints into (see adoptPaintedFormat). */
    void draw (juce::Graphics& g, float physicalScale, juce::Point<float> pixelPhase) const;

    /** Stores the history in the pixel format of the image it was last painted into (RGB or
        ARGB; a paint through a scaling transform or into another kind of context does not
        count), converting the pixels it holds: painting then copies rows instead of converting
        every pixel. The colours and the picture stay the same. Call outside paint (it allocates
        the image anew when the format changes). */
    void adoptPaintedFormat();

    /** What the pointer finds in the stored history. */
    struct Pick
    {
        int pointerColumn = 0; ///< image column under the point
        int column = 0;        ///< image column of the chosen pixel
        int index = -1;        ///< its colour index, -1 when never drawn
        float gain = 1;        ///< brightness its row was drawn with
    };

    /** The stored pixel under a logical point, or the brightest one within about two logical
        pixels left and right of it in the same row (ties go to the nearer column, then to the
        left). Needs an image and its index buffer; returns false otherwise. */
    bool pick (juce::Point<float> logicalPoint, float physicalScale, juce::Point<float> pixelPhase,
               Pick& result) const;

    const juce::Image& getImage() const noexcept { return image; }
    juce::Rectangle<int> getBounds() const noexcept { return logicalBounds; }
    juce::Rectangle<int> getPhysicalBounds() const noexcept { return physicalBounds; }
    int getRingRow() const noexcept { return ringRow; }
    float getRowCarry() const noexcept { return rowCarry; }
    const std::vector<float>& getRowGains() const noexcept { return rowGain; }
    const std::vector<std::int16_t>& getPixelIndices() const noexcept { return pixelIndex; }

private:
    bool hasIndexBuffer() const noexcept;
    void fill (juce::Colour background);

    juce::Image image;
    /** The format new images get; follows the paints through adoptPaintedFormat. */
    juce::Image::PixelFormat format = juce::Image::RGB;
    /** The format of the image the last paint went into; written by draw. */
    mutable juce::Image::PixelFormat paintedFormat = juce::Image::UnknownFormat;
    juce::Rectangle<int> logicalBounds;
    juce::Rectangle<int> physicalBounds;
    int ringRow = 0;
    float rowCarry = 0.0f;
    std::vector<float> rowGain;
    std::vector<std::int16_t> pixelIndex;
};
