#pragma once

#include "ui/look/SparseLayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** A view's grid over what shows behind the view, kept as the one image its paint draws, in the
    view's device pixels:
    - over the view's flat background colour, the grid with that background (opaque);
    - over the window's animated frame (SkinBackdrop), the grid laid over this step's part of the
      frame (opaque, in the frame's pixel format), laid again where each new step changed it;
    - over a still picture or a translucent background, the grid alone, which the view draws over
      what it paints behind itself first.

    It alone decides when the image is made anew: at another scale or pixel phase, over another
    kind of background or frame format, when its pixels were lost, or when the view marked its grid
    stale; a grid made anew while a paint draws only a part of the view repaints the rest.
    Message thread (as any paint).
*/
class BackdropGridLayer
{
public:
    /** What lies behind the grid. */
    enum class Behind
    {
        flat,      // the view's background colour, opaque
        frame,     // the window's animated frame
        seeThrough // whatever the view paints behind itself: a still picture, a translucent colour
    };

    /** How the grid goes onto the flat background: its own layer blended over the colour, or
        drawn straight onto it (the two differ where the grid's strokes overlap). */
    enum class FlatGrid
    {
        blended,
        drawnOn
    };

    /** `paintGrid` draws the grid alone, over transparency, through a context whose transform maps
        the view's coordinates onto the layer's device pixels. */
    BackdropGridLayer (std::function<void (juce::Graphics&)> paintGrid, FlatGrid flatGrid);

    /** The view's flat background; a translucent one shows what lies behind the view. */
    void setBackground (juce::Colour colour);

    /** The grid changed: the next paint makes the image anew. */
    void invalidate() noexcept { stale = true; }

    /** What a paint's `prepare` did to the image. */
    struct Update
    {
        /** The image was made anew: every pixel of it may have changed. */
        bool remade = false;
        /** Otherwise, when a new step of the window's frame was laid under the grid: the image's
            pixels that took it (none when the step changed nothing behind the view). */
        std::optional<juce::RectangleList<int>> laid;
    };

    /** Brings the image up to date for a paint of `view` through `g` at `scale` device pixels per
        view pixel, the view's top left `phase` device pixels into a pixel. */
    Update prepare (juce::Graphics& g, juce::Component& view, float scale, juce::Point<float> phase);

    /** What the paint draws: opaque over a flat background or the frame, see `isOpaque`. */
    const juce::Image& getImage() const noexcept { return image; }

    /** The image carries what lies behind the grid, so that the paint copies it. */
    bool isOpaque() const noexcept { return image.isValid() && behind != Behind::seeThrough; }

    Behind getBehind() const noexcept { return behind; }

    /** The scale the image was made at (0 before the first paint). */
    float getScale() const noexcept { return scale; }

    /** Drops the images; the next paint makes them anew. */
    void release();

private:
    void remake (juce::Component& view, Behind newBehind, juce::Image::PixelFormat format);
    juce::RectangleList<int> layOverFrame (juce::Component& view, const juce::RectangleList<int>& area);
    juce::AffineTransform toPixels() const noexcept;

    std::function<void (juce::Graphics&)> paintGrid;
    FlatGrid flatGrid;
    juce::Colour background;

    juce::Image image;
    SparseLayer gridRuns; // the grid's visible pixels, laid over the frame at each step
    Behind behind = Behind::flat;
    float scale = 0.0f;
    juce::Point<float> phase;
    bool stale = true;
    juce::uint32 laidStep = 0; // the step of the window's frame under the grid (0: none yet)
};
