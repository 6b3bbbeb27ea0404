#include "SpectrumAnalyzer.h"

#include "FrequencyGrid.h"
#include "PianoKeyboard.h"
#include "PixelAlignedCachedImage.h"
#include "PixelAlignedDrawing.h"
#include "SkinBackground.h"
#include "Theme.h"

#include <cmath>
#include <cstring>

namespace
{
// Layout of the view, in logical pixels.
constexpr float plotLeft = 40.0f;
constexpr float plotTop = 24.0f;
constexpr float plotRightMargin = 22.0f;  // view width - plot left - plot width
constexpr float plotBottomMargin = 26.0f; // room for the frequency labels
constexpr float bandStripTop = 3.0f;
constexpr float bandStripHeight = 16.0f;
constexpr int fadeStripWidth = 64;

const juce::Colour infrasoundColour {255, 68, 0};
const juce::Colour rejectedBandColour {224, 90, 79};

/** The trace colour with its HSB brightness raised by `boost` (capped), hue and saturation kept. */
juce::Colour boosted (juce::Colour colour, float boost)
{
    return colour.withBrightness (std::min (1.0f, colour.getBrightness() * boost));
}

juce::uint8 scaledAlpha (juce::Colour colour, float factor)
{
    return static_cast<juce::uint8> (std::min (255, juce::roundToInt (colour.getAlpha() * factor)));
}
} // namespace

//==============================================================================
void SpectrumAnalyzer::resized()
{
    rebuildGridImage();
    rebuildCurvePaths();
    markCurvesDirty();
    fullscreenButton.setBounds (getWidth() - 50, 28, 24, 24);
}

void SpectrumAnalyzer::layoutPlot()
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    const auto pianoHeight = pianoKeyboard ? PianoKeyboard::stripHeight : 0.0f;
    plotArea = {plotLeft, plotTop, static_cast<float> (getWidth()) - plotLeft - plotRightMargin,
                static_cast<float> (getHeight()) - plotTop - plotBottomMargin - pianoHeight};
}

void SpectrumAnalyzer::rebuildGridImage()
{
    // The layer itself is rendered by the next paint, which knows the scale it paints at; a
    // hidden view renders nothing.
    layoutPlot();
    gridDirty = true;
    updateBinPositions();
    repaint();
}

void SpectrumAnalyzer::updateBinPositions()
{
    const auto binWidth = sampleRate / fftSize;
    const auto width = plotArea.getWidth();
    if (!(binWidth > 0.0) || !(width > 0.0f))
        return;

    binX.resize (static_cast<size_t> (numBins));
    binX[0] = 0.0f;
    for (int i = 1; i < numBins; ++i)
        binX[(size_t) i] = axis.frequencyToX (static_cast<float> (i * binWidth), width);
}

void SpectrumAnalyzer::rebuildCurvePaths()
{
    const auto width = plotArea.getWidth(), height = plotArea.getHeight();
    if (!(width > 0.0f && height > 0.0f))
        return;

    updateDisplayCurves (width, height, false, true);
    if (ghostShown)
        updateReferenceCurves (width, height, false, true);
    if (peakHold.enabled)
    {
        rebuildPeakPaths (width, height);
        rebuildReferencePeakPaths (width, height);
    }
    markCurvesDirty();
}

juce::AffineTransform SpectrumAnalyzer::plotTransform() const
{
    return juce::AffineTransform::translation (plotArea.getX(), plotArea.getY());
}

