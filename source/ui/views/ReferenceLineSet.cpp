/*
 * Keeps up to six reference lines in a fixed array whose first count slots are live, and draws
 * them. Every operation that drops or exposes a slot rewrites it with makeDefault for its index,
 * so spare slots hold their index's default line. Drawing strokes each enabled line in use over
 * one or two plot bands by sampling its level across the frequency axis. It then lays out a legend
 * of the labelled lines, ordered by where each line crosses the plot near its left edge.
 */
#include "ui/views/ReferenceLineSet.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/PixelAlignedDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

const std::array<juce::uint32, 6> referenceLinePalette {0xff4488aa, 0xffaa8844, 0xff88aa44,
                                                        0xffaa4488, 0xff44aaaa, 0xff8888aa};

// At 4000 Hz, with slope -3 and display tilt +4.5, log2 (4) = 2 octaves above 1 kHz gives -30 +
// 1.5 * 2 = -27 dB.
float ReferenceLine::levelAt (float hz, float displaySlopeDbPerOct) const noexcept
{
    return anchorDb + (slopeDbPerOct + displaySlopeDbPerOct) * std::log2 (hz / 1000.0f);
}

const std::array<ReferenceLine, 4>& getDefaultReferenceLines()
{
    static const std::array<ReferenceLine, 4> defaults {{
        {0.0f, -30.0f, juce::Colour (0xff888888), "Flat", false},
        {-3.0f, -30.0f, juce::Colour (0xff44aa88), "Pink", false},
        {-4.5f, -30.0f, juce::Colour (0xff8844aa), "Beige", false},
        {-6.0f, -30.0f, juce::Colour (0xffaa4444), "Red", false},
    }};
    return defaults;
}

void ReferenceLineSet::initDefaults()
{
    const auto& defaults = getDefaultReferenceLines();
    std::copy (defaults.begin(), defaults.end(), lines.begin());
    for (int i = (int) defaults.size(); i < maxLines; ++i)
        lines[(size_t) i] = makeDefault (i);
    count = (int) defaults.size();
}

ReferenceLineSet ReferenceLineSet::makeDefaultSet()
{
    ReferenceLineSet set;
    set.initDefaults();
    return set;
}

ReferenceLine ReferenceLineSet::makeDefault (int index)
{
    ReferenceLine line;
    line.slopeDbPerOct = 0.0f;
    line.anchorDb = -30.0f;
    // The palette has as many entries as there are slots, so index 7 takes entry 1; a negative
    // index takes entry 0.
    line.colour = juce::Colour (referenceLinePalette[(size_t) (std::max (index, 0) % maxLines)]);
    line.label = "Line " + juce::String (index + 1);
    line.enabled = true;
    return line;
}

int ReferenceLineSet::add()
{
    if (count >= maxLines)
        return -1;
    lines[(size_t) count] = makeDefault (count);
    // Post-increment returns the slot just filled: with four in use, the new line is index 4 and
    // count becomes 5.
    return count++;
}

void ReferenceLineSet::setCount (int newCount)
{
    newCount = std::clamp (newCount, 0, maxLines);
    // Both growing and shrinking leave every slot between the two counts at its default.
    for (int i = std::min (count, newCount); i < std::max (count, newCount); ++i)
        lines[(size_t) i] = makeDefault (i);
    count = newCount;
}

void ReferenceLineSet::remove (int index)
{
    if (index < 0 || index >= count)
        return;
    std::move (lines.begin() + index + 1, lines.begin() + count, lines.begin() + index);
    --count;
    lines[(size_t) count] = makeDefault (count);
}

bool ReferenceLineSet::operator== (const ReferenceLineSet& other) const noexcept
{
    return count == other.count &&
           std::equal (lines.begin(), lines.begin() + std::clamp (count, 0, maxLines), other.lines.begin());
}

ReferenceLine* ReferenceLineSet::find (int index) noexcept
{
    return index >= 0 && index < count ? &lines[(size_t) index] : nullptr;
}

const ReferenceLine* ReferenceLineSet::find (int index) const noexcept
{
    return index >= 0 && index < count ? &lines[(size_t) index] : nullptr;
}

