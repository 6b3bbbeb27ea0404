#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>

/*  The piano keyboard strip under the spectrum plot: MIDI notes 0..127 in equal temperament
    (note 69 = 440 Hz) laid on the frequency axis, white keys reaching to the middle of their
    black neighbours. Message thread.
*/
namespace PianoKeyboard
{
/** Height of the strip under the plot, in logical pixels. */
constexpr float stripHeight = 16.0f;
/** Black keys cover this share of the strip height and ±0.34 semitone. */
constexpr float blackKeyHeightRatio = 0.62f;
constexpr float blackKeyHalfWidthSemitones = 0.34f;

const juce::Colour stripColour {0xff8da492};
const juce::Colour separatorColour {0x66091209};
const juce::Colour blackKeyColour {0xff0f1d15};
} // namespace PianoKeyboard

/** Frequency of a (possibly fractional) MIDI note number. */
float midiNoteToHz (float note);

/** True for the notes C#, D#, F#, G#, A# of any octave. */
bool isBlackKey (int midiNote);

/** Lower and upper edges of a key in Hz: a white key reaches to the middle of a black
    neighbour (else half a semitone); a black key's edges are its neighbours' centres. */
float keyLowerEdgeHz (int midiNote);
float keyUpperEdgeHz (int midiNote);

/** The notes the strip considers for an axis: one beyond each end of the range, within 0..127
    (first and last, inclusive). */
std::pair<int, int> pianoNoteRange (const FrequencyAxis& axis);

/** The keyboard over the strip: key colour, white-key separators, black keys and "C<n>" octave
    labels, skipping what would be too narrow to read. Nothing for an empty strip or axis. */
void drawPianoStrip (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis);

/** The key under the pointer's frequency, filled in `colour` at alpha 0.55 over the strip, with a
    full-colour line at the exact frequency. Nothing when hz lies outside the axis range. */
void drawHoveredPianoKey (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis,
                          float hz, juce::Colour colour);
