/*
 * Draws the spectrum view's static grid: the band strip above the plot, minor and labelled
 * frequency lines, level lines with labels, an optional piano strip and the plot frame. A
 * GridContext carries the layout, the axis and the colours. drawGrid calls each painter in turn,
 * and renderGridImage runs it once into a transparent software image at the display scale and
 * pixel phase. Each value table pairs by index with a label list built in a function below it, so
 * the two must change together.
 */
#include "ui/views/FrequencyGrid.h"

#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/PianoKeyboard.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Adjacent bands share their edge, so drawBandLabels draws one separator per upper edge, which
// also serves as the next band's lower edge.
const std::array<FrequencyBand, 7> frequencyBands {{
    {"Sub", 20.0f, 80.0f},
    {"Low", 80.0f, 300.0f},
    {"Low-Mid", 300.0f, 600.0f},
    {"Mid", 600.0f, 2000.0f},
    {"Hi-Mid", 2000.0f, 6000.0f},
    {"High", 6000.0f, 12000.0f},
    {"Air", 12000.0f, 20000.0f},
}};

const std::array<float, 16> logLabelFrequencies {2,   5,    10,   20,   40,    80,    120,   200,
                                                 500, 1000, 2000, 5000, 10000, 20000, 30000, 40000};
const std::array<float, 17> linearLabelFrequencies {2000,  4000,  6000,  8000,  10000, 12000,
                                                    14000, 16000, 18000, 20000, 24000, 28000,
                                                    32000, 36000, 40000, 44000, 48000};
const std::array<float, 19> levelGridValues {-130, -120, -110, -100, -90, -80, -70, -60, -50, -40,
                                             -30,  -20,  -10,  -6,   -3,  0,   3,   6,   10};

// A function-local static, built on the first call and shared after it.
const juce::StringArray& logFrequencyLabels()
{
    static const juce::StringArray labels {"2",   "5",  "10", "20", "40",  "80",  "120", "200",
                                           "500", "1k", "2k", "5k", "10k", "20k", "30k", "40k"};
    return labels;
}

const juce::StringArray& linearFrequencyLabels()
{
    static const juce::StringArray labels {"2k",  "4k",  "6k",  "8k",  "10k", "12k", "14k", "16k", "18k",
                                           "20k", "24k", "28k", "32k", "36k", "40k", "44k", "48k"};
    return labels;
}

const juce::StringArray& levelLabels()
{
    static const juce::StringArray labels {"-130", "-120", "-110", "-100", "-90", "-80", "-70",
                                           "-60",  "-50",  "-40",  "-30",  "-20", "-10", "-6",
                                           "-3",   "0",    "+3",   "+6",   "+10"};
    return labels;
}

void GridContext::applyThemeColours()
{
    gridColour = juce::Colour (Theme::grid).withAlpha (0.5f);
    bandTextColour = juce::Colour (Theme::textBright);
    highlightColour = juce::Colour (Theme::accent);
    labelColour = juce::Colour (Theme::gridLabel);
    frameColour = juce::Colour (Theme::plotFrame);
}

namespace
{
// The band strip sits between y 3 and 19; the plot starts at 24.
constexpr float bandStripTop = 3.0f;
constexpr float bandStripHeight = 16.0f;
constexpr float minorFrequencyAlpha = 0.72f;
constexpr float minorLevelAlpha = 0.45f;
constexpr float labelFontHeight = 12.0f;
/** Frequency lines stop where the axis may end at most. */
constexpr int highestGridHz = 400000;

// Scales the colour's own alpha, e.g. alpha 200 by 0.72 gives 144. The min keeps factors above 1
// from passing 255.
juce::Colour withAlphaScaled (juce::Colour colour, float factor)
{
    return colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (colour.getAlpha() * factor)));
}

bool inFrequencyRange (const FrequencyAxis& axis, float hz)
{
    return hz >= axis.minHz && hz <= axis.maxHz;
}

// A NaN, infinite or negative top gives 0, so the 1 kHz steps above 21 kHz add nothing. Otherwise
// the top is capped at 400 kHz and truncated to whole Hz.
int gridTopHz (const FrequencyAxis& axis)
{
    if (!std::isfinite (axis.maxHz) || axis.maxHz < 0.0f)
        return 0;
    return (int) std::min (axis.maxHz, (float) highestGridHz);
}

float lineX (const GridContext& context, float hz)
{
    // Truncated to a whole position in view coordinates, as the level lines and band edges are.
    return (float) (int) (context.axis.frequencyToX (hz, context.plot.getWidth()) + context.plot.getX());
}

void drawVerticalLine (juce::Graphics& g, const GridContext& context, float x)
{
    g.fillRect (juce::Rectangle<float> (x, context.plot.getY(), 1.0f, context.plot.getHeight()));
}

} // namespace

