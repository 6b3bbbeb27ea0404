#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** What an animated skin shows at one moment, as the picture's owner (SkinBackground) hands it to
    the frames composed of it (SkinBackdrop): the picture's renders, the event theme whose overlay
    moves over it, the opacity, the theme background at its edges and in its veil, and the
    animation clock's time. The picture's drift and veil depend on the time alone.
    Message thread (the renders come from the picture's cache).
*/
struct SkinScene
{
    /** Larger renders and frames are never made, whatever the window size or pixel scale. */
    static constexpr int maxRenderSide = 8192;

    /** The picture rendered opaque at a size in device pixels (each side 1 to maxRenderSide); the
        reference stays valid until the next call. */
    std::function<const juce::Image&(int width, int height)> render;

    /** The theme whose overlay is drawn (SkinAnimations), when `overlay` is set. */
    int theme = 0;
    /** The theme's live overlay moves over the picture. */
    bool overlay = false;
    /** Of the picture and its overlay, 0 to 1. */
    float opacity = 0.0f;
    /** Changes whenever the picture does. */
    int generation = 0;
    /** The theme background: what the picture's edges show and the veil's colour. */
    juce::Colour background;
    /** The animation clock, in seconds within the day. */
    double time = 0.0;

    /** Where the picture lies over a root area at an animation time: 6 % larger than the area,
        centred, drifting by sines of 47 s (across) and 61 s (down) so that it always covers it. */
    static juce::Rectangle<float> driftedPlacement (juce::Rectangle<float> rootArea, double time);

    /** The breathing veil's alpha at an animation time: up to 10 % (26) every 14 s. */
    static juce::uint8 veilAlpha (double time);
};
