/*
 * Maps MIDI notes 0..127 onto a frequency axis and draws a piano strip from them: white-key
 * separators, black keys over them, C labels, and a highlight on the hovered key. A white key's
 * edge lies half a semitone from its note, or at the centre of an adjacent black key. A black key
 * spans `blackKeyHalfWidthSemitones` on each side of its note.
 */
#include "ui/views/PianoKeyboard.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int lowestNote = 0;
constexpr int highestNote = 127;
/** Keys narrower than this get no separator, C keys narrower than the next no label. */
constexpr float minSeparatedKeyWidth = 2.5f;
constexpr float minLabelledKeyWidth = 13.0f;

float noteOfFrequency (float hz)
{
    // 440 Hz gives note 69 and 880 Hz gives 81. The floor of 1e-6 keeps log2 away from zero or
    // negative input.
    return 12.0f * std::log2 (std::max (hz, 1.0e-6f) / 440.0f) + 69.0f;
}

float clampToAxis (const FrequencyAxis& axis, float hz)
{
    return std::max (axis.minHz, std::min (hz, axis.maxHz));
}

/** x of a frequency clamped to the axis range, in strip coordinates. */
float xOf (const FrequencyAxis& axis, juce::Rectangle<float> strip, float hz)
{
    // Clamping keeps keys that reach past the axis ends inside the strip.
    return axis.frequencyToX (clampToAxis (axis, hz), strip.getWidth()) + strip.getX();
}

float blackKeyEdgeHz (int note, float side)
{
    return midiNoteToHz ((float) note + side * PianoKeyboard::blackKeyHalfWidthSemitones);
}
} // namespace

float midiNoteToHz (float note)
{
    return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
}

bool isBlackKey (int midiNote)
{
    // The double modulo maps negative notes into 0..11 as well, so -1 becomes 11, a white key.
    switch (((midiNote % 12) + 12) % 12)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

float keyLowerEdgeHz (int midiNote)
{
    // D (62) has the black key 61 below it, so its edge is note 61. C (60) has the white key 59
    // below it, so its edge is 59.5. `keyUpperEdgeHz` mirrors this upward.
    return midiNoteToHz (isBlackKey (midiNote - 1) ? (float) (midiNote - 1) : (float) midiNote - 0.5f);
}

float keyUpperEdgeHz (int midiNote)
{
    return midiNoteToHz (isBlackKey (midiNote + 1) ? (float) (midiNote + 1) : (float) midiNote + 0.5f);
}

std::pair<int, int> pianoNoteRange (const FrequencyAxis& axis)
{
    // The range is widened by one note at each end. For 20 Hz..20 kHz, the notes are about 15.49
    // and 135.07, which gives 14 and 137, clamped to 127.
    return {std::clamp ((int) std::floor (noteOfFrequency (axis.minHz)) - 1, lowestNote, highestNote),
            std::clamp ((int) std::ceil (noteOfFrequency (axis.maxHz)) + 1, lowestNote, highestNote)};
}

void drawPianoStrip (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis)
{
    // The negated comparison also rejects a NaN bound.
    if (strip.getWidth() <= 0.0f || strip.getHeight() <= 0.0f || !(axis.minHz < axis.maxHz))
        return;

    g.setColour (PianoKeyboard::stripColour);
    g.fillRect (strip);

    const auto [lo, hi] = pianoNoteRange (axis);
    const auto blackHeight = PianoKeyboard::blackKeyHeightRatio * strip.getHeight();

    g.setColour (PianoKeyboard::separatorColour);
    for (int n = lo; n <= hi; ++n)
    {
        const auto upper = keyUpperEdgeHz (n);
        // Black keys get no separator because they are drawn over the white ones. A line at an
        // edge outside the axis would pile up at the clamped end.
        if (isBlackKey (n) || !(axis.minHz < upper && upper < axis.maxHz))
            continue;
        const auto x1 = xOf (axis, strip, keyLowerEdgeHz (n));
        const auto x2 = xOf (axis, strip, upper);
        // The x is rounded so the 1-pixel line falls on whole pixels.
        if (x2 - x1 >= minSeparatedKeyWidth)
            g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (x2), strip.getY(), 1.0f,
                                                strip.getHeight()));
    }

    g.setColour (PianoKeyboard::blackKeyColour);
    for (int n = lo; n <= hi; ++n)
    {
        if (!isBlackKey (n))
            continue;
        const auto a = blackKeyEdgeHz (n, -1.0f);
        const auto b = blackKeyEdgeHz (n, 1.0f);
        if (b <= axis.minHz || a >= axis.maxHz)
            continue;
        const auto x1 = xOf (axis, strip, a);
        // Even a very narrow black key stays at least 1 pixel wide.
        g.fillRect (juce::Rectangle<float> (x1, strip.getY(), std::max (1.0f, xOf (axis, strip, b) - x1),
                                            blackHeight));
    }

    // Labels need at least 5 units of white key below the black keys.
    if (strip.getHeight() - blackHeight < 5.0f)
        return;

    const auto labelHeight = std::min (strip.getHeight() - blackHeight + 3.0f, strip.getHeight());
    g.setFont (Typography::makeFont (std::min (labelHeight, 10.0f * Theme::textScale)));
    // Starts at the C at or below `lo`, which is never negative. For example, lo 14 starts at 12,
    // and the `n < lo` test then skips it.
    for (int n = lo - lo % 12; n <= hi; n += 12)
    {
        const auto lower = keyLowerEdgeHz (n), upper = keyUpperEdgeHz (n);
        if (n < lo || upper <= axis.minHz || lower >= axis.maxHz)
            continue;
        const auto x1 = xOf (axis, strip, lower);
        const auto x2 = xOf (axis, strip, upper);
        if (x2 - x1 < minLabelledKeyWidth)
            continue;
        // Octave numbering puts 60 at C4.
        g.drawText ("C" + juce::String (n / 12 - 1),
                    juce::Rectangle<float> (x1, strip.getBottom() - labelHeight, x2 - x1, labelHeight),
                    juce::Justification::centred, false);
    }
}

void drawHoveredPianoKey (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis,
                          float hz, juce::Colour colour)
{
    if (!(hz >= axis.minHz && hz <= axis.maxHz) || strip.isEmpty())
        return;

    // Rounds to the nearest note, so 450 Hz (about 69.39) gives A4, note 69.
    const auto n = std::clamp ((int) std::lround (noteOfFrequency (hz)), lowestNote, highestNote);
    const auto black = isBlackKey (n);
    const auto x1 = xOf (axis, strip, black ? blackKeyEdgeHz (n, -1.0f) : keyLowerEdgeHz (n));
    const auto x2 = xOf (axis, strip, black ? blackKeyEdgeHz (n, 1.0f) : keyUpperEdgeHz (n));
    const auto height = black ? PianoKeyboard::blackKeyHeightRatio * strip.getHeight() : strip.getHeight();

    g.setColour (colour.withAlpha (0.55f));
    // The key highlight is translucent, at least 2 pixels wide, and clipped to the strip.
    g.fillRect (
        juce::Rectangle<float> (x1, strip.getY(), std::max (2.0f, x2 - x1), height).getIntersection (strip));
    g.setColour (colour);
    // A full-colour line marks the exact hovered frequency.
    g.fillRect (juce::Rectangle<float> (
        (float) juce::roundToInt (axis.frequencyToX (hz, strip.getWidth()) + strip.getX()), strip.getY(),
        1.0f, strip.getHeight()));
}
