#include "HeldDisplay.h"
#include "TemporaryHome.h"
#include "ui/look/FastPaths.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace
{
enum class FastPathsAsked
{
    asBuilt,
    off,
    unknown
};

/** What the run asks of the fast paths: off with "--fast-paths=off" on the command line or
    TESSARIN_FAST_PATHS=off in the environment (which reaches every suite ctest starts). Any
    other value of the variable is refused rather than ignored, so that a misspelt switch never
    passes for a run without the fast paths. */
FastPathsAsked fastPathsAsked (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--fast-paths=off") == 0)
            return FastPathsAsked::off;

    const auto* variable = std::getenv ("TESSARIN_FAST_PATHS");
    if (variable == nullptr || *variable == '\0')
        return FastPathsAsked::asBuilt;
    return std::strcmp (variable, "off") == 0 ? FastPathsAsked::off : FastPathsAsked::unknown;
}
} // namespace

// JUCE is started once for the whole run: message manager, fonts and the
// leak detector all need it, and starting it per test would be slow.
//
// With the fast paths off the whole run draws with the product's own drawing loops switched off,
// so that every picture is drawn through the framework alone, as on a framework release or with
// a renderer the loops are not built for. The release stage of scripts/test.sh runs the drawing
// suites (ctest label "drawing") a second time so.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const auto asked = fastPathsAsked (argc, argv);
    if (asked == FastPathsAsked::unknown)
    {
        std::cerr << "TESSARIN_FAST_PATHS must be \"off\" or unset.\n";
        return 2;
    }
    if (asked == FastPathsAsked::off)
    {
        FastPaths::set (FastPaths::all, false);
        std::cout << "Fast drawing paths off: everything is drawn through the framework.\n";
    }

    // Under Xvfb, no other test process can reset the display from under this one.
    const HeldDisplay display;

    // Whatever a test writes without a home of its own lands in a folder of this run's, never in
    // the user's settings.
    TemporaryHome runHome;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
