/*
 * Implements the oscilloscope view. Audio arrives through the base class's queue and a second
 * queue for the reference signal; each tick pulls both into their histories and hands them, with a
 * transport snapshot, to ScopeCapture, whose column callbacks feed the ScopeTraceRenderer's trace
 * image. Painting lays the backdrop grid image and the trace image in physical pixels, then the
 * transport marks and level cursor from ScopeOverlayPainter. Setters mark needsRender and repaint,
 * so the next paint rebuilds the trace image. A tick repaints only the changed columns and cursor
 * areas. Mouse handling covers zoom, panning, the scroll thumb and, in host sync, Alt-dragging the
 * time offset.
 */
#include "ui/views/OscilloscopeView.h"

#include "core/SettingsKeys.h"
#include "ui/look/OpaqueImageBlit.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/views/ScopeOverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// These limits back the clamps in setVerticalScale and setBrightness.
constexpr float minVerticalScale = 0.1f, maxVerticalScale = 5.0f;
constexpr float maxBrightness = 2.0f;
// Half opacity is applied to the theme's grid colour.
constexpr juce::uint8 gridAlpha = 128;

// Free-running shows the split and zoom hint. In host sync, holding Alt swaps in the offset
// gestures; without Alt the hint names the Alt gesture.
const char* const freeHintKeys = "KEY | SCROLL";
const char* const freeHintText = "X: Split  |  Wheel: Zoom";
const char* const altHintKeys = "CLICK | DRAG";
const char* const altHintText = "Click: Set start  |  Drag: Slide  |  Dbl: Reset";
const char* const syncHintText = "X: Split  |  Wheel: Zoom  |  Alt: Offset";

juce::Colour oscilloscopeViewThemeColour (juce::uint32 argb)
{
    return juce::Colour (argb);
}
} // namespace

OscilloscopeView::OscilloscopeView()
    : AudioVisualizerBase (fifoCapacity, 0)
    , primaryColour (oscilloscopeViewThemeColour (Theme::primaryTrace))
    , secondaryColour (oscilloscopeViewThemeColour (Theme::secondaryTrace))
    , referencePrimaryColour (oscilloscopeViewThemeColour (Theme::referencePrimaryTrace))
    , referenceSecondaryColour (oscilloscopeViewThemeColour (Theme::referenceSecondaryTrace))
    , ghostFifo (fifoCapacity, 0)
{
    // The capture reports which columns it wrote or cleared, so the renderer redraws only those
    // instead of the whole picture.
    capture.onColumnsWritten = [this] (int from, int to) { renderTraceColumns (from, to); };
    capture.onColumnsCleared = [this] (int from, int to) { clearColumns (from, to); };
    capture.onPictureCleared = [this] { traceRenderer.clearTraceImage(); };

    // The theme colours are applied before the first paint, which also invalidates the grid and
    // requests a full render.
    applyThemeColours();
    setOpaque (true);
    loadDrawOrder();

    // A tick changes a narrow stretch of the sweep: processNewSamples repaints that.
    repaintOnNewSamples = false;
}

// The timer is stopped before anything else is torn down, and the hover hint handle is dropped
// with the view.
OscilloscopeView::~OscilloscopeView()
{
    stopTimer();
    hoverHint.reset();
}

//==============================================================================
void OscilloscopeView::setTransportInfo (double ppqPosition, bool isPlaying, double loopLengthPpq,
                                         double loopStartPpq)
{
    // The latest transport values are published here; processNewSamples reads them into each
    // capture input.
    transport.publish (ppqPosition, isPlaying, loopLengthPpq, loopStartPpq);
}

void OscilloscopeView::pushGhostAudio (const juce::AudioBuffer<float>& buffer)
{
    ghostFifo.push (buffer);
}

