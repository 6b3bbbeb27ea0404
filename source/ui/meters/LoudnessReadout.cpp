/*
 * Turns polled `LoudnessReadings` into labelled display rows. Each row carries formatted text, a
 * unit name and a colour chosen by fixed thresholds. The dBFS unit swaps the LUFS values for their
 * RMS counterparts, and the LU unit prints a signed difference from the target. `readoutRows` and
 * `maximumRows` fix the row order and which rows are cards.
 */
#include "ui/meters/LoudnessReadout.h"

#include "ui/look/Theme.h"

#include <cmath>

namespace LoudnessReadout
{
namespace
{
juce::Colour dim()
{
    return juce::Colour (Theme::textDim);
}

Row loudnessRow (const char* label, float value, LoudnessUnit unit, float target, bool card)
{
    // The colour is judged on the absolute value with the LUFS thresholds, whichever unit is
    // shown, so in dBFS the RMS level is coloured by those same thresholds.
    return {label,
            value,
            hasValue (value),
            formatLoudness (value, unit, target),
            unitName (unit),
            loudnessColour (value),
            card};
}

Row fixedRow (const char* label, float value, const char* unitText, juce::Colour colour, bool card = false)
{
    return {label, value, hasValue (value), formatOneDecimal (value), unitText, colour, card};
}
} // namespace

bool hasValue (float value) noexcept
{
    // A value that is not finite never comes from a working meter; print "--" rather than "nan".
    return std::isfinite (value) && value > noValueLimit;
}

juce::String formatOneDecimal (float value)
{
    return hasValue (value) ? juce::String (value, 1) : juce::String ("--");
}

juce::String formatSignedLu (float lu)
{
    if (!std::isfinite (lu))
        return "--";

    // Rounding to tenths can leave -0.0. For example, -0.04 rounds to -0.0, which is forced to 0
    // so it prints "+0.0" instead of "-0.0".
    auto tenths = std::round (lu * 10.0f) / 10.0f;
    if (std::abs (tenths) < 0.0001f)
        tenths = 0.0f;

    return tenths >= 0.0f ? "+" + juce::String (tenths, 1) : juce::String (tenths, 1);
}

juce::String formatLoudness (float absoluteValue, LoudnessUnit unit, float targetLufs)
{
    if (!hasValue (absoluteValue))
        return "--";
    if (unit == LoudnessUnit::lu)
        return formatSignedLu (absoluteValue - targetLufs);
    return juce::String (absoluteValue, 1);
}

juce::String unitName (LoudnessUnit unit)
{
    switch (unit)
    {
        case LoudnessUnit::lu:
            return "LU";
        case LoudnessUnit::dbfs:
            return "dBFS";
        case LoudnessUnit::lufs:
            break;
    }
    // `lufs` and any value outside the enum end here as "LUFS".
    return "LUFS";
}

juce::Colour goodColour()
{
    return Theme::meterGoodColour();
}

juce::Colour loudnessColour (float value)
{
    if (!hasValue (value))
        return dim();
    // The bands are: -1 and above is over, -8 up to -1 is a warning, -23 up to -8 is good, and
    // anything quieter is dim. For example, -14 is good.
    if (value >= -1.0f)
        return juce::Colour (overColour);
    if (value >= -8.0f)
        return juce::Colour (warningColour);
    if (value >= -23.0f)
        return goodColour();
    return dim();
}

juce::Colour peakColour (float db)
{
    if (!hasValue (db))
        return dim();
    // For example, a peak of -0.5 dB is a warning, and 0 dB or above is over.
    if (db >= 0.0f)
        return juce::Colour (overColour);
    if (db >= -1.0f)
        return juce::Colour (warningColour);
    return goodColour();
}

juce::Colour dynamicsColour (float value)
{
    if (!hasValue (value))
        return dim();
    // Dynamics are inverted, so more is better. For example, 6 LU is a warning and below 4 is
    // over; crest uses the same bands in dB.
    if (value >= 8.0f)
        return goodColour();
    if (value >= 4.0f)
        return juce::Colour (warningColour);
    return juce::Colour (overColour);
}

juce::Colour dcOffsetColour (float db)
{
    if (!hasValue (db))
        return dim();
    // A higher DC offset is worse. For example, -50 dB is a warning and -40 dB or above is over.
    if (db >= -40.0f)
        return juce::Colour (overColour);
    if (db >= -60.0f)
        return juce::Colour (warningColour);
    return goodColour();
}

float barLevel (const LoudnessReadings& r, LoudnessUnit unit) noexcept
{
    return unit == LoudnessUnit::dbfs ? r.rmsDb : r.shortTermLufs;
}

float integratedLevel (const LoudnessReadings& r, LoudnessUnit unit) noexcept
{
    return unit == LoudnessUnit::dbfs ? r.integratedRmsDb : r.integratedLufs;
}

std::array<Row, 7> readoutRows (const LoudnessReadings& r, LoudnessUnit unit, float target)
{
    // Only INTEGRATED is a card here, while every maximum row below is one. LOUDNESS RANGE always
    // uses the bright text colour.
    return {loudnessRow ("SHORT TERM", barLevel (r, unit), unit, target, false),
            loudnessRow ("INTEGRATED", integratedLevel (r, unit), unit, target, true),
            fixedRow ("LOUDNESS RANGE", r.loudnessRangeLu, "LU", juce::Colour (Theme::textBright)),
            fixedRow ("DYNAMICS", r.dynamicsLu, "LU", dynamicsColour (r.dynamicsLu)),
            fixedRow ("AVG DYNAMICS", r.averageDynamicsLu, "LU", dynamicsColour (r.averageDynamicsLu)),
            fixedRow ("CREST", r.crestDb, "dB", dynamicsColour (r.crestDb)),
            fixedRow ("DC OFFSET", r.dcOffsetDb, "dB", dcOffsetColour (r.dcOffsetDb))};
}

std::array<Row, 3> maximumRows (const LoudnessReadings& r, LoudnessUnit unit, float target)
{
    const bool rms = unit == LoudnessUnit::dbfs;
    return {loudnessRow ("MOMENTARY MAX", rms ? r.rmsMomentaryMaxDb : r.momentaryMaxLufs, unit, target, true),
            loudnessRow ("SHORT TERM MAX", rms ? r.rmsMaxDb : r.shortTermMaxLufs, unit, target, true),
            fixedRow ("PEAK MAX", r.peakMaxDb, "dB", peakColour (r.peakMaxDb), true)};
}
} // namespace LoudnessReadout
