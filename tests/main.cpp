#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE is started once for the whole run: message manager, fonts and the
// leak detector all need it, and starting it per test would be slow.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
