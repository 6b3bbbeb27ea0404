#pragma once
// Temporary stand-in until the look lands on main; removed before merging it.
#include <juce_graphics/juce_graphics.h>
class SkinBackground
{
public:
    static SkinBackground& instance()
    {
        static SkinBackground s;
        return s;
    }
    juce::Colour dimAlpha (juce::Colour c)
    {
        return showing ? c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (c.getAlpha() * 0.55f)))
                       : c;
    }
    bool showing = false;
};
