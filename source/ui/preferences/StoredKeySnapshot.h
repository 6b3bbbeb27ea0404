#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** The stored texts of a few settings keys, read in one store access and written back in
    one: keys that were absent are removed again, the others get their old text back.
    Message thread. */
class StoredKeySnapshot
{
public:
    StoredKeySnapshot() = default;

    /** Reads the keys now; an unavailable store counts every key as absent. */
    static StoredKeySnapshot capture (const juce::StringArray& keys);

    /** Puts every captured key back as it was and saves when something changed. Nothing
        when the store is unavailable. */
    void restore() const;

    /** The captured text of a key, empty while it was absent or not captured. */
    std::optional<juce::String> valueOf (const juce::String& key) const;

private:
    std::vector<std::pair<juce::String, std::optional<juce::String>>> entries;
};
