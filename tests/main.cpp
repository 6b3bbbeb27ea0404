#include "HeldDisplay.h"
#include "TemporaryHome.h"
#include "ui/look/FastPaths.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

// JUCE is started once for the whole run: message manager, fonts and the
// leak detector all need it, and starting it per test would be slow.
//
// --fast-paths=off runs the whole suite with the product's own drawing loops switched off, so
// that every picture is drawn through the framework alone, as on a framework release or with
// a renderer the loops are not built for.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--fast-paths=off") == 0)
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
