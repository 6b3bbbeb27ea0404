#include "ContactSheet.h"

#include "ui/look/Typography.h"

namespace
{
constexpr int margin = 12;
constexpr int captionHeight = 18;
constexpr int titleHeight = 32;
constexpr auto sheetColour = 0xff808080; // neither theme's background, so both show their edges

juce::Font captionFont (float height)
{
    if (auto face = Typography::getRegularTypeface())
        return juce::Font (face).withHeight (height);
    return juce::Font (height);
}
} // namespace

void ContactSheet::add (const juce::String& caption, const juce::Image& picture)
{
    const auto fit = juce::jmin (1.0, (double) (cellWidth - margin) / juce::jmax (1, picture.getWidth()),
                                 (double) maxPictureHeight / juce::jmax (1, picture.getHeight()));
    const auto w = juce::jmax (1, juce::roundToInt (picture.getWidth() * fit));
    const auto h = juce::jmax (1, juce::roundToInt (picture.getHeight() * fit));
    cells.push_back ({caption, fit < 1.0 ? picture.rescaled (w, h, juce::Graphics::highResamplingQuality)
                                         : picture.createCopy()});
}

juce::Image ContactSheet::render (const juce::String& title) const
{
    // Each row is as tall as its tallest picture.
    std::vector<int> rowHeights;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (i % columns == 0)
            rowHeights.push_back (0);
        rowHeights.back() = juce::jmax (rowHeights.back(), cells[i].thumbnail.getHeight());
    }

    int height = titleHeight + margin;
    for (auto h : rowHeights)
        height += h + captionHeight + margin;
    const auto width = columns * cellWidth + margin;

    juce::Image sheet (juce::Image::RGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (sheetColour));
    g.setColour (juce::Colours::black);
    g.setFont (captionFont (22.0f));
    g.drawText (title, margin, 0, width - 2 * margin, titleHeight, juce::Justification::centredLeft);

    int y = titleHeight;
    for (size_t row = 0; row < rowHeights.size(); ++row)
    {
        for (size_t column = 0; column < (size_t) columns; ++column)
        {
            const auto index = row * columns + column;
            if (index >= cells.size())
                break;
            const auto& cell = cells[index];
            const auto x = margin + (int) column * cellWidth;
            g.drawImageAt (cell.thumbnail, x, y);
            g.setColour (juce::Colours::black);
            g.setFont (captionFont (13.0f));
            g.drawFittedText (cell.caption, x, y + cell.thumbnail.getHeight() + 2, cellWidth - margin,
                              captionHeight - 2, juce::Justification::topLeft, 1, 0.7f);
        }
        y += rowHeights[row] + captionHeight + margin;
    }
    return sheet;
}
