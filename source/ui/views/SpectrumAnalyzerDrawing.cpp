#include "ui/views/SpectrumAnalyzer.h"

#include "ui/look/FastPaths.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/PixelRows.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/FrequencyGrid.h"
#include "ui/views/PianoKeyboard.h"
#include "ui/views/PixelAlignedDrawing.h"
#include "ui/views/ReadoutFormatting.h"

#include <cmath>

namespace
{
// Layout of the view, in logical pixels.
constexpr float plotLeft = 40.0f;
constexpr float plotTop = 24.0f;
constexpr float plotRightMargin = 22.0f;  // view width - plot left - plot width
constexpr float plotBottomMargin = 26.0f; // room for the frequency labels
constexpr float spectrumAnalyzerDrawingBandStripTop = 3.0f;
constexpr float spectrumAnalyzerDrawingBandStripHeight = 16.0f;
constexpr int fadeStripWidth = 1; // the fade fill reads one colour per row

// The mark shown while the user hears the reference: centred at the plot's top, clear of the
// guide-line legend (top left) and the full-screen button (top right).
const char* const listeningMarkText = "LISTENING TO REFERENCE";
constexpr float listeningMarkFontHeight = 12.0f;
constexpr float listeningMarkTop = 6.0f; // below the plot's top edge
constexpr float listeningMarkPadding = 8.0f;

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
    grid.invalidate();
    updateBinPositions();
    repaint();
}

void SpectrumAnalyzer::updateBinPositions()
{
    analysis.updateBinPositions (axis, plotArea.getWidth());
}

