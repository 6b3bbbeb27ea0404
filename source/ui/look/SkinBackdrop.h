#pragma once

#include "ui/look/SkinFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The animated skin behind one editor, composed once per animation step: the picture's cached
    render at its drifted place, the event theme's live overlay and the breathing veil, in one
    RGB image of the content root's size in device pixels. Every component that paints behind
    itself copies its part out of this frame (`SkinBackground::paintBehind`) instead of drawing
    the layers again, so the cost of the moving picture no longer grows with the number of
    components or with the views' frame rate.

    A step ends when the editor's pacer calls `advance` (each tick while the skin animates), or
    when the frame is older than two pacer ticks (a paint without a running pacer still moves).
    The frame is composed by the first paint of the next step, at the animation clock's time
    then and at that paint's scale; a paint at another scale or of another root size composes
    it anew.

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

    /** Ends the current step: the next paint composes the frame anew. Message thread. */
    void advance() noexcept { stepOver = true; }

    /** The frame for a paint of a root of `rootSize` (logical pixels) at `scale` device pixels
        per root pixel, composed first when the step is over or the size, the scale or the
        picture changed. Null when no animated picture shows. The image stays valid (and
        unchanged) until the next call or `release`. */
    const juce::Image* frameFor (juce::Point<int> rootSize, float scale);

    /** Counts the frames composed; changes whenever the frame's pixels do. */
    juce::uint32 getStep() const noexcept { return step; }

    /** The animation time (seconds within the day) the current frame shows. */
    double getFrameTime() const noexcept { return frameTime; }

    /** Drops the frame (the editor does when the skin stops animating). */
    void release();

    /** Composes the layers at `time` into `frame` (RGB or ARGB, any size: the content root's
        area at the frame's scale), exactly as a frame of the backdrop. `fieldFrame` lends its
        buffers to the DnB colour field's blend. For the backdrop and for tests. */
    static void compose (juce::Image& frame, double time, SkinFrame& fieldFrame);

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

    static Look currentLook();

    juce::Image frame;
    juce::Point<int> frameRootSize;
    float frameScale = 0.0f;
    double frameTime = 0.0;
    Look frameLook;
    bool stepOver = true;
    juce::uint32 step = 0;
    SkinFrame fieldFrame;
};
