/*
 * Draws the audition band-pass while it is dragged. begin arms the overlay, and update re-derives
 * the centre from the pointer's x through the FrequencyAxis and Q from its y. Each change rebuilds
 * both the label text and a filled response path in plot-local coordinates. draw then renders that
 * cached path and label until clear disarms the overlay.
 */
#include "ui/views/AuditionOverlay.h"

#include "ui/look/Typography.h"
#include "ui/views/ReadoutFormatting.h"

#include <cmath>

namespace
{
constexpr float minQ = 0.5f;
constexpr float maxQ = 10.0f;
constexpr int responsePoints = 256;
constexpr float labelHeight = 16.0f;
} // namespace

float auditionQFromY (float dy, float height)
{
    // A plot of zero height gives fraction 0 and so Q 10. For dy 50 in a plot 200 high, the
    // fraction is 0.25 and Q is 0.75 * 9.5 + 0.5 = 7.625.
    const auto fraction = height > 0.0f ? juce::jlimit (0.0f, 1.0f, dy / height) : 0.0f;
    return (1.0f - fraction) * (maxQ - minQ) + minQ;
}

void AuditionOverlay::begin (juce::Point<float> p, juce::Rectangle<float> plot, const FrequencyAxis& axis)
{
    active = true;
    setFromPointer (p, plot, axis);
}

void AuditionOverlay::update (juce::Point<float> p, juce::Rectangle<float> plot, const FrequencyAxis& axis)
{
    if (!active)
        return;
    // Clamped into the plot so dragging outside pins the centre and Q at their edge values.
    setFromPointer ({plot.getX() + juce::jlimit (0.0f, plot.getWidth(), p.x - plot.getX()),
                     plot.getY() + juce::jlimit (0.0f, plot.getHeight(), p.y - plot.getY())},
                    plot, axis);
}

void AuditionOverlay::clear()
{
    active = false;
    response.clear();
}

float AuditionOverlay::responseDb (float hz) const
{
    const auto detune = hz / centreHz - centreHz / hz;
    // Detune is 0 at the centre, giving 0 dB. For a 1000 Hz centre, Q 1 and 2000 Hz, detune is 1.5
    // and the level is -20 * log10 3.25, about -10.2 dB.
    return -20.0f * std::log10 (1.0f + q * q * detune * detune);
}

void AuditionOverlay::setFromPointer (juce::Point<float> p, juce::Rectangle<float> plot,
                                      const FrequencyAxis& axis)
{
    centreHz = axis.xToFrequency (p.x - plot.getX(), plot.getWidth());
    q = auditionQFromY (p.y - plot.getY(), plot.getHeight());
    buildLabel();
    buildResponsePath (plot, axis);
}

void AuditionOverlay::buildLabel()
{
    // At 1000 Hz and above the label shows kHz to one decimal, so 1500 reads 1.5 kHz; below that
    // Hz are truncated, so 440.7 reads 440 Hz.
    const auto frequency = centreHz >= 1000.0f ? juce::String (centreHz / 1000.0f, 1) + " kHz"
                                               : juce::String ((int) centreHz) + " Hz";
    label = frequency + "  Q " + juce::String (q, 1);

    // The font is made once and reused for later labels.
    if (!labelFont)
        labelFont = Typography::makeBoldFont (12.0f);
    // The extra 8 pixels give the text padding inside its box.
    labelWidth = measureTextWidth (*labelFont, label) + 8;
}

void AuditionOverlay::buildResponsePath (juce::Rectangle<float> plot, const FrequencyAxis& axis)
{
    const auto w = plot.getWidth(), h = plot.getHeight();
    const auto range = axis.maxDb - axis.minDb;
    const auto lowOctave = std::log2 (axis.minHz), highOctave = std::log2 (axis.maxHz);

    response.clear();
    // The path starts at the bottom-left and closes at the bottom-right, so the fill covers the
    // area under the curve.
    response.startNewSubPath (0.0f, h);
    // Log-spaced whatever the axis scale: the curve's shape lives in octaves.
    for (int i = 0; i < responsePoints; ++i)
    {
        // Point 0 falls at minHz and point 255 at maxHz, evenly spaced in octaves.
        const auto hz =
            std::exp2 ((float) i / (float) (responsePoints - 1) * (highOctave - lowOctave) + lowOctave);
        // Levels below minDb are held at the plot floor so the curve never leaves the plot.
        const auto db = std::max (responseDb (hz), axis.minDb);
        // A zero dB range would divide by zero, so every point is put at the top instead.
        const auto y = range == 0.0f ? 0.0f : (1.0f - (db - axis.minDb) / range) * h;
        response.lineTo (axis.frequencyToX (hz, w), y);
    }
    response.lineTo (w, h);
    response.closeSubPath();
}

void AuditionOverlay::draw (juce::Graphics& g, juce::Rectangle<float> plot, const FrequencyAxis& axis,
                            juce::Colour labelBackground)
{
    if (!active || response.isEmpty())
        return;

    const auto toPlot = juce::AffineTransform::translation (plot.getX(), plot.getY());
    // Alpha runs 0..255: the fill uses 38 (about 15%) and the stroke 204 (about 80%).
    g.setColour (colour.withAlpha ((juce::uint8) 38));
    g.fillPath (response, toPlot);
    g.setColour (colour.withAlpha ((juce::uint8) 204));
    g.strokePath (response, juce::PathStrokeType (1.5f), toPlot);

    const auto range = axis.maxDb - axis.minDb;
    const auto zeroDbY = range == 0.0f ? 0.0f : (1.0f - (0.0f - axis.minDb) / range) * plot.getHeight();
    // The box is centred on the centre frequency's x and sits 22 pixels above the 0 dB line.
    const juce::Rectangle<float> box (axis.frequencyToX (centreHz, plot.getWidth()) + plot.getX() -
                                          (float) labelWidth / 2.0f,
                                      zeroDbY + plot.getY() - 22.0f, (float) labelWidth, labelHeight);
    g.setColour (labelBackground.withAlpha ((juce::uint8) 191));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (colour);
    if (labelFont)
        g.setFont (*labelFont);
    g.drawText (label, box, juce::Justification::centred, true);
}
