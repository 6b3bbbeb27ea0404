#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fills a rectangle with the context's current colour as `g.fillRect (area)` does, byte for
    byte, at memory speed where the framework would not be.

    The framework's software renderer blends a translucent colour into its target one pixel
    at a time. Here the pixels the clip and the rectangle both cover whole are blended by
    `ColourRunBlend`, with the framework's blend formula in a vectorised loop; the pixels
    either covers in part go through the framework's own blend of a pixel (or its own fill,
    for the antialiased border of a rectangle whose edges fall between pixels). Any other
    case (another renderer, a rotating transform, a fill that is not a colour, a target that
    is neither RGB nor ARGB) is `g.fillRect` itself.
    Message thread (as any paint).
*/
class SolidColourFill
{
public:
    /** Fills `area` (in the context's current coordinates) as `g.fillRect (area)` would. */
    static void fillRect (juce::Graphics& g, juce::Rectangle<float> area);

    /** Fills `area` as `g.fillRect (area)` fills a rectangle of whole user pixels: the framework
        rounds it out to every device pixel it touches and covers those whole. Done here through
        a clip of rectangles (a window's repaint regions), narrow runs (a grid line) a 16-byte
        window at a time; through a clip of any other shape it is `g.fillRect` itself. */
    static void fillRect (juce::Graphics& g, juce::Rectangle<int> area);
};
