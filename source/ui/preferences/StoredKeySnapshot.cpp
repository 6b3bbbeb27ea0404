#include "ui/preferences/StoredKeySnapshot.h"

#include "core/SettingsStore.h"

StoredKeySnapshot StoredKeySnapshot::capture (const juce::StringArray& keys)
{
    StoredKeySnapshot snapshot;
    auto access = SettingsStore::open();

    for (const auto& key : keys)
    {
        std::optional<juce::String> value;
        if (access && access->containsKey (key))
            value = access->getValue (key);
        snapshot.entries.emplace_back (key, std::move (value));
    }

    return snapshot;
}

void StoredKeySnapshot::restore() const
{
    auto access = SettingsStore::open();
    if (!access)
        return;

    for (const auto& [key, value] : entries)
    {
        if (value.has_value())
            access->setValue (key, *value);
        else
            access->removeValue (key);
    }

    access->saveIfNeeded();
}

std::optional<juce::String> StoredKeySnapshot::valueOf (const juce::String& key) const
{
    for (const auto& [storedKey, value] : entries)
        if (storedKey == key)
            return value;
    return std::nullopt;
}
