#pragma once

#include "ui/views/IColorSettings.h"
#include "ui/views/IRangeSettings.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/SpectrumDisplaySettings.h"

/** The spectrum view's persisted display settings, used by the preference pages and the
    settings reader and writer. IRangeSettings comes first so its operations head the
    table. Message thread.
*/
struct ISpectrumDisplaySettings : IRangeSettings, IColorSettings, IReferenceLineSettings
{
    /** 0 no fill, 1 faded, 2 solid; any other value draws no fill. */
    virtual void setFillMode (int mode) = 0;
    virtual int getFillMode() const = 0;

    /** The value box of the hover readout. */
    virtual void setShowTooltip (bool show) = 0;
    virtual bool getShowTooltip() const = 0;

    /** Lets the display glide between analysis frames. */
    virtual void setInterpolation (bool enabled) = 0;
    virtual bool getInterpolation() const = 0;

    /** Thins the curve paths to a 1-pixel tolerance. */
    virtual void setCurveSimplify (bool enabled) = 0;
    virtual bool getCurveSimplify() const = 0;

    virtual void setLinearFrequencyScale (bool linear) = 0;
    virtual bool getLinearFrequencyScale() const = 0;

    /** Every display value of the view at once, those the display model sets through
        `ISpectrumControls` (the analysis, the brightness, the split layout, the high-resolution
        drawing) included: a preference page's snapshot. */
    virtual SpectrumDisplaySettings getDisplaySettings() const = 0;

    /** Puts every value back at once (a page's Cancel or Reset): each value that differs from
        the present one goes through its setter, clamped and with its effects as if set alone;
        values already in place are left alone, so an unchanged FFT order keeps the analysis
        running. */
    virtual void applyDisplaySettings (const SpectrumDisplaySettings& settings) = 0;
};
