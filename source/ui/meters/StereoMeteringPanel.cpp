/*
 * Draws three stacked sections: a goniometer (a smoothed polar histogram or a fading dot trace), a
 * broadband correlation bar, and correlation bars for ten octave bands. The base class fills the
 * history rings. For each tick, `processNewSamples` runs the `StereoMeteringAnalyser`, updates the
 * trace image and repaints only the areas that changed. `resized` lays out the areas and makes
 * sure the cached image matches the plot's physical size, and `paintVisualization` draws the
 * background, titles, plot and sections in that order. The trace lives in an image at display
 * resolution: each tick fades it toward the background before adding new points. The image is
 * rebuilt, keeping a stretched copy of the trace, when the size or the display scale changes.
 */
#include "ui/meters/StereoMeteringPanel.h"

#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/PixelBlend.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/PixelAlignedDrawing.h"

#include <cmath>

namespace
{
// Each section starts with a 20 px title row.
constexpr int titleHeight = 20;
/** Height of the broadband correlation section. */
constexpr int correlationHeight = 62;
/** Height left under the plot for the two correlation sections. */
constexpr int sectionsBelowPlot = 158;
constexpr int minimumScopeHeight = 60;
constexpr juce::uint32 negativeColour = 0xFFCC4444u;

/** Share of the background blended into the trace per tick (of 256). */
constexpr juce::uint8 fadeAlpha = 38;
/** A full-scale sample reaches this share of the plot's half-width. */
constexpr float traceReach = 0.88f;
/** The trace takes every fourth of the newest samples: up to 256 points per tick. */
constexpr int traceDecimation = 4;
/** Weights of a point's splat: centre, edge neighbours, corners. */
constexpr float splatWeights[3] {1.0f, 0.45f, 0.15f};

juce::Font panelFont()
{
    return Typography::makeFont (14.0f * Theme::textScale);
}

juce::Colour colourOfCorrelation (float c)
{
    // A correlation of exactly 0 counts as positive and uses the trace colour.
    return c < 0.0f ? juce::Colour (negativeColour) : juce::Colour (Theme::primaryTrace);
}

} // namespace

StereoMeteringPanel::StereoMeteringPanel() : AudioVisualizerBase (queueCapacity, historyLength)
{
    // Every paint covers the panel (its own background first), so nothing behind it is drawn
    // for its many repaints.
    setOpaque (true);
    // A tick changes the plot, the correlation bar and its value, and the band bars; the
    // titles, scales and labels around them stay. processNewSamples repaints those areas.
    repaintOnNewSamples = false;
}

StereoMeteringPanel::~StereoMeteringPanel()
{
    stopTimer();
    hintHandle.reset();
}

void StereoMeteringPanel::setHintManager (HintManager* manager)
{
    hintManager = manager;
}

void StereoMeteringPanel::setGoniometerMode (GoniometerMode newMode)
{
    // Choosing the current mode again keeps both the histogram and the trace.
    if (newMode == mode)
        return;

    mode = newMode;
    // A mode change clears both the histogram and the trace, so the new mode starts without
    // left-over data from before.
    analyser.clearPolarHistogram();

    if (goniometerImage.isValid())
    {
        // The current theme background is read here, so the clear also follows a theme change.
        imageBackground = juce::Colour (Theme::background);
        goniometerImage.clear (goniometerImage.getBounds(), imageBackground);
    }

    repaint();
}

StereoMeteringAnalyser::History StereoMeteringPanel::history() const noexcept
{
    // The view is built afresh for each analysis so that it carries the rings' current size and
    // write position.
    return {fifo.historyLeft.data(), fifo.historyRight.data(), fifo.historySize, fifo.historyWritePos};
}

