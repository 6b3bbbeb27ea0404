/*
 * Paints a one-pixel rule down the middle of its inset width and ignores the mouse.
 */
#include "ui/look/VerticalDivider.h"

#include "ui/look/Theme.h"

VerticalDivider::VerticalDivider (float verticalInsetToUse, float horizontalInsetToUse)
    : verticalInset (verticalInsetToUse), horizontalInset (horizontalInsetToUse)
{
    setInterceptsMouseClicks (false, false);
}

void VerticalDivider::paint (juce::Graphics& g)
{
    const auto top = verticalInset;
    // For example, a height of 40 with an inset of 8 spans y 8..32. When the insets leave no
    // height, top equals bottom and nothing is drawn.
    const auto bottom = top + juce::jmax (0.0f, (float) getHeight() - 2.0f * verticalInset);

    if (top >= bottom)
        return;

    // A width of 9 with an inset of 4 gives x = 4 + 0.5, truncated to 4.
    const auto x =
        (int) (horizontalInset + juce::jmax (0.0f, (float) getWidth() - 2.0f * horizontalInset) / 2.0f);
    g.setColour (juce::Colour (Theme::outline));
    g.fillRect (juce::Rectangle<float> ((float) x, top, 1.0f, bottom - top));
}