namespace
{
constexpr int samplesPerLine = 257;
constexpr float legendFontHeight = 14.0f;
constexpr float legendLineStep = 17.0f;
/** Where along the axis the legend reads each line's height: near the left edge. */
constexpr float legendSampleFraction = 0.03f;

float sampleFrequency (const FrequencyAxis& axis, float width, float t)
{
    // A zero-width axis has no fractions to read, so every sample falls on the lowest frequency.
    return width <= 0.0f ? axis.minHz : axis.frequencyAtFraction (t);
}

struct LegendEntry
{
    float y;
    const ReferenceLine* line;
};
} // namespace

void sampleReferenceLine (const ReferenceLineSet& set, juce::Graphics& g, juce::Rectangle<float> band,
                          const FrequencyAxis& axis, float displaySlopeDbPerOct)
{
    for (int i = 0; i < set.count; ++i)
    {
        const auto& line = set.lines[(size_t) i];
        if (!line.enabled)
            continue;

        juce::Path path;
        bool previousInside = false, anyInside = false;
        for (int j = 0; j < samplesPerLine; ++j)
        {
            const auto hz = sampleFrequency (axis, band.getWidth(), (float) j / (float) (samplesPerLine - 1));
            const auto x = axis.frequencyToX (hz, band.getWidth()) + band.getX();
            const auto y =
                axis.levelToY (line.levelAt (hz, displaySlopeDbPerOct), band.getY(), band.getHeight());
            // A sample up to one pixel beyond the band still counts as inside; one further out
            // ends the subpath, so the next inside sample starts a new one and the line shows a
            // gap rather than a segment across the outside stretch.
            const bool inside = y >= band.getY() - 1.0f && y <= band.getBottom() + 1.0f;
            if (inside && previousInside)
                path.lineTo (x, y);
            else if (inside)
                path.startNewSubPath (x, y);
            previousInside = inside;
            anyInside = anyInside || inside;
        }

        if (anyInside)
            strokePathPixelAligned (g, path, line.colour.withAlpha ((juce::uint8) 0xd9), {}, 1.0f);
    }
}

void drawReferenceLines (const ReferenceLineSet& set, juce::Graphics& g, juce::Rectangle<float> plot,
                         const FrequencyAxis& axis, float displaySlopeDbPerOct, bool split)
{
    const auto bandHeight = split ? plot.getHeight() / 2.0f : plot.getHeight();
    const juce::Rectangle<float> upper (plot.getX(), plot.getY(), plot.getWidth(), bandHeight);
    sampleReferenceLine (set, g, upper, axis, displaySlopeDbPerOct);
    if (split)
        sampleReferenceLine (set, g, upper.translated (0.0f, bandHeight), axis, displaySlopeDbPerOct);

    std::vector<LegendEntry> legend;
    const auto legendHz = sampleFrequency (axis, plot.getWidth(), legendSampleFraction);
    for (int i = 0; i < set.count; ++i)
    {
        const auto& line = set.lines[(size_t) i];
        if (line.enabled && line.label.isNotEmpty())
            legend.push_back (
                {axis.levelToY (line.levelAt (legendHz, displaySlopeDbPerOct), upper.getY(), bandHeight),
                 &line});
    }
    // Sorting by y puts the label of the line highest on screen first; lines at equal height have
    // no fixed order, as std::sort is not stable.
    std::sort (legend.begin(), legend.end(), [] (const auto& a, const auto& b) { return a.y < b.y; });

    g.setFont (Typography::makeFont (legendFontHeight * Theme::textScale));
    for (size_t k = 0; k < legend.size(); ++k)
    {
        g.setColour (legend[k].line->colour.withAlpha ((juce::uint8) 0xe6));
        // Labels go in fixed 17-pixel rows from the plot's corner; the line heights decide only
        // their order, not where each label sits.
        g.drawText (legend[k].line->label,
                    juce::Rectangle<float> (plot.getX() + 4.0f,
                                            plot.getY() + 4.0f + legendLineStep * (float) k, 44.0f, 16.0f),
                    juce::Justification::centredLeft, false);
    }
}