void OscilloscopeView::processNewSamples (int numNew)
{
    // While paused or given nothing, the reference queue is emptied on every tick, so it cannot
    // fill up and later deliver stale audio.
    if (isAnalysisPaused (frozen) || numNew == 0)
    {
        // Nobody reads the reference queue now; it must not fill up meanwhile.
        ghostFifo.discardAll();
        return;
    }
    ghostFifo.pullIntoHistory();

    ScopeCapture::Input input;
    input.main = {fifo.historyLeft.data(), fifo.historyRight.data(), fifo.historySize, fifo.historyWritePos};
    input.ghost = {ghostFifo.historyLeft.data(), ghostFifo.historyRight.data(), ghostFifo.historySize,
                   ghostFifo.historyWritePos};
    // The reference is captured only while the user switch is on and a reference signal is
    // present.
    input.captureGhost = ghostVisible && ghostActive;
    input.spectralColouring = spectralColouring;
    input.numNew = numNew;
    input.sampleRate = sampleRate;
    input.transport = transport.read();

    // The cursor's place is taken before the capture moves it, so repaintChangedArea can clear its
    // old position.
    const auto cursorBefore = playCursorArea();
    if (capture.process (input))
        needsRender = true;
    repaintsNewFrame();
    repaintChangedArea (cursorBefore);
}

void OscilloscopeView::repaintChangedArea (juce::Rectangle<int> cursorBefore)
{
    // A tick changes the columns just captured, the play cursor's old and new place and, in
    // step with the host, the offset label; a whole new picture repaints the view.
    const auto columns = traceRenderer.takeChangedColumns();
    if (needsRender)
    {
        repaint();
        return;
    }

    const ScopeOverlayPainter overlay (overlayState());
    for (int i = 0; i < columns.getNumRanges(); ++i)
        repaint (traceColumnsArea (columns.getRange (i)));
    repaint (cursorBefore);
    repaint (overlay.playCursorArea());
    if (isHostSynced())
        repaint (overlay.offsetLabelArea().getSmallestIntegerContainer());
}

juce::Rectangle<int> OscilloscopeView::traceColumnsArea (juce::Range<int> columns) const
{
    // From the trace image's physical pixels back to the view's units, rounded outwards.
    const auto pixels = traceRenderer.getPixelBounds();
    // Before any scale is known, or with no trace image, the whole view is repainted.
    if (!(cacheScale > 0.0f) || pixels.isEmpty())
        return getLocalBounds();

    // Example: pixel bounds x 40, columns 10..20, phase 0.5, scale 2 give physical 49.5..59.5,
    // which is 24.75..29.75 in view units; this becomes 24..30, then 23..31 once expanded.
    const auto left = (float) (pixels.getX() + columns.getStart()) - pixelPhase.x;
    const auto right = (float) (pixels.getX() + columns.getEnd()) - pixelPhase.x;
    const auto top = (float) pixels.getY() - pixelPhase.y;
    const auto bottom = (float) pixels.getBottom() - pixelPhase.y;
    return juce::Rectangle<float>::leftTopRightBottom (left, top, right, bottom)
        .transformedBy (juce::AffineTransform::scale (1.0f / cacheScale))
        .getSmallestIntegerContainer()
        .expanded (1);
}

juce::Rectangle<int> OscilloscopeView::playCursorArea() const
{
    return ScopeOverlayPainter (overlayState()).playCursorArea();
}

void OscilloscopeView::ensureHistories()
{
    // Message thread: the queues the audio thread writes were made with the view; the
    // histories are the consumer's alone (StereoSampleFifo::setHistorySize).
    if (fifo.historySize != historyLength)
        setHistorySize (historyLength);
    if (ghostFifo.historySize != historyLength)
        ghostFifo.setHistorySize (historyLength);
}

void OscilloscopeView::visibilityChanged()
{
    // Histories are made when the view is shown.
    if (isVisible())
        ensureHistories();
}

void OscilloscopeView::sampleRateChanged()
{
    // The shown window is capped by what the history holds at this rate.
    updateWindow();
}

