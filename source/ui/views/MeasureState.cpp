/*
 * Implements the two-point spectrum measurement and its drawing. begin records where a drag
 * starts, update follows the pointer and latches once it has travelled far enough horizontally,
 * and drawMeasureOverlay reads that state only while painting. The overlay maps both x positions
 * to frequencies through the FrequencyAxis, reads the chosen curve's level at each, and turns the
 * levels into y within the whole plot or one split half. It then draws guides, the measured line,
 * end dots and a four-line readout box placed beside the pointer.
 */
#include "ui/views/MeasureState.h"

#include "ui/views/ReadoutFormatting.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <cmath>

// Clearing moved here means every new drag must again cover minDragPixels before the overlay
// appears; start and current both take p, so the span begins with zero width.
void MeasureState::begin (juce::Point<float> p, bool measureSecondary)
{
    active = true;
    secondary = measureSecondary;
    start = current = p;
    moved = false;
}

bool MeasureState::update (juce::Point<float> p)
{
    // While no measurement is active, the point is ignored and the previous moved flag is returned
    // unchanged.
    if (!active)
        return moved;
    current = p;
    // Only horizontal travel counts, and the flag stays set once reached: start.x 100 and
    // current.x 103 set it, and moving back to 101 keeps it set.
    moved = moved || std::abs (current.x - start.x) >= minDragPixels;
    return moved;
}

namespace
{
// Text height before theme scaling, and the gaps that keep the readout box clear of the pointer.
constexpr float measureStateTextHeight = 14.0f;
constexpr float measureStatePointerGapX = 12.0f;
constexpr float measureStatePointerGapY = 8.0f;

juce::String pointText (float hz, float db)
{
    // Frequency and level are separated by three spaces, and the level is given with one decimal.
    return formatFrequency (hz) + "   " + juce::String (db, 1) + " dB";
}

/** Where the text box goes: right of the end point when measuring rightwards, else left, and
    always inside the plot. */
juce::Point<float> placeBox (juce::Point<float> end, float x1, float w, float h, juce::Rectangle<float> plot)
{
    // Example: plot 0..500, w 120, end.x 450, measuring rightwards gives x 462; 462 + 120 passes
    // 500, so the box flips to 450 - 120 - 12 = 318.
    auto x = x1 <= end.x ? end.x + measureStatePointerGapX : end.x - w - measureStatePointerGapX;
    if (x + w > plot.getRight())
        x = end.x - w - measureStatePointerGapX;
    // If the left placement falls off the plot, the right side is used when it starts inside the
    // plot; otherwise the box is pinned to the plot's left edge.
    if (x < plot.getX())
        x = end.x + measureStatePointerGapX >= plot.getX() ? end.x + measureStatePointerGapX : plot.getX();
    // This last cap keeps the right edge inside the plot. When the plot is narrower than the box,
    // the max pins it to the plot's left edge instead.
    x = std::min (x, std::max (plot.getX(), plot.getRight() - w));

    // The box sits above the pointer by the gap and is clamped into the plot; the max keeps the
    // upper limit from falling below the lower one when the box is taller than the plot.
    const auto y =
        juce::jlimit (plot.getY(), std::max (plot.getY(), plot.getBottom() - h), end.y - h - measureStatePointerGapY);
    return {x, y};
}
} // namespace

