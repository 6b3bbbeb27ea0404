#pragma once

#include <juce_core/juce_core.h>

/** One entry of the preset list: the preset's name and its file. */
struct PresetInfo
{
    juce::String name;
    juce::File file;
};
