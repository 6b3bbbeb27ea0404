#pragma once

#include "ui/views/IFftSettings.h"
#include "ui/views/IVisualizerControls.h"

/** What the editor's display model drives in the spectrum view, through the view's one binder
    (`SpectrumBinder`): the shared controls, the peak hold, the analysis, the split layout, the
    brightness, the view options and the full-screen button. The getters report what was last
    set, so that the binder sets only what differs. None of them saves anything. Message thread.
*/
struct ISpectrumControls : IVisualizerControls, IFftSettings
{
    /** Whether the secondary curve is drawn, as last set. */
    virtual bool isSecondaryVisible() const = 0;

    /** Switches the infinite peak hold; either way the curves start again from the floor. */
    virtual void setInfinitePeak (bool enabled) = 0;
    virtual bool getInfinitePeak() const = 0;

    /** Primary in the upper half, secondary in the lower half. */
    virtual void setSplitSpectrum (bool split) = 0;

    /** Trace brightness, 0..2 (clamped). */
    virtual void setBrightness (float brightness) = 0;
    virtual float getBrightness() const = 0;

    /** The band strip above the plot (shown and clickable). */
    virtual void setBandHints (bool show) = 0;
    virtual bool getBandHints() const = 0;

    /** The piano strip under the plot, which takes 16 px of the plot's height. */
    virtual void setPianoKeyboard (bool show) = 0;

    /** Renders the curves at the display's physical resolution. */
    virtual void setHighDpi (bool enabled) = 0;
    virtual bool getHighDpi() const = 0;

    /** The full-screen button's state, without reporting a click (the window is full-screen or
        not already). */
    virtual void setFullscreenState (bool fullscreen) = 0;
};