void drawMeasureOverlay (juce::Graphics& g, const MeasureState& state, juce::Rectangle<float> plot,
                         const FrequencyAxis& axis, int fftSize, int numBins, double sampleRate, bool split,
                         const std::vector<float>& primaryCurve, const std::vector<float>& secondaryCurve,
                         juce::Colour traceColour)
{
    if (!state.active || !state.moved || plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return;

    // The ends are clamped to the plot, so both frequencies stay within the axis even when the
    // pointer has left the plot.
    const auto x1 = juce::jlimit (plot.getX(), plot.getRight(), state.start.x);
    const auto x2 = juce::jlimit (plot.getX(), plot.getRight(), state.current.x);
    const auto f1 = axis.xToFrequency (x1 - plot.getX(), plot.getWidth());
    const auto f2 = axis.xToFrequency (x2 - plot.getX(), plot.getWidth());
    const auto& curve = state.secondary ? secondaryCurve : primaryCurve;
    const auto l1 = levelAtFrequency (f1, curve, fftSize, numBins, sampleRate);
    const auto l2 = levelAtFrequency (f2, curve, fftSize, numBins, sampleRate);

    // In the split layout each curve has half the height, and a secondary measurement is shifted
    // into the lower half.
    const auto bandHeight = split ? plot.getHeight() / 2.0f : plot.getHeight();
    const auto offset = split && state.secondary ? bandHeight : 0.0f;
    const auto range = axis.maxDb - axis.minDb;
    const auto levelY = [&] (float db)
    {
        // A zero dB range would divide by zero, so it maps to the top. Otherwise maxDb maps to the
        // top and minDb to the bottom, clamped: with minDb -90, maxDb 0 and a band of 200, -45 dB
        // lands at 100.
        const auto y = range == 0.0f
                           ? 0.0f
                           : juce::jlimit (0.0f, bandHeight, (1.0f - (db - axis.minDb) / range) * bandHeight);
        return y + plot.getY() + offset;
    };
    const auto y1 = levelY (l1), y2 = levelY (l2);

    const auto text = juce::Colour (Theme::text);
    g.setColour (text.withAlpha ((juce::uint8) 115));
    // Truncating x snaps each 1-pixel guide to a whole column instead of blurring it across two.
    g.fillRect (juce::Rectangle<float> ((float) (int) x1, plot.getY(), 1.0f, plot.getHeight()));
    g.fillRect (juce::Rectangle<float> ((float) (int) x2, plot.getY(), 1.0f, plot.getHeight()));

    const float dashes[] = {3.0f, 3.0f};
    g.setColour (text.withAlpha ((juce::uint8) 89));
    // The dashed guides run level from the start point and then vertically at the end frequency,
    // so they close a right angle with the measured line.
    g.drawDashedLine ({x1, y1, x2, y1}, dashes, 2, 1.0f);
    g.drawDashedLine ({x2, y1, x2, y2}, dashes, 2, 1.0f);

    g.setColour (traceColour.withAlpha ((juce::uint8) 230));
    g.drawLine (x1, y1, x2, y2, 1.5f);
    for (const auto& p : {juce::Point<float> (x1, y1), juce::Point<float> (x2, y2)})
    {
        const auto dot = juce::Rectangle<float> (7.0f, 7.0f).withCentre (p);
        g.setColour (traceColour.withAlpha ((juce::uint8) 230));
        g.fillEllipse (dot);
        // A background-coloured ring separates each dot from the trace beneath it.
        g.setColour (juce::Colour (Theme::background));
        g.drawEllipse (dot, 1.0f);
    }

    const juce::String lines[] = {pointText (f1, l1), pointText (f2, l2),
                                  "Diff  " + formatSignedDb (l2 - l1, " dB"),
                                  "Slope  " + formatSignedDb (slopeBetween (f1, l1, f2, l2), " dB/oct")};
    const auto font = Typography::makeFont (measureStateTextHeight * Theme::textScale);
    const auto lineHeight = (int) std::ceil (font.getHeight());
    int widest = 0;
    for (const auto& line : lines)
        widest = std::max (widest, measureTextWidth (font, line));
    // Each side has 10 px of padding around the widest line. With a line height of 15, the box is
    // 4 * 15 + 30 = 90 px high, enough for four rows of lineHeight + 4 plus the margins.
    const auto w = (float) (widest + 20);
    const auto h = (float) (4 * lineHeight + 30);
    // The box is anchored at the clamped end x but at the pointer's own y.
    const auto box = placeBox ({x2, state.current.y}, x1, w, h, plot);

    drawReadoutBox (g, {box.x, box.y, w, h});
    g.setFont (font);
    // Both points use the text colour, the difference uses the trace colour and the slope is
    // dimmed.
    const juce::Colour colours[] = {text, text, traceColour, juce::Colour (Theme::textDim)};
    for (int i = 0; i < 4; ++i)
    {
        g.setColour (colours[i]);
        // Rows start 7 px below the box top and step by lineHeight + 4, matching the height
        // computed above.
        g.drawText (lines[i], (int) box.x + 10, (int) box.y + 7 + i * (lineHeight + 4), (int) w - 20,
                    lineHeight + 4, juce::Justification::centredLeft, true);
    }
}