//==============================================================================
void StereoMeteringPanel::processNewSamples (int numNew)
{
    // Hidden: the base keeps filling the rings, so the analysis resumes on current samples.
    if (numNew == 0 || !isVisible())
        return;

    // dt is this tick's sample count over the sample rate: for example, 800 samples at 48 kHz give
    // about 0.0167 s. The maximum with 1 guards against a zero rate.
    const auto dt = static_cast<float> (numNew / std::max (sampleRate, 1.0));
    // These readings are copied before the analysis so that `repaintReadings` can tell which areas
    // changed.
    const auto correlationBefore = analyser.getCorrelation();
    const auto octavesBefore = analyser.getOctaveCorrelation();

    // Only the shown plot is updated: polar mode skips the trace image, and trace mode leaves the
    // histogram alone.
    if (mode == GoniometerMode::polar)
        computePolarHistogram (dt);
    else if (goniometerImage.isValid())
        updateGoniometerImage();

    computeCorrelation();
    computeOctaveCorrelation (dt);
    repaintsNewFrame();
    repaintReadings (correlationBefore, octavesBefore);
}

void StereoMeteringPanel::repaintReadings (
    float correlationBefore, const std::array<float, StereoMeteringAnalyser::numOctaveBands>& octavesBefore)
{
    // Each area spans the panel's width, and its top and bottom lie in the gaps between text
    // lines: an edge through antialiased text or lines would redraw their pixels along it a
    // shade off. The plot's letters overlap its edges, so the whole plot section goes.
    repaint (scopeArea);

    const auto row = [this] (juce::Rectangle<int> area)
    { return area.expanded (0, 1).withX (0).withWidth (getWidth()); };
    // The comparison is exact: any movement of the smoother repaints the bar, and an unchanged
    // value repaints nothing.
    if (analyser.getCorrelation() != correlationBefore)
        repaint (row (getCorrelationTrack()));
    if (analyser.getOctaveCorrelation() != octavesBefore)
        repaint (row (getOctaveBarsArea()));
}

juce::Rectangle<int> StereoMeteringPanel::getCorrelationTrack() const noexcept
{
    const auto area = correlationArea;
    // For example, a 62 px high section gives a 20 px title, a 42 px remainder and a 20 px label
    // strip. That leaves a track 18 px high starting 22 px below the section's top, inset 4 px on
    // each side, with 2 px of space above the strip.
    const int titleH = std::min (area.getHeight(), titleHeight);
    const int rest = area.getHeight() - titleH;
    const int strip = std::min (rest, 20);
    return {area.getX() + 4, area.getY() + titleH + 2, std::max (area.getWidth() - 8, 0),
            std::max (rest - strip - 4, 0)};
}

juce::Rectangle<int> StereoMeteringPanel::getOctaveBarsArea() const noexcept
{
    const auto area = octaveArea;
    // The geometry matches the correlation track. The bars go in this area, and the band labels go
    // in the strip below it.
    const int titleH = std::min (area.getHeight(), titleHeight);
    const int rest = area.getHeight() - titleH;
    const int strip = std::min (rest, 20);
    return {area.getX() + 4, area.getY() + titleH + 2, std::max (area.getWidth() - 8, 0),
            std::max (rest - strip - 4, 0)};
}

void StereoMeteringPanel::computePolarHistogram (float dt)
{
    analyser.updatePolarHistogram (history(), dt);
}

float StereoMeteringPanel::computeCorrelation()
{
    return analyser.updateCorrelation (history());
}

void StereoMeteringPanel::computeOctaveCorrelation (float dt)
{
    analyser.updateOctaveCorrelation (history(), sampleRate, dt);
}

//==============================================================================
void StereoMeteringPanel::resized()
{
    const int w = getWidth(), h = getHeight();

    // For example, with w = 300 and h = 600, s is 442, which is capped to the width at 300. The
    // scope then takes rows 0 to 300, the correlation section rows 300 to 362, and the octave
    // section the 238 px below. A height of 180 would give s = 22, which is raised to 60.
    int s = h - sectionsBelowPlot;
    s = s < minimumScopeHeight ? minimumScopeHeight : std::min (s, w);

    scopeArea = {0, 0, w, std::min (s, h)};
    // When the panel is shorter than the scope, the sections below get zero height instead of a
    // negative one.
    correlationArea = {0, s, w, std::min (std::max (h - s, 0), correlationHeight)};
    octaveArea = {0, s + correlationHeight, w, std::max (h - s - correlationHeight, 0)};

    // For example, with w = 300 and s = 300, the plot is 280 px square at (10, 20): centred across
    // the width and vertically in the scope below the title.
    const int side = std::max (1, std::min (w, s - titleHeight));
    goniometerArea = {(w - side) / 2, (std::max (std::min (s, h) - titleHeight, 0) - side) / 2 + titleHeight,
                      side, side};

    ensureGoniometerImage();
}

