#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/*  Numbers and texts shared by the pointer readouts and overlays of the spectrum view and
    the waterfall. Message thread (the text helpers are pure and safe anywhere).
*/

/** Nearest equal-tempered note with its octave (MIDI 60 is "C4", 69 = 440 Hz) and, when not 0,
    the deviation in cents: "A4", "A4 +12¢", "C#3 -7¢". Empty below 8.18 Hz (MIDI note 0)
    and for non-finite input. */
juce::String noteNameForFrequency (float hz);

/** "1.25 kHz" (two decimals) from 1000 Hz up, else the rounded value: "440 Hz". */
juce::String formatFrequency (float hz);

/** The value rounded to 0.1 with one decimal, "+" in front when positive, then `suffix`. */
juce::String formatSignedDb (float db, const juce::String& suffix);

/** (l2 - l1) / log2 (f2 / f1) in dB per octave; 0 for non-positive frequencies or when they
    lie less than 0.001 octave apart. */
float slopeBetween (float f1, float l1, float f2, float l2);

/** The level of the bin nearest to `hz` in a curve of `numBins` bins from an FFT of `fftSize`
    at `sampleRate`, the bin kept within 1 .. min (curve size, numBins) - 1; 0 when the curve
    is empty, numBins < 2, or the size or rate is not positive. */
float levelAtFrequency (float hz, const std::vector<float>& curve, int fftSize, int numBins,
                        double sampleRate);

/** Width of the text's glyphs laid out in the font, rounded up. */
int measureTextWidth (const juce::Font& font, const juce::String& text);

/** The box behind every pointer readout: rounded (corner 4), the theme background at alpha
    230, outlined 1 px in the theme outline at alpha 128. */
void drawReadoutBox (juce::Graphics& g, juce::Rectangle<float> box);
