#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points HOME at a fresh temporary folder for the lifetime of the object, so
    a test can never read or change the user's real settings or presets. */
class TemporaryHome
{
public:
    TemporaryHome()
        // A unique name: CTest runs many test processes at once.
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tessarin-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
            previousXdgConfig = old;
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        // JUCE prefers XDG_CONFIG_HOME over ~/.config for the application-data folder.
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~TemporaryHome()
    {
        restore ("HOME", previous);
        restore ("XDG_CONFIG_HOME", previousXdgConfig);
        folder.deleteRecursively();
    }

    const juce::File& path() const { return folder; }

private:
    static void restore (const char* name, const juce::String& value)
    {
        if (value.isNotEmpty())
            ::setenv (name, value.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    juce::File folder;
    juce::String previous, previousXdgConfig;
};
