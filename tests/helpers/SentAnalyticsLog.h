#pragma once

#include "online/AnalyticsManager.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

/** Collects the events a manager hands to its sender hook, which runs on the analytics thread;
    the test thread reads them under the same lock. */
struct SentAnalyticsLog
{
    AnalyticsManager::Sender makeSender()
    {
        return [this] (const AnalyticsEvent& e)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            events.push_back (e);
        };
    }

    /** The names of the events sent so far, in order. */
    std::vector<juce::String> names()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::vector<juce::String> result;
        for (const auto& e : events)
            result.push_back (e.name);
        return result;
    }

    /** The events sent so far with this name. */
    std::vector<AnalyticsEvent> named (const juce::String& name)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        std::vector<AnalyticsEvent> found;
        for (const auto& e : events)
            if (e.name == name)
                found.push_back (e);
        return found;
    }

    /** Waits up to `timeoutMs` for at least `count` events; false if they did not come. */
    bool waitFor (size_t count, int timeoutMs = 10000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 5)
        {
            if (names().size() >= count)
                return true;
            juce::Thread::sleep (5);
        }
        return false;
    }

private:
    std::mutex mutex;
    std::vector<AnalyticsEvent> events;
};
