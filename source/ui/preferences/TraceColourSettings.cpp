/*
 * Converts between the four trace colours and their per-theme stored keys in a settings file the
 * caller has already opened. Defaults come from the theme palette. Loading reads the current
 * theme's keys, while saving writes those of a given theme against that theme's palette defaults.
 */
#include "ui/preferences/TraceColourSettings.h"

#include "core/SettingsKeys.h"
#include "ui/look/Theme.h"

namespace keys = SettingsKeys;

TraceColours TraceColours::forTheme (int themeId)
{
    const auto& p = Theme::getPalette (themeId);
    return {juce::Colour (p.primaryTrace), juce::Colour (p.secondaryTrace),
            juce::Colour (p.referencePrimaryTrace), juce::Colour (p.referenceSecondaryTrace)};
}

void loadTraceColours (juce::PropertiesFile& file, TraceColours& colours)
{
    // A colour with no stored key keeps the value the caller passed in.
    const auto theme = Theme::currentThemeId;
    loadThemedColour (file, theme, keys::midColour, [&] (juce::Colour c) { colours.mid = c; });
    loadThemedColour (file, theme, keys::sideColour, [&] (juce::Colour c) { colours.side = c; });
    loadThemedColour (file, theme, keys::refMidColour, [&] (juce::Colour c) { colours.refMid = c; });
    loadThemedColour (file, theme, keys::refSideColour, [&] (juce::Colour c) { colours.refSide = c; });
}

void saveTraceColours (juce::PropertiesFile& file, int themeId, const TraceColours& colours)
{
    // The palette of the theme being saved, not of the current one, decides which colours count as
    // defaults.
    const auto defaults = TraceColours::forTheme (themeId);
    saveThemedColour (file, themeId, keys::midColour, colours.mid, defaults.mid);
    saveThemedColour (file, themeId, keys::sideColour, colours.side, defaults.side);
    saveThemedColour (file, themeId, keys::refMidColour, colours.refMid, defaults.refMid);
    saveThemedColour (file, themeId, keys::refSideColour, colours.refSide, defaults.refSide);
}
