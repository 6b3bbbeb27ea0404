/*
 * Draws the waterfall's surroundings through a graphics context: frequency grid lines with labels
 * across the plot, a tick-and-label time axis beside a strip, a level-to-colour legend bar above
 * the plot's top-right corner, and a readout box near the pointer. The functions share no state
 * beyond two fonts, rebuilt on each call from the theme's text scale. `readoutBox` and
 * `drawReadout` measure with the same readout font, so the box that `drawReadout` fills is the one
 * `readoutBox` reports.
 */
#include "ui/views/WaterfallDecorations.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/FrequencyGrid.h"
#include "ui/views/ReadoutFormatting.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float waterfallDecorationsLabelFontHeight = 12.0f;
constexpr float waterfallDecorationsReadoutFontHeight = 14.0f;
constexpr int minTickSpacingRows = 28;
constexpr int legendColumns = 140;

juce::Font labelFont()
{
    return Typography::makeFont (waterfallDecorationsLabelFontHeight * Theme::textScale);
}

juce::Font readoutFont()
{
    return Typography::makeFont (waterfallDecorationsReadoutFontHeight * Theme::textScale);
}
} // namespace

namespace WaterfallDecorations
{
double timeStepSeconds (int rowsPerSecond) noexcept
{
    // The first step spanning at least 28 rows wins. At 60 rows per second, 0.1 s gives 6 rows,
    // 0.25 s gives 15 and 0.5 s gives 30, so the result is 0.5 s. A zero or negative rate matches
    // no step and falls through to 30.
    for (auto step : {0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 30.0})
        if (step * rowsPerSecond >= minTickSpacingRows)
            return step;
    return 30.0;
}

juce::String timeLabel (double seconds, double step)
{
    if (step >= 1.0)
        return juce::String (juce::roundToInt (seconds)) + "s";

    // Steps below 0.2 s keep one decimal, the others two. Trailing zeros and then a bare point are
    // trimmed, so 1.5 s at step 0.5 goes from "1.50" to "1.5s".
    const auto decimals = step < 0.2 ? 1 : 2;
    return juce::String (seconds, decimals).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + "s";
}

void drawFrequencyGrid (juce::Graphics& g, const FrequencyAxis& axis, juce::Rectangle<int> plot,
                        juce::Colour gridColour, juce::Colour labelColour)
{
    const auto width = static_cast<float> (plot.getWidth());
    const auto lineX = [&] (float hz)
    { return juce::roundToInt (axis.frequencyToX (hz, width) + plot.getX()); };

    // Minor lines are drawn faded and first, so the labelled lines drawn after them at full colour
    // stand out.
    g.setColour (gridColour.withMultipliedAlpha (0.72f));
    for (auto hz : minorGridFrequencies (axis))
        g.fillRect (juce::Rectangle<int> (lineX (hz), plot.getY(), 1, plot.getHeight()));

    g.setFont (labelFont());

    for (const auto& label : labelledGridFrequencies (axis))
    {
        g.setColour (gridColour);
        g.fillRect (juce::Rectangle<int> (lineX (label.hz), plot.getY(), 1, plot.getHeight()));

        // Each label is a 36-pixel box centred on its line, 2 pixels below the plot.
        const auto labelX = static_cast<int> (axis.frequencyToX (label.hz, width) + plot.getX()) - 18;
        g.setColour (labelColour);
        g.drawText (label.text, labelX, plot.getBottom() + 2, 36, 14, juce::Justification::centred, false);
    }
}

void drawTimeAxis (juce::Graphics& g, juce::Rectangle<int> strip, int rowsPerSecond, bool labelNow,
                   juce::Colour gridColour, juce::Colour labelColour)
{
    if (strip.getWidth() <= 0 || strip.getHeight() <= 0)
        return;

    // At least one row per second, so y grows with every tick and the loop ends.
    const auto rows = static_cast<double> (std::max (rowsPerSecond, 1));
    const auto step = timeStepSeconds (rowsPerSecond);
    g.setFont (labelFont());

    for (int tick = 0;; ++tick)
    {
        const auto seconds = tick * step;
        const auto y = strip.getY() + seconds * rows;
        // Stops before a tick within 4 pixels of the strip's bottom, whose 14-pixel label would
        // run past it.
        if (y > strip.getBottom() - 4)
            break;

        const auto row = juce::roundToInt (y);
        g.setColour (gridColour);
        g.fillRect (strip.getX() - 4, row, 4, 1);

        // Tick 0 is now: with no label, its tick is still drawn but the text is skipped.
        const auto text = tick == 0 ? juce::String (labelNow ? "0s" : "") : timeLabel (seconds, step);
        if (text.isEmpty())
            continue;

        g.setColour (labelColour);
        // Right-aligned to end 6 pixels left of the strip, leaving 2 pixels clear of the 4-pixel
        // tick.
        g.drawText (text, 0, row - 7, strip.getX() - 6, 14, juce::Justification::centredRight, false);
    }
}

void drawLegend (juce::Graphics& g, juce::Rectangle<int> plot, float minDb, float maxDb, float brightness,
                 const WaterfallRowStrip::ColourTable& colours, juce::Colour gridColour,
                 juce::Colour labelColour)
{
    const auto font = labelFont();
    const auto lowText = juce::String (juce::roundToInt (minDb));
    const auto highText = juce::String (juce::roundToInt (maxDb)) + " dB";
    const auto lowWidth = measureTextWidth (font, lowText);
    const auto highWidth = measureTextWidth (font, highText);

    // `d` is where the high text starts, ending flush with the plot's right side. The bar spans
    // d-146 to d-7 and the low text ends at d-152, so the whole legend must fit right of the
    // plot's left side, with 13 pixels free above the plot.
    const auto d = plot.getRight() - highWidth;
    const auto top = plot.getY();
    if (d - lowWidth - 152 < plot.getX() || top - 13 < 0)
        return;

    // The bar shows the colour a level at each point of the range gets at this brightness.
    for (int j = 0; j < legendColumns; ++j)
    {
        // Column 0 shows level 0 and column 139 shows `brightness`, linearly between.
        const auto v = static_cast<float> (j) / static_cast<float> (legendColumns - 1) * brightness;
        g.setColour (juce::Colour (colours[static_cast<size_t> (WaterfallRowStrip::levelToIndex (v))]));
        g.fillRect (d - 146 + j, top - 13, 1, 6);
    }

    g.setColour (gridColour);
    g.drawRect (d - 147, top - 14, 142, 8, 1);

    const auto range = maxDb - minDb;
    if (range > 0.0f)
    {
        // Ticks sit at multiples of the step. For -120 to 0 dB the range is 120, so the step is
        // 20; the tick at -60 lands at column round(60 / 120 * 139) = 70.
        const auto step = range > 60.0f ? 20.0f : 10.0f;
        for (auto t = std::ceil (minDb / step) * step; t <= maxDb; t += step)
            g.fillRect (juce::roundToInt ((t - minDb) / range * (legendColumns - 1)) + d - 146, top - 6, 1,
                        3);
    }

    g.setColour (labelColour);
    g.setFont (font);
    g.drawText (lowText, d - lowWidth - 152, top - 17, lowWidth, 14, juce::Justification::centredRight,
                false);
    g.drawText (highText, d, top - 17, highWidth, 14, juce::Justification::centredLeft, false);
}

juce::Rectangle<float> readoutBox (const juce::StringArray& lines, juce::Point<float> pointer,
                                   juce::Rectangle<int> plot)
{
    const auto font = readoutFont();
    const auto lineHeight = static_cast<int> (std::ceil (font.getHeight()));

    auto widest = 0;
    for (const auto& line : lines)
        widest = std::max (widest, measureTextWidth (font, line));

    // At least 110 pixels wide, with 10 pixels of padding on each side. The height fits four lines
    // with gaps and margins.
    const auto w = static_cast<float> (std::max (widest + 20, 110));
    const auto h = static_cast<float> (4 * lineHeight + 30);
    const auto left = static_cast<float> (plot.getX());
    const auto right = static_cast<float> (plot.getRight());
    const auto top = static_cast<float> (plot.getY());
    const auto bottom = static_cast<float> (plot.getBottom());

    // Placed 12 pixels right of the pointer, or flipped left if it would pass the plot's right
    // side. The `max` keeps the limits ordered when the box is wider than the plot, which pins it
    // to the left side.
    auto x = pointer.x + 12.0f;
    if (x + w > right)
        x = pointer.x - w - 12.0f;
    x = juce::jlimit (left, std::max (left, right - w), x);
    // Sits 8 pixels above the pointer, clamped into the plot the same way.
    const auto y = juce::jlimit (top, std::max (top, bottom - h), pointer.y - h - 8.0f);
    return {x, y, w, h};
}

void drawReadout (juce::Graphics& g, const juce::StringArray& lines, juce::Point<float> pointer,
                  juce::Rectangle<int> plot)
{
    const auto box = readoutBox (lines, pointer, plot);
    drawReadoutBox (g, box);

    const auto font = readoutFont();
    const auto lineHeight = static_cast<int> (std::ceil (font.getHeight()));
    const auto x = box.getX(), y = box.getY(), w = box.getWidth();
    const juce::uint32 lineColours[] = {Theme::text, Theme::text, Theme::primaryTrace, Theme::textDim};
    g.setFont (font);

    // Draws at most four lines, each coloured by its position; any further lines are not drawn.
    for (int i = 0; i < std::min (lines.size(), 4); ++i)
    {
        g.setColour (juce::Colour (lineColours[i]));
        g.drawText (lines[i], static_cast<int> (x) + 10, static_cast<int> (y) + 7 + i * (lineHeight + 4),
                    static_cast<int> (w) - 20, lineHeight + 4, juce::Justification::centredLeft, true);
    }
}
} // namespace WaterfallDecorations