void SpectrumAnalyzer::rebuildCurvePaths()
{
    const auto width = plotArea.getWidth(), height = plotArea.getHeight();
    if (!(width > 0.0f && height > 0.0f))
        return;

    updateDisplayCurves (width, height, false, true);
    if (ghostShown)
        updateReferenceCurves (width, height, false, true);
    if (analysis.isPeakHoldOn())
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
    if (std::abs (scale - getPhysicalScale()) <= 0.01f)
        updatePixelPhase (phase);
    else
        phase = {};

    // Without a background picture the grid layer carries the theme background: one opaque
    // copy instead of a fill and a blend. Over the window's animated frame it carries this
    // step's part of the frame. Over a still picture the picture shows through the grid.
    grid.setBackground (juce::Colour (Theme::background));
    const auto update = grid.prepare (g, *this, scale, phase);
    if (!grid.isOpaque())
        SkinBackground::paintBehind (g, *this);
    if (update.remade)
    {
        gridScale = grid.getScale();
        pixelPhase = phase;
        frameDirty = true;
        markCurvesDirty();
    }
    else if (update.laid)
    {
        frameStale.add (*update.laid);
    }

    if (composesFrame())
    {
        curvesImage = {};
        if (curvesDirty || frameDirty || !frameStale.isEmpty() ||
            frameGlowLevel != analysis.getInfrasoundLevel() || !frameImage.isValid() ||
            isImageBackingLost (frameImage))
            renderFrameLayer();
        drawCacheImage (g, frameImage, gridScale, pixelPhase, true);
    }
    else
    {
        frameImage = {};
        frameStale.clear();
        drawCacheImage (g, grid.getImage(), gridScale, pixelPhase, grid.isOpaque());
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

void SpectrumAnalyzer::paintGrid (juce::Graphics& g) const
{
    GridContext context;
    context.applyThemeColours();
    context.plot = plotArea;
    context.axis = axis;
    context.auditionedBand = listenedBand;
    context.bandHints = bandHints;
    context.pianoStripHeight = pianoKeyboard ? static_cast<int> (PianoKeyboard::stripHeight) : 0;
    context.split = settings.splitSpectrum;
    drawGrid (g, context);
}

bool SpectrumAnalyzer::composesFrame() const
{
    // With a still picture behind, the grid and the curves stay layers over it; curves drawn at
    // a lower resolution than the grid are enlarged on their own.
    const auto fullScale = gridScale > 0.0f ? gridScale : getPhysicalScale();
    return grid.isOpaque() && (settings.highDpi || fullScale <= 1.0f);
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
                          frameImage.getBounds() == grid.getImage().getBounds() &&
                          frameImage.getFormat() == grid.getImage().getFormat();
    if (!sameSize)
        frameImage = juce::Image (grid.getImage().getFormat(), grid.getImage().getWidth(),
                                  grid.getImage().getHeight(), false, juce::SoftwareImageType());

    // And what changed under the grid since the last frame.
    juce::RectangleList<int> areas (sameSize ? plotPixelArea (frameImage) : frameImage.getBounds());
    if (sameSize)
        areas.add (frameStale);
    areas.clipTo (frameImage.getBounds());
    frameStale.clear();
    for (const auto& area : areas)
        PixelRows::copyOpaque (grid.getImage(), frameImage, {}, area);

    const auto layerTransform = juce::AffineTransform::scale (gridScale).translated (pixelPhase);
    {
        juce::Graphics g (frameImage);
        g.addTransform (layerTransform);
        drawInfrasoundGlow (g);
    }
    drawCurveKinds (frameImage, layerTransform);
    frameGlowLevel = analysis.getInfrasoundLevel();
    frameDirty = false;
    curvesDirty = false;
}

void SpectrumAnalyzer::renderCurvesLayer()
{
    const auto fullScale = gridScale > 0.0f ? gridScale : getPhysicalScale();
    const auto layerScale = settings.highDpi ? fullScale : std::min (1.0f, fullScale);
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

    drawCurveKinds (curvesImage, juce::AffineTransform::scale (layerScale).translated (phase - curvesOrigin));
    curvesDirty = false;
}

void SpectrumAnalyzer::drawCurveKinds (juce::Image& layer, const juce::AffineTransform& layerTransform)
{
    // The curves are written into the layer's pixels; only the guide lines go through a context,
    // opened for them alone, so that no context holds the image while its pixels are written.
    const CurveLayer target {layer, layerTransform};
    const auto& ghost = analysis.getReference();
    const auto& peakHold = analysis.getPeakHold();
    for (const auto id : drawOrder.getOrder())
    {
        switch (id)
        {
            case CurveId::ghost:
                if (ghostShown && !ghost.primaryPath.isEmpty())
                {
                    if (secondaryVisible)
                        drawReferenceCurve (target, ghost.secondaryPath, settings.refSideColour,
                                            curveBand (true));
                    if (primaryVisible)
                        drawReferenceCurve (target, ghost.primaryPath, settings.refMidColour,
                                            curveBand (false));
                }
                break;

            case CurveId::primary:
                if (primaryVisible)
                    drawCurve (target, analysis.getPrimaryPath(), settings.midColour, curveBand (false));
                break;

            case CurveId::secondary:
                if (secondaryVisible)
                    drawCurve (target, analysis.getSecondaryPath(), settings.sideColour, curveBand (true));
                break;

            case CurveId::peakHold:
                if (peakHold.enabled)
                {
                    if (ghostShown && secondaryVisible)
                        drawPeakCurve (target, peakHold.referenceSecondaryPath, settings.refSideColour,
                                       curveBand (true));
                    if (ghostShown && primaryVisible)
                        drawPeakCurve (target, peakHold.referencePrimaryPath, settings.refMidColour,
                                       curveBand (false));
                    if (secondaryVisible)
                        drawPeakCurve (target, peakHold.mainSecondaryPath, settings.sideColour,
                                       curveBand (true));
                    if (primaryVisible)
                        drawPeakCurve (target, peakHold.mainPrimaryPath, settings.midColour,
                                       curveBand (false));
                }
                break;

            case CurveId::referenceLines:
            {
                juce::Graphics g (layer);
                g.addTransform (layerTransform);
                g.reduceClipRegion (plotArea.getSmallestIntegerContainer());
                drawReferenceLines (settings.referenceLines, g, plotArea, axis, settings.slopeDbPerOct,
                                    settings.splitSpectrum);
                break;
            }

            default:
                break;
        }
    }

    // Over every curve, whatever their order: what the user hears must not hide.
    if (listeningToReference)
    {
        juce::Graphics g (layer);
        g.addTransform (layerTransform);
        g.reduceClipRegion (plotArea.getSmallestIntegerContainer());
        drawListeningMark (g);
    }
}

const SpectrumAnalyzer::ListeningMarkLayout& SpectrumAnalyzer::listeningMarkLayout() const
{
    // Measured again only when the text size changes: the curves are drawn up to every frame.
    if (listeningMark.textScale != Theme::textScale)
    {
        listeningMark.textScale = Theme::textScale;
        // The factory applies the text size itself.
        listeningMark.font = Typography::makeBoldFont (listeningMarkFontHeight);
        listeningMark.size = {(float) measureTextWidth (*listeningMark.font, listeningMarkText) +
                                  2.0f * listeningMarkPadding,
                              std::ceil (listeningMark.font->getHeight()) + 6.0f};
    }
    return listeningMark;
}

juce::Rectangle<float> SpectrumAnalyzer::getListeningMarkArea() const
{
    const auto size = listeningMarkLayout().size;
    return juce::Rectangle<float> (plotArea.getCentreX() - size.x / 2.0f, plotArea.getY() + listeningMarkTop,
                                   size.x, size.y)
        .getIntersection (plotArea);
}

void SpectrumAnalyzer::drawListeningMark (juce::Graphics& g) const
{
    const auto area = getListeningMarkArea();
    if (area.isEmpty())
        return;

    g.setColour (juce::Colour (Theme::background).withAlpha (static_cast<juce::uint8> (217)));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (settings.refMidColour.withAlpha (1.0f));
    g.drawRoundedRectangle (area.reduced (0.5f), 3.0f, 1.0f);
    g.setFont (*listeningMarkLayout().font);
    g.drawText (listeningMarkText, area, juce::Justification::centred, false);
}

juce::Rectangle<float> SpectrumAnalyzer::curveBand (bool secondary) const
{
    // In plot coordinates: the whole plot, or with the split the curve's own half.
    const juce::Rectangle<float> whole (0.0f, 0.0f, plotArea.getWidth(), plotArea.getHeight());
    if (!settings.splitSpectrum)
        return whole;
    return secondary ? whole.withTrimmedTop (whole.getHeight() / 2.0f)
                     : whole.withHeight (whole.getHeight() / 2.0f);
}

juce::Rectangle<int> SpectrumAnalyzer::bandClip (juce::Rectangle<float> band,
                                                 const juce::AffineTransform& toPixels) const
{
    // The band's and the plot's whole units in the layer's pixels.
    auto pixelsOf = [&] (juce::Rectangle<float> r)
    { return r.getSmallestIntegerContainer().transformedBy (toPixels); };
    return pixelsOf (band.translated (plotArea.getX(), plotArea.getY()))
        .getIntersection (pixelsOf (plotArea));
}

void SpectrumAnalyzer::layFill (const CurveLayer& target, const juce::Path& curve,
                                juce::Rectangle<float> band)
{
    // The band in the layer's pixels, inside the plot's, down to the band's bottom.
    const auto bottom =
        juce::Point<float> (0.0f, band.getBottom() + plotArea.getY()).transformedBy (target.transform).y;
    areaFill.setCurve (curve, plotTransform().followedBy (target.transform), bottom,
                       bandClip (band, target.transform));
}

void SpectrumAnalyzer::fillAreaThroughFramework (const CurveLayer& target, const juce::Path& curve,
                                                 juce::Rectangle<float> band, const juce::FillType& fill)
{
    const auto bounds = curve.getBounds();
    juce::Path area (curve);
    area.lineTo (bounds.getRight(), band.getBottom());
    area.lineTo (bounds.getX(), band.getBottom());
    area.closeSubPath();

    juce::Graphics g (target.image);
    g.reduceClipRegion (bandClip (band, target.transform));
    g.setFillType (fill);
    g.fillPath (area, plotTransform().followedBy (target.transform));
}

void SpectrumAnalyzer::drawCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                                  juce::Rectangle<float> band)
{
    if (path.isEmpty())
        return;

    const auto boost = std::max (settings.brightness, 1.0f);
    const auto drawColour = boosted (colour, boost);

    if (settings.fillMode == 2)
    {
        const auto fillColour = drawColour.withAlpha (std::min (settings.brightness * 0.5f, 1.0f));
        if (FastPaths::uses (FastPaths::areaFill))
        {
            layFill (target, path, band);
            areaFill.fill (target.image, fillColour);
        }
        else
        {
            fillAreaThroughFramework (target, path, band, fillColour);
        }
    }
    else if (settings.fillMode == 1)
    {
        drawFadeFill (target, path, band, drawColour);
    }

    strokeCurve (target, path, drawColour.withAlpha (scaledAlpha (colour, settings.brightness)), band);
}

/** The curve's lines and quadratic pieces; false for anything else than one open run of them. */
bool SpectrumAnalyzer::splitIntoPieces (const juce::Path& path, std::vector<CurvePiece>& pieces)
{
    pieces.clear();
    juce::Path::Iterator element (path);
    juce::Point<float> current;
    bool started = false;
    while (element.next())
    {
        switch (element.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                if (started)
                    return false;
                started = true;
                current = {element.x1, element.y1};
                break;
            case juce::Path::Iterator::lineTo:
                pieces.push_back ({false, current, {}, {element.x1, element.y1}});
                current = pieces.back().end;
                break;
            case juce::Path::Iterator::quadraticTo:
                pieces.push_back ({true, current, {element.x1, element.y1}, {element.x2, element.y2}});
                current = pieces.back().end;
                break;
            case juce::Path::Iterator::cubicTo:
            case juce::Path::Iterator::closePath:
            default:
                return false;
        }
    }
    return !pieces.empty();
}

void SpectrumAnalyzer::strokeCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                                    juce::Rectangle<float> band)
{
    // A noisy curve crosses a pixel row hundreds of times, and the edge table of its stroke
    // grows and sorts that many edges on every row. Stroked in strips of the layer a few
    // hundred pixels wide, each strip's table stays small. Each strip strokes the pieces that
    // reach within a few pixels of it, so that the ends and joints of its part fall outside
    // its clip and the strips join seamlessly.
    constexpr int stripPixels = 256;
    constexpr float overlap = 4.0f; // in the view's units: beyond a joint's mitre

    // Each stroke goes into the layer through a context of its own, clipped to the band in the
    // layer's pixels.
    const auto toPixels = plotTransform().followedBy (target.transform);
    const auto contextTransform = contextTransformFor (target.transform);
    const auto clip = bandClip (band, contextTransform);
    const auto pixelsPerUnit = std::hypot (toPixels.mat00, toPixels.mat10);
    if (!splitIntoPieces (path, curvePieces) || !(pixelsPerUnit > 0.0f) ||
        path.getBounds().getWidth() * pixelsPerUnit <= (float) stripPixels)
    {
        strokePathPixelAligned (target.image, clip, contextTransform, path, colour, plotTransform(), 1.0f);
        return;
    }

    const auto bounds = path.getBounds().transformedBy (toPixels);
    // Room for the stroke's width, its passes' offsets and a joint's mitre, in pixels.
    const auto strokeMarginPixels = static_cast<int> (std::ceil (overlap * pixelsPerUnit)) + 2;
    const auto first = static_cast<int> (std::floor (bounds.getX()));
    const auto last = static_cast<int> (std::ceil (bounds.getRight()));
    const auto fromPixels = toPixels.inverted();

    for (auto stripLeft = first; stripLeft < last; stripLeft += stripPixels)
    {
        const auto left = juce::Point<float> ((float) stripLeft, 0.0f).transformedBy (fromPixels).x - overlap;
        const auto right =
            juce::Point<float> ((float) (stripLeft + stripPixels), 0.0f).transformedBy (fromPixels).x +
            overlap;

        stripPath.clear();
        for (const auto& piece : curvePieces)
        {
            if (piece.right() < left || piece.left() > right)
                continue;
            if (stripPath.isEmpty())
                stripPath.startNewSubPath (piece.start);
            if (piece.quadratic)
                stripPath.quadraticTo (piece.control, piece.end);
            else
                stripPath.lineTo (piece.end);
        }
        if (stripPath.isEmpty())
            continue;

        // The clip in the layer's own pixels, so that neighbouring strips neither overlap nor
        // leave a gap at any scale; only the rows the piece reaches, because an edge table is
        // sized by its clip.
        const auto rows = stripPath.getBoundsTransformed (toPixels).getSmallestIntegerContainer().expanded (
            0, strokeMarginPixels);
        const juce::Rectangle<int> strip (stripLeft, rows.getY(), stripPixels, rows.getHeight());
        strokePathPixelAligned (target.image, clip.getIntersection (strip), contextTransform, stripPath,
                                colour, plotTransform(), 1.0f);
    }
}

