#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Marks on the square tiles of a frame (device pixels), in which the frame's changes are found
    and told: where two frames differ, where an overlay draws. Told as rectangles, one per run of
    marked tiles along each row of tiles, since every rectangle costs each component that repaints
    a clip of its own. Message thread.
*/
class FrameTiles
{
public:
    /** Side of a tile, in device pixels. */
    static constexpr int size = 32;

    /** No frame: no tiles. */
    FrameTiles() = default;

    /** The tiles of a frame of `width` by `height` pixels, none marked. */
    FrameTiles (int width, int height);

    /** No tiles (a frame of no size, or none). */
    bool isEmpty() const noexcept { return marks.empty(); }

    /** Marks each tile that meets `pixels`. */
    void mark (juce::Rectangle<int> pixels);

    /** Marks each tile marked in `other`, the tiles of a frame of the same size. */
    void add (const FrameTiles& other);

    /** The marked tiles (clipped to the frame), one rectangle for each run along a row of tiles;
        runs at most `gapTiles` unmarked tiles apart are taken as one. */
    juce::RectangleList<int> area (int gapTiles = 0) const;

    /** The tiles (clipped to the images) in which two images of the same size and format differ,
        runs a few tiles apart taken as one; only tiles meeting `within` are looked at, when given.
        Images of another size or format differ everywhere. */
    static juce::RectangleList<int> differing (const juce::Image& a, const juce::Image& b,
                                               const juce::RectangleList<int>* within = nullptr);

private:
    int width = 0, height = 0, columns = 0;
    std::vector<bool> marks; // row by row
};
