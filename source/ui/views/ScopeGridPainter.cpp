/*
 * Draws the grid from a copy of the Layout it was built with. paint returns early when the plot
 * has no area, then draws either one full level grid or two lanes split by a strong line, then the
 * time grid, then the amplitude labels. The time grid and getTimeLabels share the same mapping:
 * the visible span runs from windowMs * visibleStart to windowMs * (visibleStart + 1/zoom), and
 * lines sit at whole multiples of a major step of one eighth of the window.
 */
#include "ui/views/ScopeGridPainter.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint8 strongLineAlpha = 204, fullScaleAlpha = 191;
constexpr juce::uint8 minorTimeAlpha = 76, majorTimeAlpha = 128;
constexpr float scopeGridPainterLabelFontHeight = 12.0f;
// Eight major time steps per window, each cut into four minor ones; paintTimeGrid's `i % 4` skip
// depends on this four.
constexpr float majorTimeSteps = 8.0f, minorPerMajor = 4.0f;
// Widens the ceil/floor bounds so a line that falls exactly on the span's edge is not lost to
// float rounding.
constexpr float gridEpsilon = 1.0e-4f;
} // namespace

void ScopeGridPainter::paint (juce::Graphics& g) const
{
    const auto& plot = layout.plot;
    if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return;

    const auto top = plot.getY(), height = plot.getHeight();
    if (layout.splitView)
    {
        // Each lane is a quarter of the plot high on either side of its centre, so the lanes
        // centre at one and three quarters down the plot.
        paintLevelGrid (g, top + height / 4.0f, height / 4.0f, false);
        paintLevelGrid (g, top + 3.0f * height / 4.0f, height / 4.0f, false);
        g.setColour (layout.gridColour.withAlpha (strongLineAlpha));
        // The cast snaps the line to a whole pixel row, like the `line` lambdas below.
        g.fillRect (plot.getX(), (float) (int) (top + height / 2.0f), plot.getWidth(), 1.0f);
    }
    else
    {
        paintLevelGrid (g, top + height / 2.0f, height / 2.0f, true);
    }

    paintTimeGrid (g);
    paintLabels (g);
}

void ScopeGridPainter::paintLevelGrid (juce::Graphics& g, float centre, float halfHeight, bool full) const
{
    const auto x0 = layout.plot.getX(), width = layout.plot.getWidth();
    const auto line = [&] (float y) { g.fillRect (x0, (float) (int) y, width, 1.0f); };
    const auto gridColour = layout.gridColour;

    g.setColour (gridColour.withAlpha (strongLineAlpha));
    line (centre);

    g.setColour (gridColour);
    if (!full)
    {
        line (centre - halfHeight);
        line (centre + halfHeight);
        return;
    }

    for (auto f : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        line (centre - f * halfHeight);
        line (centre + f * halfHeight);
    }

    // The minor eighth-lines use 60% of the grid colour's alpha; the min keeps the value within a
    // uint8.
    const auto minorAlpha = (juce::uint8) std::min (255, juce::roundToInt (gridColour.getAlpha() * 0.6f));
    g.setColour (gridColour.withAlpha (minorAlpha));
    for (auto f : {0.125f, 0.375f, 0.625f, 0.875f})
    {
        line (centre - f * halfHeight);
        line (centre + f * halfHeight);
    }

    if (layout.verticalScale < 1.0f)
    {
        // Where a full-scale sample lands when the traces are scaled down.
        g.setColour (juce::Colour (Theme::gridLabel).withAlpha (fullScaleAlpha));
        // For example, with halfHeight 100 and verticalScale 0.5, these lines sit 50 px above and
        // below the centre.
        line (centre - halfHeight * layout.verticalScale);
        line (centre + halfHeight * layout.verticalScale);
    }
}