//==============================================================================
void OscilloscopeView::setPrimaryVisible (bool visible)
{
    primaryVisible = visible;
    traceSettingChanged();
}

void OscilloscopeView::setSecondaryVisible (bool visible)
{
    secondaryVisible = visible;
    traceSettingChanged();
}

void OscilloscopeView::setGhostVisible (bool visible)
{
    ghostVisible = visible;
    traceSettingChanged();
}

void OscilloscopeView::setFrozen (bool shouldFreeze)
{
    // Only the flag is stored; processNewSamples checks it through isAnalysisPaused on each tick.
    frozen = shouldFreeze;
}

void OscilloscopeView::setChannelMode (int mode)
{
    capture.setChannelMode (mode);
    traceSettingChanged();
}

void OscilloscopeView::setGhostActive (bool active)
{
    // Repeated polls with the same value cause no re-render.
    if (active == ghostActive)
        return;
    ghostActive = active;
    traceSettingChanged();
}

void OscilloscopeView::setVerticalScale (float scale)
{
    // A non-finite scale is ignored and the old one kept; any other value is clamped, so 8 becomes
    // 5.
    if (!std::isfinite (scale))
        return;
    verticalScale = std::clamp (scale, minVerticalScale, maxVerticalScale);
    needsRender = true;
    updateLayout();
    repaint();
}

void OscilloscopeView::setTimeDivision (int division)
{
    capture.setTimeDivision (division);
    // The division shapes only the host-synced window, so in free-running mode nothing needs
    // redrawing.
    if (isHostSynced())
    {
        updateLayout();
        repaint();
    }
}

void OscilloscopeView::setSyncMode (int mode)
{
    // setSyncMode reports whether the mode changed. A change cancels any offset drag and refreshes
    // the hover hint, whose text depends on the mode.
    if (!capture.setSyncMode (mode))
        return;

    offsetDragging = false;
    updateLayout();
    repaint();
    if (mouseInside)
        updateHoverHint (juce::ModifierKeys::currentModifiers.isAltDown());
}

void OscilloscopeView::setFreeWindow (int index)
{
    // The free window is shown only when not host-synced.
    if (capture.setFreeWindow (index) && !isHostSynced())
    {
        updateLayout();
        repaint();
    }
}

float OscilloscopeView::getWindowMs() const
{
    // The history's full length, made or not yet: what the view will show once it is.
    return capture.getShownWindowMs (sampleRate, historyLength);
}

void OscilloscopeView::setTimeOffset (double beats)
{
    // A redraw happens only when the capture reports the offset actually changed.
    if (capture.setTimeOffset (beats, sampleRate))
        traceSettingChanged();
}

void OscilloscopeView::setTempo (double bpm)
{
    if (capture.setTempo (bpm))
    {
        updateLayout();
        repaint();
    }
}

void OscilloscopeView::setSpectralColouring (bool on)
{
    spectralColouring = on;
    traceSettingChanged();
}

void OscilloscopeView::setSplitView (bool split)
{
    splitView = split;
    needsRender = true;
    updateLayout();
    repaint();
}

void OscilloscopeView::setDbCursor (bool enabled)
{
    dbCursorEnabled = enabled;
    // Switching the readout off hides any visible cursor at once.
    if (!enabled)
        cursorVisible = false;
    repaint();
}

void OscilloscopeView::setBrightness (float newBrightness)
{
    if (!std::isfinite (newBrightness))
        return;
    brightness = std::clamp (newBrightness, 0.0f, maxBrightness);
    traceSettingChanged();
}

void OscilloscopeView::traceSettingChanged()
{
    needsRender = true;
    repaint();
}

//==============================================================================
void OscilloscopeView::applyThemeColours()
{
    ghostBaseColour = oscilloscopeViewThemeColour (Theme::textDim);
    labelColour = oscilloscopeViewThemeColour (Theme::textDim);
    backgroundColour = oscilloscopeViewThemeColour (Theme::background);
    grid.setBackground (backgroundColour);
    gridColour = oscilloscopeViewThemeColour (Theme::grid).withAlpha (gridAlpha);
    needsRender = true;
    updateLayout();
    repaint();
}

