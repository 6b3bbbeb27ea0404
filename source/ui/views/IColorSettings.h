/*
 * Declares the abstract interface for a spectrum display's four trace colours, mid, side and their
 * two reference counterparts, each with a pure virtual setter and getter that an implementation
 * must supply.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four trace colours of a spectrum display. Message thread. */
struct IColorSettings
{
    virtual ~IColorSettings() = default;

    virtual void setMidColour (juce::Colour colour) = 0;
    virtual void setSideColour (juce::Colour colour) = 0;
    virtual void setRefMidColour (juce::Colour colour) = 0;
    virtual void setRefSideColour (juce::Colour colour) = 0;

    virtual juce::Colour getMidColour() const = 0;
    virtual juce::Colour getSideColour() const = 0;
    virtual juce::Colour getRefMidColour() const = 0;
    virtual juce::Colour getRefSideColour() const = 0;
};
