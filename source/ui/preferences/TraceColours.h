#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four trace colours of the spectrum view as plain values: what the Traces page shows in
    its swatches and puts back on "Reset". */
struct TraceColours
{
    juce::Colour mid, side, refMid, refSide;

    /** The palette defaults of a theme (ids outside 0..9 as `Theme::getPalette` resolves them). */
    static TraceColours forTheme (int themeId);
};