std::vector<float> minorGridFrequencies (const FrequencyAxis& axis)
{
    std::vector<float> candidates;
    // Linear: 250, 500, ..., 20000 Hz.
    if (axis.scale == FrequencyAxis::linearScale)
    {
        for (int hz = 250; hz <= 20000; hz += 250)
            candidates.push_back ((float) hz);
    }
    else
    {
        // Log: 1..9, 10..90 and 100..900 Hz, then 1000, 1500, ..., 20000 Hz. The decades stop at
        // 900, so 1000 comes only from the second loop, once.
        for (int decade = 1; decade <= 100; decade *= 10)
            for (int step = 1; step <= 9; ++step)
                candidates.push_back ((float) (step * decade));
        for (int hz = 1000; hz <= 20000; hz += 500)
            candidates.push_back ((float) hz);
    }
    // Both scales then add 21, 22, ... kHz up to the axis top, e.g. a 48 kHz top adds 28 lines.
    for (int hz = 21000, top = gridTopHz (axis); hz <= top; hz += 1000)
        candidates.push_back ((float) hz);

    std::vector<float> inside;
    // Only candidates inside minHz..maxHz, both ends included, are kept. They stay in the order
    // built above, which is ascending.
    std::copy_if (candidates.begin(), candidates.end(), std::back_inserter (inside),
                  [&axis] (float hz) { return inFrequencyRange (axis, hz); });
    return inside;
}

std::vector<GridLabel> labelledGridFrequencies (const FrequencyAxis& axis)
{
    const bool linear = axis.scale == FrequencyAxis::linearScale;
    // The value table and its texts are picked together by scale; value i is labelled by text i.
    const float* frequencies = linear ? linearLabelFrequencies.data() : logLabelFrequencies.data();
    const auto count = linear ? linearLabelFrequencies.size() : logLabelFrequencies.size();
    const auto& texts = linear ? linearFrequencyLabels() : logFrequencyLabels();

    std::vector<GridLabel> labels;
    for (size_t i = 0; i < count; ++i)
        if (inFrequencyRange (axis, frequencies[i]))
            labels.push_back ({frequencies[i], texts[(int) i]});
    return labels;
}

void drawFrequencyGrid (juce::Graphics& g, const GridContext& context)
{
    g.setColour (withAlphaScaled (context.gridColour, minorFrequencyAlpha));
    for (auto hz : minorGridFrequencies (context.axis))
        drawVerticalLine (g, context, lineX (context, hz));
}

void drawFrequencyLabels (juce::Graphics& g, const GridContext& context)
{
    // Labels start 6 below the plot, or below the piano strip when it is shown, and take the label
    // area's height less 10.
    const auto labelTop = context.plot.getBottom() + (float) context.pianoStripHeight + 6.0f;
    const auto labelHeight = (float) context.frequencyLabelAreaHeight - 10.0f;
    g.setFont (Typography::makeLightFont (labelFontHeight));

    for (const auto& label : labelledGridFrequencies (context.axis))
    {
        const auto x = lineX (context, label.hz);
        // A labelled frequency gets its line in the full grid colour. drawGrid draws it after the
        // minor lines, so it lies over a minor line at the same frequency (e.g. 20 Hz on the log
        // scale).
        g.setColour (context.gridColour);
        drawVerticalLine (g, context, x);
        g.setColour (context.labelColour);
        g.drawText (label.text, juce::Rectangle<float> (x - 15.0f, labelTop, 30.0f, labelHeight),
                    juce::Justification::centredTop, true);
    }
}

void drawLevelGrid (juce::Graphics& g, const GridContext& context, float top, float height)
{
    const auto& axis = context.axis;
    const auto inRange = [&axis] (float db) { return db >= axis.minDb && db <= axis.maxDb; };
    const auto lineY = [&] (float db) { return (float) (int) axis.levelToY (db, top, height); };
    const auto drawLine = [&] (float y)
    { g.fillRect (juce::Rectangle<float> (context.plot.getX(), y, context.plot.getWidth(), 1.0f)); };

    g.setColour (withAlphaScaled (context.gridColour, minorLevelAlpha));
    // Unlabelled lines every 10 dB at -125, -115, ..., 5, halfway between the labelled tens.
    for (float db = -125.0f; db <= 5.0f; db += 10.0f)
        if (inRange (db))
            drawLine (lineY (db));

    g.setFont (Typography::makeLightFont (labelFontHeight));
    // Each labelled level in range gets a full-colour line and its text right-aligned in the
    // column left of the plot, centred on the line in a 14-high box from y - 7.
    for (size_t i = 0; i < levelGridValues.size(); ++i)
    {
        if (!inRange (levelGridValues[i]))
            continue;
        const auto y = lineY (levelGridValues[i]);
        g.setColour (context.gridColour);
        drawLine (y);
        g.setColour (context.labelColour);
        g.drawText (
            levelLabels()[(int) i],
            juce::Rectangle<float> (6.0f, y - 7.0f, (float) context.levelLabelColumnWidth - 14.0f, 14.0f),
            juce::Justification::centredRight, true);
    }
}

