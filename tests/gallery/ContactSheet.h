#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One area's pictures on one sheet: a grid of cells, each picture scaled down (never up) to
    fit its cell and captioned with its name, so a whole area can be judged at a glance. */
class ContactSheet
{
public:
    static constexpr int cellWidth = 400;
    static constexpr int maxPictureHeight = 300;
    static constexpr int columns = 4;

    /** Adds a picture under its caption; keeps only a scaled-down copy. */
    void add (const juce::String& caption, const juce::Image& picture);

    bool isEmpty() const { return cells.empty(); }

    /** The sheet: `columns` cells a row, titled. */
    juce::Image render (const juce::String& title) const;

private:
    struct Cell
    {
        juce::String caption;
        juce::Image thumbnail;
    };
    std::vector<Cell> cells;
};
