#include "ui/views/PianoKeyboard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
FrequencyAxis audibleAxis()
{
    FrequencyAxis axis;
    axis.setFrequencyRange (20.0f, 20000.0f);
    return axis;
}

float xOf (const FrequencyAxis& axis, juce::Rectangle<float> strip, float hz)
{
    return axis.frequencyToX (hz, strip.getWidth()) + strip.getX();
}
} // namespace

TEST (PianoKeyboard, KeysAndTheirEdges)
{
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ (isBlackKey (n), n % 12 == 1 || n % 12 == 3 || n % 12 == 6 || n % 12 == 8 || n % 12 == 10)
            << n;

    EXPECT_FLOAT_EQ (midiNoteToHz (69.0f), 440.0f);
    // C4: B3 below is white (half a semitone), C#4 above is black (its centre).
    EXPECT_FLOAT_EQ (keyLowerEdgeHz (60), midiNoteToHz (59.5f));
    EXPECT_FLOAT_EQ (keyUpperEdgeHz (60), midiNoteToHz (61.0f));
    // E4 (64): D#4 below is black, F4 above is white.
    EXPECT_FLOAT_EQ (keyLowerEdgeHz (64), midiNoteToHz (63.0f));
    EXPECT_FLOAT_EQ (keyUpperEdgeHz (64), midiNoteToHz (64.5f));
}

TEST (PianoKeyboard, NoteRangeReachesOneBeyondTheAxisWithinMidi)
{
    EXPECT_EQ (pianoNoteRange (audibleAxis()), std::make_pair (14, 127));

    FrequencyAxis narrow;
    narrow.setFrequencyRange (440.0f, 880.0f);
    EXPECT_EQ (pianoNoteRange (narrow), std::make_pair (68, 82));
}

TEST (PianoKeyboard, StripShowsWhiteAndBlackKeysWhereTheAxisPutsThem)
{
    const auto axis = audibleAxis();
    const juce::Rectangle<float> strip (40.0f, 400.0f, 1538.0f, 16.0f);
    juce::Image image (juce::Image::ARGB, 1600, 450, true);
    {
        juce::Graphics g (image);
        drawPianoStrip (g, strip, axis);
    }

    // C#4 is a black key over the top 62 % of the strip; below it the white keys C4 and D4
    // meet at a separator under its centre.
    const auto blackX = (int) xOf (axis, strip, midiNoteToHz (61.0f));
    EXPECT_EQ (image.getPixelAt (blackX, 402), PianoKeyboard::blackKeyColour);
    EXPECT_EQ (image.getPixelAt (blackX + 3, 414), PianoKeyboard::stripColour);
    EXPECT_NE (image.getPixelAt (juce::roundToInt (xOf (axis, strip, midiNoteToHz (61.0f))), 414),
               PianoKeyboard::stripColour);
    // The middle of D4's upper part is white-key colour.
    EXPECT_EQ (image.getPixelAt ((int) xOf (axis, strip, midiNoteToHz (62.0f)), 414),
               PianoKeyboard::stripColour);
    EXPECT_EQ (image.getPixelAt (100, 399).getAlpha(), 0); // nothing outside the strip

    // A wide strip separates every white key from the next.
    const auto eUpper = juce::roundToInt (xOf (axis, strip, keyUpperEdgeHz (76)));
    EXPECT_NE (image.getPixelAt (eUpper, 414), PianoKeyboard::stripColour);
}

TEST (PianoKeyboard, NarrowKeysGetNeitherSeparatorsNorLabels)
{
    const auto axis = audibleAxis();
    const juce::Rectangle<float> strip (10.0f, 10.0f, 140.0f, 16.0f); // no white key 2.5 px wide
    juce::Image image (juce::Image::ARGB, 170, 40, true);
    {
        juce::Graphics g (image);
        drawPianoStrip (g, strip, axis);
    }
    for (int x = 10; x < 150; ++x)
        ASSERT_EQ (image.getPixelAt (x, 24), PianoKeyboard::stripColour) << x;
}

TEST (PianoKeyboard, HoveredKeyIsHighlightedWithALineAtTheFrequency)
{
    const auto axis = audibleAxis();
    const juce::Rectangle<float> strip (40.0f, 400.0f, 1538.0f, 16.0f);
    juce::Image image (juce::Image::ARGB, 1600, 450, true);
    {
        juce::Graphics g (image);
        drawPianoStrip (g, strip, axis);
        drawHoveredPianoKey (g, strip, axis, 445.0f, juce::Colours::red);
        drawHoveredPianoKey (g, strip, axis, 25000.0f, juce::Colours::blue); // outside: nothing
    }

    const auto lineX = juce::roundToInt (xOf (axis, strip, 445.0f));
    EXPECT_EQ (image.getPixelAt (lineX, 405), juce::Colours::red);
    // A4 is a white key: the highlight reaches the bottom of the strip beside the line.
    const auto keyPixel = image.getPixelAt ((int) xOf (axis, strip, keyLowerEdgeHz (69)) + 2, 414);
    EXPECT_GT (keyPixel.getRed(), 180);
    EXPECT_LT (keyPixel.getGreen(), 140);
    for (int y = 400; y < 416; ++y)
        EXPECT_LT (image.getPixelAt (1576, y).getBlue(), 200);
}