void SpectrumAnalyzer::drawFadeFill (const CurveLayer& target, const juce::Path& curve,
                                     juce::Rectangle<float> band, juce::Colour drawColour)
{
    // The plot's top and bottom in the layer's pixels: the fade runs over the whole plot.
    const auto top = juce::roundToInt (plotArea.getTopLeft().transformedBy (target.transform).y);
    const auto bottom = juce::roundToInt (plotArea.getBottomRight().transformedBy (target.transform).y);
    if (bottom <= top)
        return;

    if (!FastPaths::uses (FastPaths::areaFill))
    {
        const auto topColour = drawColour.withAlpha (std::min (settings.brightness * 0.3f, 1.0f));
        fillAreaThroughFramework (target, curve, band,
                                  juce::ColourGradient (topColour, 0.0f, (float) top,
                                                        topColour.withAlpha (0.0f), 0.0f, (float) bottom,
                                                        false));
        return;
    }

    const auto& strip = getFadeStrip (drawColour, bottom - top);
    const juce::Image::BitmapData fade (strip, juce::Image::BitmapData::readOnly);
    layFill (target, curve, band);
    areaFill.fill (target.image,
                   [&] (int row)
                   {
                       if (row < top || row >= bottom)
                           return juce::PixelARGB (0, 0, 0, 0);
                       return *reinterpret_cast<const juce::PixelARGB*> (fade.getPixelPointer (0, row - top));
                   });
}