void StereoMeteringPanel::ensureGoniometerImage()
{
    const int side = goniometerArea.getWidth();
    if (side < 1)
        return;

    const auto scale = getPhysicalScale();
    // With an unchanged size and scale, the current image and its trace are kept.
    if (goniometerImage.isValid() && side == imageSize && juce::approximatelyEqual (scale, imageScale))
        return;

    imageSize = side;
    rebuildGoniometerImage (scale);
}

void StereoMeteringPanel::rebuildGoniometerImage (float physicalScale)
{
    imageScale = physicalScale;
    // The image is sized in physical pixels: a 280 px plot at scale 2 gives a 560 px square image.
    const int n = std::max (1, juce::roundToInt ((float) imageSize * physicalScale));

    auto image = createCacheImage (n, n);
    imageBackground = juce::Colour (Theme::background);
    image.clear (image.getBounds(), imageBackground);

    // Carry the trace over, stretched, so a resize or a move to another display keeps it.
    if (goniometerImage.isValid())
    {
        juce::Graphics g (image);
        // The previous trace is stretched into the new size instead of being lost.
        g.drawImage (goniometerImage, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    goniometerImage = image;
}

void StereoMeteringPanel::updateGoniometerImage()
{
    const auto background = juce::Colour (Theme::background);
    // A theme change wipes the trace, so old pixels do not fade from the previous background
    // colour.
    if (background != imageBackground)
    {
        imageBackground = background;
        goniometerImage.clear (goniometerImage.getBounds(), background);
    }

    juce::Image::BitmapData pixels (goniometerImage, juce::Image::BitmapData::readWrite);
    // The pixel loop below reads and writes 4-byte ARGB pixels; with any other layout, this tick
    // neither fades nor draws.
    if (pixels.pixelFormat != juce::Image::ARGB || pixels.pixelStride != 4)
        return;

    // The fade runs before the new points are drawn, so the newest points show at full strength.
    PixelBlend::fadeToward (pixels, background, fadeAlpha);

    const int w = pixels.width, h = pixels.height;
    const float halfW = (float) w * 0.5f, halfH = (float) h * 0.5f;
    // The plot is square, so one scale fits both axes. A pure side signal (L = 1, R = -1) reaches
    // 0.88 of the half-width horizontally, and mono at full scale reaches it straight up.
    const float scale = halfW * traceReach;
    const auto trace = juce::Colour (Theme::primaryTrace);

    const auto rings = history();
    if (rings.size <= 0)
        return;
    const int n = std::min (rings.size, StereoMeteringAnalyser::recentSamples);
    const int start = rings.startOfNewest (n);

    for (int i = 0; i < n; i += traceDecimation)
    {
        const int j = (start + i) % rings.size;
        const float left = rings.left[j], right = rings.right[j];
        // x is the side value (L − R) / 2, so left-only points lean right, matching the "L" label
        // on the right. y is the mid value, pointing up.
        const float fx = halfW + (left - right) * 0.5f * scale;
        const float fy = halfH - (left + right) * 0.5f * scale;

        // Also rejects NaN: a point that cannot touch the image is never converted to int.
        if (!(fx > -2.0f && fx < (float) w + 1.0f && fy > -2.0f && fy < (float) h + 1.0f))
            continue;

        const int x = juce::roundToInt (fx), y = juce::roundToInt (fy);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                // The weight index is 0 for the centre, 1 for edge neighbours and 2 for corners.
                const auto weight = splatWeights[std::abs (dx) + std::abs (dy)];
                // Each splat blends the existing pixel toward the trace colour: weight 1 replaces
                // it, and 0.15 tints it slightly.
                pixels.setPixelColour (px, py,
                                       pixels.getPixelColour (px, py).interpolatedWith (trace, weight));
            }
    }
}

//==============================================================================
void StereoMeteringPanel::paintVisualization (juce::Graphics& g)
{
    SkinBackground::paintBehind (g, *this);
    // The `PlainBackground` is made once per paint, after the background is filled, as the class
    // requires.
    const PlainBackground plain;

    if (goniometerImage.isValid())
    {
        const auto scale = getPhysicalScale();
        // `ensureGoniometerImage` runs only on resize, so a change of display scale without a
        // resize is caught here.
        if (std::abs (scale - imageScale) > 0.01f)
            rebuildGoniometerImage (scale);
        else if (isImageBackingLost (goniometerImage))
            goniometerImage.clear (goniometerImage.getBounds(), imageBackground);
    }

    g.setFont (panelFont());
    g.setColour (juce::Colour (Theme::textDim));
    g.drawText ("Goniometer", scopeArea.withHeight (titleHeight), juce::Justification::centred, false);

    drawPlot (g, plain);

    g.setColour (juce::Colour (Theme::outline));
    // Each section ends with a 1 px divider across the full width.
    g.fillRect (0, scopeArea.getBottom(), getWidth(), 1);
    drawCorrelationSection (g, plain);
    g.setColour (juce::Colour (Theme::outline));
    g.fillRect (0, correlationArea.getBottom(), getWidth(), 1);
    drawOctaveSection (g, plain);
}

void StereoMeteringPanel::drawPlot (juce::Graphics& g, const PlainBackground& plain) const
{
    const auto plot = goniometerArea;
    const bool showTrace = mode != GoniometerMode::polar && goniometerImage.isValid();

    // The trace image covers the whole square with opaque pixels, so filling under it would
    // only cost a full-square pass per paint.
    if (!showTrace && !plain.hides (juce::Colour (Theme::background)))
    {
        g.setColour (juce::Colour (Theme::background));
        g.fillRect (plot);
    }

    const float cx = (float) (plot.getX() + plot.getWidth() / 2);
    const float cy = (float) (plot.getY() + plot.getHeight() / 2);
    const float radius = (float) plot.getWidth() * 0.5f;
    const float reach = 0.9f * radius;

    if (mode == GoniometerMode::polar)
    {
        const auto& bins = analyser.getPolarHistogram();
        // The shape is skipped when every bin is 0 or the plot is too small to draw into.
        if (*std::max_element (bins.begin(), bins.end()) > 0.0f && reach > 0.0f)
        {
            juce::Path shape;
            shape.startNewSubPath (cx, cy);
            for (int i = 0; i < StereoMeteringAnalyser::numPolarBins; ++i)
            {
                // Bin 0 to the left, the mono bin straight up, bin 120 to the right.
                const float theta = (float) i / (float) (StereoMeteringAnalyser::numPolarBins - 1) *
                                        juce::MathConstants<float>::pi -
                                    juce::MathConstants<float>::halfPi;
                const float rho = reach * bins[(size_t) i];
                shape.lineTo (cx + std::sin (theta) * rho, cy - std::cos (theta) * rho);
            }
            // Closing the path returns it to the centre, so the outline encloses a fan starting at
            // the centre point.
            shape.closeSubPath();

            const auto trace = juce::Colour (Theme::primaryTrace);
            // The fill is drawn at 0x59 of 255 alpha, about 35 %, under a fully opaque outline.
            g.setColour (trace.withAlpha ((juce::uint8) 0x59));
            g.fillPath (shape);
            g.setColour (trace);
            g.strokePath (shape, juce::PathStrokeType (1.0f));
        }
    }
    else if (showTrace)
    {
        drawImageRegion (g, goniometerImage, plot.getX(), plot.getY(), plot.getWidth(), plot.getHeight());
    }

    drawPlotGrid (g, cx, cy, radius);
    drawPlotLabels (g, cy);
}

void StereoMeteringPanel::drawPlotGrid (juce::Graphics& g, float cx, float cy, float radius) const
{
    const auto plot = goniometerArea.toFloat();
    const auto grid = juce::Colour (Theme::grid);
    const auto faint = grid.withAlpha ((juce::uint8) 0x99);
    const float reach = 0.9f * radius;

    if (mode == GoniometerMode::polar)
    {
        g.setColour (grid);
        g.drawLine (cx, plot.getY(), cx, cy, 1.0f);
        g.setColour (faint);
        g.drawLine (plot.getX(), cy, plot.getRight(), cy, 0.5f);
        // d = reach · √2 / 2, so the two 45° guides toward left-only and right-only end exactly on
        // the outer circle.
        const float d = reach * juce::MathConstants<float>::sqrt2 * 0.5f;
        g.drawLine (cx, cy, cx - d, cy - d, 0.5f);
        g.drawLine (cx, cy, cx + d, cy - d, 0.5f);
    }
    else
    {
        g.setColour (faint);
        g.drawLine (cx, plot.getY(), cx, plot.getBottom(), 0.5f);
        g.drawLine (plot.getX(), cy, plot.getRight(), cy, 0.5f);
    }

    g.setColour (faint);
    // This circle, at 90 % of the radius, marks where a polar bin at 1 reaches.
    g.drawEllipse (cx - reach, cy - reach, 2.0f * reach, 2.0f * reach, 0.5f);
}

void StereoMeteringPanel::drawPlotLabels (juce::Graphics& g, float cy) const
{
    const auto plot = goniometerArea;
    // The side labels are 18 px high boxes centred on the plot's centre line.
    const int labelY = juce::roundToInt (cy) - 9;
    g.setColour (juce::Colour (Theme::textDim));
    g.drawText ("M", plot.getX(), plot.getY() - 6, plot.getWidth(), 18, juce::Justification::centred, false);
    g.drawText ("R", plot.getX() - 6, labelY, 18, 18, juce::Justification::centred, false);
    g.drawText ("L", plot.getRight() - 12, labelY, 18, 18, juce::Justification::centred, false);
    g.drawText (mode == GoniometerMode::polar ? "Polar" : "S", plot.getX(), plot.getBottom() - 18,
                plot.getWidth(), 18, juce::Justification::centred, false);
}

void StereoMeteringPanel::drawCorrelationSection (juce::Graphics& g, const PlainBackground& plain) const
{
    const auto area = correlationArea;
    const int titleH = std::min (area.getHeight(), titleHeight);
    g.setColour (juce::Colour (Theme::textDim));
    g.drawText ("Correlation", area.withHeight (titleH), juce::Justification::centred, false);

    const int rest = area.getHeight() - titleH;
    const int strip = std::min (rest, 20);
    const auto track = getCorrelationTrack();
    if (!plain.hides (juce::Colour (Theme::background)))
    {
        g.setColour (juce::Colour (Theme::background));
        g.fillRect (track);
    }

    const float c = analyser.getCorrelation();
    const auto colour = colourOfCorrelation (c);
    const auto trackF = track.toFloat();
    const float xm = trackF.getX() + trackF.getWidth() * 0.5f;

    // Below ±0.01 no bar is drawn; only the centre mark and the number remain.
    if (std::abs (c) > 0.01f)
    {
        // The bar maps -1..1 across the track: c = 0.5 on a 200 px track ends 150 px from its left
        // edge.
        const float xv = trackF.getX() + (c + 1.0f) * 0.5f * trackF.getWidth();
        // The gradient fades from a faint colour at the value to transparent at the centre, and a
        // 1 px line marks the value itself.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x4C), xv, 0.0f,
                                                 colour.withAlpha ((juce::uint8) 0), xm, 0.0f, false));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (std::min (xm, xv), trackF.getY(),
                                                                std::max (xm, xv), trackF.getBottom()));
        g.setColour (colour);
        g.fillRect (xv - 0.5f, trackF.getY(), 1.0f, trackF.getHeight());
    }

    if (track.getHeight() > 0)
    {
        g.setColour (juce::Colour (Theme::textDim));
        g.fillRect (juce::roundToInt (xm), track.getY(), 1, track.getHeight());
    }

    const auto font = panelFont();
    g.setFont (font);
    g.setColour (juce::Colour (Theme::textDim));
    const int stripY = area.getBottom() - strip;
    const auto labelText =
        std::max (Typography::stringWidth (font, "+1"), Typography::stringWidth (font, "-1"));
    // Both end labels take the width of the wider of "+1" and "-1", plus one pixel.
    const int labelW = std::max (0, (int) std::ceil (labelText) + 1);
    g.drawText ("-1", area.getX(), stripY, labelW, strip, juce::Justification::centredLeft, false);
    g.drawText ("0", area.getX(), stripY, area.getWidth(), strip, juce::Justification::centred, false);
    g.drawText ("+1", area.getRight() - labelW, stripY, labelW, strip, juce::Justification::centredRight,
                false);

    g.setColour (juce::Colour (Theme::text));
    // The value is written with two decimals over the middle of the track.
    g.drawText (juce::String (c, 2), track, juce::Justification::centred, false);
}

