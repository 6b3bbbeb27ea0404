/*
 * Turns a pointer position over the spectrum plot into a frequency and a level, then draws the
 * hover marks from that state: a crosshair, a dot on each curve at the matching bin, and a text
 * box. update fills the CursorReadout that the draw functions only read, so it must run before
 * they paint. readoutBin links the readout's frequency to an index into each curve's levels. All
 * positions are in view coordinates; with a split plot the level is read in the half under the
 * pointer, and its line is drawn in both halves.
 */
#include "ui/views/CursorReadout.h"

#include "ui/views/ReadoutFormatting.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <cmath>

namespace
{
constexpr float cursorReadoutTextHeight = 14.0f;
constexpr int minBoxWidth = 146;
constexpr float pointerGapX = 12.0f;
constexpr float pointerGapY = 8.0f;

// From 1 kHz up the text has two decimals, e.g. 1234.5 Hz gives "1.23 kHz". Below that the Hz are
// truncated, not rounded, so 999.9 Hz shows "999 Hz".
juce::String readoutFrequencyText (float hz)
{
    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 2) + " kHz";
    return juce::String ((int) hz) + " Hz";
}
} // namespace

void CursorReadout::update (float pointerX, float pointerY, const FrequencyAxis& axis,
                            juce::Rectangle<float> plot, bool split)
{
    x = pointerX;
    y = pointerY;
    active = true;
    // The frequency comes from the pointer's offset inside the plot. xToFrequency clamps it to the
    // axis range even when the pointer is left or right of the plot.
    hz = axis.xToFrequency (pointerX - plot.getX(), plot.getWidth());

    auto top = plot.getY();
    auto height = plot.getHeight();
    // Each half holds a full level scale. A pointer at or below the middle reads the lower half,
    // so top moves down by one half.
    if (split)
    {
        height /= 2.0f;
        if (pointerY >= plot.getY() + height)
            top += height;
    }
    // The level is linear over the band: its top gives maxDb and its bottom minDb. E.g. with
    // -100..0 dB, height 200 and the pointer 50 below top: -100 + 0.75 * 100 = -25 dB. A zero
    // height gives minDb instead of a division by zero.
    db = height == 0.0f ? axis.minDb
                        : axis.minDb + (1.0f - (pointerY - top) / height) * (axis.maxDb - axis.minDb);
}

int readoutBin (float hz, int fftSize, int numBins, double sampleRate)
{
    // A bin is sampleRate / fftSize Hz wide. E.g. 1000 Hz at 48 kHz with fftSize 4096 gives 1000 /
    // 11.72 ≈ 85.3, rounded to bin 85. With no rate or no size the bin falls back to 1.
    const auto bin =
        sampleRate > 0.0 && fftSize > 0 ? std::round ((double) hz / (sampleRate / fftSize)) : 1.0;
    // A NaN or infinite quotient also becomes 1, and the result is clamped to 1..numBins - 1, so
    // bin 0 is never returned. With fewer than three bins the upper limit is 1 as well.
    return (int) juce::jlimit (1.0, (double) std::max (1, numBins - 1), std::isfinite (bin) ? bin : 1.0);
}

void drawCursorCrosshair (juce::Graphics& g, const CursorReadout& readout, juce::Rectangle<float> plot,
                          const FrequencyAxis& axis, bool split)
{
    g.setColour (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 102));
    g.fillRect (juce::Rectangle<float> ((float) (int) readout.x, plot.getY(), 1.0f, plot.getHeight()));

    const auto horizontal = [&] (float y)
    { g.fillRect (juce::Rectangle<float> (plot.getX(), y, plot.getWidth(), 1.0f)); };
    // Split: the same level is drawn in both halves through levelToY, not at the pointer's y, so
    // each half shows its own line at the matching level.
    if (!split)
    {
        horizontal (readout.y);
        return;
    }
    const auto half = plot.getHeight() / 2.0f;
    horizontal (axis.levelToY (readout.db, plot.getY(), half));
    horizontal (axis.levelToY (readout.db, plot.getY() + half, half));
}

void drawCursorDots (juce::Graphics& g, const CursorReadout& readout, const FrequencyAxis& axis, int fftSize,
                     int numBins, double sampleRate, const std::vector<ReadoutCurve>& curves)
{
    const auto bin = (size_t) readoutBin (readout.hz, fftSize, numBins, sampleRate);
    for (const auto& curve : curves)
    {
        // A curve without levels, or one too short for the bin, gets no dot.
        if (curve.levels == nullptr || bin >= curve.levels->size())
            continue;
        // The dot's y uses the curve's own band, so in a split plot each curve marks its own half.
        // Its x stays at the pointer, not at the bin's centre.
        const auto y = axis.levelToY ((*curve.levels)[bin], curve.band.getY(), curve.band.getHeight());
        g.setColour (curve.colour.withAlpha ((juce::uint8) 230));
        g.fillEllipse (readout.x - 3.0f, y - 3.0f, 6.0f, 6.0f);
    }
}

void drawCursorReadoutBox (juce::Graphics& g, const CursorReadout& readout, juce::Rectangle<float> plot)
{
    const juce::String lines[] = {readoutFrequencyText (readout.hz), juce::String (readout.db, 1) + " dB",
                                  noteNameForFrequency (readout.hz)};
    const auto font = Typography::makeFont (cursorReadoutTextHeight * Theme::textScale);
    const auto lineHeight = (int) std::ceil (font.getHeight());

    int widest = 0;
    for (const auto& line : lines)
        widest = std::max (widest, measureTextWidth (font, line));
    // The box is the widest line plus 10 on each side, but at least 146 wide. columnWidth is the
    // text width inside it, e.g. a widest line of 90 gives a 146 box and a 126 column.
    const auto w = (float) std::max (widest + 20, minBoxWidth);
    const auto h = (float) (3 * lineHeight + 26);
    const auto columnWidth = widest + 20 > minBoxWidth ? widest : minBoxWidth - 20;

    // The box goes right of and above the pointer. If it would pass the plot's right edge it flips
    // to the pointer's left; then both coordinates are clamped against the plot's edges.
    auto x = readout.x + pointerGapX;
    if (x + w > plot.getRight())
        x = readout.x - w - pointerGapX;
    x = x < plot.getX() ? plot.getX() : std::min (x, plot.getRight() - w);
    auto y = readout.y - h - pointerGapY;
    y = y < plot.getY() ? plot.getY() : std::min (y, plot.getBottom() - h);

    drawReadoutBox (g, {x, y, w, h});
    g.setFont (font);
    const juce::Colour colours[] = {juce::Colour (Theme::text), juce::Colour (Theme::text),
                                    juce::Colour (Theme::primaryTrace)};
    for (int i = 0; i < 3; ++i)
    {
        g.setColour (colours[i]);
        // Rows start 7 below the box top and are lineHeight + 4 apart. A line that does not fit
        // the column ends in an ellipsis.
        g.drawText (lines[i], (int) x + 10, (int) y + 7 + i * (lineHeight + 4), columnWidth, lineHeight + 4,
                    juce::Justification::centredLeft, true);
    }
}
