#pragma once

#include "ui/look/FastPaths.h"

#include <juce_graphics/juce_graphics.h>

#if TESSARIN_RENDERER_INTERNALS

/** The software renderer's current state behind a `juce::Graphics`: the image it draws into,
    its clip and its transform, for drawing code that writes pixels directly where the
    framework's own per-pixel loops would be slow.

    None of this is the renderer's public interface: the state is read as the one framework
    release it was written for lays it out, and it exists only when built against that release
    (TESSARIN_RENDERER_INTERNALS); its users draw through the framework otherwise. Every user
    compares its output with the framework's own drawing in its tests.
    Message thread (as any paint).
*/
class SoftwareRendererAccess
{
public:
    using State = juce::RenderingHelpers::SoftwareRendererSavedState;

    /** The current state of the software renderer that `g` draws through; nullptr when `g`
        draws through any other renderer. Valid until `g`'s state is saved, restored or drawn
        into through a transparency layer. */
    static State* stateOf (juce::Graphics& g);
};
#endif
