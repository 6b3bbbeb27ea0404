/*
 * Scales each added picture down to fit the maximum picture box and keeps that copy with its
 * caption; render then packs the kept cells left to right into rows under a title and draws them
 * on one grey sheet. Layout runs first, recording each cell's position and width in cell order.
 * The sheet's height then comes from that layout, and a second pass in the same order draws each
 * picture with its caption beneath.
 */
#include "ContactSheet.h"

#include "ui/look/Typography.h"

namespace
{
constexpr int margin = 12;
constexpr int minCellWidth = 150;
constexpr int captionHeight = 30; // two lines
constexpr int titleHeight = 32;
constexpr auto sheetColour = 0xff808080; // neither theme's background, so both show their edges

juce::Font captionFont (float height)
{
    if (auto face = Typography::getRegularTypeface())
        return Typography::fontOfTypeface (face, height);
    return Typography::fontOf ({}, height);
}

struct Placed
{
    juce::Point<int> position;
    int cellWidth;
};
} // namespace

void ContactSheet::add (const juce::String& caption, const juce::Image& picture)
{
    // The smaller of the two ratios, capped at 1 so nothing grows: an 800x300 picture gives min(1,
    // 0.5, 1) = 0.5 and becomes 400x150.
    const auto fit = juce::jmin (1.0, (double) maxPictureWidth / juce::jmax (1, picture.getWidth()),
                                 (double) maxPictureHeight / juce::jmax (1, picture.getHeight()));
    const auto w = juce::jmax (1, juce::roundToInt (picture.getWidth() * fit));
    const auto h = juce::jmax (1, juce::roundToInt (picture.getHeight() * fit));
    cells.push_back ({caption, fit < 1.0 ? picture.rescaled (w, h, juce::Graphics::highResamplingQuality)
                                         : picture.createCopy()});
}

juce::Image ContactSheet::render (const juce::String& title) const
{
    // Rows fill from the left; each is as tall as its tallest picture plus the captions.
    std::vector<Placed> placed;
    int x = margin, y = titleHeight, rowHeight = 0;
    for (const auto& cell : cells)
    {
        const auto cellWidth = juce::jmax (minCellWidth, cell.thumbnail.getWidth());
        // The x > margin test keeps at least one cell in every row, so a cell wider than the sheet
        // starts on its own row instead of leaving an empty one before it.
        if (x > margin && x + cellWidth > sheetWidth - margin)
        {
            x = margin;
            y += rowHeight + captionHeight + margin;
            rowHeight = 0;
        }
        placed.push_back ({{x, y}, cellWidth});
        x += cellWidth + margin;
        rowHeight = juce::jmax (rowHeight, cell.thumbnail.getHeight());
    }
    // The last row's height is added here because the loop only adds a row's height when it starts
    // the next row.
    const auto height = y + rowHeight + captionHeight + margin;

    juce::Image sheet (juce::Image::RGB, sheetWidth, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (sheetColour));
    g.setColour (juce::Colours::black);
    g.setFont (captionFont (22.0f));
    g.drawText (title, margin, 0, sheetWidth - 2 * margin, titleHeight, juce::Justification::centredLeft);

    g.setFont (captionFont (12.0f));
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const auto& cell = cells[i];
        const auto [position, cellWidth] = placed[i];
        g.drawImageAt (cell.thumbnail, position.x, position.y);
        g.drawFittedText (cell.caption, position.x, position.y + cell.thumbnail.getHeight() + 2, cellWidth,
                          captionHeight - 2, juce::Justification::topLeft, 2, 0.8f);
    }
    return sheet;
}
