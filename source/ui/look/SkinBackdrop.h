#pragma once

#include "ui/look/SkinFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

/** The animated skin behind one editor, composed once per animation step: the picture's cached
    render at its drifted place, the event theme's live overlay and the breathing veil, in one
    image of the content root's size in device pixels. Every component that paints behind
    itself copies its part out of this frame (`SkinBackground::paintBehind`) instead of drawing
    the layers again, so the cost of the moving picture no longer grows with the number of
    components or with the views' frame rate.

    A step ends when the editor's pacer calls `advance` (each tick while the skin animates): the
    next frame is composed at once, at the animation clock's time, and compared with the last
    one tile by tile, so that the window repaints only what changed (while neither the drift's
    whole-pixel offset nor the veil's level moves, only the overlay's sprites do). Before any
    paint has shown the size and scale to compose at, or when a paint asks for another size or
    scale, the paint composes it. Without the pacer the frame stays as it is.

    With the product's own loops (FastPaths::skinVeil) a frame is a copy of the picture with the
    veil already over it (made again only when the veil's level changes) and the overlay drawn
    over that with its colours mixed as the veil over them would mix them: the same picture
    within rounding, at the cost of one copy. Through the framework alone the picture is drawn
    and the veil filled over everything, as a direct paint does.

    Owned by the editor's content root (see Owner), so it lives exactly as long as the window
    whose components draw from it; it keeps no pointer to any component. Each editor of each
    plug-in instance has its own; they share the picture's render cache of SkinBackground.
    Message thread only, as every paint.
*/
class SkinBackdrop
{
public:
    /** What the editor's content root implements: `SkinBackground::paintBehind` finds the root
        by its ID and asks it for the backdrop of its window. */
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual SkinBackdrop& getSkinBackdrop() noexcept = 0;
    };

    /** The pacer's interval while the skin animates: a step lasts this long. */
    static constexpr double stepSeconds = 0.04;

    /** Ends the current step. With a frame to go on from, the next one is composed now, `changed`
        receives the part of the root (root coordinates) whose pixels changed, and true is
        returned. Without one (no paint yet, or the picture changed) the next paint composes it
        and false is returned: the whole root is to be repainted. When no animated picture shows
        the frames are dropped and nothing changed. */
    bool advance (juce::RectangleList<int>& changed);

    /** The frame for a paint of `root`, of `rootSize` (logical pixels), at `scale` device pixels
        per root pixel; composed first when there is none yet or the size, the scale or the
        picture changed, and then the whole root is repainted (the rest of the window may show
        another step). `format` (RGB or ARGB) is the pixel format to compose in when a frame is
        made: the window's, so that copying it out is a plain copy. Null when no animated picture
        shows. The image stays valid and unchanged until the next call of `advance`, `frameFor`
        or `release`. */
    const juce::Image* frameFor (juce::Point<int> rootSize, float scale, juce::Image::PixelFormat format,
                                 juce::Component& root);

    /** Counts the frames composed; changes whenever the frame's pixels may have. */
    juce::uint32 getStep() const noexcept { return step; }

    /** The animation time (seconds within the day) the current frame shows. */
    double getFrameTime() const noexcept { return frameTime; }

    /** Device pixels per root pixel of the current frame (0 without one). */
    float getScale() const noexcept { return frameScale; }

    /** The part of the root (root coordinates) whose pixels may differ from those of step
        `since`: the whole root when that step is too old to know. */
    juce::RectangleList<int> changesSince (juce::uint32 since) const;

    /** Drops the frames (the editor does when the skin stops animating). */
    void release();

    /** Composes the layers at `time` into `frame` (RGB or ARGB, any size: the content root's
        area at the frame's scale), exactly as a frame of the backdrop, with this backdrop's
        caches. For the backdrop itself, tests and benchmarks. */
    void composeInto (juce::Image& frame, double time);

    /** Side of the square tiles in which two frames are compared (device pixels). */
    static constexpr int tileSize = 32;

    /** The tiles (clipped to the images) in which two images of the same size and format differ;
        only those meeting `within` are looked at, when given. */
    static juce::RectangleList<int> differingTiles (const juce::Image& a, const juce::Image& b,
                                                    const juce::RectangleList<int>* within = nullptr);

private:
    struct Look
    {
        int generation = -1;
        juce::uint32 background = 0;
        float opacity = -1.0f;
        int theme = -1;

        bool operator== (const Look& other) const noexcept
        {
            return generation == other.generation && background == other.background &&
                   opacity == other.opacity && theme == other.theme;
        }
    };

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

    /** Where a frame of the target's size puts the picture, the veil and the overlay at a time. */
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

    static Look currentLook();
    static Layout layoutAt (const juce::Image& target, double time);
    /** Notes where the current frame's overlay lies, when the frame can be mended in place. */
    void noteOverlayOfFrame();
    /** Makes the frame of `time` in place where the overlay was or now is, when nothing else
        moved; false (nothing done) otherwise. */
    bool moveSpritesOnly (double time, juce::RectangleList<int>& changed);
    void recomposeWithin (const juce::RectangleList<int>& area, const Layout& layout, double time);
    /** The frame's tiles (row by row) in which the overlay at `time` may draw. */
    std::vector<bool> overlayTiles (double time, const Layout& layout);
    juce::RectangleList<int> areaOfTiles (const std::vector<bool>& tiles) const;
    const juce::Image& veiledPicture (const juce::Image& render, juce::Image::PixelFormat format,
                                      juce::Colour veil);
    /** composeInto, telling what moved the whole picture in the frame it made. */
    Globals compose (juce::Image& target, double time);
    /** The second image, of the frame's size and format (its pixels left as they are). */
    juce::Image& spareLikeFrame();
    void composeFrame (juce::Point<int> rootSize, float scale, juce::Image::PixelFormat format, double time);
    void recordChange (juce::RectangleList<int> area);
    juce::RectangleList<int> framePixelsChangedSince (juce::uint32 since) const;
    juce::RectangleList<int> toRoot (const juce::RectangleList<int>& framePixels) const;

    juce::Image frame, spare;
    juce::Point<int> frameRootSize;
    float frameScale = 0.0f;
    double frameTime = 0.0;
    Look frameLook;
    Globals frameGlobals;
    juce::uint32 step = 0;
    SkinFrame fieldFrame;

    // The frame's tiles (row by row) under the current frame's overlay, empty when the frame
    // cannot be mended in place; and the coarse coverage picture that finds them.
    static constexpr int overlayCellSize = 4;
    std::vector<bool> frameOverlay;
    juce::Image coverage;

    // The picture's render in the frame's pixel format with the veil over it, as each frame
    // copies it; remade when the render, the format or the veil changed.
    juce::Image picture, pictureSource;
    juce::uint32 pictureVeil = 0;

    // The changes of the last steps: entry i holds what step `changeSteps[i]` changed.
    static constexpr size_t changeHistory = 8;
    std::array<juce::RectangleList<int>, changeHistory> changeAreas;
    std::array<juce::uint32, changeHistory> changeSteps {};
};