void OscilloscopeView::lookAndFeelChanged()
{
    applyThemeColours();
}

void OscilloscopeView::setCurveOrder (const std::vector<int>& curveOrder)
{
    // Only ids 0..2 are kept, in the order given, which drops the spectrum's other curve ids.
    drawOrder.clear();
    std::copy_if (curveOrder.begin(), curveOrder.end(), std::back_inserter (drawOrder),
                  [] (int id) { return id >= 0 && id <= 2; });
    needsRender = true;
    repaint();
}

void OscilloscopeView::loadDrawOrder()
{
    drawOrder = parseDrawOrder (loadCurveDrawOrderText());
}

// Example: "2,5,0,1" drops 5 and gives {2, 0, 1}, while "0,1" has too few ids and falls back to
// {0, 1, 2}.
std::vector<int> OscilloscopeView::parseDrawOrder (const juce::String& text)
{
    std::vector<int> kept;
    for (const auto& piece : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto id = piece.getIntValue();
        if (id >= 0 && id <= 2)
            kept.push_back (id);
    }
    // The stored order is used only when exactly three valid ids survive.
    return kept.size() == 3 ? kept : std::vector<int> {0, 1, 2};
}

void OscilloscopeView::updateWindow()
{
    capture.updateWindow();
    updateLayout();
    repaint();
}

void OscilloscopeView::resetCapture()
{
    capture.resetCapture();
    repaint();
}

//==============================================================================
void OscilloscopeView::resized()
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    // The plot is inset by the fixed margins, and the inner and outer max calls keep width and
    // height from going negative in a tiny view.
    plotBounds = {plotLeft, plotTop, std::max (0.0f, std::max (0.0f, width - plotLeft) - plotRight),
                  std::max (0.0f, std::max (0.0f, height - plotTop) - plotBottom)};
    needsRender = true;
    // A resize re-renders everything and resets the capture's positions.
    capture.resetPositions();
    updateLayout();
}

float OscilloscopeView::yToAmplitude (float y) const noexcept
{
    return ScopeOverlayPainter::amplitudeAt (y, plotBounds, splitView, verticalScale);
}

juce::Range<int> OscilloscopeView::visibleRange() const noexcept
{
    return viewport.getVisibleRange (capture.getCaptureLength());
}

// The requested beats are scaled by how much of the requested time the history can hold: 4 beats
// over 2000 ms, capped to 1000 ms, shows 2 beats.
float OscilloscopeView::getShownWindowBeats() const
{
    const auto requested = capture.getWindowMs();
    const auto beats = (float) capture.getWindowBeats();
    return requested > 0.0f ? beats * getWindowMs() / requested : beats;
}

double OscilloscopeView::beatsPerPixel() const
{
    const auto plotWidth = plotBounds.getWidth();
    // Example: 2 beats at zoom 2 across 400 px gives 0.0025 beats per pixel. A zero-width plot
    // gives 0, so an offset drag does not move.
    return plotWidth > 0.0f ? getShownWindowBeats() / viewport.getZoom() / plotWidth : 0.0;
}

bool OscilloscopeView::isInsidePlot (juce::Point<float> p) const noexcept
{
    return plotBounds.contains (p);
}

void OscilloscopeView::viewportChanged()
{
    needsRender = true;
    updateLayout();
    repaint();
}

//==============================================================================
std::vector<OscilloscopeView::TimeLabel> OscilloscopeView::getTimeLabels() const
{
    return ScopeGridPainter (gridLayout()).getTimeLabels();
}

