/*
 * Checks the text and number helpers behind the analyser's readouts: note names with cents,
 * frequency and signed level strings, slope between two points, the level read from a spectrum
 * curve at a frequency, and text width in pixels. Each test feeds fixed inputs and compares them
 * with exact expected results, including the edge cases where a helper returns an empty string or
 * zero.
 */
#include "ui/look/Typography.h"
#include "ui/views/ReadoutFormatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Suffix placed after the cent offset in expected note names.
const juce::String cent (juce::CharPointer_UTF8 ("\xc2\xa2"));
}

TEST (ReadoutFormatting, NoteNamesWithOctaveAndCents)
{
    struct Case
    {
        float hz;
        juce::String expected;
    };
    // Off-pitch inputs scale a note's frequency by 2^(cents/1200); a zero offset prints no cents,
    // and 8.17 Hz, zero and non-finite input give an empty string.
    const Case cases[] = {
        {440.0f, "A4"},
        {261.63f, "C4"},
        {440.0f * std::exp2 (12.0f / 1200.0f), "A4 +12" + cent},
        {138.59f * std::exp2 (-7.0f / 1200.0f), "C#3 -7" + cent},
        {8.2f, "C-1 +5" + cent},
        {8.17f, ""},
        {0.0f, ""},
        {std::numeric_limits<float>::quiet_NaN(), ""},
        {std::numeric_limits<float>::infinity(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (noteNameForFrequency (c.hz), c.expected) << c.hz;
}

TEST (ReadoutFormatting, FrequencyAndSignedLevelTexts)
{
    EXPECT_EQ (formatFrequency (440.4f), "440 Hz");
    // 999.6 rounds to 1000 yet stays in Hz; only input of 1000 or more switches to kHz with two
    // decimals.
    EXPECT_EQ (formatFrequency (999.6f), "1000 Hz");
    EXPECT_EQ (formatFrequency (1000.0f), "1.00 kHz");
    EXPECT_EQ (formatFrequency (12345.0f), "12.35 kHz");

    EXPECT_EQ (formatSignedDb (6.04f, " dB"), "+6.0 dB");
    EXPECT_EQ (formatSignedDb (-6.0f, " dB/oct"), "-6.0 dB/oct");
    // A value that rounds to zero carries no sign.
    EXPECT_EQ (formatSignedDb (-0.04f, " dB"), "0.0 dB");
    EXPECT_EQ (formatSignedDb (0.0f, ""), "0.0");
}

TEST (ReadoutFormatting, SlopeBetweenTwoPoints)
{
    EXPECT_FLOAT_EQ (slopeBetween (1000.0f, -20.0f, 2000.0f, -26.0f), -6.0f);
    EXPECT_FLOAT_EQ (slopeBetween (2000.0f, -26.0f, 1000.0f, -20.0f), -6.0f);
    // 100 to 400 Hz is two octaves, so a 10 dB rise gives 5 dB per octave.
    EXPECT_FLOAT_EQ (slopeBetween (100.0f, -40.0f, 400.0f, -30.0f), 5.0f);
    EXPECT_EQ (slopeBetween (1000.0f, -20.0f, 1000.0f, -10.0f), 0.0f);
    EXPECT_EQ (slopeBetween (0.0f, -20.0f, 1000.0f, -10.0f), 0.0f);
    EXPECT_EQ (slopeBetween (1000.0f, -20.0f, -5.0f, -10.0f), 0.0f);
}

TEST (ReadoutFormatting, LevelAtFrequencyReadsTheNearestBinWithinTheCurve)
{
    // 1024-point FFT at 48 kHz: 46.875 Hz per bin; the curve holds its bin index as level.
    std::vector<float> curve (513);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = (float) i;

    // 1000 / 46.875 is about 21.3, read as bin 21; lower results clamp to bin 1 and higher ones to
    // the last of numBins bins.
    EXPECT_EQ (levelAtFrequency (1000.0f, curve, 1024, 513, 48000.0), 21.0f);
    EXPECT_EQ (levelAtFrequency (10.0f, curve, 1024, 513, 48000.0), 1.0f); // bin 0 is never read
    EXPECT_EQ (levelAtFrequency (30000.0f, curve, 1024, 513, 48000.0), 512.0f);
    EXPECT_EQ (levelAtFrequency (30000.0f, curve, 1024, 300, 48000.0), 299.0f);
    EXPECT_EQ (levelAtFrequency (1000.0f, {}, 1024, 513, 48000.0), 0.0f);
    EXPECT_EQ (levelAtFrequency (1000.0f, curve, 1024, 1, 48000.0), 0.0f);
    EXPECT_EQ (levelAtFrequency (1000.0f, curve, 0, 513, 48000.0), 0.0f);
    EXPECT_EQ (levelAtFrequency (1000.0f, curve, 1024, 513, 0.0), 0.0f);
    // A one-element curve yields its only value, so the index is also clamped to the curve's
    // length.
    EXPECT_EQ (levelAtFrequency (1000.0f, std::vector<float> {7.0f}, 1024, 513, 48000.0), 7.0f);
}

TEST (ReadoutFormatting, TextWidthGrowsWithTheText)
{
    const auto font = Typography::makeFont (14.0f);
    EXPECT_EQ (measureTextWidth (font, ""), 0);
    const auto one = measureTextWidth (font, "0");
    const auto four = measureTextWidth (font, "0000");
    EXPECT_GT (one, 0);
    EXPECT_GT (four, 3 * one);
    // The measured width is at most one pixel above the rounded-up typographic width.
    EXPECT_LE (four, (int) std::ceil (Typography::stringWidth (font, "0000")) + 1);
}
