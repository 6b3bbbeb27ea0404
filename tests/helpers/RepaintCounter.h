#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Installed as a component's cached image, counts the repaints that reach it: the framework
    invalidates the cache of a visible component on every repaint. Replaces the component's
    own cache, so the component is not drawn while it is installed. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Installs a counter on the component (which owns it) and returns it. */
    static RepaintCounter& installOn (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->count = 0; // installing repaints once
        return *counter;
    }

    int count = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}
};
