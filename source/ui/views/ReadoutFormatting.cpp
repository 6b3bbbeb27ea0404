/*
 * Turns frequencies, levels and slopes into readout texts and values, and draws the shared readout
 * box; each function stands alone, with no state beyond the constants below.
 */
#include "ui/views/ReadoutFormatting.h"

#include "ui/look/Theme.h"

#include <cmath>

namespace
{
const char* const noteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

/** MIDI note 0 (C-1) lies at 8.176 Hz; anything lower has no name. */
constexpr float lowestNamedHz = 8.18f;
} // namespace

juce::String noteNameForFrequency (float hz)
{
    // The 8.18 Hz floor keeps the rounded note at 0 or above, so the name index and octave below
    // stay valid; NaN and infinities are turned away by the finite test.
    if (!std::isfinite (hz) || hz < lowestNamedHz)
        return {};

    // 440 Hz gives 69 exactly, named A (69 % 12 = 9) in octave 69 / 12 - 1 = 4; rounding to the
    // nearest note keeps the cents within -50..50.
    const auto midi = 12.0 * std::log2 ((double) hz / 440.0) + 69.0;
    const auto note = (int) std::lround (midi);
    const auto cents = (int) std::lround ((midi - note) * 100.0);

    auto text = juce::String (noteNames[note % 12]) + juce::String (note / 12 - 1);
    if (cents != 0)
        text << " " << (cents > 0 ? "+" : "") << cents << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));
    return text;
}

juce::String formatFrequency (float hz)
{
    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 2) + " kHz";
    return juce::String (juce::roundToInt (hz)) + " Hz";
}

juce::String formatSignedDb (float db, const juce::String& suffix)
{
    const auto rounded = std::round (db * 10.0f) / 10.0f + 0.0f; // + 0 turns -0 into 0
    return (rounded > 0.0f ? "+" : "") + juce::String (rounded, 1) + suffix;
}

float slopeBetween (float f1, float l1, float f2, float l2)
{
    if (f1 <= 0.0f || f2 <= 0.0f)
        return 0.0f;
    const auto octaves = std::log2 (f2 / f1);
    return std::abs (octaves) < 0.001f ? 0.0f : (l2 - l1) / octaves;
}

float levelAtFrequency (float hz, const std::vector<float>& curve, int fftSize, int numBins,
                        double sampleRate)
{
    if (curve.empty() || numBins < 2 || fftSize <= 0 || sampleRate <= 0.0)
        return 0.0f;

    const auto last = std::min ((int) curve.size(), numBins) - 1;
    // With a 48000 Hz rate and an FFT of 4096, a bin spans 11.72 Hz, so 1000 Hz lands on bin 85;
    // bin 0 and below fall back to bin 1.
    const auto bin = std::round ((double) hz / (sampleRate / fftSize));
    if (!(bin > 0.0)) // also NaN
        return curve[1 <= last ? 1 : 0];
    return curve[(size_t) (bin > last ? last : (int) bin)];
}

int measureTextWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Passing true makes trailing whitespace count in the width.
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

void drawReadoutBox (juce::Graphics& g, juce::Rectangle<float> box)
{
    g.setColour (juce::Colour (Theme::background).withAlpha ((juce::uint8) 230));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (Theme::outline).withAlpha ((juce::uint8) 128));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
}
