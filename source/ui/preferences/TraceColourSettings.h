#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/*  The four trace colours of the spectrum view as plain values, moved between a settings file
    that the caller has opened (`SettingsStore::open`) and the current theme's palette. They
    work on the per-theme keys of `themedColourKey` and open nothing themselves.
*/

/** The four trace colours of the spectrum view, as plain values. */
struct TraceColours
{
    juce::Colour mid, side, refMid, refSide;

    /** The palette defaults of a theme (ids outside 0..9 as `Theme::getPalette` resolves them). */
    static TraceColours forTheme (int themeId);
};

/** Replaces each of the four colours that the current theme (`Theme::currentThemeId`)
    has stored, in the order mid, side, refMid, refSide. Message thread. */
void loadTraceColours (juce::PropertiesFile& file, TraceColours& colours);

/** Stores the four colours for `themeId`, each removed when equal to that theme's
    palette default; other themes' keys are left alone. Does not save. */
void saveTraceColours (juce::PropertiesFile& file, int themeId, const TraceColours& colours);
