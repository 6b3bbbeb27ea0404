#pragma once

/** What the editor's display model drives in the waterfall, through the view's one binder
    (`WaterfallBinder`): the channel mode, the reference strip, freeze and the footer's four
    pills, and the brightness. The getters report what was last set, so that the binder sets
    only what differs. None of them saves anything. Message thread.
*/
struct IWaterfallControls
{
    virtual ~IWaterfallControls() = default;

    /** `ChannelMode` 0..3 (others give 0); a change restarts the history. */
    virtual void setChannelMode (int mode) = 0;

    /** The user's reference-trace switch; the reference strip shows while this and
        setGhostActive are both on. A change of the split restarts the history. */
    virtual void setGhostVisible (bool visible) = 0;

    /** Whether a reference signal is present; see setGhostVisible. */
    virtual void setGhostActive (bool active) = 0;

    /** Stops (true) or resumes analysis; the picture stays. */
    virtual void setFrozen (bool frozen) = 0;

    /** FFT order, clamped to 11..13 (2048..8192 points); a change restarts the history. */
    virtual void setFftOrder (int order) = 0;

    /** Rows per second, clamped to 1..1000. Keeps the history. */
    virtual void setScrollSpeed (int rowsPerSecond) = 0;
    virtual int getScrollSpeed() const = 0;

    /** Analyse with the reassigned engine (not in Tonal/Transient mode); a change restarts the
        history. */
    virtual void setReassign (bool reassign) = 0;

    /** 0 "JET", 1 "FIRE", 2 "VIRID", 3 "MONO"; clamped. */
    virtual void setColourMap (int map) = 0;

    /** Level gain of the rows drawn from now on, clamped to 0..2 (not finite: 1). */
    virtual void setBrightness (float brightness) = 0;
    virtual float getBrightness() const = 0;
};
