/*
 * Implements the three text conversions of setting values: `convert`, which reads as the
 * framework's typed getters do; `parse`, which refuses any text that is not plainly a value of the
 * type; and `toVar`, which gives what a writer stores. The integer and colour parsers share one
 * digit check, and `parse<float>` is built on `parse<double>`, so all numeric parsing refuses the
 * same malformed text.
 */
#include "core/Setting.h"

#include <cmath>

namespace SettingText
{
namespace
{
/** The text of a whole integer of at most 12 digits with an optional sign, as a 64-bit value. */
std::optional<juce::int64> parseInteger (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Only one leading sign is stripped, so "+-5" leaves "-5", which then fails the digit check.
    const auto digits =
        trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;

    // Twelve digits keep every accepted text far inside the 64-bit range, so the callers' range
    // checks compare the exact number.
    if (digits.isEmpty() || digits.length() > 12 || !digits.containsOnly ("0123456789"))
        return std::nullopt;

    return trimmed.getLargeIntValue();
}
} // namespace

//==============================================================================
// The framework's conversions, exactly as its typed property getters apply them.

template <> bool convert (const juce::String& text)
{
    // Text with no leading number reads as 0, so "true" gives false here; only `parse<bool>`
    // accepts the words.
    return text.getIntValue() != 0;
}

template <> int convert (const juce::String& text)
{
    return text.getIntValue();
}

template <> float convert (const juce::String& text)
{
    return (float) text.getDoubleValue();
}

template <> double convert (const juce::String& text)
{
    return text.getDoubleValue();
}

template <> juce::String convert (const juce::String& text)
{
    return text;
}

template <> juce::Colour convert (const juce::String& text)
{
    // Read wide so that an ARGB word written unsigned (above the int range) survives too.
    return juce::Colour ((juce::uint32) text.getLargeIntValue());
}

//==============================================================================
template <> std::optional<bool> parse (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed == "1" || trimmed.equalsIgnoreCase ("true"))
        return true;

    if (trimmed == "0" || trimmed.equalsIgnoreCase ("false"))
        return false;

    return std::nullopt;
}

template <> std::optional<int> parse (const juce::String& text)
{
    const auto value = parseInteger (text);

    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;

    return static_cast<int> (*value);
}

template <> std::optional<double> parse (const juce::String& text)
{
    const auto trimmed = text.trim();

    // Text must hold a digit and nothing but number characters, so ".", "nan" or "inf" is refused
    // before conversion; an infinite result is refused after it.
    if (!trimmed.containsAnyOf ("0123456789") || !trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    const auto value = trimmed.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

template <> std::optional<float> parse (const juce::String& text)
{
    const auto value = parse<double> (text);

    // A double beyond the largest float would become infinity when narrowed, so it is refused here
    // instead.
    if (!value || std::abs (*value) > std::numeric_limits<float>::max())
        return std::nullopt;

    return static_cast<float> (*value);
}

template <> std::optional<juce::String> parse (const juce::String& text)
{
    return text;
}

template <> std::optional<juce::Colour> parse (const juce::String& text)
{
    // An ARGB word: stored as an int (opaque colours negative) or, by older writers, unsigned.
    const auto value = parseInteger (text);

    // Accepts the whole int range and the whole unsigned 32-bit range: "-16777216" and
    // "4278190080" both give the word 0xFF000000, opaque black.
    if (!value || *value < std::numeric_limits<int>::min() || *value > 0xffffffffLL)
        return std::nullopt;

    return juce::Colour (static_cast<juce::uint32> (*value));
}

//==============================================================================
template <> juce::var toVar (const bool& value)
{
    return value;
}

template <> juce::var toVar (const int& value)
{
    return value;
}

template <> juce::var toVar (const float& value)
{
    // The float is widened so the var holds a double; `convert<float>` narrows it again on
    // reading.
    return static_cast<double> (value);
}

template <> juce::var toVar (const double& value)
{
    return value;
}

template <> juce::var toVar (const juce::String& value)
{
    return value;
}

template <> juce::var toVar (const juce::Colour& value)
{
    // The cast turns 0xFF000000 into -16777216, which both `parse` and `convert` read back as the
    // same word.
    return static_cast<int> (value.getARGB());
}
} // namespace SettingText
