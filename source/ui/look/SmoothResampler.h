#pragma once

#include <juce_graphics/juce_graphics.h>

/** A smooth (bilinear) image stretch straight into an image one owns.

    The DnB overlay enlarges its colour field 30 times a second; drawn through a Graphics
    context that costs several times what the filter itself does. Message thread (any thread
    that owns both images).
*/
namespace SmoothResampler
{
/** Fills `destination` (ARGB) with `source` (ARGB) stretched over it: each pixel the bilinear
    mix of the four source pixels around the point its centre comes from (the edge pixels
    repeated beyond the edges), as drawing it with medium resampling quality into a cleared
    image shows it. Any sizes; the destination is overwritten (left alone when either image is
    not ARGB). */
void stretch (const juce::Image& source, juce::Image& destination);
} // namespace SmoothResampler
