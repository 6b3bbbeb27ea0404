#pragma once

#include "ui/views/FrequencyAxis.h"
#include "ui/views/WaterfallRowStrip.h"

#include <juce_graphics/juce_graphics.h>

/** What the waterfall draws around and over its history strips: the frequency grid with its
    labels, a time axis per strip, the colour legend and the pointer readout box.

    Paint-only functions of plain values; message thread (they use the shared fonts).
*/
namespace WaterfallDecorations
{
/** Seconds between two time-axis ticks: the first of 0.1, 0.25, 0.5, 1, 2, 5, 10 and 30 s
    that spans at least 28 rows (one row is one logical pixel), else 30. */
double timeStepSeconds (int rowsPerSecond) noexcept;

/** Text of a tick `seconds` into the past for a given step: "0.25s", "0.5s", "1s", "10s". */
juce::String timeLabel (double seconds, double step);

/** Minor and labelled frequency lines over the whole plot and their labels below it. */
void drawFrequencyGrid (juce::Graphics& g, const FrequencyAxis& axis, juce::Rectangle<int> plot,
                        juce::Colour gridColour, juce::Colour labelColour);

/** Ticks and labels left of one strip, from its top (now) downwards; `labelNow` puts "0s"
    at the top tick (the main strip) or leaves it bare (the reference strip). */
void drawTimeAxis (juce::Graphics& g, juce::Rectangle<int> strip, int rowsPerSecond, bool labelNow,
                   juce::Colour gridColour, juce::Colour labelColour);

/** The level-to-colour bar above the plot's top-right corner at the current brightness,
    left out when the plot is too narrow or too close to the top. */
void drawLegend (juce::Graphics& g, juce::Rectangle<int> plot, float minDb, float maxDb, float brightness,
                 const WaterfallRowStrip::ColourTable& colours, juce::Colour gridColour,
                 juce::Colour labelColour);

/** Where drawReadout puts its box for these lines and this pointer (the outline's half pixel
    not included). */
juce::Rectangle<float> readoutBox (const juce::StringArray& lines, juce::Point<float> pointer,
                                   juce::Rectangle<int> plot);

/** The pointer readout: four lines in a box beside the pointer, kept inside the plot. */
void drawReadout (juce::Graphics& g, const juce::StringArray& lines, juce::Point<float> pointer,
                  juce::Rectangle<int> plot);
} // namespace WaterfallDecorations