void ScopeGridPainter::paintTimeGrid (juce::Graphics& g) const
{
    const auto shownMs = layout.windowMs;
    const auto major = shownMs / majorTimeSteps;
    // The negated test also rejects a NaN or negative window, not just zero.
    if (!(major > 0.0f))
        return;

    const auto& plot = layout.plot;
    const auto minor = major / minorPerMajor;
    const auto start = layout.visibleStart;
    const auto startMs = shownMs * start;
    const auto endMs = shownMs * (start + 1.0f / layout.zoom);
    const auto spanMs = endMs - startMs;
    // Maps ms linearly across the plot. For example, windowMs 800, visibleStart 0.25 and zoom 2
    // give a span of 200..600 ms, so 400 ms lands at the plot's middle.
    const auto xOf = [&] (float ms) { return plot.getWidth() * (ms - startMs) / spanMs + plot.getX(); };
    const auto line = [&] (float ms)
    { g.fillRect ((float) (int) xOf (ms), plot.getY(), 1.0f, plot.getHeight()); };

    const auto gridLabel = juce::Colour (Theme::gridLabel);
    g.setColour (gridLabel.withAlpha (minorTimeAlpha));
    // Every fourth minor line coincides with a major line, which the next loop draws brighter.
    for (auto i = (int) std::ceil (startMs / minor - gridEpsilon);
         i <= (int) std::floor (endMs / minor + gridEpsilon); ++i)
        if (i % 4 != 0)
            line ((float) i * minor);

    g.setColour (gridLabel.withAlpha (majorTimeAlpha));
    for (auto j = (int) std::ceil (startMs / major - gridEpsilon);
         j <= (int) std::floor (endMs / major + gridEpsilon); ++j)
        line ((float) j * major);

    g.setColour (gridLabel);
    g.setFont (Typography::makeLightFont (scopeGridPainterLabelFontHeight));
    for (const auto& label : getTimeLabels())
    {
        const auto x = xOf (label.ms);
        // Each label is a 48 px box centred on its line, just below the plot.
        g.drawText (label.text, juce::Rectangle<float> (x - 24.0f, plot.getBottom() + 2.0f, 48.0f, 14.0f),
                    juce::Justification::centred, false);
    }
}

void ScopeGridPainter::paintLabels (juce::Graphics& g) const
{
    const auto& plot = layout.plot;
    const auto top = plot.getY(), height = plot.getHeight();
    const auto label = [&] (float value, float y)
    {
        // Dividing by verticalScale makes the labels read input level: at scale 0.5 the top line
        // reads 2.00. Zero is kept as a plain "0".
        const auto text = value == 0.0f ? juce::String ("0") : juce::String (value / layout.verticalScale, 2);
        g.drawText (text, juce::Rectangle<float> (plot.getX() - 40.0f, y - 6.0f, 36.0f, 12.0f),
                    juce::Justification::centredRight, false);
    };

    g.setColour (juce::Colour (Theme::gridLabel));
    g.setFont (Typography::makeLightFont (scopeGridPainterLabelFontHeight));
    if (layout.splitView)
    {
        label (1.0f, top);
        label (0.0f, top + height / 4.0f);
        // In split view the upper lane's -1 and the lower lane's +1 share the middle row.
        label (-1.0f, top + height / 2.0f);
        label (1.0f, top + height / 2.0f);
        label (0.0f, top + 3.0f * height / 4.0f);
        label (-1.0f, top + height);
    }
    else
    {
        label (0.0f, top + height / 2.0f);
        label (1.0f, top);
        label (-1.0f, top + height);
        label (0.5f, top + height / 4.0f);
        label (-0.5f, top + 3.0f * height / 4.0f);
    }
}

std::vector<ScopeGridPainter::TimeLabel> ScopeGridPainter::getTimeLabels() const
{
    std::vector<TimeLabel> labels;
    const auto shownMs = layout.windowMs;
    const auto major = shownMs / majorTimeSteps;
    if (!(major > 0.0f))
        return labels;

    const auto start = layout.visibleStart;
    const auto startMs = shownMs * start;
    const auto endMs = shownMs * (start + 1.0f / layout.zoom);
    const auto first = (int) std::ceil (startMs / major - gridEpsilon);
    const auto last = (int) std::floor (endMs / major + gridEpsilon);
    // At zoom 1, round(2) gives a step of 2, so every second major line is labelled. At zoom 1.5,
    // round(1.33) is 1, so every line is labelled.
    const auto everySecond = (int) std::round (2.0f / layout.zoom);
    const auto step = everySecond >= 2 ? everySecond : 1;

    for (int j = first; j <= last; j += step)
    {
        const auto ms = (float) j * major;
        labels.push_back ({ms, formatTimeLabel (ms)});
    }
    return labels;
}

juce::String ScopeGridPainter::formatTimeLabel (float ms)
{
    // 1500 ms reads "1.5s"; below 1000 the cast truncates, so 125.7 ms reads "125ms".
    if (ms >= 1000.0f)
        return juce::String (ms / 1000.0f, 1) + "s";
    return juce::String ((int) ms) + "ms";
}
