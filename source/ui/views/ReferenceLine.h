#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** A straight guide line over the spectrum: a constant slope in dB per octave through a level
    at 1 kHz. Plain value type. */
struct ReferenceLine
{
    float slopeDbPerOct = -3.0f; ///< -12..12 when set through the settings interface
    float anchorDb = -30.0f;     ///< level at 1000 Hz
    juce::Colour colour;         ///< line and legend colour
    juce::String label;          ///< legend text, may be empty
    bool enabled = false;        ///< drawn only when true

    /** The line's level at `hz` on a spectrum shown with a tilt of `displaySlopeDbPerOct`: the
        tilt is added so that the line keeps its place relative to the tilted curves. */
    float levelAt (float hz, float displaySlopeDbPerOct) const noexcept;

    /** Equal in every field. */
    bool operator== (const ReferenceLine& other) const noexcept
    {
        return slopeDbPerOct == other.slopeDbPerOct && anchorDb == other.anchorDb && colour == other.colour &&
               label == other.label && enabled == other.enabled;
    }
    bool operator!= (const ReferenceLine& other) const noexcept { return !(*this == other); }
};

/** "Flat", "Pink", "Beige" and "Red" (0, -3, -4.5, -6 dB/oct through -30 dB), all off.
    Built once, thread-safe. */
const std::array<ReferenceLine, 4>& getDefaultReferenceLines();

/** Colours of new lines, by line index modulo 6. */
extern const std::array<juce::uint32, 6> referenceLinePalette;
