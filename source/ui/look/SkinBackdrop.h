#pragma once

#include "ui/look/FrameChanges.h"
#include "ui/look/FrameTiles.h"
#include "ui/look/SkinComposition.h"
#include "ui/look/SkinScene.h"

#include <juce_graphics/juce_graphics.h>

/** The animated skin behind one editor, composed once per animation step (SkinComposition) into
    one image of the content root's size in device pixels. Every component that paints behind
    itself copies its part out of this frame (`SkinBackground::paintBehind`) instead of drawing
    the layers again, so the cost of the moving picture no longer grows with the number of
    components or with the views' frame rate.

    A step ends when the editor's pacer calls `advance` (each tick while the skin animates): the
    next frame is composed at once and compared with the last one tile by tile (FrameTiles), so
    that the window repaints only what changed; while neither the drift's whole-pixel offset nor
    the veil's level moves, only the overlay's sprites do, and the frame is mended where they were
    and are. Before any paint has shown the size and scale to compose at, or when a paint asks for
    another size or scale, the paint composes it; the pacer's next step then tells the whole root
    as changed, so that the rest of the window follows. Without the pacer the frame stays as it is.

    What it composes is handed to it (SkinScene) by the picture's owner; it keeps no pointer to
    any component. Owned by the editor's content root (see Owner), so it lives exactly as long as
    the window whose components draw from it. Each editor of each plug-in instance has its own.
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

    /** Ends the current step and composes the scene as the next one. `changed` receives the part
        of the root (root coordinates) whose pixels changed since the last call: this step's
        change, and all of the root after a frame that a paint composed. Without a frame to go on
        from (no paint yet, or the picture or its look changed) nothing is composed, the next paint
        composes it, and false is returned: the whole root is to be repainted. */
    bool advance (const SkinScene& scene, juce::RectangleList<int>& changed);

    /** The frame for a paint of a root of `rootSize` (logical pixels) at `scale` device pixels per
        root pixel; composed first when there is none yet or the size, the scale or the picture's
        look changed (the pacer's next step then repaints the whole root). `format` (RGB or ARGB)
        is the pixel format to compose in when a frame is made: the window's, so that copying it
        out is a plain copy. Null for an empty size or scale. The image stays valid and unchanged
        until the next call of `advance`, `frameFor` or `release`. */
    const juce::Image* frameFor (const SkinScene& scene, juce::Point<int> rootSize, float scale,
                                 juce::Image::PixelFormat format);

    /** Counts the frames composed; changes whenever the frame's pixels may have. */
    juce::uint32 getStep() const noexcept { return step; }

    /** The animation time (seconds within the day) the current frame shows. */
    double getFrameTime() const noexcept { return frameTime; }

    /** Device pixels per root pixel of the current frame (0 without one). */
    float getScale() const noexcept { return frameScale; }

    /** The part of the root (root coordinates) whose pixels may differ from those of step
        `since`: the whole root when that step is too old to know, none without a frame. */
    juce::RectangleList<int> changesSince (juce::uint32 since) const;

    /** Drops the frames (the editor does when the skin stops animating). */
    void release();

    /** Composes the scene into `frame` (RGB or ARGB, any size: the content root's area at the
        frame's scale), exactly as a frame of the backdrop, with this backdrop's caches. For tests
        and benchmarks. */
    void composeInto (const SkinScene& scene, juce::Image& frame);

private:
    /** What a frame was composed for beside its size: another look makes it stale. */
    struct Look
    {
        int generation = -1;
        juce::uint32 background = 0;
        float opacity = -1.0f;
        int theme = -1;

        static Look of (const SkinScene& scene) noexcept;
        bool operator== (const Look& other) const noexcept;
    };

    void composeFrame (const SkinScene& scene, juce::Point<int> rootSize, float scale,
                       juce::Image::PixelFormat format);
    /** Makes the frame of the scene in place where the overlay was or now is, when nothing else
        moved; false (nothing done) otherwise. */
    bool moveSpritesOnly (const SkinScene& scene, juce::RectangleList<int>& changed);
    /** Notes where the current frame's overlay lies, when the frame can be mended in place. */
    void noteOverlayOfFrame (const SkinScene& scene);
    /** The second image, of the frame's size and format (its pixels left as they are). */
    juce::Image& spareLikeFrame();
    void endStep (juce::RectangleList<int> framePixels);
    juce::RectangleList<int> framePixelsChangedSince (juce::uint32 since) const;
    juce::RectangleList<int> toRoot (const juce::RectangleList<int>& framePixels) const;

    SkinComposition composition;
    juce::Image frame, spare;
    juce::Point<int> frameRootSize;
    float frameScale = 0.0f;
    double frameTime = 0.0;
    Look frameLook;
    SkinComposition::Globals frameGlobals;
    juce::uint32 step = 0;
    juce::uint32 pacedStep = 0; // the step the pacer last told the window of
    FrameChanges changes;
    FrameTiles frameOverlay; // under the current frame's overlay; none when it cannot be mended
};
