#pragma once

#include <juce_core/juce_core.h>

/** Installs itself as JUCE's logger while alive and notes whether JUCE had to
    kill a thread by force because it did not stop within its owner's timeout. */
class ForcedThreadKillDetector : private juce::Logger
{
public:
    ForcedThreadKillDetector() : previous (juce::Logger::getCurrentLogger())
    {
        juce::Logger::setCurrentLogger (this);
    }

    ~ForcedThreadKillDetector() override { juce::Logger::setCurrentLogger (previous); }

    bool sawForcedKill() const { return forcedKill.load(); }

private:
    void logMessage (const juce::String& message) override
    {
        if (message.containsIgnoreCase ("killing thread by force"))
            forcedKill = true;
    }

    juce::Logger* previous;
    std::atomic<bool> forcedKill {false};
};
