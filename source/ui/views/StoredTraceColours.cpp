/*
 * Reads the four trace colours stored for the current theme from the settings file. Each colour
 * goes through its IColorSettings setter only when the stored value is well formed, so a missing
 * or malformed entry leaves that colour as it was.
 */
#include "ui/views/StoredTraceColours.h"

#include "core/SettingsKeys.h"
#include "ui/look/Theme.h"

void loadTraceColours (juce::PropertiesFile& file, IColorSettings& colours)
{
    const auto theme = Theme::currentThemeId;
    // A pointer-to-member setter lets one lambda serve all four colours.
    auto load = [&] (const char* baseName, void (IColorSettings::*setter) (juce::Colour))
    {
        if (const auto colour = SettingsKeys::themedColour (baseName, theme).readIfWellFormed (file))
            (colours.*setter) (*colour);
    };
    load (SettingsKeys::midColour, &IColorSettings::setMidColour);
    load (SettingsKeys::sideColour, &IColorSettings::setSideColour);
    load (SettingsKeys::refMidColour, &IColorSettings::setRefMidColour);
    load (SettingsKeys::refSideColour, &IColorSettings::setRefSideColour);
}