const juce::Image& SpectrumAnalyzer::getFadeStrip (juce::Colour drawColour, int heightInPixels)
{
    for (size_t i = 0; i < fadeStrips.size(); ++i)
    {
        auto& strip = fadeStrips[i];
        if (strip.colour == drawColour && std::abs (strip.brightness - settings.brightness) < 1.0e-4f &&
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
    strip.brightness = settings.brightness;

    juce::Graphics g (strip.image);
    const auto topColour = drawColour.withAlpha (std::min (settings.brightness * 0.3f, 1.0f));
    g.setGradientFill (juce::ColourGradient (topColour, 0.0f, 0.0f, topColour.withAlpha (0.0f), 0.0f,
                                             static_cast<float> (heightInPixels), false));
    g.fillAll();
    return strip.image;
}

void SpectrumAnalyzer::drawReferenceCurve (const CurveLayer& target, const juce::Path& path,
                                           juce::Colour colour, juce::Rectangle<float> band)
{
    if (path.isEmpty())
        return;

    if (FastPaths::uses (FastPaths::areaFill))
    {
        layFill (target, path, band);
        areaFill.fill (target.image, colour.withAlpha (0.08f));
    }
    else
    {
        fillAreaThroughFramework (target, path, band, colour.withAlpha (0.08f));
    }
    strokeCurve (target, path, colour.withAlpha (0.35f), band);
}

void SpectrumAnalyzer::drawPeakCurve (const CurveLayer& target, const juce::Path& path, juce::Colour colour,
                                      juce::Rectangle<float> band)
{
    if (path.isEmpty())
        return;

    const auto colourToDraw =
        boosted (colour.interpolatedWith (juce::Colours::white, 0.45f), std::max (settings.brightness, 1.0f))
            .withAlpha (std::min (0.8f * settings.brightness, 1.0f));
    strokeCurve (target, path, colourToDraw, band);
}

//==============================================================================
void SpectrumAnalyzer::drawInfrasoundGlow (juce::Graphics& g) const
{
    const auto infrasoundLevel = analysis.getInfrasoundLevel();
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
            g.fillRect (juce::Rectangle<float> (xOf (lo), spectrumAnalyzerDrawingBandStripTop,
                                                xOf (hi) - xOf (lo), spectrumAnalyzerDrawingBandStripHeight));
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
        drawCursorCrosshair (g, readout, plotArea, axis, settings.splitSpectrum);

        if (settings.showTooltip)
        {
            const auto half = plotArea.getHeight() / 2.0f;
            const auto primaryBand = settings.splitSpectrum ? plotArea.withHeight (half) : plotArea;
            const auto secondaryBand = settings.splitSpectrum ? plotArea.withTrimmedTop (half) : plotArea;
            std::vector<ReadoutCurve> curves;
            if (primaryVisible)
                curves.push_back ({&analysis.getDisplayPrimary(), settings.midColour, primaryBand});
            if (secondaryVisible)
                curves.push_back ({&analysis.getDisplaySecondary(), settings.sideColour, secondaryBand});
            drawCursorDots (g, readout, axis, analysis.getFftSize(), analysis.getNumBins(), sampleRate,
                            curves);
            drawCursorReadoutBox (g, readout, plotArea);
        }
    }

    drawMeasureOverlay (g, measure, plotArea, axis, analysis.getFftSize(), analysis.getNumBins(), sampleRate,
                        settings.splitSpectrum, analysis.getDisplayPrimary(), analysis.getDisplaySecondary(),
                        measure.secondary ? settings.sideColour : settings.midColour);

    if (pianoKeyboard && readout.active)
        drawHoveredPianoKey (
            g, {plotArea.getX(), plotArea.getBottom(), plotArea.getWidth(), PianoKeyboard::stripHeight}, axis,
            readout.hz, juce::Colour (Theme::accent));
}
