/*
 * Implements the axis mappings: x maps to frequency either linearly or by octaves above minHz, and
 * levels map linearly onto a band's height. Degenerate ranges give the left edge, minHz or the
 * band's top instead of dividing by zero. Only the position-to-frequency direction is clamped.
 */
#include "ui/views/FrequencyAxis.h"

#include <algorithm>
#include <cmath>

void FrequencyAxis::setFrequencyRange (float lowestHz, float highestHz) noexcept
{
    minHz = lowestHz;
    maxHz = highestHz;
    // A bound that is not positive makes octaves 0, which puts every log-scale frequency at x 0.
    octaves = lowestHz > 0.0f && highestHz > 0.0f ? std::log2 (highestHz / lowestHz) : 0.0f;
}

float FrequencyAxis::frequencyToX (float hz, float width) const noexcept
{
    if (hz <= 0.0f)
        return 0.0f;

    if (scale == linearScale)
    {
        const auto span = maxHz - minHz;
        return span <= 0.0f ? 0.0f : (hz - minHz) / span * width;
    }

    // E.g. on the default 20..20000 Hz axis with width 1000, 1 kHz lies log2 (50) / 9.966 ≈ 0.566
    // of the way, about 566 pixels.
    return octaves == 0.0f ? 0.0f : std::log2 (hz / minHz) / octaves * width;
}

float FrequencyAxis::xToFrequency (float x, float width) const noexcept
{
    if (width <= 0.0f)
        return minHz;

    return frequencyAtFraction (x / width);
}

float FrequencyAxis::frequencyAtFraction (float t) const noexcept
{
    if (scale == linearScale)
        return clampToRange (minHz + t * (maxHz - minHz));

    return clampToRange (minHz * std::exp2 (t * octaves));
}

float FrequencyAxis::levelToY (float db, float top, float height) const noexcept
{
    const auto span = maxDb - minDb;
    return span == 0.0f ? top : (1.0f - (db - minDb) / span) * height + top;
}

float FrequencyAxis::clampToRange (float hz) const noexcept
{
    // Not std::clamp: an axis whose bounds are crossed must not be undefined behaviour.
    return std::max (minHz, std::min (hz, maxHz));
}