//==============================================================================
void SpectrumAnalyzer::paintVisualization (juce::Graphics& g)
{
    if (getWidth() < 1 || getHeight() < 1)
    {
        SkinBackground::paintBehind (g, *this);
        curvesImage = {};
        return;
    }

    // The scale the layers are drawn at is the target's: the display's in a window, the
    // requested one in a snapshot or an off-screen render.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    auto phase = pixelPhase;
    const auto onScreen = std::abs (scale - getPhysicalScale()) <= 0.01f;
    const auto phaseMoved = onScreen ? updatePixelPhase (phase) : phase != juce::Point<float>();
    if (!onScreen)
        phase = {};

    // Without a background picture the grid layer carries the theme background: one opaque
    // copy instead of a fill and a blend. With one, the picture shows through the grid.
    auto& skin = SkinBackground::instance();
    skin.ensureLoaded();
    const auto skinShowing = skin.isShowing();
    if (skinShowing)
        SkinBackground::paintBehind (g, *this);

    if (gridDirty || !gridImage.isValid() || std::abs (scale - gridScale) > 0.01f || phaseMoved ||
        gridOpaque == skinShowing || isImageBackingLost (gridImage))
    {
        gridScale = scale;
        pixelPhase = phase;
        renderGridLayer (!skinShowing);
        markCurvesDirty();
    }

    if (composesFrame (skinShowing))
    {
        curvesImage = {};
        if (curvesDirty || frameDirty || frameGlowLevel != infrasoundLevel || !frameImage.isValid() ||
            isImageBackingLost (frameImage))
            renderFrameLayer();
        drawCacheImage (g, frameImage, gridScale, pixelPhase);
    }
    else
    {
        frameImage = {};
        drawCacheImage (g, gridImage, gridScale, pixelPhase);
        drawInfrasoundGlow (g);

        if (curvesDirty || !curvesImage.isValid() || isImageBackingLost (curvesImage))
            renderCurvesLayer();

        if (curvesImageFullRes)
            drawCacheImage (g, curvesImage, curvesLayerScale, pixelPhase - curvesOrigin);
        else
            drawImageRegion (g, curvesImage, juce::roundToInt (curvesOrigin.x),
                             juce::roundToInt (curvesOrigin.y), curvesImage.getWidth(),
                             curvesImage.getHeight());
    }

    if (audition.active)
        audition.draw (g, plotArea, axis, juce::Colour (Theme::background));

    drawBandHighlights (g);
    drawPointerOverlays (g);
}

void SpectrumAnalyzer::renderGridLayer (bool opaque)
{
    GridContext context;
    context.applyThemeColours();
    context.plot = plotArea;
    context.axis = axis;
    context.auditionedBand = listenedBand;
    context.bandHints = bandHints;
    context.pianoStripHeight = pianoKeyboard ? static_cast<int> (PianoKeyboard::stripHeight) : 0;
    context.split = splitSpectrum;

    gridImage = renderGridImage (context, static_cast<float> (getWidth()), static_cast<float> (getHeight()),
                                 gridScale, pixelPhase);
    gridOpaque = opaque;

    if (opaque)
    {
        juce::Image withBackground (juce::Image::RGB, gridImage.getWidth(), gridImage.getHeight(), false,
                                    juce::NativeImageType());
        juce::Graphics g (withBackground);
        g.fillAll (juce::Colour (Theme::background));
        g.drawImageAt (gridImage, 0, 0);
        gridImage = withBackground;
    }
    gridDirty = false;
    frameDirty = true;
}

bool SpectrumAnalyzer::composesFrame (bool skinShowing) const
{
    // With a picture behind, the grid and the curves stay layers over it; curves drawn at a
    // lower resolution than the grid are enlarged on their own.
    const auto fullScale = gridScale > 0.0f ? gridScale : getPhysicalScale();
    return gridOpaque && !skinShowing && (highDpi || fullScale <= 1.0f);
}

juce::Rectangle<int> SpectrumAnalyzer::plotPixelArea (const juce::Image& layer) const
{
    const auto layerTransform = juce::AffineTransform::scale (gridScale).translated (pixelPhase);
    return plotArea.getSmallestIntegerContainer()
        .toFloat()
        .transformedBy (layerTransform)
        .getSmallestIntegerContainer()
        .getIntersection (layer.getBounds());
}