void drawLevelScales (juce::Graphics& g, const GridContext& context)
{
    const auto& plot = context.plot;
    if (!context.split)
    {
        drawLevelGrid (g, context, plot.getY(), plot.getHeight());
        return;
    }

    // Split: each half gets the whole level scale from maxDb to minDb, with a separator at the
    // truncated middle.
    const auto half = plot.getHeight() / 2.0f;
    drawLevelGrid (g, context, plot.getY(), half);
    drawLevelGrid (g, context, plot.getY() + half, half);
    g.setColour (context.gridColour);
    g.fillRect (
        juce::Rectangle<float> (plot.getX(), (float) (int) (plot.getY() + half), plot.getWidth(), 1.0f));
}

void drawBandLabels (juce::Graphics& g, const GridContext& context)
{
    if (!context.bandHints)
        return;

    const auto& axis = context.axis;
    const auto width = context.plot.getWidth();
    const auto toX = [&] (float hz) { return axis.frequencyToX (hz, width) + context.plot.getX(); };
    const auto edge = [&] (float x)
    { g.fillRect (juce::Rectangle<float> ((float) (int) x, bandStripTop, 1.0f, bandStripHeight)); };
    g.setFont (Typography::makeBoldFont (labelFontHeight));

    for (int i = 0; i < (int) frequencyBands.size(); ++i)
    {
        const auto& band = frequencyBands[(size_t) i];
        // The band is cut to the axis range. A band wholly outside it, or touching it at one point
        // only, is skipped.
        const auto lo = std::max (axis.minHz, band.lowHz);
        const auto hi = std::min (axis.maxHz, band.highHz);
        if (lo >= hi)
            continue;

        const auto x1 = toX (lo), x2 = toX (hi);
        // The auditioned band's edges are drawn in the highlight colour, except an edge that lies
        // on an axis bound. Bands go low to high, so its lower edge is drawn over the neighbour's
        // grid-colour separator.
        const bool auditioned = i == context.auditionedBand;
        if (auditioned)
        {
            g.setColour (context.highlightColour);
            if (lo > axis.minHz)
                edge (x1);
            if (hi < axis.maxHz)
                edge (x2);
        }

        g.setColour (context.bandTextColour);
        g.drawText (
            band.name,
            juce::Rectangle<float> ((float) (int) x1, bandStripTop, (float) (int) (x2 - x1), bandStripHeight),
            juce::Justification::centred, false);

        // Other bands mark only their upper edge, and only when it lies strictly inside the axis
        // range.
        if (!auditioned && band.highHz > axis.minHz && band.highHz < axis.maxHz)
        {
            g.setColour (context.gridColour);
            edge (toX (band.highHz));
        }
    }

    g.setColour (context.gridColour);
    g.fillRect (juce::Rectangle<float> (context.plot.getX(), bandStripTop + bandStripHeight, width, 1.0f));
}

void drawGrid (juce::Graphics& g, const GridContext& context)
{
    const auto& plot = context.plot;
    drawBandLabels (g, context);
    drawFrequencyGrid (g, context);
    drawFrequencyLabels (g, context);
    drawLevelScales (g, context);

    // The piano strip sits directly under the plot, which is why the frequency labels start below
    // it.
    if (context.pianoStripHeight > 0)
        drawPianoStrip (g, {plot.getX(), plot.getBottom(), plot.getWidth(), (float) context.pianoStripHeight},
                        context.axis);

    g.setColour (context.frameColour);
    // The rectangle is widened by half a unit on each side so that the 1-unit stroke straddles the
    // plot's edge. The max keeps an empty plot from giving a negative size.
    g.drawRect (juce::Rectangle<float> (plot.getX() - 0.5f, plot.getY() - 0.5f,
                                        std::max (0.0f, plot.getWidth() + 1.0f),
                                        std::max (0.0f, plot.getHeight() + 1.0f)),
                1.0f);
}

juce::Image renderGridImage (const GridContext& context, float width, float height, float scale,
                             juce::Point<float> phase)
{
    // The image is cleared to transparency. The transform scales view coordinates and shifts them
    // by the phase, so what drawGrid draws lands on the image's device pixels.
    const auto size = getBackingImageSize (width, height, scale, phase);
    juce::Image image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale).translated (phase));
    drawGrid (g, context);
    return image;
}