ScopeGridPainter::Layout OscilloscopeView::gridLayout() const
{
    ScopeGridPainter::Layout layout;
    layout.plot = plotBounds;
    layout.splitView = splitView;
    layout.verticalScale = verticalScale;
    layout.windowMs = getWindowMs();
    layout.visibleStart = viewport.getVisibleStart();
    layout.zoom = viewport.getZoom();
    layout.gridColour = gridColour;
    return layout;
}

ScopeOverlayPainter::State OscilloscopeView::overlayState() const
{
    ScopeOverlayPainter::State state;
    state.plot = plotBounds;
    state.captureLength = capture.getCaptureLength();
    state.writePosition = capture.getWritePosition();
    state.visible = visibleRange();
    state.viewport = viewport;
    state.thumbDragging = thumbDragging;
    state.hostSynced = isHostSynced();
    state.windowBeats = capture.getWindowBeats();
    state.timeOffset = capture.getTimeOffset();
    state.tempo = capture.getTempo();
    state.levelCursorShown = dbCursorEnabled && cursorVisible;
    state.mouse = cursorPosition;
    state.splitView = splitView;
    state.verticalScale = verticalScale;
    state.backgroundColour = backgroundColour;
    state.gridColour = gridColour;
    state.labelColour = labelColour;
    return state;
}

//==============================================================================
void OscilloscopeView::updateLayout()
{
    // Drawn by the next paint, which knows the scale and what lies behind the view; an opaque
    // trace image carries the plot's part of the grid, so it is made anew too.
    grid.invalidate();
    needsRender = true;
}

void OscilloscopeView::drawLayer (juce::Graphics& g, const juce::Image& layer, int x, int y) const
{
    // Over the window's animated frame the opaque layers are ARGB, as the frame is: copied.
    if (grid.getBehind() == BackdropGridLayer::Behind::frame && layer.getFormat() == juce::Image::ARGB)
        OpaqueImageBlit::drawAt (g, layer, x, y);
    else
        g.drawImageAt (layer, x, y);
}

juce::AffineTransform OscilloscopeView::toPhysical() const
{
    // View units are mapped to physical pixels plus the sub-pixel phase. paintVisualization draws
    // under the inverse, so each image pixel lands on one screen pixel.
    return juce::AffineTransform::scale (cacheScale).translated (pixelPhase.x, pixelPhase.y);
}

//==============================================================================
void OscilloscopeView::rebuildTraceImage()
{
    const auto plot = plotBounds.toNearestInt();
    // An empty plot builds nothing and leaves needsRender set, so a later paint tries again.
    if (plot.getWidth() <= 0 || plot.getHeight() <= 0)
        return;

    // Before the first paint supplies a context scale, the component's physical scale is used.
    if (!(cacheScale > 0.0f))
    {
        cacheScale = getPhysicalScale();
        updatePixelPhase (pixelPhase);
    }

    // needsRender is cleared only when the renderer reports a picture was made.
    if (traceRenderer.rebuildTraceImage (grid.getImage(), plot, cacheScale, pixelPhase, traceLook()))
    {
        needsRender = false;
        // A picture made anew comes with a repaint of the whole view: not a change for a tick.
        traceRenderer.takeChangedColumns();
    }
}

ScopeTraceRenderer::Look OscilloscopeView::traceLook() const noexcept
{
    ScopeTraceRenderer::Look look;
    look.drawOrder = &drawOrder;
    look.primaryColour = primaryColour;
    look.secondaryColour = secondaryColour;
    look.ghostBaseColour = ghostBaseColour;
    look.primaryVisible = primaryVisible;
    look.secondaryVisible = secondaryVisible;
    look.ghostShown = ghostVisible && ghostActive;
    look.spectralColouring = spectralColouring;
    look.splitView = splitView;
    look.verticalScale = verticalScale;
    look.brightness = brightness;
    return look;
}

