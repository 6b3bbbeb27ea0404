#pragma once

/** A view's plot ranges and the mappings between frequency, level and position.

    Plain value type, any thread. The owner keeps `octaves` equal to log2 (maxHz / minHz)
    (setFrequencyRange does that) and maxHz at least minHz + 1.
*/
struct FrequencyAxis
{
    static constexpr int logarithmicScale = 0;
    static constexpr int linearScale = 1;

    float minHz = 20.0f;
    float maxHz = 20000.0f;
    float octaves = 9.9657842846620870f; // log2 (20000 / 20)
    float minDb = -100.0f;
    float maxDb = 0.0f;
    int scale = logarithmicScale; // 1 linear, anything else logarithmic

    /** Sets both bounds in Hz and the octave count that goes with them. */
    void setFrequencyRange (float lowestHz, float highestHz) noexcept;

    /** Offset in pixels of a frequency from the plot's left edge for a plot `width` wide.
        0 for hz <= 0; not clamped, so frequencies outside the range map outside 0..width.
    */
    float frequencyToX (float hz, float width) const noexcept;

    /** The inverse of frequencyToX, clamped to minHz..maxHz; minHz when width <= 0. */
    float xToFrequency (float x, float width) const noexcept;

    /** The frequency at fraction t (0 left .. 1 right) of the axis, clamped to minHz..maxHz. */
    float frequencyAtFraction (float t) const noexcept;

    /** y of a level in a plot band of the given top and height: maxDb at the top, minDb at the
        bottom; the top itself when the level range is empty. Not clamped.
    */
    float levelToY (float db, float top, float height) const noexcept;

private:
    float clampToRange (float hz) const noexcept;
};
