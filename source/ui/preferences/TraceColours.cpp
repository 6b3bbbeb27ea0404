/*
 * Builds the four trace colours from a theme's palette, in the struct's mid, side, refMid, refSide
 * order.
 */
#include "ui/preferences/TraceColours.h"

#include "ui/look/Theme.h"

TraceColours TraceColours::forTheme (int themeId)
{
    const auto& p = Theme::getPalette (themeId);
    return {juce::Colour (p.primaryTrace), juce::Colour (p.secondaryTrace),
            juce::Colour (p.referencePrimaryTrace), juce::Colour (p.referenceSecondaryTrace)};
}
