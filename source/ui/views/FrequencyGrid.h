#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** A named frequency band of the strip above the spectrum plot (also the band-click table). */
struct FrequencyBand
{
    const char* name;
    float lowHz;
    float highHz;
};

/** "Sub", "Low", "Low-Mid", "Mid", "Hi-Mid", "High", "Air" from 20 Hz to 20 kHz. */
extern const std::array<FrequencyBand, 7> frequencyBands;

// Labelled grid values; each has a text list of the same order.
extern const std::array<float, 16> logLabelFrequencies;
extern const std::array<float, 17> linearLabelFrequencies;
extern const std::array<float, 19> levelGridValues;

/** The label texts ("1k", "+3", ...), built once. An index past the end gives "". */
const juce::StringArray& logFrequencyLabels();
const juce::StringArray& linearFrequencyLabels();
const juce::StringArray& levelLabels();

/** What the grid painters read: the layout, the axis and the colours of one rebuild. */
struct GridContext
{
    juce::Rectangle<float> plot;
    FrequencyAxis axis;
    juce::Colour gridColour;
    juce::Colour bandTextColour;
    juce::Colour highlightColour; ///< edges of the auditioned band
    juce::Colour labelColour;     ///< frequency and level label texts
    juce::Colour frameColour;     ///< outline around the plot
    int auditionedBand = -1;      ///< index into frequencyBands, -1 for none
    bool bandHints = false;
    int levelLabelColumnWidth = 40;
    int frequencyLabelAreaHeight = 26;
    int pianoStripHeight = 0; ///< 16 with the piano keyboard, else 0
    bool split = false;       ///< two stacked level scales

    /** The theme's grid colours: grid at alpha 0.5, band texts bright, the auditioned band in
        the accent, labels in the grid-label colour, the plot frame colour. Message thread. */
    void applyThemeColours();
};

/** The unlabelled grid frequencies inside the axis range, low to high: on the log scale 1..9,
    10..90, 100..900 Hz, every 500 Hz to 20 kHz; on the linear scale every 250 Hz to 20 kHz;
    then on both every 1 kHz up to the axis top (none above 20 kHz when the top is not finite,
    none above 400 kHz). */
std::vector<float> minorGridFrequencies (const FrequencyAxis& axis);

/** A labelled grid frequency and its text. */
struct GridLabel
{
    float hz;
    juce::String text;
};

/** The labelled frequencies of the axis's scale that lie inside its range. */
std::vector<GridLabel> labelledGridFrequencies (const FrequencyAxis& axis);

/*  The painters, in the order a grid image is built. All draw in logical coordinates and
    run on the message thread. */

/** The named bands above the plot (y 3..19) with separators and the auditioned band's edges;
    only when band hints are on. */
void drawBandLabels (juce::Graphics& g, const GridContext& context);

/** Unlabelled vertical lines at round frequencies, in the grid colour at 72 % alpha. */
void drawFrequencyGrid (juce::Graphics& g, const GridContext& context);

/** Labelled vertical lines with their texts under the plot (and under the piano strip). */
void drawFrequencyLabels (juce::Graphics& g, const GridContext& context);

/** Level lines of one plot band of the given top and height, labelled ones with their texts
    in the label column left of the plot. */
void drawLevelGrid (juce::Graphics& g, const GridContext& context, float top, float height);

/** The level grid of the whole plot: once, or per half with a separator when split. */
void drawLevelScales (juce::Graphics& g, const GridContext& context);

/** Everything of the grid that does not move, drawn through `g` in the view's coordinates:
    band strip, frequency lines and labels, level grid, piano strip, plot frame. */
void drawGrid (juce::Graphics& g, const GridContext& context);

/** Everything of the grid that does not move, rendered for a view of `width` x `height`
    logical pixels at `scale` physical pixels per unit with the view's pixel `phase` built in:
    band strip, frequency lines and labels, level grid, piano strip, plot frame. Draw it back
    with AudioVisualizerBase::drawCacheImage, or stretched with drawImageRegion. */
juce::Image renderGridImage (const GridContext& context, float width, float height, float scale,
                             juce::Point<float> phase);
