#pragma once

#include "ui/views/IColorSettings.h"

#include <juce_data_structures/juce_data_structures.h>

/** Applies the current theme's stored trace colours (only those stored, and only those that
    read as an ARGB integer) from a file the caller has opened (`SettingsStore::open`).
    Message thread. */
void loadTraceColours (juce::PropertiesFile& file, IColorSettings& colours);