void SpectrumAnalyzer::renderFrameLayer()
{
    // Only the plot changes with the curves: the rest of the frame keeps the grid's pixels.
    const auto sameSize = frameImage.isValid() && !frameDirty &&
                          frameImage.getBounds() == gridImage.getBounds() &&
                          frameImage.getFormat() == gridImage.getFormat();
    if (!sameSize)
        frameImage = juce::Image (gridImage.getFormat(), gridImage.getWidth(), gridImage.getHeight(), false,
                                  juce::NativeImageType());

    const auto area = sameSize ? plotPixelArea (frameImage) : frameImage.getBounds();
    if (!area.isEmpty())
    {
        const juce::Image::BitmapData source (gridImage, area.getX(), area.getY(), area.getWidth(),
                                              area.getHeight(), juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target (frameImage, area.getX(), area.getY(), area.getWidth(),
                                        area.getHeight(), juce::Image::BitmapData::writeOnly);
        const auto rowBytes = static_cast<size_t> (area.getWidth() * source.pixelStride);
        for (int y = 0; y < area.getHeight(); ++y)
            std::memcpy (target.getLinePointer (y), source.getLinePointer (y), rowBytes);
    }

    {
        juce::Graphics g (frameImage);
        const auto layerTransform = juce::AffineTransform::scale (gridScale).translated (pixelPhase);
        g.addTransform (layerTransform);
        drawInfrasoundGlow (g);
        g.reduceClipRegion (plotArea.getSmallestIntegerContainer());
        drawCurveKinds (g, layerTransform);
    }
    frameGlowLevel = infrasoundLevel;
    frameDirty = false;
    curvesDirty = false;
}

void SpectrumAnalyzer::renderCurvesLayer()
{
    const auto fullScale = gridScale > 0.0f ? gridScale : getPhysicalScale();
    const auto layerScale = highDpi ? fullScale : std::min (1.0f, fullScale);
    curvesImageFullRes = layerScale >= fullScale - 0.001f;
    curvesLayerScale = layerScale;
    const auto phase = curvesImageFullRes ? pixelPhase : juce::Point<float>();

    // The layer covers only the plot, from the whole pixel at its top-left corner, so that
    // clearing and blitting it skips the labels around it.
    const auto corner = plotArea.getTopLeft() * layerScale + phase;
    const auto far = plotArea.getBottomRight() * layerScale + phase;
    curvesOrigin = {std::floor (corner.x), std::floor (corner.y)};
    const auto width = std::max (1, static_cast<int> (std::ceil (far.x - curvesOrigin.x)));
    const auto height = std::max (1, static_cast<int> (std::ceil (far.y - curvesOrigin.y)));

    if (curvesImage.isValid() && curvesImage.getWidth() == width && curvesImage.getHeight() == height)
        curvesImage.clear (curvesImage.getBounds());
    else
        curvesImage = createCacheImage (width, height);

    {
        juce::Graphics g (curvesImage);
        const auto layerTransform =
            juce::AffineTransform::scale (layerScale).translated (phase - curvesOrigin);
        g.addTransform (layerTransform);
        g.reduceClipRegion (plotArea.getSmallestIntegerContainer());
        drawCurveKinds (g, layerTransform);
    }
    curvesDirty = false;
}

void SpectrumAnalyzer::drawCurveKinds (juce::Graphics& g, const juce::AffineTransform& layerTransform)
{
    for (const auto id : drawOrder.getOrder())
    {
        switch (id)
        {
            case CurveId::ghost:
                if (ghostShown && !ghost.primaryPath.isEmpty())
                {
                    if (secondaryVisible)
                        drawReferenceCurve (g, ghost.secondaryPath, refSideColour, curveBand (true));
                    if (primaryVisible)
                        drawReferenceCurve (g, ghost.primaryPath, refMidColour, curveBand (false));
                }
                break;

            case CurveId::primary:
                if (primaryVisible)
                    drawCurve (g, primaryPath, midColour, curveBand (false), layerTransform);
                break;

            case CurveId::secondary:
                if (secondaryVisible)
                    drawCurve (g, secondaryPath, sideColour, curveBand (true), layerTransform);
                break;

            case CurveId::peakHold:
                if (peakHold.enabled)
                {
                    if (ghostShown && secondaryVisible)
                        drawPeakCurve (g, peakHold.referenceSecondaryPath, refSideColour, curveBand (true));
                    if (ghostShown && primaryVisible)
                        drawPeakCurve (g, peakHold.referencePrimaryPath, refMidColour, curveBand (false));
                    if (secondaryVisible)
                        drawPeakCurve (g, peakHold.mainSecondaryPath, sideColour, curveBand (true));
                    if (primaryVisible)
                        drawPeakCurve (g, peakHold.mainPrimaryPath, midColour, curveBand (false));
                }
                break;

            case CurveId::referenceLines:
                drawReferenceLines (referenceLines, g, plotArea, axis, slopeDbPerOct, splitSpectrum);
                break;

            default:
                break;
        }
    }
}

juce::Rectangle<float> SpectrumAnalyzer::curveBand (bool secondary) const
{
    // In plot coordinates: the whole plot, or with the split the curve's own half.
    const juce::Rectangle<float> whole (0.0f, 0.0f, plotArea.getWidth(), plotArea.getHeight());
    if (!splitSpectrum)
        return whole;
    return secondary ? whole.withTrimmedTop (whole.getHeight() / 2.0f)
                     : whole.withHeight (whole.getHeight() / 2.0f);
}

const juce::Path& SpectrumAnalyzer::closedForFill (const juce::Path& curve, juce::Rectangle<float> band)
{
    // The curve down to its band's bottom at both ends, closed.
    fillScratch = curve;
    juce::Path::Iterator first (curve);
    if (first.next())
    {
        const auto end = curve.getCurrentPosition();
        fillScratch.lineTo (end.x, band.getBottom());
        fillScratch.lineTo (first.x1, band.getBottom());
        fillScratch.closeSubPath();
    }
    return fillScratch;
}

void SpectrumAnalyzer::drawCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                  juce::Rectangle<float> band, const juce::AffineTransform& layerTransform)
{
    if (path.isEmpty())
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (band.translated (plotArea.getX(), plotArea.getY()).getSmallestIntegerContainer());

    const auto boost = std::max (brightness, 1.0f);
    const auto drawColour = boosted (colour, boost);

    if (fillMode == 2)
    {
        g.setColour (drawColour.withAlpha (std::min (brightness * 0.5f, 1.0f)));
        g.fillPath (closedForFill (path, band), plotTransform());
    }
    else if (fillMode == 1)
    {
        drawFadeFill (g, closedForFill (path, band), drawColour, layerTransform);
    }

    strokePathPixelAligned (g, path, drawColour.withAlpha (scaledAlpha (colour, brightness)), plotTransform(),
                            1.0f);
}

