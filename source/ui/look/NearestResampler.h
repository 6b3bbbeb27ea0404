#pragma once

#include <juce_graphics/juce_graphics.h>

/** The framework's nearest-neighbour (low resampling quality) transformed image drawing,
    pixel for pixel, without its per-pixel overhead.

    The DnB overlay enlarges its colour field over the whole window on every frame, at a
    sub-pixel offset that drifts, so the enlargement cannot be cached. The framework's filler
    restarts its fixed-point stepper on every span of the clip, samples each pixel on its own
    into a scratch span and then blends it on its own. Here the spans are the framework's own
    (the clip's edge table cut to the image's outline, as it cuts it), each span's samples come
    from the same stepper and each pixel gets the same blend; but the source columns of a span
    are worked out once for every row that shares the span, a source row is laid out in the
    target's pixel format (weighed by the run's coverage and opacity) once for the rows that
    repeat it, and runs are blended sixteen bytes at a time.

    Anything else (another renderer, another resampling quality, a rotation or shear, a
    transform that comes to a whole-pixel translation, a source that is not ARGB, a target
    that is neither RGB nor ARGB) goes to the framework's own drawing.
    Message thread (as any paint).
*/
namespace NearestResampler
{
/** Draws `source` through `placement` exactly as `g.drawImageTransformed (source, placement)`
    does: the same pixels in the same places, with the context's opacity and clip. */
void drawTransformed (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement);
} // namespace NearestResampler
