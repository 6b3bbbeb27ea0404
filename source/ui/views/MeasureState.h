#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A two-point measurement dragged across the spectrum: from where the drag began to where the
    pointer is. Message thread. */
struct MeasureState
{
    /** Horizontal travel after which a drag counts as a measurement. */
    static constexpr float minDragPixels = 3.0f;

    bool active = false;
    bool moved = false;     ///< set once the drag has covered 3 px horizontally, then kept
    bool secondary = false; ///< measures the secondary curve instead of the primary
    juce::Point<float> start, current;

    void begin (juce::Point<float> p, bool measureSecondary);

    /** Follows the pointer while active; returns `moved`. */
    bool update (juce::Point<float> p);
};

/** The measured line between the two points on the measured curve, dashed level and frequency
    guides, and a box with both points, their difference and the slope in dB per octave. Only
    once the drag has moved and when the plot has a size. */
void drawMeasureOverlay (juce::Graphics& g, const MeasureState& state, juce::Rectangle<float> plot,
                         const FrequencyAxis& axis, int fftSize, int numBins, double sampleRate, bool split,
                         const std::vector<float>& primaryCurve, const std::vector<float>& secondaryCurve,
                         juce::Colour traceColour);
