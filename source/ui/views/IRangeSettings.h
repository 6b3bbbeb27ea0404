#pragma once

/** The plot ranges of a spectrum display. Message thread. */
struct IRangeSettings
{
    virtual ~IRangeSettings() = default;

    /** Level range in dB. The lower bound is also the analysis floor; the upper bound is
        raised to at least minDb + 1. */
    virtual void setLevelRange (float minDb, float maxDb) = 0;

    /** Requested frequency range in Hz; the lower bound is raised to at least 1 Hz. The
        top shown may differ (following Nyquist, non-finite or very high values). */
    virtual void setFrequencyRange (float minHz, float maxHz) = 0;

    virtual float getMinDb() const = 0;
    virtual float getMaxDb() const = 0;
    virtual float getMinFrequency() const = 0;

    /** The requested upper frequency, as set; see getEffectiveMaxFrequency for the top shown. */
    virtual float getMaxFrequency() const = 0;

    /** When on, the axis ends at half the sample rate instead of the requested maximum. */
    virtual void setFollowNyquist (bool follow) = 0;
    virtual bool getFollowNyquist() const = 0;

    /** The upper frequency the axis actually shows, in Hz. */
    virtual float getEffectiveMaxFrequency() const = 0;
};
