#pragma once

#include "ui/look/ColourFieldLayer.h"
#include "ui/look/FrameTiles.h"
#include "ui/look/SkinScene.h"

#include <juce_graphics/juce_graphics.h>

/** The layers of an animated skin composed into one image at a moment: the picture's render at
    its drifted place, the DnB colour field, the event theme's live overlay and the breathing veil
    (SkinScene), as a direct paint of them draws them over a window of the image's size.

    With the product's own loops (FastPaths::skinVeil) the picture is a copy of its render with
    the veil already over it (made again only when the veil's level changes), and the overlay is
    drawn over that with its colours mixed as the veil over them would mix them: the same picture
    within rounding, at the cost of one copy. Through the framework alone the picture is drawn and
    the veil filled over everything, as a direct paint does. Such a frame can also be made again in
    part, where only the overlay's sprites moved.

    Keeps the caches that make it cheap: the veiled picture, the field's laid-out rows and a coarse
    coverage picture of the overlay. Message thread.
*/
class SkinComposition
{
public:
    /** What moves the whole picture: when either differs between two frames, every pixel may. */
    struct Globals
    {
        juce::Point<int> pictureOrigin;
        juce::uint8 veil = 0;

        bool operator== (const Globals& other) const noexcept
        {
            return pictureOrigin == other.pictureOrigin && veil == other.veil;
        }
    };

    /** Where a frame puts the picture, the veil and the overlay at the scene's time. */
    struct Layout
    {
        juce::Rectangle<float> placement;
        const juce::Image* render = nullptr;
        juce::Rectangle<int> covered; // what the picture's whole-pixel copy covers (empty: none)
        juce::AffineTransform canvasToFrame;
        juce::Colour veil;
        bool underlaid = false; // the veil laid under the overlay by the product's loops
        bool copied = false;    // ... and the picture copied, not drawn

        Globals globals() const noexcept;
    };

    /** The layout of a frame of `frameBounds` (device pixels) at the scene's time. */
    static Layout layoutAt (const SkinScene& scene, juce::Rectangle<int> frameBounds);

    /** Composes the scene into `target` (RGB or ARGB, with no Graphics open on it), and tells what
        moved the whole picture in it. Nothing for another format. */
    Globals compose (const SkinScene& scene, juce::Image& target);

    /** A frame composed with `layout` can be made again in part (`recomposeWithin`): the
        picture's copy with the veil under an overlay that does not lie over the whole canvas. */
    static bool isMendable (const SkinScene& scene, const Layout& layout) noexcept;

    /** Makes `area` of a mendable `frame` again as `compose` would with `layout`, where nothing
        but the overlay changed since the frame was composed and the overlay drew nothing outside
        `area`, before or now. */
    void recomposeWithin (const SkinScene& scene, const Layout& layout, juce::Image& frame,
                          const juce::RectangleList<int>& area);

    /** The tiles of a frame of `frameBounds` in which the scene's overlay may draw. */
    FrameTiles overlayTiles (const SkinScene& scene, const Layout& layout, juce::Rectangle<int> frameBounds);

    /** Drops the caches. */
    void release();

private:
    const juce::Image& veiledPicture (const juce::Image& render, juce::Image::PixelFormat format,
                                      juce::Colour veil);

    ColourFieldLayer fieldLayer;

    // The picture's render in the frame's pixel format with the veil over it, as each frame copies
    // it; remade when the render, the format or the veil changed.
    juce::Image picture, pictureSource;
    juce::uint32 pictureVeil = 0;

    // The coarse coverage picture of the overlay, one pixel a cell of the design canvas.
    static constexpr int overlayCellSize = 4;
    juce::Image coverage;
};
