#pragma once

#include "core/SettingsStore.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <functional>

/** A throw-away HOME whose settings count today's update check as done, plus whatever else a
    benchmark stores there (the window size to open at, say): the run stays off the network and
    away from the user's settings. */
class BenchHome
{
public:
    using SettingsWriter = std::function<void (juce::PropertiesFile&)>;

    BenchHome (int editorWidth, int editorHeight)
        : BenchHome (
              [editorWidth, editorHeight] (juce::PropertiesFile& settings)
              {
                  settings.setValue ("editorWidth", editorWidth);
                  settings.setValue ("editorHeight", editorHeight);
              })
    {
    }

    explicit BenchHome (const SettingsWriter& writeSettings)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("tessarin-bench-home-", "", false))
        , previousHome (std::getenv ("HOME"))
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        auto access = SettingsStore::open();
        if (access)
        {
            access->setValue ("lastUpdateCheckDate", juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
            access->setValue ("analyticsConsent", false);
            writeSettings (*access.get());
            access->saveIfNeeded();
        }
        SettingsStore::close (access);
    }

    ~BenchHome()
    {
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& path() const { return folder; }

private:
    juce::File folder;
    juce::String previousHome;
};
