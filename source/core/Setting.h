#pragma once

#include "core/SettingsStore.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <limits>
#include <optional>
#include <type_traits>

/** Stored numbers outside min..max read as the setting's default (or the caller's fallback). */
template <typename T> struct ValidRange
{
    T min, max;

    /** Every finite number: infinities and NaN read as the default. */
    static constexpr ValidRange finite() noexcept
    {
        return {std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()};
    }

    /** Every finite number above 0. */
    static constexpr ValidRange aboveZero() noexcept
    {
        return {std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::max()};
    }

    constexpr bool contains (T value) const noexcept { return value >= min && value <= max; }
};

template <typename T> ValidRange (T, T) -> ValidRange<T>;

/** Stored numbers, once valid, are pulled into min..max. */
template <typename T> struct ClampRange
{
    T min, max;
};

template <typename T> ClampRange (T, T) -> ClampRange<T>;

/*  How a setting's value is held as text in the settings file.

    `convert` is the framework's own conversion, as its typed property getters read: text that
    is no number reads as 0, and a flag is true only for a non-zero number. `parse` is strict:
    it gives nothing unless the text reads as a value of the type (a number, an integer within
    range, "0"/"1"/"true"/"false", an ARGB word). `toVar` is what a writer stores: floats as
    doubles, colours as the int of their ARGB word (opaque colours therefore negative).
*/
namespace SettingText
{
template <typename T> T convert (const juce::String& text);
template <typename T> std::optional<T> parse (const juce::String& text);
template <typename T> juce::var toVar (const T& value);

template <> bool convert (const juce::String&);
template <> int convert (const juce::String&);
template <> float convert (const juce::String&);
template <> double convert (const juce::String&);
template <> juce::String convert (const juce::String&);
template <> juce::Colour convert (const juce::String&);

template <> std::optional<bool> parse (const juce::String&);
template <> std::optional<int> parse (const juce::String&);
template <> std::optional<float> parse (const juce::String&);
template <> std::optional<double> parse (const juce::String&);
template <> std::optional<juce::String> parse (const juce::String&);
template <> std::optional<juce::Colour> parse (const juce::String&);

template <> juce::var toVar (const bool&);
template <> juce::var toVar (const int&);
template <> juce::var toVar (const float&);
template <> juce::var toVar (const double&);
template <> juce::var toVar (const juce::String&);
template <> juce::var toVar (const juce::Colour&);
} // namespace SettingText

/** One key of the per-user settings file, declared once with its name, its default and the
    limits a reader applies to what is stored:

        Setting<bool> splitView { "splitView", false };
        Setting<int> uiTheme { "uiTheme", 2, ValidRange { 0, 9 } };
        Setting<double> uiScale { "uiScale", 1.0, ValidRange<double>::aboveZero(), ClampRange { 0.5, 2.0 } };

    A read takes the stored value, or the default (or the caller's fallback) when the key is
    absent; a value outside the valid range gives the default instead, and what is left is
    clamped. T is bool, int, float, double, juce::String or juce::Colour.

    `load` and `save` are one settings-store access each (the writer saves the file at once);
    the other members work on a file the caller has opened (`SettingsStore::open`), so that
    several keys move in one access. Any thread but the audio thread; the store serialises
    the accesses.
*/
template <typename T> struct Setting
{
    Setting (juce::String keyName, T defaultVal)
        : key (std::move (keyName)), defaultValue (std::move (defaultVal))
    {
    }

    Setting (juce::String keyName, T defaultVal, ValidRange<T> validValues)
        : key (std::move (keyName)), defaultValue (std::move (defaultVal)), valid (validValues)
    {
    }

    Setting (juce::String keyName, T defaultVal, ClampRange<T> clampTo)
        : key (std::move (keyName)), defaultValue (std::move (defaultVal)), clamp (clampTo)
    {
    }

    Setting (juce::String keyName, T defaultVal, ValidRange<T> validValues, ClampRange<T> clampTo)
        : key (std::move (keyName))
        , defaultValue (std::move (defaultVal))
        , valid (validValues)
        , clamp (clampTo)
    {
    }

    //==============================================================================
    /** One access: the stored value, limited; the default when the store is unavailable. */
    T load() const { return load (defaultValue); }

    /** As `load`, with the caller's fallback in place of the declared default. */
    T load (const T& fallback) const
    {
        auto access = SettingsStore::open();
        return access ? read (*access.get(), fallback) : limit (fallback, fallback);
    }

    /** One access: stores the value and saves the file at once, so another instance's next
        read sees it. Writes nothing when the store is unavailable. */
    void save (const T& value) const
    {
        if (auto access = SettingsStore::open())
        {
            write (*access.get(), value);
            access->saveIfNeeded();
        }
    }

    //==============================================================================
    bool isStoredIn (const juce::PropertySet& file) const { return file.containsKey (key); }

    /** The stored value (or `fallback` when absent) through the framework's conversion, then
        limited: outside the valid range gives `fallback`. */
    T read (const juce::PropertySet& file, const T& fallback) const
    {
        return limit (isStoredIn (file) ? SettingText::convert<T> (file.getValue (key)) : fallback, fallback);
    }

    T read (const juce::PropertySet& file) const { return read (file, defaultValue); }

    /** The stored value through the framework's conversion, limited; nothing when the key is
        absent or its value outside the valid range. */
    std::optional<T> readIfStored (const juce::PropertySet& file) const
    {
        if (!isStoredIn (file))
            return std::nullopt;

        return limited (SettingText::convert<T> (file.getValue (key)));
    }

    /** As `readIfStored`, but text that does not read as a T (see `SettingText::parse`)
        counts as absent too: a damaged file cannot turn into a zero or a NaN. */
    std::optional<T> readIfWellFormed (const juce::PropertySet& file) const
    {
        if (!isStoredIn (file))
            return std::nullopt;

        if (const auto value = SettingText::parse<T> (file.getValue (key)))
            return limited (*value);

        return std::nullopt;
    }

    /** Sets the key; the caller saves. */
    void write (juce::PropertySet& file, const T& value) const
    {
        file.setValue (key, SettingText::toVar (value));
    }

    /** Removes the key; the caller saves. */
    void remove (juce::PropertySet& file) const { file.removeValue (key); }

    //==============================================================================
    /** `value` as a reader takes it: `fallback` when outside the valid range, else clamped. */
    T limit (const T& value, const T& fallback) const
    {
        const auto result = limited (value);
        return result ? *result : fallback;
    }

    juce::String key;
    T defaultValue;
    std::optional<ValidRange<T>> valid;
    std::optional<ClampRange<T>> clamp;

private:
    std::optional<T> limited (const T& value) const
    {
        if constexpr (std::is_arithmetic_v<T>)
        {
            if (valid && !valid->contains (value))
                return std::nullopt;

            if (clamp)
                return juce::jlimit (clamp->min, clamp->max, value);
        }

        return value;
    }
};
