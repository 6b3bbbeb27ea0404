#pragma once

#include <juce_graphics/juce_graphics.h>

/** The framework's smooth (bilinear) image stretch without its per-pixel overhead.

    The DnB overlay enlarges its colour field 30 times a second; drawn through a Graphics
    context that costs several times what the filter itself does. Message thread (any thread
    that owns both images).
*/
namespace SmoothResampler
{
/** Fills `destination` (ARGB) with `source` (ARGB) stretched over it: exactly the pixels that
    drawing it with medium resampling quality into a cleared image gives (the framework's
    bilinear filter, its fixed-point sample positions, its spans and their edge coverage).
    Any sizes; the destination is overwritten. */
void stretch (const juce::Image& source, juce::Image& destination);
} // namespace SmoothResampler
