#pragma once

#include "ui/views/ISpectrumDisplaySettings.h"

#include <juce_data_structures/juce_data_structures.h>

/*  The spectrum view's persisted display settings (level and frequency range, the current
    theme's trace colours, FFT settings, display options, guide lines), moved between the
    per-user settings file and the view's settings interfaces in one store access each way.
    Message thread.
*/

/** Writes every spectrum key from the view and saves the file once, only when a value
    changed. Guide-line keys of lines beyond the count are removed; a trace colour equal to
    the current theme's palette colour removes its key. Nothing when the store is unavailable. */
void saveSpectrumSettings (const ISpectrumDisplaySettings& settings);

/** Applies every stored spectrum key to the view. A stored value that is not a number (or not
    an integer, or not a flag) where one is expected counts as absent, and out-of-range values
    are clamped (the FFT order to 8..16, the level bounds to -120..-12 and -24..12 dB, the lowest
    frequency to 1..200 Hz, the fill mode to 0..2, the guide-line count to 0..6). Nothing when
    the store is unavailable. */
void loadSpectrumSettings (ISpectrumDisplaySettings& settings);

/** Applies the current theme's stored trace colours (only those stored, and only those that
    read as an ARGB integer) from a file the caller has opened. */
void loadTraceColours (juce::PropertiesFile& file, IColorSettings& colours);
