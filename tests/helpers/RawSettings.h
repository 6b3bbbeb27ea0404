#pragma once

#include "core/SettingsStore.h"

/** Reads and writes keys of the settings file directly, the way another program or an older
    version would have left them, past the typed readers and writers under test. Each call is one
    store access. Point HOME at a temporary folder first (TemporaryHome). */
namespace RawSettings
{
/** The stored text of the key, or `fallback` while the file lacks it. */
inline juce::String read (const juce::String& key, const juce::String& fallback = "<absent>")
{
    auto access = SettingsStore::open();
    return access && access->containsKey (key) ? access->getValue (key) : fallback;
}

/** Stores the value and saves the file at once. */
inline void write (const juce::String& key, const juce::var& value)
{
    auto access = SettingsStore::open();
    if (!access)
        return;
    access->setValue (key, value);
    access->saveIfNeeded();
}

/** Removes the key and saves the file at once. */
inline void remove (const juce::String& key)
{
    auto access = SettingsStore::open();
    if (!access)
        return;
    access->removeValue (key);
    access->saveIfNeeded();
}
} // namespace RawSettings
