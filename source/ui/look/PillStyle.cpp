/*
 * Implements the pill drawing helpers as small functions over the theme, typography and skin
 * modules, plus a flex-box row layout and SVG icon parsing and recolouring. Only drawIcon changes
 * state, and that state is the caller's remembered colour.
 */
#include "ui/look/PillStyle.h"

#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

namespace PillStyle
{
juce::Rectangle<float> bounds (int width, int height)
{
    // Width and height shrink by one so the half-pixel-inset outline stays inside the widget: a 10
    // × 6 widget gives (0.5, 0.5, 9, 5). jmax keeps a zero-size widget from going negative.
    return {0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1)};
}

juce::Font boldFont (float fontHeight)
{
    return Typography::makeBoldFont (fontHeight);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    return Typography::stringWidth (font, text);
}

juce::Colour dimmedFill()
{
    return SkinBackground::dimAlpha (juce::Colour (Theme::buttonFill));
}

juce::Colour halved (juce::Colour colour)
{
    // Integer division truncates: red 255 becomes 127.
    return juce::Colour ((juce::uint8) (colour.getRed() / 2), (juce::uint8) (colour.getGreen() / 2),
                         (juce::uint8) (colour.getBlue() / 2), colour.getAlpha());
}

juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, int height)
{
    // The gradient ends at height − 1 so the last pixel row gets the full bottom colour; a height
    // of 0 or 1 puts both stops at y 0.
    return juce::ColourGradient::vertical (top, 0.0f, bottom, (float) juce::jmax (0, height - 1));
}

juce::ColourGradient hoverGradient (int height)
{
    const auto top = dimmedFill().brighter (0.1f);
    return verticalGradient (top, halved (top), height);
}

std::vector<juce::Rectangle<float>> layoutRow (std::initializer_list<RowItem> items, int width, int height,
                                               juce::FlexBox::JustifyContent justify)
{
    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::noWrap;
    row.justifyContent = justify;
    row.alignItems = juce::FlexBox::AlignItems::center;
    row.alignContent = juce::FlexBox::AlignContent::center;

    // Each item's size is also its minimum, so the flex box cannot shrink it; only `grow` hands
    // out spare width.
    for (const auto& item : items)
        row.items.add (juce::FlexItem (item.width, item.height)
                           .withMinWidth (item.width)
                           .withMinHeight (item.height)
                           .withFlex (item.grow));

    row.performLayout (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));

    std::vector<juce::Rectangle<float>> result;
    result.reserve (items.size());
    // Bounds are read back in the order the items were added, which is the order given.
    for (const auto& item : row.items)
        result.push_back (item.currentBounds);
    return result;
}

std::unique_ptr<juce::Drawable> parseIcon (const juce::String& svgText,
                                           std::unique_ptr<juce::Drawable> current)
{
    // Any text that parses as XML replaces the icon with createFromSVG's result, which may be
    // null; only unparseable text keeps `current`.
    if (auto xml = juce::XmlDocument::parse (svgText))
        return juce::Drawable::createFromSVG (*xml);

    return current;
}

void drawIcon (juce::Graphics& g, juce::Drawable& icon, juce::Colour& rememberedColour, juce::Colour colour,
               juce::Rectangle<float> area)
{
    // replaceColour swaps the remembered colour for the new one throughout the drawing. Because it
    // runs only when the colour changed, a plain repaint costs no recolouring.
    if (colour != rememberedColour)
    {
        icon.replaceColour (rememberedColour, colour);
        rememberedColour = colour;
    }

    icon.drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
} // namespace PillStyle
