#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs the message loop of the calling (message) thread until the condition
    holds or the timeout passes; returns the condition's last value. Lets a test
    wait for results that arrive through AsyncUpdater or callAsync. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

/** Runs the message loop for a fixed time, for checks that something does not arrive. */
inline void pumpMessagesFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
