#pragma once

#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

/** Whether a meter panel may leave out a fill: while no background picture shows,
    `SkinBackground::paintBehind` has already filled the whole panel with the opaque theme
    background, so filling a part of it with that same colour again changes no pixel. The
    meter panels repaint on every display tick, and at display scale 2 such fills are a large
    share of a paint. Message thread, at paint time. */
class PlainBackground
{
public:
    /** Reads the current theme and skin; make one at the start of each paint. */
    PlainBackground()
        : background (Theme::background)
        , plain (background.isOpaque() && !SkinBackground::instance().isShowing())
    {
    }

    /** True when a fill in this colour would leave the panel exactly as it is. */
    bool hides (juce::Colour fill) const noexcept { return plain && fill == background; }

private:
    juce::Colour background;
    bool plain;
};
