#pragma once

#include <juce_core/juce_core.h>

/** One usage event as it waits in the analytics queue. */
struct AnalyticsEvent
{
    /** The event name, snake_case (e.g. "preset_loaded"). */
    juce::String name;
    /** Parameter keys and string values in insertion order; keys compare without
        regard to case, so setting an existing key replaces its value. */
    juce::StringPairArray params;
};