void StereoMeteringPanel::drawOctaveSection (juce::Graphics& g, const PlainBackground& plain) const
{
    const auto area = octaveArea;
    const int titleH = std::min (area.getHeight(), titleHeight);
    g.setFont (panelFont());
    g.setColour (juce::Colour (Theme::textDim));
    g.drawText ("Correlation / Oct", area.getX(), area.getY() + 2, area.getWidth(), std::max (titleH - 2, 0),
                juce::Justification::centred, false);

    const int rest = area.getHeight() - titleH;
    const int strip = std::min (rest, 20);
    const int labelY = area.getY() + titleH + rest - strip;
    const auto bars = getOctaveBarsArea();
    const int top = bars.getY();
    const int barHeight = bars.getHeight();
    const float yc = (float) top + (float) barHeight * 0.5f;
    // For example, a 300 px wide section gives ten slots of 29.2 px each, with 1 px gaps at each
    // side of every bar.
    const float slot =
        (float) std::max (area.getWidth() - 8, 0) / (float) StereoMeteringAnalyser::numOctaveBands;

    const auto& bands = StereoMeteringAnalyser::getOctaveBands();
    for (int b = 0; b < StereoMeteringAnalyser::numOctaveBands; ++b)
    {
        const float xb = (float) area.getX() + 4.0f + (float) b * slot;
        if (!plain.hides (juce::Colour (Theme::background)))
        {
            g.setColour (juce::Colour (Theme::background));
            g.fillRect (xb + 1.0f, (float) top, slot - 2.0f, (float) barHeight);
        }

        const float c = juce::jlimit (-1.0f, 1.0f, analyser.getOctaveCorrelation()[(size_t) b]);
        const auto colour = colourOfCorrelation (c);
        // Positive values grow up from the middle and negative ones grow down; a magnitude of 1
        // fills half the bar height. Bars of half a pixel or less are skipped.
        const float length = std::abs (c) * (float) barHeight * 0.5f;

        if (length > 0.5f)
        {
            const float ye = c >= 0.0f ? yc - length : yc + length;
            g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0x4C), 0.0f, ye,
                                                     colour.withAlpha ((juce::uint8) 0), 0.0f, yc, false));
            g.fillRect (xb + 1.0f, std::min (yc, ye), slot - 2.0f, length);
            g.setColour (colour);
            // A 1 px edge in the full colour marks the bar's end, on the side away from the
            // middle.
            g.fillRect (xb + 1.0f, c >= 0.0f ? ye : ye - 1.0f, slot - 2.0f, 1.0f);
        }

        // Only the even bands are labelled (31, 125, 500, 2k, 8k), and each label spans two slots
        // so that it has room.
        if (b % 2 == 0)
        {
            g.setColour (juce::Colour (Theme::textDim));
            g.drawText (bands[(size_t) b].label,
                        juce::Rectangle<float> (xb, (float) labelY, 2.0f * slot, 20.0f),
                        juce::Justification::centred, false);
        }
    }

    if (area.getWidth() > 8)
    {
        g.setColour (juce::Colour (Theme::textDim));
        // The zero line runs through the middle of the bar area.
        g.fillRect (area.getX() + 4, top + barHeight / 2, area.getWidth() - 8, 1);
    }
}

//==============================================================================
void StereoMeteringPanel::mouseEnter (const juce::MouseEvent&)
{
    if (hintManager != nullptr)
        hintHandle = hintManager->push ("DRAG", "Divider resize  |  Gonio  |  Correlation / Octave", 20);
}

void StereoMeteringPanel::mouseExit (const juce::MouseEvent&)
{
    hintHandle.reset();
}
