/*
 * Draws a fixed, made-up spectrum with every overlay on at once, using the same drawing helpers
 * and plot layout as the spectrum view. The constructor sets up the grid context, enables three
 * guide lines and computes two curves from a formula; resized lays out the plot and places the
 * readout, measure and audition overlays at fixed fractions of it. Painting renders the grid once
 * into a cached image and draws the curves and overlays over it each time; resizing, a theme
 * change or a new pixel scale discards that image. Incoming samples are ignored.
 */
#pragma once

#include "ui/look/Theme.h"
#include "ui/views/AudioVisualizerBase.h"
#include "ui/views/AuditionOverlay.h"
#include "ui/views/CursorReadout.h"
#include "ui/views/FrequencyGrid.h"
#include "ui/views/MeasureState.h"
#include "ui/views/PianoKeyboard.h"
#include "ui/views/PixelAlignedDrawing.h"
#include "ui/views/ReferenceLineSet.h"

#include <cmath>
#include <vector>

/** A spectrum-like view built from the shared pieces: cached grid with band strip and piano
    keys, two curves, guide lines, and every overlay at once, laid out as the spectrum view
    lays out its plot. Message thread. */
class SpectrumBackdropPreview : public AudioVisualizerBase
{
public:
    static constexpr int fftSize = 8192;
    /* 8192 / 2 + 1 = 4097 bins, from DC up to Nyquist. */
    static constexpr int numBins = fftSize / 2 + 1;
    static constexpr double sampleRate = 48000.0;

    explicit SpectrumBackdropPreview (bool splitPlot) : AudioVisualizerBase (0, 0)
    {
        context.bandHints = true;
        context.auditionedBand = 4;
        context.pianoStripHeight = (int) PianoKeyboard::stripHeight;
        context.split = splitPlot;
        context.axis.setFrequencyRange (20.0f, 20000.0f);
        context.axis.minDb = -90.0f;
        context.axis.maxDb = 3.0f;

        lines.initDefaults();
        for (int i = 0; i < 3; ++i)
            lines.lines[(size_t) i].enabled = true;

        for (int bin = 0; bin < numBins; ++bin)
        {
            /* Bin 1 lies at 48000 / 8192 ≈ 5.86 Hz. Octaves are counted from 1 kHz, with
               frequencies below 20 Hz raised to 20, so the lowest bins share one value; at 1 kHz
               the primary curve is -32 dB. */
            const auto hz = (float) bin * (float) sampleRate / fftSize;
            const auto octaves = std::log2 (std::max (hz, 20.0f) / 1000.0f);
            primary.push_back (-32.0f - 3.5f * octaves + 4.0f * std::sin (octaves * 5.0f));
            secondary.push_back (-48.0f - 4.5f * octaves + 3.0f * std::cos (octaves * 3.0f));
        }
        /* Also clears the cached grid so it is rendered again in the new colours. */
        applyThemeColours();
    }

    void applyThemeColours()
    {
        context.applyThemeColours();
        audition.colour = juce::Colour (Theme::textBright);
        gridImage = {};
    }

    void resized() override
    {
        /* The plot is inset 40 px on the left and 24 px at the top, with room below for the labels
           and the piano strip. */
        context.plot = {40.0f, 24.0f, (float) getWidth() - 62.0f,
                        (float) getHeight() - 50.0f - (float) context.pianoStripHeight};
        const auto& plot = context.plot;
        readout.update (plot.getX() + plot.getWidth() * 0.62f, plot.getY() + plot.getHeight() * 0.3f,
                        context.axis, plot, context.split);
        /* The overlays take their positions from the plot, so they are placed again on each
           resize. */
        measure.begin ({plot.getX() + plot.getWidth() * 0.25f, plot.getY() + 40.0f}, false);
        measure.update ({plot.getX() + plot.getWidth() * 0.45f, plot.getY() + plot.getHeight() * 0.55f});
        audition.begin ({plot.getX() + plot.getWidth() * 0.8f, plot.getY() + plot.getHeight() * 0.6f}, plot,
                        context.axis);
        gridImage = {};
    }

private:
    void paintVisualization (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (Theme::background));

        /* The grid image is rendered at the device's pixel scale, so a new scale needs a new
           render. */
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        if (!gridImage.isValid() || gridScale != scale)
        {
            gridScale = scale;
            gridImage = renderGridImage (context, (float) getWidth(), (float) getHeight(), scale, {});
        }
        drawImageRegion (g, gridImage, 0, 0, getWidth(), getHeight());

        const auto& plot = context.plot;
        /* In split mode the primary curve takes the top half and the secondary the bottom half;
           otherwise both fill the whole plot. */
        const auto band = [&] (bool lower)
        {
            const auto h = context.split ? plot.getHeight() / 2.0f : plot.getHeight();
            return juce::Rectangle<float> (plot.getX(), plot.getY() + (lower && context.split ? h : 0.0f),
                                           plot.getWidth(), h);
        };
        /* The secondary curve is drawn first so the primary lies over it. */
        strokeCurve (g, secondary, band (true), juce::Colour (Theme::secondaryTrace));
        strokeCurve (g, primary, band (false), juce::Colour (Theme::primaryTrace));

        drawReferenceLines (lines, g, plot, context.axis, 0.0f, context.split);
        audition.draw (g, plot, context.axis, juce::Colour (Theme::background));

        /* The piano strip sits just below the plot, and the key under the readout's frequency is
           highlighted. */
        const juce::Rectangle<float> strip (plot.getX(), plot.getBottom(), plot.getWidth(),
                                            PianoKeyboard::stripHeight);
        drawHoveredPianoKey (g, strip, context.axis, readout.hz, juce::Colour (Theme::accent));
        drawMeasureOverlay (g, measure, plot, context.axis, fftSize, numBins, sampleRate, context.split,
                            primary, secondary, juce::Colour (Theme::primaryTrace));
        drawCursorCrosshair (g, readout, plot, context.axis, context.split);
        drawCursorDots (g, readout, context.axis, fftSize, numBins, sampleRate,
                        {{&primary, juce::Colour (Theme::primaryTrace), band (false)},
                         {&secondary, juce::Colour (Theme::secondaryTrace), band (true)}});
        drawCursorReadoutBox (g, readout, plot);
    }

    void processNewSamples (int) override {}

    void strokeCurve (juce::Graphics& g, const std::vector<float>& levels, juce::Rectangle<float> area,
                      juce::Colour colour) const
    {
        juce::Path path;
        bool started = false;
        /* Starts at bin 1 to skip DC, drops bins outside the axis range, and holds each y inside
           the area; the first point kept starts the path. */
        for (int bin = 1; bin < numBins; ++bin)
        {
            const auto hz = (float) bin * (float) sampleRate / fftSize;
            if (hz < context.axis.minHz || hz > context.axis.maxHz)
                continue;
            const juce::Point<float> p (
                context.axis.frequencyToX (hz, area.getWidth()) + area.getX(),
                juce::jlimit (area.getY(), area.getBottom(),
                              context.axis.levelToY (levels[(size_t) bin], area.getY(), area.getHeight())));
            if (started)
                path.lineTo (p);
            else
                path.startNewSubPath (p);
            started = true;
        }
        strokePathPixelAligned (g, path, colour, {}, 1.5f);
    }

    GridContext context;
    ReferenceLineSet lines;
    CursorReadout readout;
    MeasureState measure;
    AuditionOverlay audition;
    std::vector<float> primary, secondary;
    juce::Image gridImage;
    float gridScale = 0.0f;
};
