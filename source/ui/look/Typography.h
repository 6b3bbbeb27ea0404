#pragma once
// Temporary stand-in until the look lands on main; removed before merging it.
#include "Theme.h"
#include <juce_graphics/juce_graphics.h>
namespace Typography
{
inline juce::Font makeFont (float height)
{
    juce::Font font (height, juce::Font::plain);
    font.setTypefaceName (juce::Font::getDefaultMonospacedFontName());
    return font;
}
inline juce::Font makeBoldFont (float height)
{
    auto font = makeFont (height * Theme::textScale);
    font.setStyleFlags (font.getStyleFlags() | juce::Font::bold);
    return font;
}
} // namespace Typography
