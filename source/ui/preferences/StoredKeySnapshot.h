#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

/** The stored texts of a set of settings keys, read in one store access and written back in
    one: keys that were absent are removed again, the others get their old text back.
    Message thread. */
class StoredKeySnapshot
{
public:
    StoredKeySnapshot() = default;

    /** Reads the keys now. When the store is unavailable nothing is captured, and a restore
        then writes nothing (it would otherwise remove every key). */
    static StoredKeySnapshot capture (const juce::StringArray& keys);

    /** Puts back every captured key whose stored text differs from the capture and saves when
        one did; returns the keys it changed. Nothing when the store is unavailable now or was
        when captured. */
    juce::StringArray restore() const;

    /** As `restore`, for the captured keys `include` accepts. */
    juce::StringArray restoreWhere (const std::function<bool (const juce::String& key)>& include) const;

    /** True when the store could be read at the capture. */
    bool wasCaptured() const noexcept { return captured; }

private:
    std::vector<std::pair<juce::String, std::optional<juce::String>>> entries;
    bool captured = false;
};