void SpectrumAnalyzer::drawFadeFill (juce::Graphics& g, const juce::Path& fill, juce::Colour drawColour,
                                     const juce::AffineTransform& layerTransform)
{
    // The plot's corners in the layer's pixels.
    const auto topLeft = plotArea.getTopLeft().transformedBy (layerTransform);
    const auto bottomRight = plotArea.getBottomRight().transformedBy (layerTransform);
    const auto left = juce::roundToInt (topLeft.x), top = juce::roundToInt (topLeft.y);
    const auto right = juce::roundToInt (bottomRight.x), bottom = juce::roundToInt (bottomRight.y);
    if (right <= left || bottom <= top)
        return;

    const auto& strip = getFadeStrip (drawColour, bottom - top);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (fill, plotTransform());
    g.addTransform (layerTransform.inverted());
    g.setOpacity (1.0f);
    for (auto x = left; x < right; x += fadeStripWidth)
        g.drawImageAt (strip, x, top);
}

const juce::Image& SpectrumAnalyzer::getFadeStrip (juce::Colour drawColour, int heightInPixels)
{
    for (size_t i = 0; i < fadeStrips.size(); ++i)
    {
        auto& strip = fadeStrips[i];
        if (strip.colour == drawColour && std::abs (strip.brightness - brightness) < 1.0e-4f &&
            strip.image.isValid() && strip.image.getHeight() == heightInPixels &&
            !isImageBackingLost (strip.image))
        {
            lastFadeStrip = i;
            return strip.image;
        }
    }

    // Two traces alternate: render into the entry the other one did not use last.
    lastFadeStrip = 1 - lastFadeStrip;
    auto& strip = fadeStrips[lastFadeStrip];
    strip.image = createCacheImage (fadeStripWidth, heightInPixels);
    strip.colour = drawColour;
    strip.brightness = brightness;

    juce::Graphics g (strip.image);
    const auto topColour = drawColour.withAlpha (std::min (brightness * 0.3f, 1.0f));
    g.setGradientFill (juce::ColourGradient (topColour, 0.0f, 0.0f, topColour.withAlpha (0.0f), 0.0f,
                                             static_cast<float> (heightInPixels), false));
    g.fillAll();
    return strip.image;
}

void SpectrumAnalyzer::drawReferenceCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                           juce::Rectangle<float> band)
{
    if (path.isEmpty())
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (band.translated (plotArea.getX(), plotArea.getY()).getSmallestIntegerContainer());
    g.setColour (colour.withAlpha (0.08f));
    g.fillPath (closedForFill (path, band), plotTransform());
    strokePathPixelAligned (g, path, colour.withAlpha (0.35f), plotTransform(), 1.0f);
}

void SpectrumAnalyzer::drawPeakCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                                      juce::Rectangle<float> band)
{
    if (path.isEmpty())
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (band.translated (plotArea.getX(), plotArea.getY()).getSmallestIntegerContainer());
    const auto colourToDraw =
        boosted (colour.interpolatedWith (juce::Colours::white, 0.45f), std::max (brightness, 1.0f))
            .withAlpha (std::min (0.8f * brightness, 1.0f));
    strokePathPixelAligned (g, path, colourToDraw, plotTransform(), 1.0f);
}

