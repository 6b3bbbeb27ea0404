#include "ui/look/FastPaths.h"

#include <gtest/gtest.h>

// The configure step prints the fast paths the build has (cmake/FastPaths.cmake); the code decides
// which it can use. A path added to or taken from one must be added to or taken from the other.
TEST (FastPaths, TheBuildHasThePathsTheConfigureStepPrinted)
{
    const FastPaths::ScopedSetting allOn (FastPaths::all, true);
    juce::StringArray usable;
    for (unsigned bit = 1; bit < FastPaths::all; bit <<= 1)
        if (FastPaths::uses ((FastPaths::Path) bit))
            usable.add (FastPaths::nameOf ((FastPaths::Path) bit));

    EXPECT_EQ (usable.joinIntoString (","), juce::String (TESSARIN_BUILT_FAST_PATHS));
}
