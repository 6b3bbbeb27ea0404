/*
 * Applies one declaration's rules. Its default comes from the settings key when it has one. A
 * proposed value passes its DisplayLimit, a tree property passes its TreeReading, and the key is
 * read and written through its Setting. The explicit instantiations at the end compile these
 * members once for bool, int and float.
 */
#include "core/DisplayValue.h"

#include "core/Setting.h"

#include <cmath>

template <typename T> T DisplayValue<T>::defaultValue() const
{
    return setting != nullptr ? setting->defaultValue : ownDefault;
}

template <typename T> T DisplayValue<T>::limited (T proposed, T current) const
{
    // A NaN fails both bound tests, so without this check it would pass unchanged under none. For
    // example, NaN offered while 0.5 is held leaves 0.5.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite (proposed))
            return current;

    const auto within = proposed >= low && proposed <= high;
    switch (limit)
    {
        case DisplayLimit::clamp:
            // For example, with bounds 0..4, 7 gives 4 and -1 gives 0.
            return juce::jlimit (low, high, proposed);
        case DisplayLimit::validElseDefault:
            return within ? proposed : defaultValue();
        case DisplayLimit::validElseKeep:
            return within ? proposed : current;
        case DisplayLimit::none:
            break;
    }
    return proposed;
}

template <typename T> T DisplayValue<T>::fromTree (const juce::var& stored) const
{
    const auto value = fromVar (stored);
    switch (treeReading)
    {
        case TreeReading::clamped:
            return juce::jlimit (low, high, value);
        case TreeReading::nearestChoiceOr:
            // Only an exact match is accepted. For example, with choices 2, 4, 8, 16, 32 and 64, a
            // stored 12 gives the default.
            for (size_t i = 0; i < numChoices; ++i)
                if (choices[i] == value)
                    return value;
            return defaultValue();
        case TreeReading::asTheValue:
            break;
    }
    return value;
}

template <typename T> void DisplayValue<T>::store (T value) const
{
    if (setting != nullptr)
        setting->save (value);
}

template <typename T> std::optional<T> DisplayValue<T>::readStored (const juce::PropertySet& file) const
{
    // A key that does not read as its type counts as absent: a damaged file cannot turn into a
    // zero or a NaN.
    return setting != nullptr ? setting->readIfWellFormed (file) : std::nullopt;
}

template struct DisplayValue<bool>;
template struct DisplayValue<int>;
template struct DisplayValue<float>;
