#pragma once

/** Live controls shared by the spectrum and oscilloscope views, used by the footer,
    the keyboard shortcuts and the editor. Message thread.
*/
struct IVisualizerControls
{
    virtual ~IVisualizerControls() = default;

    /** Shows or hides the primary trace (mid, left, tonal or mono by channel mode). */
    virtual void setPrimaryVisible (bool visible) = 0;

    /** Shows or hides the secondary trace. */
    virtual void setSecondaryVisible (bool visible) = 0;

    /** The user's switch for the reference ("ghost") trace. It is drawn only while a
        reference signal is also present (setGhostActive). */
    virtual void setGhostVisible (bool visible) = 0;

    /** Freezes the display; analysis pauses while frozen. */
    virtual void setFrozen (bool frozen) = 0;

    /** ChannelMode: 0 Mid/Side, 1 Left/Right, 2 Tonal/Transient, 3 Mono (L+R); any
        other value is taken as 0. */
    virtual void setChannelMode (int mode) = 0;

    /** Whether the processor currently has a reference signal (polled by the editor). */
    virtual void setGhostActive (bool active) = 0;
};
