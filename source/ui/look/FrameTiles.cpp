/*
 * Keeps one flag per square tile of a frame, row by row, and turns marked tiles into rectangles.
 * mark and add set flags. area walks each tile row, joining marked runs separated by at most
 * gapTiles unmarked tiles. differing compares two images tile by tile and returns the area of the
 * tiles that differ.
 */
#include "ui/look/FrameTiles.h"

#include <cstring>

FrameTiles::FrameTiles (int frameWidth, int frameHeight)
    : width (std::max (0, frameWidth))
    , height (std::max (0, frameHeight))
    , columns ((width + size - 1) / size)
{
    // Tile rows round up like columns: a 100 × 70 frame has 4 columns and 3 rows, so 12 flags.
    marks.assign ((size_t) (columns * ((height + size - 1) / size)), false);
}

void FrameTiles::mark (juce::Rectangle<int> pixels)
{
    // Clipping first keeps every index inside marks. (bottom − 1) / size then names the last tile
    // touched: a rectangle from x 0 to 33 touches columns 0 and 1.
    pixels = pixels.getIntersection ({width, height});
    if (pixels.isEmpty())
        return;

    for (auto row = pixels.getY() / size; row <= (pixels.getBottom() - 1) / size; ++row)
        for (auto column = pixels.getX() / size; column <= (pixels.getRight() - 1) / size; ++column)
            marks[(size_t) (row * columns + column)] = true;
}

void FrameTiles::add (const FrameTiles& other)
{
    jassert (other.marks.size() == marks.size() || other.isEmpty());
    for (size_t i = 0; i < marks.size() && i < other.marks.size(); ++i)
        marks[i] = marks[i] || other.marks[i];
}

juce::RectangleList<int> FrameTiles::area (int gapTiles) const
{
    juce::RectangleList<int> result;
    for (int top = 0, first = 0; top < height; top += size, first += columns)
    {
        const auto bottom = std::min (height, top + size);
        const auto isMarked = [&] (int column) { return (bool) marks[(size_t) (first + column)]; };
        for (int column = 0; column < columns;)
        {
            if (!isMarked (column))
            {
                ++column;
                continue;
            }
            const auto start = column;
            auto end = column;
            // Scanning continues while unmarked gaps stay at most gapTiles long. end trails the
            // last marked tile, so trailing unmarked tiles are left out and scanning resumes from
            // end. With gapTiles 1, marked, unmarked, marked, unmarked, unmarked gives one run of
            // three tiles.
            for (auto gap = 0; column < columns && gap <= gapTiles; ++column)
            {
                gap = isMarked (column) ? 0 : gap + 1;
                if (gap == 0)
                    end = column + 1;
            }
            column = end;
            // The right end is clipped to the frame width, so a partial tile at the right edge
            // does not reach past the frame.
            result.addWithoutMerging (juce::Rectangle<int>::leftTopRightBottom (
                start * size, top, std::min (width, end * size), bottom));
        }
    }
    result.consolidate();
    return result;
}

juce::RectangleList<int> FrameTiles::differing (const juce::Image& a, const juce::Image& b,
                                                const juce::RectangleList<int>* within)
{
    // With different bounds or formats no tile comparison is possible, so the union of both bounds
    // is returned as changed.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return juce::RectangleList<int> (a.getBounds().getUnion (b.getBounds()));

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    FrameTiles tiles (first.width, first.height);
    for (int top = 0; top < tiles.height; top += size)
    {
        const auto bottom = std::min (tiles.height, top + size);
        for (int left = 0; left < tiles.width; left += size)
        {
            const juce::Rectangle<int> tile (left, top, std::min (size, tiles.width - left), bottom - top);
            if (within != nullptr && !within->intersectsRectangle (tile))
                continue;

            // Compares one tile row at a time; the first row that differs marks the tile and ends
            // its scan.
            const auto bytes = (size_t) (tile.getWidth() * first.pixelStride);
            for (int y = top; y < bottom; ++y)
                if (std::memcmp (first.getPixelPointer (left, y), second.getPixelPointer (left, y), bytes) !=
                    0)
                {
                    tiles.mark (tile);
                    break;
                }
        }
    }

    // Runs closer than a few tiles are taken together: every rectangle costs each component that
    // paints a clip of its own, more than the few pixels between two runs.
    constexpr int gapTiles = 4;
    return tiles.area (gapTiles);
}
