#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <vector>

/** The drawing vocabulary shared by the pill-shaped widgets (`PillButton`, `ToggleButton`,
    `DropdownPill`): the pill rectangle, the fonts, the dimmed fill, the hover gradients and
    the black SVG icons recoloured at paint time. Message thread. */
namespace PillStyle
{
constexpr float cornerRadius = 4.0f;
constexpr float outlineThickness = 1.0f;

/** Alpha of a disabled widget's foreground. */
constexpr juce::uint8 disabledAlpha = 0x4C;

/** Gap between the items of a pill's row (spacers), in logical pixels. */
constexpr float gap = 8.0f;

/** The pill outline's rectangle for a w × h widget: inset half a pixel so a 1-pixel outline
    lands on whole pixels. */
juce::Rectangle<float> bounds (int width, int height);

/** The bold font of a widget's font height: the height times the text scale. */
juce::Font boldFont (float fontHeight);

/** Width of the text in the font, in logical pixels. */
float textWidth (const juce::Font& font, const juce::String& text);

/** `Theme::buttonFill`, made translucent while a skin picture shows. */
juce::Colour dimmedFill();

/** The colour with red, green and blue halved, alpha kept. */
juce::Colour halved (juce::Colour colour);

/** A vertical gradient over a widget of height h, from `top` at y 0 to `bottom` at y h − 1. */
juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, int height);

/** The hover fill of toggles and drop-downs: the dimmed fill brightened by 0.1 at the top,
    the same with its red, green and blue halved at the bottom. */
juce::ColourGradient hoverGradient (int height);

/** One item of a pill's row: a fixed size that is also its minimum, and how much of the
    free width it takes (0: none). */
struct RowItem
{
    float width;
    float height;
    float grow = 0.0f;
};

/** Lays the items out in one row of the w × h widget with the framework's flex box, items
    centred vertically, and returns their bounds in order. */
std::vector<juce::Rectangle<float>> layoutRow (std::initializer_list<RowItem> items, int width, int height,
                                               juce::FlexBox::JustifyContent justify);

/** Parses an SVG text into an icon. Text that is not XML returns `current` unchanged; XML
    that yields no drawing returns null. */
std::unique_ptr<juce::Drawable> parseIcon (const juce::String& svgText,
                                           std::unique_ptr<juce::Drawable> current);

/** Recolours the icon from the colour it was last drawn in to `colour`, remembers it, and
    draws the icon within `area`, centred, keeping its proportions. */
void drawIcon (juce::Graphics& g, juce::Drawable& icon, juce::Colour& rememberedColour, juce::Colour colour,
               juce::Rectangle<float> area);

/** The colour an icon is drawn in before its first recolouring (the SVGs are black). */
inline juce::Colour initialIconColour()
{
    return juce::Colour (0xff000000);
}
} // namespace PillStyle
