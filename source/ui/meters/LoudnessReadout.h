#pragma once

#include "ui/meters/LoudnessReadings.h"
#include "ui/meters/LoudnessUnit.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** What the loudness panel prints: the text, unit and colour of each row for a unit and a
    target. Colours come from the current theme, so call at paint time. Message thread. */
namespace LoudnessReadout
{
/** Readings at or below this (the meter reports -100) have no value and print "--". */
constexpr float noValueLimit = -99.5f;

constexpr juce::uint32 overColour = 0xFFCC4444u;
constexpr juce::uint32 warningColour = 0xFFD9881Fu;

/** A value to print: finite and above -99.5. */
bool hasValue (float value) noexcept;

/** "--", or the value with one decimal and no sign added: -14.2, 0.0, 3.5. */
juce::String formatOneDecimal (float value);

/** A difference in LU rounded to a tenth (halves away from zero) with its sign always shown:
    +0.0, +1.5, -3.2; "--" when not finite. */
juce::String formatSignedLu (float lu);

/** A loudness row's text: "--" when the absolute value has none; relative to the target in
    unit LU, else the absolute value with one decimal. */
juce::String formatLoudness (float absoluteValue, LoudnessUnit unit, float targetLufs);

/** "LUFS", "LU" or "dBFS". */
juce::String unitName (LoudnessUnit unit);

/** The good colour: the theme's meter colour, or the built-in green when it has none. */
juce::Colour goodColour();

/** Loudness (LUFS, or dBFS RMS): >= -1 red, >= -8 amber, >= -23 good, else dim. */
juce::Colour loudnessColour (float absoluteValue);
/** Peak (dBFS): >= 0 red, >= -1 amber, else good. */
juce::Colour peakColour (float db);
/** Dynamics, average dynamics and crest (LU / dB): >= 8 good, >= 4 amber, else red. */
juce::Colour dynamicsColour (float value);
/** DC offset (dBFS): >= -40 red, >= -60 amber, else good. */
juce::Colour dcOffsetColour (float db);

/** One printed row. */
struct Row
{
    juce::String label;
    /** The absolute value behind the text (LUFS or dBFS for the loudness rows). */
    float value = -100.0f;
    bool valid = false;
    juce::String valueText;
    juce::String unitText;
    juce::Colour colour;
    /** Drawn on a filled card. */
    bool card = false;
};

/** The level the bar shows: short-term loudness, or the 3 s RMS in unit dBFS. */
float barLevel (const LoudnessReadings& readings, LoudnessUnit unit) noexcept;
/** The value of the integrated marker: integrated loudness, or integrated RMS in unit dBFS. */
float integratedLevel (const LoudnessReadings& readings, LoudnessUnit unit) noexcept;

/** Short term, integrated, loudness range, dynamics, average dynamics, crest, DC offset. */
std::array<Row, 7> readoutRows (const LoudnessReadings& readings, LoudnessUnit unit, float targetLufs);

/** Momentary maximum, short-term maximum, peak maximum. */
std::array<Row, 3> maximumRows (const LoudnessReadings& readings, LoudnessUnit unit, float targetLufs);
} // namespace LoudnessReadout
