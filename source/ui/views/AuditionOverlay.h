#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Q of the audition filter for a pointer `dy` pixels below the plot top in a plot `height`
    high: 10 at the top, 0.5 at the bottom, held at the limits beyond. */
float auditionQFromY (float dy, float height);

/** The response curve of the audition band-pass while the user drags it over the spectrum,
    with a label of its centre and Q. Message thread. */
struct AuditionOverlay
{
    bool active = false; ///< shared with the gesture code
    float centreHz = 1000.0f;
    float q = 1.0f;
    juce::Path response; ///< plot-local coordinates
    juce::String label;
    int labelWidth = 0;
    juce::Colour colour; ///< set from the theme's bright text colour

    /** Starts at the pointer: centre from x, Q from y. */
    void begin (juce::Point<float> p, juce::Rectangle<float> plot, const FrequencyAxis& axis);

    /** Follows the pointer while active, held inside the plot. */
    void update (juce::Point<float> p, juce::Rectangle<float> plot, const FrequencyAxis& axis);

    void clear();

    /** Level of the band-pass in dB at `hz` (0 at the centre). */
    float responseDb (float hz) const;

    /** Fills and strokes the response over the plot and draws the label above 0 dB on a box
        of `labelBackground`. Only while active with a response. */
    void draw (juce::Graphics& g, juce::Rectangle<float> plot, const FrequencyAxis& axis,
               juce::Colour labelBackground);

private:
    void setFromPointer (juce::Point<float> p, juce::Rectangle<float> plot, const FrequencyAxis& axis);
    void buildLabel();
    void buildResponsePath (juce::Rectangle<float> plot, const FrequencyAxis& axis);

    std::optional<juce::Font> labelFont;
};
