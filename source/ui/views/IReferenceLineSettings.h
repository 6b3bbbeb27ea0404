#pragma once

#include <juce_graphics/juce_graphics.h>

/** The guide lines drawn over a spectrum display (at most six). Message thread.

    Setters ignore an index outside 0..count - 1; getters then return 0, false, opaque
    grey 0xff808080 or an empty string.
*/
struct IReferenceLineSettings
{
    virtual ~IReferenceLineSettings() = default;

    virtual int getLineCount() const = 0;

    /** Clamped to 0..6. Lines added or dropped come back with their defaults. */
    virtual void setLineCount (int count) = 0;

    /** Appends a default line; returns its index, or -1 when six lines exist. */
    virtual int addLine() = 0;

    /** Removes a line; the ones after it move up by one. */
    virtual void removeLine (int index) = 0;

    /** Slope in dB per octave, -12..12 (clamped). */
    virtual void setLineSlope (int index, float dbPerOctave) = 0;
    virtual float getLineSlope (int index) const = 0;

    virtual void setLineEnabled (int index, bool enabled) = 0;
    virtual bool isLineEnabled (int index) const = 0;

    /** Level of the line at 1 kHz, in dB (not limited). */
    virtual void setLineAnchorDb (int index, float db) = 0;
    virtual float getLineAnchorDb (int index) const = 0;

    virtual void setLineColour (int index, juce::Colour colour) = 0;
    virtual juce::Colour getLineColour (int index) const = 0;

    virtual void setLineLabel (int index, const juce::String& label) = 0;
    virtual juce::String getLineLabel (int index) const = 0;
};
