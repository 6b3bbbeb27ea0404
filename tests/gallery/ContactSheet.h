#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One area's pictures on one sheet: each picture scaled down (never up) to fit a cell and
    captioned with its name, packed left to right in rows, so a whole area can be judged at a
    glance. */
class ContactSheet
{
public:
    static constexpr int sheetWidth = 1600;
    static constexpr int maxPictureWidth = 400;
    static constexpr int maxPictureHeight = 300;

    /** Adds a picture under its caption; keeps only a scaled-down copy. */
    void add (const juce::String& caption, const juce::Image& picture);

    bool isEmpty() const { return cells.empty(); }

    /** The sheet, titled. */
    juce::Image render (const juce::String& title) const;

private:
    struct Cell
    {
        juce::String caption;
        juce::Image thumbnail;
    };
    std::vector<Cell> cells;
};