//==============================================================================
void SpectrumAnalyzer::drawInfrasoundGlow (juce::Graphics& g) const
{
    if (infrasoundLevel <= 0.001f)
        return;

    const auto width = plotArea.getWidth() * 0.18f * infrasoundLevel;
    const auto x = plotArea.getX();
    g.setGradientFill (juce::ColourGradient (infrasoundColour.withAlpha (infrasoundLevel * 0.45f), x, 0.0f,
                                             infrasoundColour.withAlpha (0.0f), x + width, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (x, plotArea.getY(), width, plotArea.getHeight()));
}

void SpectrumAnalyzer::drawBandHighlights (juce::Graphics& g) const
{
    const auto width = plotArea.getWidth();
    auto xOf = [&] (float hz) { return axis.frequencyToX (hz, width) + plotArea.getX(); };

    if (bandHints && hoveredBand >= 0 && hoveredBand < static_cast<int> (frequencyBands.size()) &&
        listenedBand < 0)
    {
        const auto& band = frequencyBands[(size_t) hoveredBand];
        const auto lo = std::max (band.lowHz, axis.minHz), hi = std::min (band.highHz, axis.maxHz);
        if (lo < hi)
        {
            g.setColour (juce::Colour (Theme::accent).withAlpha (static_cast<juce::uint8> (46)));
            g.fillRect (
                juce::Rectangle<float> (xOf (lo), bandStripTop, xOf (hi) - xOf (lo), bandStripHeight));
        }
    }

    if (listenedBand < 0)
        return;

    const auto lo = std::max (listenedLowHz, axis.minHz), hi = std::min (listenedHighHz, axis.maxHz);
    if (!(lo < hi))
        return;

    const auto colour = listenNotch ? rejectedBandColour : juce::Colour (Theme::accent);
    const auto x1 = xOf (lo), x2 = xOf (hi);
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (static_cast<juce::uint8> (38)), 0.0f,
                                             plotArea.getY(), colour.withAlpha (0.0f), 0.0f,
                                             plotArea.getBottom(), false));
    g.fillRect (juce::Rectangle<float> (x1, plotArea.getY(), x2 - x1, plotArea.getHeight()));

    g.setColour (colour.withAlpha (static_cast<juce::uint8> (153)));
    auto edge = [&] (float x)
    {
        const juce::Line<float> line (x, plotArea.getY(), x, plotArea.getBottom());
        if (listenNotch)
        {
            const float dashes[] = {4.0f, 3.0f};
            g.drawDashedLine (line, dashes, 2, 1.0f);
        }
        else
        {
            g.drawLine (line, 1.0f);
        }
    };
    if (listenedLowHz > axis.minHz)
        edge (x1);
    if (listenedHighHz < axis.maxHz)
        edge (x2);
}

void SpectrumAnalyzer::drawPointerOverlays (juce::Graphics& g)
{
    if (readout.active)
    {
        drawCursorCrosshair (g, readout, plotArea, axis, splitSpectrum);

        if (showTooltip)
        {
            const auto half = plotArea.getHeight() / 2.0f;
            const auto primaryBand = splitSpectrum ? plotArea.withHeight (half) : plotArea;
            const auto secondaryBand = splitSpectrum ? plotArea.withTrimmedTop (half) : plotArea;
            std::vector<ReadoutCurve> curves;
            if (primaryVisible)
                curves.push_back ({&displayPrimary, midColour, primaryBand});
            if (secondaryVisible)
                curves.push_back ({&displaySecondary, sideColour, secondaryBand});
            drawCursorDots (g, readout, axis, fftSize, numBins, sampleRate, curves);
            drawCursorReadoutBox (g, readout, plotArea);
        }
    }

    drawMeasureOverlay (g, measure, plotArea, axis, fftSize, numBins, sampleRate, splitSpectrum,
                        displayPrimary, displaySecondary, measure.secondary ? sideColour : midColour);

    if (pianoKeyboard && readout.active)
        drawHoveredPianoKey (
            g, {plotArea.getX(), plotArea.getBottom(), plotArea.getWidth(), PianoKeyboard::stripHeight}, axis,
            readout.hz, juce::Colour (Theme::accent));
}
