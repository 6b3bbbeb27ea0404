#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The spectrum view's hover readout: where the pointer is and what frequency and level lie
    there. Message thread. */
struct CursorReadout
{
    bool active = false;
    float x = 0.0f, y = 0.0f; ///< pointer position in view coordinates
    float hz = 0.0f;
    float db = 0.0f; ///< the level at the pointer's height, not clamped

    /** Activates the readout at the pointer. With `split` the level is read in the half under
        the pointer. */
    void update (float pointerX, float pointerY, const FrequencyAxis& axis, juce::Rectangle<float> plot,
                 bool split);
};

/** One spectrum curve as the readout marks it: displayed levels per bin, colour, and the plot
    band it is drawn in. */
struct ReadoutCurve
{
    const std::vector<float>* levels = nullptr;
    juce::Colour colour;
    juce::Rectangle<float> band;
};

/** The bin nearest to `hz`, kept within 1..numBins - 1. */
int readoutBin (float hz, int fftSize, int numBins, double sampleRate);

/** Crosshair through the pointer (one level line per half when split), in the dim text colour. */
void drawCursorCrosshair (juce::Graphics& g, const CursorReadout& readout, juce::Rectangle<float> plot,
                          const FrequencyAxis& axis, bool split);

/** A dot on each curve at the readout's bin. */
void drawCursorDots (juce::Graphics& g, const CursorReadout& readout, const FrequencyAxis& axis, int fftSize,
                     int numBins, double sampleRate, const std::vector<ReadoutCurve>& curves);

/** The text box near the pointer with the frequency, the level and the note, kept inside the
    plot. */
void drawCursorReadoutBox (juce::Graphics& g, const CursorReadout& readout, juce::Rectangle<float> plot);
