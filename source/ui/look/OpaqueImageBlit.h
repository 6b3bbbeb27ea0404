#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws an opaque image at a whole-pixel offset exactly as `juce::Graphics::drawImageAt` does,
    pixel for pixel, at memory speed where the framework would not be.

    The framework's software renderer blends every source pixel on its own, even when nothing
    shows through it, and copies whole rows only from an RGB image into an RGB target. Here the
    rows the clip covers whole are copied as stored when the target has the image's pixel
    format, and the pixels the clip covers in part are blended with the framework's own blend.
    Anything else (another renderer, a transform that is not a whole-pixel translation, an
    opacity below 1) goes to `drawImageAt` itself.

    The software renderer's target image, clip and transform are not part of its public
    interface: they are read only when built against the framework release they were written
    for (TESSARIN_RENDERER_INTERNALS) and while the opaqueBlit fast path is on (FastPaths);
    otherwise, and with any other renderer, every call is the framework's own drawing. The tests
    compare every path with `drawImageAt`.
    Message thread (as any paint).
*/
namespace OpaqueImageBlit
{
/** Draws `source` with its top left at (x, y) of the context's current coordinates, as
    `g.drawImageAt (source, x, y)` would. `source` must be opaque: RGB, or ARGB with an alpha of
    255 in every pixel (a translucent ARGB pixel would be copied, not blended). */
void drawAt (juce::Graphics& g, const juce::Image& source, int x, int y);

/** Draws `source` through `placement` as `g.drawImageTransformed (source, placement)` would:
    copied where the placement and the context's transform together come to a whole-pixel
    translation (an image cached at the display's scale), the framework's own drawing otherwise.
    The same opacity rule as drawAt. */
void drawTransformed (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement);

/** The pixel format of the image the context draws into when drawAt can copy rows into it
    (the software renderer at a whole-pixel translation, the fast path on): RGB or ARGB.
    UnknownFormat otherwise. */
juce::Image::PixelFormat copyTargetFormat (juce::Graphics& g);
} // namespace OpaqueImageBlit
