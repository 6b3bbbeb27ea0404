/*
 * Records each given key's stored text, or that it is absent, and later writes those back through
 * one store access, returning the keys it touched. restore is restoreWhere with a filter that
 * accepts every key.
 */
#include "ui/preferences/StoredKeySnapshot.h"

#include "core/SettingsStore.h"

StoredKeySnapshot StoredKeySnapshot::capture (const juce::StringArray& keys)
{
    StoredKeySnapshot snapshot;
    auto access = SettingsStore::open();
    if (!access)
        return snapshot;

    snapshot.captured = true;
    for (const auto& key : keys)
    {
        std::optional<juce::String> value;
        // An absent key stays an empty optional, which restoreWhere turns into a removal.
        if (access->containsKey (key))
            value = access->getValue (key);
        snapshot.entries.emplace_back (key, std::move (value));
    }

    return snapshot;
}

juce::StringArray StoredKeySnapshot::restore() const
{
    return restoreWhere ([] (const juce::String&) { return true; });
}

juce::StringArray
StoredKeySnapshot::restoreWhere (const std::function<bool (const juce::String& key)>& include) const
{
    juce::StringArray changed;
    if (!captured)
        return changed;

    auto access = SettingsStore::open();
    if (!access)
        return changed;

    for (const auto& [key, value] : entries)
    {
        if (!include (key))
            continue;

        const auto present = access->containsKey (key);
        // A key is written only when it is missing or different, and removed only when it has
        // reappeared, so the returned list holds only real changes.
        if (value.has_value() && (!present || access->getValue (key) != *value))
        {
            access->setValue (key, *value);
            changed.add (key);
        }
        else if (!value.has_value() && present)
        {
            access->removeValue (key);
            changed.add (key);
        }
    }

    // Under the file's own lock, as every writer saves.
    const juce::ScopedLock lock (access->getLock());
    access->saveIfNeeded();
    return changed;
}
