#pragma once

#include "ui/views/FrequencyAxis.h"
#include "ui/views/ReferenceLine.h"

#include <array>

/** The spectrum view's guide lines: six slots of which the first `count` are in use.
    Message thread.

    Slots past the count always hold the default line of their own index, so a line that is
    dropped and later regrown comes back as "Line <n>", not with its old values.
*/
struct ReferenceLineSet
{
    static constexpr int maxLines = 6;

    std::array<ReferenceLine, maxLines> lines;
    int count = 0;

    /** The four default lines, then "Line 5" and "Line 6" (enabled, flat at -30 dB) in the
        unused slots; count 4. */
    void initDefaults();

    /** A set as initDefaults leaves it. */
    static ReferenceLineSet makeDefaultSet();

    /** Slope 0, anchor -30 dB, palette colour of max (index, 0) mod 6, "Line <index + 1>",
        enabled. */
    static ReferenceLine makeDefault (int index);

    /** Appends a default line and returns its index; -1 (and nothing changes) when all six are
        in use. */
    int add();

    /** Count clamped to 0..6; new lines and dropped slots become their index's default. */
    void setCount (int newCount);

    /** Removes a line in use, moving the later ones up; ignored for any other index. */
    void remove (int index);

    /** The line in use at `index`, or null outside 0..count - 1. */
    ReferenceLine* find (int index) noexcept;
    const ReferenceLine* find (int index) const noexcept;

    /** The same count and the same lines in use (the spare slots are not compared). */
    bool operator== (const ReferenceLineSet& other) const noexcept;
    bool operator!= (const ReferenceLineSet& other) const noexcept { return !(*this == other); }
};

/** Strokes every enabled line in use over the plot (in each half when split) and draws the
    legend of the labelled ones in the plot's top-left corner, ordered as the lines lie at the
    left edge. `displaySlopeDbPerOct` is the tilt the spectrum is shown with. */
void drawReferenceLines (const ReferenceLineSet& set, juce::Graphics& g, juce::Rectangle<float> plot,
                         const FrequencyAxis& axis, float displaySlopeDbPerOct, bool split);

/** The lines of one plot band (top and height), sampled at 257 points across the axis; parts
    outside the band are left out, not run along its edge. */
void sampleReferenceLine (const ReferenceLineSet& set, juce::Graphics& g, juce::Rectangle<float> band,
                          const FrequencyAxis& axis, float displaySlopeDbPerOct);