//==============================================================================
void OscilloscopeView::paintVisualization (juce::Graphics& g)
{
    // The scale of the context itself: the display's and every transform above the view,
    // also when the view is painted into an image.
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Differences of 0.01 or less are ignored, so tiny float noise in the scale does not force new
    // images.
    if (std::abs (contextScale - cacheScale) > 0.01f)
        cacheScale = contextScale;
    updatePixelPhase (pixelPhase);

    // Over a flat background the grid and the traces are opaque copies, and so they are over the
    // window's animated frame, laid under the grid once a step; a still picture behind the view
    // shows through them.
    const auto update = grid.prepare (g, *this, cacheScale, pixelPhase);
    if (update.remade)
    {
        // Over the frame the traces are kept apart, to be laid over each of its steps.
        traceRenderer.setLayered (grid.getBehind() == BackdropGridLayer::Behind::frame);
        needsRender = true;
    }
    else if (update.laid)
    {
        // A new step of the frame under the grid: the traces stay, laid over it again there.
        if (!needsRender && traceRenderer.replaceBackground (grid.getImage(), *update.laid))
            traceRenderer.takeChangedColumns();
        else
            needsRender = true;
    }

    const ScopeOverlayPainter overlay (overlayState());
    const auto hasCapture = !capture.getPrimary().empty();
    // The trace image is rebuilt only once the capture holds data, and then also when the image's
    // backing has been lost.
    if (hasCapture && (needsRender || isImageBackingLost (traceRenderer.getTraceImage())))
        rebuildTraceImage();
    const auto& traceImage = traceRenderer.getTraceImage();
    const auto traceImagePixelBounds = traceRenderer.getPixelBounds();

    // Both images are drawn in physical pixels, one image pixel on one screen pixel.
    const auto toPixels = toPhysical();
    const auto showTraces = hasCapture && traceImage.isValid() && !traceImagePixelBounds.isEmpty();
    // A grid that is not opaque lets the skin background show through, so the skin is painted
    // first.
    if (!grid.isOpaque())
        SkinBackground::paintBehind (g, *this);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (toPixels.inverted());
        if (showTraces)
            g.excludeClipRegion (traceImagePixelBounds); // the trace image holds that part of the grid
        // The grid is skipped when the trace image covers the whole clip.
        if (!g.isClipEmpty())
            drawLayer (g, grid.getImage(), 0, 0);
    }

    if (hasCapture)
    {
        if (showTraces)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (toPixels.inverted());
            g.reduceClipRegion (traceImagePixelBounds);
            drawLayer (g, traceImage, traceImagePixelBounds.getX(), traceImagePixelBounds.getY());
        }

        overlay.paintTransportMarks (g);
    }

    // The level cursor is painted even before anything has been captured.
    overlay.paintLevelCursor (g);
}

//==============================================================================
void OscilloscopeView::updateDbCursor (juce::Point<float> p)
{
    if (dbCursorEnabled && isInsidePlot (p))
    {
        // An unchanged position inside the plot causes no repaint.
        if (cursorVisible && p == cursorPosition)
            return;
        cursorPosition = p;
        cursorVisible = true;
        repaint();
    }
    else if (cursorVisible)
    {
        cursorVisible = false;
        repaint();
    }
}

void OscilloscopeView::updateHoverHint (bool altDown)
{
    // Without a hint manager no hint is shown.
    if (hints == nullptr)
        return;

    if (!isHostSynced())
        hoverHint = hints->push (freeHintKeys, freeHintText, HintManager::hoverPriority);
    else if (altDown)
        hoverHint = hints->push (altHintKeys, altHintText, HintManager::hoverPriority);
    else
        hoverHint = hints->push (freeHintKeys, syncHintText, HintManager::hoverPriority);
}

void OscilloscopeView::mouseMove (const juce::MouseEvent& e)
{
    updateDbCursor (e.position);
}

void OscilloscopeView::mouseEnter (const juce::MouseEvent& e)
{
    mouseInside = true;
    updateHoverHint (e.mods.isAltDown());
    updateDbCursor (e.position);
}

