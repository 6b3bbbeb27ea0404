#pragma once

#include <algorithm>

/** The band of the plot a trace is drawn in, as a centre line and a half-height (logical
    units in the plot, pixels in the trace image). Without split view both traces share the
    whole height; with it the primary trace (and its reference) takes the upper half and the
    secondary trace the lower one. */
struct ScopeLane
{
    float centre, halfHeight;

    /** The lane of the primary or the secondary trace in a band from `top` of `height`. */
    static ScopeLane of (bool secondary, bool splitView, float top, float height) noexcept
    {
        if (!splitView)
            return {top + height / 2.0f, height / 2.0f};

        const auto quarter = height / 4.0f;
        return {top + (secondary ? 3.0f * quarter : quarter), quarter};
    }

    /** Where a sample lands at the vertical scale, kept inside the lane. */
    float sampleToY (float sample, float verticalScale) const noexcept
    {
        const auto y = centre - sample * halfHeight * verticalScale;
        return std::clamp (y, centre - halfHeight, centre + halfHeight);
    }

    /** The amplitude at y; 0 for a lane without height. */
    float yToAmplitude (float y, float verticalScale) const noexcept
    {
        const auto gain = halfHeight * verticalScale;
        return gain > 0.0f ? (centre - y) / gain : 0.0f;
    }
};