void OscilloscopeView::mouseExit (const juce::MouseEvent&)
{
    mouseInside = false;
    hoverHint.reset();
    if (cursorVisible)
    {
        cursorVisible = false;
        repaint();
    }
}

void OscilloscopeView::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (mouseInside)
        updateHoverHint (modifiers.isAltDown());
}

void OscilloscopeView::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    dragStartX = p.x;

    // The scroll track is checked first, then the Alt offset drag in host sync, then panning a
    // zoomed view. A click in the track away from the thumb centres the thumb on the pointer
    // before the drag's starting scroll is recorded.
    if (viewport.isZoomed() && viewport.getTrackBounds (plotBounds).contains (p))
    {
        thumbDragging = true;
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        if (!viewport.getThumbBounds (plotBounds).contains (p))
        {
            viewport.setScroll (viewport.scrollForThumbCentre (p.x, plotBounds));
            viewportChanged();
        }
        dragStartScroll = viewport.getScroll();
    }
    else if (isHostSynced() && e.mods.isAltDown() && isInsidePlot (p))
    {
        offsetDragging = true;
        dragStartOffset = capture.getTimeOffset();
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    }
    else if (viewport.isZoomed() && isInsidePlot (p))
    {
        panning = true;
        dragStartScroll = viewport.getScroll();
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    }
}

void OscilloscopeView::mouseDrag (const juce::MouseEvent& e)
{
    // Every drag step works from the mouse-down values rather than adding up steps, so rounding
    // does not drift.
    const auto dx = e.position.x - dragStartX;

    if (offsetDragging)
    {
        // A click that never moves is left to mouseUp, which treats it as setting the start.
        if (e.mouseWasDraggedSinceMouseDown())
            setTimeOffset (dragStartOffset - beatsPerPixel() * dx);
    }
    else if (thumbDragging)
    {
        // The thumb is dragged only while the plot is wider than 2 px.
        if (viewport.isZoomed() && plotBounds.getWidth() - 2.0f > 0.0f)
        {
            viewport.setScroll (viewport.scrollForThumbDrag (dragStartScroll, dx, plotBounds));
            viewportChanged();
        }
    }
    else if (panning)
    {
        viewport.setScroll (viewport.scrollForPan (dragStartScroll, dx, plotBounds.getWidth()));
        viewportChanged();
    }
}

void OscilloscopeView::mouseUp (const juce::MouseEvent& e)
{
    if (offsetDragging)
    {
        offsetDragging = false;
        setMouseCursor (juce::MouseCursor());
        // A single click without a drag moves the offset by the clicked fraction of the shown
        // window. Double clicks are excluded so that mouseDoubleClick's reset to 0 is not undone.
        if (!e.mouseWasDraggedSinceMouseDown() && e.getNumberOfClicks() < 2)
            setTimeOffset (capture.getTimeOffset() +
                           viewport.xToWindowFraction (e.position.x, plotBounds) * getShownWindowBeats());
        return;
    }

    if (thumbDragging)
    {
        thumbDragging = false;
        setMouseCursor (juce::MouseCursor());
        repaint();
    }
    if (panning)
    {
        panning = false;
        setMouseCursor (juce::MouseCursor::NormalCursor);
    }
}

void OscilloscopeView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isHostSynced() && e.mods.isAltDown() && isInsidePlot (e.position))
        setTimeOffset (0.0);
}

void OscilloscopeView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!isInsidePlot (e.position))
        return;

    // Horizontal wheel movement scrolls. Vertical movement zooms around the pointer's share of the
    // plot width: at x 100 in a plot from 50, 200 wide, the anchor is 0.25.
    if (viewport.scrollByWheel (wheel.deltaX))
        viewportChanged();

    const auto anchor = (e.position.x - plotBounds.getX()) / plotBounds.getWidth();
    if (viewport.zoomByWheel (wheel.deltaY, anchor))
        viewportChanged();
}
