#include "ui/views/OscilloscopeView.h"

#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/views/ReadoutFormatting.h"
#include "ui/preferences/SettingsKeys.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float minVerticalScale = 0.1f, maxVerticalScale = 5.0f;
constexpr float maxBrightness = 2.0f;
constexpr float primaryAlpha = 1.0f, secondaryAlpha = 0.7f;
constexpr float ghostPrimaryAlpha = 0.45f, ghostSecondaryAlpha = 0.3f;
constexpr float ghostSaturation = 0.15f;
constexpr float spectralSaturation = 0.85f, spectralValue = 0.95f;
constexpr juce::uint8 gridAlpha = 128, strongLineAlpha = 204, fullScaleAlpha = 191;
constexpr juce::uint8 minorTimeAlpha = 76, majorTimeAlpha = 128, scrollTrackAlpha = 89;
constexpr float labelFontHeight = 12.0f, cursorFontHeight = 14.0f;
constexpr float majorTimeSteps = 8.0f, minorPerMajor = 4.0f;
constexpr float gridEpsilon = 1.0e-4f;
constexpr float silentAmplitude = 1.0e-5f;

const char* const freeHintKeys = "KEY | SCROLL";
const char* const freeHintText = "X: Split  |  Wheel: Zoom";
const char* const altHintKeys = "CLICK | DRAG";
const char* const altHintText = "Click: Set start  |  Drag: Slide  |  Dbl: Reset";
const char* const syncHintText = "X: Split  |  Wheel: Zoom  |  Alt: Offset";

juce::uint8 alphaByte (float alpha) noexcept
{
    return alpha > 0.0f ? (juce::uint8) juce::roundToInt (std::min (1.0f, alpha) * 255.0f) : 0;
}

/** The colour with its HSB brightness raised by `gain` (at most 1) and the alpha given. */
juce::Colour brightened (juce::Colour colour, float gain, juce::uint8 alpha) noexcept
{
    return juce::Colour::fromHSV (colour.getHue(), colour.getSaturation(),
                                  std::min (1.0f, colour.getBrightness() * gain), 1.0f)
        .withAlpha (alpha);
}

juce::Colour themeColour (juce::uint32 argb)
{
    return juce::Colour (argb);
}
} // namespace

OscilloscopeView::OscilloscopeView()
    : AudioVisualizerBase (fifoCapacity, historyLength)
    , primaryColour (themeColour (Theme::primaryTrace))
    , secondaryColour (themeColour (Theme::secondaryTrace))
    , referencePrimaryColour (themeColour (Theme::referencePrimaryTrace))
    , referenceSecondaryColour (themeColour (Theme::referenceSecondaryTrace))
    , ghostFifo (fifoCapacity, historyLength)
{
    capture.onColumnsWritten = [this] (int from, int to) { renderTraceColumns (from, to); };
    capture.onColumnsCleared = [this] (int from, int to) { clearColumns (from, to); };
    capture.onPictureCleared = [this] { clearTraceImage(); };

    applyThemeColours();
    setOpaque (true);
    loadDrawOrder();
}

OscilloscopeView::~OscilloscopeView()
{
    stopTimer();
    hoverHint.reset();
}

//==============================================================================
void OscilloscopeView::setTransportInfo (double ppqPosition, bool isPlaying, double loopLengthPpq,
                                         double loopStartPpq)
{
    transport.publish (ppqPosition, isPlaying, loopLengthPpq, loopStartPpq);
}

void OscilloscopeView::pushGhostAudio (const juce::AudioBuffer<float>& buffer)
{
    ghostFifo.push (buffer);
}

void OscilloscopeView::processNewSamples (int numNew)
{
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
    input.captureGhost = ghostVisible && ghostActive;
    input.spectralColouring = spectralColouring;
    input.numNew = numNew;
    input.sampleRate = sampleRate;
    input.transport = transport.read();

    if (capture.process (input))
        needsRender = true;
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
    frozen = shouldFreeze;
}

void OscilloscopeView::setChannelMode (int mode)
{
    capture.setChannelMode (mode);
    traceSettingChanged();
}

void OscilloscopeView::setGhostActive (bool active)
{
    if (active == ghostActive)
        return;
    ghostActive = active;
    traceSettingChanged();
}

void OscilloscopeView::setVerticalScale (float scale)
{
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
    if (isHostSynced())
    {
        updateLayout();
        repaint();
    }
}

void OscilloscopeView::setSyncMode (int mode)
{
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
    if (capture.setFreeWindow (index) && !isHostSynced())
    {
        updateLayout();
        repaint();
    }
}

float OscilloscopeView::getWindowMs() const
{
    return capture.getShownWindowMs (sampleRate, fifo.historySize);
}

void OscilloscopeView::setTimeOffset (double beats)
{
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
    ghostBaseColour = themeColour (Theme::textDim);
    labelColour = themeColour (Theme::textDim);
    backgroundColour = themeColour (Theme::background);
    gridColour = themeColour (Theme::grid).withAlpha (gridAlpha);
    needsRender = true;
    updateLayout();
    repaint();
}

void OscilloscopeView::loadDrawOrder()
{
    drawOrder = parseDrawOrder (loadCurveDrawOrderText());
}

std::vector<int> OscilloscopeView::parseDrawOrder (const juce::String& text)
{
    std::vector<int> kept;
    for (const auto& piece : juce::StringArray::fromTokens (text, ",", ""))
    {
        const auto id = piece.getIntValue();
        if (id >= 0 && id <= 2)
            kept.push_back (id);
    }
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
    plotBounds = {plotLeft, plotTop, std::max (0.0f, std::max (0.0f, width - plotLeft) - plotRight),
                  std::max (0.0f, std::max (0.0f, height - plotTop) - plotBottom)};
    needsRender = true;
    capture.resetPositions();
    updateLayout();
}

OscilloscopeView::Lane OscilloscopeView::laneFor (Trace trace, float top, float height) const noexcept
{
    if (!splitView)
        return {top + height / 2.0f, height / 2.0f};

    const auto quarter = height / 4.0f;
    return {top + (trace == Trace::primary ? quarter : 3.0f * quarter), quarter};
}

float OscilloscopeView::sampleToY (float sample, Lane lane) const noexcept
{
    const auto y = lane.centre - sample * lane.halfHeight * verticalScale;
    return std::clamp (y, lane.centre - lane.halfHeight, lane.centre + lane.halfHeight);
}

float OscilloscopeView::yToAmplitude (float y) const noexcept
{
    const auto lowerLane = splitView && y >= plotBounds.getY() + plotBounds.getHeight() / 2.0f;
    const auto lane =
        laneFor (lowerLane ? Trace::secondary : Trace::primary, plotBounds.getY(), plotBounds.getHeight());
    const auto gain = lane.halfHeight * verticalScale;
    return gain > 0.0f ? (lane.centre - y) / gain : 0.0f;
}

juce::Range<int> OscilloscopeView::visibleRange() const noexcept
{
    return viewport.getVisibleRange (capture.getCaptureLength());
}

float OscilloscopeView::getShownWindowBeats() const
{
    const auto requested = capture.getWindowMs();
    const auto beats = (float) capture.getWindowBeats();
    return requested > 0.0f ? beats * getWindowMs() / requested : beats;
}

double OscilloscopeView::beatsPerPixel() const
{
    const auto plotWidth = plotBounds.getWidth();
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
    std::vector<TimeLabel> labels;
    const auto shownMs = getWindowMs();
    const auto major = shownMs / majorTimeSteps;
    if (!(major > 0.0f))
        return labels;

    const auto start = viewport.getVisibleStart();
    const auto startMs = shownMs * start;
    const auto endMs = shownMs * (start + 1.0f / viewport.getZoom());
    const auto first = (int) std::ceil (startMs / major - gridEpsilon);
    const auto last = (int) std::floor (endMs / major + gridEpsilon);
    const auto everySecond = (int) std::round (2.0f / viewport.getZoom());
    const auto step = everySecond >= 2 ? everySecond : 1;

    for (int j = first; j <= last; j += step)
    {
        const auto ms = (float) j * major;
        labels.push_back ({ms, formatTimeLabel (ms)});
    }
    return labels;
}

juce::String OscilloscopeView::formatTimeLabel (float ms)
{
    if (ms >= 1000.0f)
        return juce::String (ms / 1000.0f, 1) + "s";
    return juce::String ((int) ms) + "ms";
}

juce::String OscilloscopeView::formatDbText (float amplitude)
{
    const auto magnitude = std::abs (amplitude);
    if (!(magnitude >= silentAmplitude))
        return "-inf dB";

    return formatSignedDb (20.0f * std::log10 (magnitude), " dB");
}

//==============================================================================
void OscilloscopeView::updateLayout()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (!(cacheScale > 0.0f))
        cacheScale = getPhysicalScale();
    updatePixelPhase (pixelPhase);

    // Over a flat background the grid image is opaque, background included, so the paint
    // copies it instead of blending it.
    const auto size = getBackingImageSize ((float) getWidth(), (float) getHeight(), cacheScale, pixelPhase);
    gridImage = opaqueTraces ? juce::Image (juce::Image::RGB, size.x, size.y, false, juce::NativeImageType())
                             : createCacheImage (size.x, size.y);

    juce::Graphics g (gridImage);
    if (opaqueTraces)
        g.fillAll (backgroundColour);
    g.addTransform (juce::AffineTransform::scale (cacheScale).translated (pixelPhase.x, pixelPhase.y));
    paintGrid (g);

    needsRender = true; // an opaque trace image carries the plot's part of the grid
}

void OscilloscopeView::paintGrid (juce::Graphics& g)
{
    if (plotBounds.getWidth() <= 0.0f || plotBounds.getHeight() <= 0.0f)
        return;

    const auto top = plotBounds.getY(), height = plotBounds.getHeight();
    if (splitView)
    {
        paintLevelGrid (g, top + height / 4.0f, height / 4.0f, false);
        paintLevelGrid (g, top + 3.0f * height / 4.0f, height / 4.0f, false);
        g.setColour (gridColour.withAlpha (strongLineAlpha));
        g.fillRect (plotBounds.getX(), (float) (int) (top + height / 2.0f), plotBounds.getWidth(), 1.0f);
    }
    else
    {
        paintLevelGrid (g, top + height / 2.0f, height / 2.0f, true);
    }

    paintTimeGrid (g);
    paintLabels (g);
}

void OscilloscopeView::paintLevelGrid (juce::Graphics& g, float centre, float halfHeight, bool full)
{
    const auto x0 = plotBounds.getX(), width = plotBounds.getWidth();
    const auto line = [&] (float y) { g.fillRect (x0, (float) (int) y, width, 1.0f); };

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

    const auto minorAlpha = (juce::uint8) std::min (255, juce::roundToInt (gridColour.getAlpha() * 0.6f));
    g.setColour (gridColour.withAlpha (minorAlpha));
    for (auto f : {0.125f, 0.375f, 0.625f, 0.875f})
    {
        line (centre - f * halfHeight);
        line (centre + f * halfHeight);
    }

    if (verticalScale < 1.0f)
    {
        // Where a full-scale sample lands when the traces are scaled down.
        g.setColour (themeColour (Theme::gridLabel).withAlpha (fullScaleAlpha));
        line (centre - halfHeight * verticalScale);
        line (centre + halfHeight * verticalScale);
    }
}

void OscilloscopeView::paintTimeGrid (juce::Graphics& g)
{
    const auto shownMs = getWindowMs();
    const auto major = shownMs / majorTimeSteps;
    if (!(major > 0.0f))
        return;

    const auto minor = major / minorPerMajor;
    const auto start = viewport.getVisibleStart();
    const auto startMs = shownMs * start;
    const auto endMs = shownMs * (start + 1.0f / viewport.getZoom());
    const auto spanMs = endMs - startMs;
    const auto xOf = [&] (float ms)
    { return plotBounds.getWidth() * (ms - startMs) / spanMs + plotBounds.getX(); };
    const auto line = [&] (float ms)
    { g.fillRect ((float) (int) xOf (ms), plotBounds.getY(), 1.0f, plotBounds.getHeight()); };

    const auto gridLabel = themeColour (Theme::gridLabel);
    g.setColour (gridLabel.withAlpha (minorTimeAlpha));
    for (auto i = (int) std::ceil (startMs / minor - gridEpsilon);
         i <= (int) std::floor (endMs / minor + gridEpsilon); ++i)
        if (i % 4 != 0)
            line ((float) i * minor);

    g.setColour (gridLabel.withAlpha (majorTimeAlpha));
    for (auto j = (int) std::ceil (startMs / major - gridEpsilon);
         j <= (int) std::floor (endMs / major + gridEpsilon); ++j)
        line ((float) j * major);

    g.setColour (gridLabel);
    g.setFont (Typography::makeLightFont (labelFontHeight));
    for (const auto& label : getTimeLabels())
    {
        const auto x = xOf (label.ms);
        g.drawText (label.text,
                    juce::Rectangle<float> (x - 24.0f, plotBounds.getBottom() + 2.0f, 48.0f, 14.0f),
                    juce::Justification::centred, false);
    }
}

void OscilloscopeView::paintLabels (juce::Graphics& g)
{
    const auto top = plotBounds.getY(), height = plotBounds.getHeight();
    const auto label = [&] (float value, float y)
    {
        const auto text = value == 0.0f ? juce::String ("0") : juce::String (value / verticalScale, 2);
        g.drawText (text, juce::Rectangle<float> (plotBounds.getX() - 40.0f, y - 6.0f, 36.0f, 12.0f),
                    juce::Justification::centredRight, false);
    };

    g.setColour (themeColour (Theme::gridLabel));
    g.setFont (Typography::makeLightFont (labelFontHeight));
    if (splitView)
    {
        label (1.0f, top);
        label (0.0f, top + height / 4.0f);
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

//==============================================================================
void OscilloscopeView::rebuildTraceImage()
{
    const auto plot = plotBounds.toNearestInt();
    if (plot.getWidth() <= 0 || plot.getHeight() <= 0)
        return;

    if (!(cacheScale > 0.0f))
    {
        cacheScale = getPhysicalScale();
        updatePixelPhase (pixelPhase);
    }

    const auto s = cacheScale;
    const auto left = juce::roundToInt ((float) plot.getX() * s + pixelPhase.x);
    const auto top = juce::roundToInt ((float) plot.getY() * s + pixelPhase.y);
    const auto right = juce::roundToInt ((float) plot.getRight() * s + pixelPhase.x);
    const auto bottom = juce::roundToInt ((float) plot.getBottom() * s + pixelPhase.y);
    traceImagePixelBounds = {left, top, right - left, bottom - top};
    if (traceImagePixelBounds.isEmpty())
        return;

    // The trace image starts from the plot's part of the grid, so the paint draws each pixel
    // of the plot once: copied when the layers are opaque, blended over a skin picture.
    plotBackground = gridImage.getClippedImage (traceImagePixelBounds).createCopy();
    if (!traceImage.isValid() || traceImage.getFormat() != plotBackground.getFormat() ||
        traceImage.getBounds() != plotBackground.getBounds())
        traceImage = juce::Image (plotBackground.getFormat(), plotBackground.getWidth(),
                                  plotBackground.getHeight(), false, juce::NativeImageType());
    clearTraceRegion (traceImage.getBounds());

    renderTraceColumns (0, capture.getDrawnExtent());
    clearOutsideLoop();
    needsRender = false;
}

void OscilloscopeView::renderTraceColumns (int from, int to)
{
    const auto length = capture.getCaptureLength();
    if (!traceImage.isValid() || length <= 0 || from >= to)
        return;

    const auto width = traceImage.getWidth(), height = traceImage.getHeight();
    const auto visible = visibleRange();
    if (visible.getLength() <= 1)
        return;

    const auto spc = (double) visible.getLength() / width;
    const auto c0 = std::clamp ((int) ((from - visible.getStart()) / spc), 0, width);
    const auto c1 = std::clamp ((int) std::ceil ((to - visible.getStart()) / spc), 0, width);
    if (c0 >= c1)
        return;

    const juce::Rectangle<int> columns (c0, 0, c1 - c0, height);
    clearTraceRegion (columns);
    juce::Graphics g (traceImage);
    g.reduceClipRegion (columns);

    const auto ghostColour =
        juce::Colour::fromHSV (ghostBaseColour.getHue(), ghostSaturation, ghostBaseColour.getBrightness(),
                               ghostBaseColour.getFloatAlpha());
    const auto spectral = spectralColouring && !capture.getHuePrimary().empty();
    const auto primaryLane = laneFor (Trace::primary, 0.0f, (float) height);
    const auto secondaryLane = laneFor (Trace::secondary, 0.0f, (float) height);

    for (auto id : drawOrder)
    {
        if (id == 1 && primaryVisible)
        {
            if (spectral)
                drawSpectralTrace (g, capture.getPrimary(), capture.getHuePrimary(), primaryLane, true, c0,
                                   c1, visible, spc);
            else
                drawEnvelopeTrace (g, capture.getPrimary(), primaryLane, primaryColour, primaryAlpha, c0, c1,
                                   to, visible, spc);
        }
        else if (id == 2 && secondaryVisible)
        {
            if (spectral)
                drawSpectralTrace (g, capture.getSecondary(), capture.getHueSecondary(), secondaryLane, false,
                                   c0, c1, visible, spc);
            else
                drawEnvelopeTrace (g, capture.getSecondary(), secondaryLane, secondaryColour, secondaryAlpha,
                                   c0, c1, to, visible, spc);
        }
        else if (id == 0 && ghostVisible && ghostActive && !capture.getGhostPrimary().empty())
        {
            // The reference is never spectrally coloured: it stays a quiet backdrop.
            if (primaryVisible)
                drawEnvelopeTrace (g, capture.getGhostPrimary(), primaryLane, ghostColour, ghostPrimaryAlpha,
                                   c0, c1, to, visible, spc);
            if (secondaryVisible)
                drawEnvelopeTrace (g, capture.getGhostSecondary(), secondaryLane, ghostColour,
                                   ghostSecondaryAlpha, c0, c1, to, visible, spc);
        }
    }
}

namespace
{
/** Smallest and largest sample of [start, end). */
std::pair<float, float> extremes (const float* samples, int start, int end) noexcept
{
    auto low = samples[start], high = samples[start];
    for (int i = start + 1; i < end; ++i)
    {
        low = std::min (low, samples[i]);
        high = std::max (high, samples[i]);
    }
    return {low, high};
}

/** Capture range of column x, or an empty range when the column has no samples. */
juce::Range<int> columnRange (int x, juce::Range<int> visible, double spc, int limit, int bufferSize) noexcept
{
    const auto start = visible.getStart() + (int) (spc * x);
    const auto end = std::min ({visible.getStart() + (int) (spc * (x + 1)), visible.getEnd(), limit});
    if (start >= end || start < 0 || end > bufferSize)
        return {};
    return {start, end};
}
} // namespace

void OscilloscopeView::drawEnvelopeTrace (juce::Graphics& g, const std::vector<float>& buffer, Lane lane,
                                          juce::Colour colour, float alphaFactor, int c0, int c1, int to,
                                          juce::Range<int> visible, double spc)
{
    juce::Path path;
    juce::Array<juce::Point<float>> bottoms;
    bottoms.ensureStorageAllocated (c1 - c0);

    for (int x = c0; x < c1; ++x)
    {
        const auto range = columnRange (x, visible, spc, to, (int) buffer.size());
        if (range.isEmpty())
            continue;

        const auto [low, high] = extremes (buffer.data(), range.getStart(), range.getEnd());
        const auto yA = sampleToY (high, lane), yB = sampleToY (low, lane);
        const auto top = std::min (yA, yB);
        const auto bottom = std::max (top + 1.0f, std::max (yA, yB));
        const auto centreX = (float) x + 0.5f; // pixel centres: the 1-pixel outline stays sharp

        if (bottoms.isEmpty())
            path.startNewSubPath (centreX, top);
        else
            path.lineTo (centreX, top);
        bottoms.add ({centreX, bottom});
    }

    if (bottoms.isEmpty())
        return;

    for (int i = bottoms.size(); --i >= 0;)
        path.lineTo (bottoms.getReference (i));
    path.closeSubPath();

    g.setColour (brightened (colour, std::max (1.0f, brightness), alphaByte (alphaFactor * brightness)));
    g.fillPath (path);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void OscilloscopeView::drawSpectralTrace (juce::Graphics& g, const std::vector<float>& buffer,
                                          const std::vector<float>& hues, Lane lane, bool isPrimary, int c0,
                                          int c1, juce::Range<int> visible, double spc)
{
    if (!(isPrimary ? primaryVisible : secondaryVisible) || visible.getLength() < 2 || hues.empty())
        return;

    const auto alpha = alphaByte ((isPrimary ? primaryAlpha : secondaryAlpha) * brightness);
    const auto gain = std::max (1.0f, brightness);
    const auto lastHue = (int) hues.size() - 1;
    auto previousTop = 0.0f, previousBottom = 0.0f;
    auto first = true;

    for (int x = c0; x < c1; ++x)
    {
        const auto range = columnRange (x, visible, spc, visible.getEnd(), (int) buffer.size());
        if (range.isEmpty())
            continue;

        const auto [low, high] = extremes (buffer.data(), range.getStart(), range.getEnd());
        const auto yA = sampleToY (high, lane), yB = sampleToY (low, lane);
        auto top = std::min (yA, yB);
        auto bottom = std::max (yA, yB);
        const auto unextendedBottom = bottom;
        if (!first)
        {
            // Neighbouring bars always touch, so a steep edge reads as one line.
            bottom = std::max (bottom, previousTop);
            top = std::min (top, previousBottom);
        }
        previousTop = top;
        previousBottom = unextendedBottom;
        first = false;

        const auto hue = hues[(size_t) std::min ((range.getStart() + range.getEnd()) / 2, lastHue)];
        const auto colour = juce::Colour::fromHSV (hue, spectralSaturation, spectralValue, 1.0f);
        g.setColour (brightened (colour, gain, alpha));
        g.fillRect ((float) x, top, 2.0f, std::max (2.0f, bottom - top));
    }
}

void OscilloscopeView::clearColumns (int from, int to)
{
    const auto length = capture.getCaptureLength();
    if (!traceImage.isValid() || length <= 0 || from >= to)
        return;

    const auto visible = visibleRange();
    if (visible.getLength() <= 1)
        return;

    const auto width = traceImage.getWidth();
    const auto spc = (double) visible.getLength() / width;
    const auto c0 = std::clamp ((int) ((from - visible.getStart()) / spc), 0, width);
    const auto c1 = std::clamp ((int) ((to - visible.getStart()) / spc), 0, width);
    if (c0 < c1)
        clearTraceRegion ({c0, 0, c1 - c0, traceImage.getHeight()});
}

void OscilloscopeView::clearOutsideLoop()
{
    const auto length = capture.getCaptureLength();
    const auto loopStart = capture.getLoopStartPosition();
    const auto loopLength = capture.getLoopLengthSamples();
    if (loopLength <= 0 || loopLength >= length)
        return;

    const auto loopEnd = loopStart + loopLength;
    if (loopEnd > length)
    {
        clearColumns (loopEnd - length, loopStart);
    }
    else
    {
        clearColumns (0, loopStart);
        clearColumns (loopEnd, length);
    }
}

void OscilloscopeView::clearTraceImage()
{
    if (traceImage.isValid())
        clearTraceRegion (traceImage.getBounds());
}

void OscilloscopeView::clearTraceRegion (juce::Rectangle<int> area)
{
    area = area.getIntersection (traceImage.getBounds());
    if (area.isEmpty())
        return;

    if (plotBackground.getFormat() != traceImage.getFormat() ||
        plotBackground.getBounds() != traceImage.getBounds())
    {
        traceImage.clear (area);
        return;
    }

    // A plain copy of the grid's pixels, not a blend: what was drawn there is replaced.
    const juce::Image::BitmapData source (plotBackground, area.getX(), area.getY(), area.getWidth(),
                                          area.getHeight(), juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination (traceImage, area.getX(), area.getY(), area.getWidth(),
                                         area.getHeight(), juce::Image::BitmapData::writeOnly);
    const auto rowBytes = (size_t) (area.getWidth() * destination.pixelStride);
    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy (destination.getLinePointer (y), source.getLinePointer (y), rowBytes);
}

//==============================================================================
void OscilloscopeView::paintVisualization (juce::Graphics& g)
{
    // The scale of the context itself: the display's and every transform above the view,
    // also when the view is painted into an image.
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    auto stale = !gridImage.isValid() || isImageBackingLost (gridImage);
    if (std::abs (contextScale - cacheScale) > 0.01f)
    {
        cacheScale = contextScale;
        stale = true;
    }
    if (updatePixelPhase (pixelPhase))
        stale = true;
    // Over a flat background both layers are opaque copies; a picture behind the view has to
    // show through transparent ones.
    if (const auto opaque = backgroundColour.isOpaque() && !SkinBackground::instance().isShowing();
        opaque != opaqueTraces)
    {
        opaqueTraces = opaque;
        stale = true;
    }
    if (stale)
    {
        updateLayout();
        needsRender = true;
    }

    const auto hasCapture = !capture.getPrimary().empty();
    if (hasCapture && (needsRender || isImageBackingLost (traceImage)))
        rebuildTraceImage();

    // Both images are drawn in physical pixels, one image pixel on one screen pixel.
    const juce::AffineTransform toPhysical (cacheScale, 0.0f, pixelPhase.x, 0.0f, cacheScale, pixelPhase.y);
    const auto showTraces = hasCapture && traceImage.isValid() && !traceImagePixelBounds.isEmpty();
    if (!opaqueTraces || !gridImage.isValid())
        SkinBackground::paintBehind (g, *this);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (toPhysical.inverted());
        if (showTraces)
            g.excludeClipRegion (traceImagePixelBounds); // the trace image holds that part of the grid
        if (!g.isClipEmpty())
            g.drawImageAt (gridImage, 0, 0);
    }

    if (hasCapture)
    {
        if (showTraces)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (toPhysical.inverted());
            g.reduceClipRegion (traceImagePixelBounds);
            g.drawImageAt (traceImage, traceImagePixelBounds.getX(), traceImagePixelBounds.getY());
        }

        drawPlayCursor (g);
        drawScrollBar (g);
        drawOffsetLabel (g);
    }

    drawDbCursor (g);
}

void OscilloscopeView::drawPlayCursor (juce::Graphics& g)
{
    const auto length = capture.getCaptureLength();
    const auto position = capture.getWritePosition();
    const auto visible = visibleRange();
    if (position <= 0 || position >= length || position < visible.getStart() || position > visible.getEnd() ||
        visible.getLength() <= 0)
        return;

    const auto plot = plotBounds.toNearestInt();
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (plot);
    g.setOrigin (plot.getTopLeft());

    const auto width = (float) plot.getWidth(), height = (float) plot.getHeight();
    const auto x = (float) (position - visible.getStart()) / (float) visible.getLength() * width;
    // White on the dark themes; on a light background white would vanish.
    const auto cursorColour =
        backgroundColour.getPerceivedBrightness() > 0.5f ? themeColour (Theme::text) : juce::Colours::white;
    g.setColour (cursorColour.withAlpha ((juce::uint8) 204));
    g.fillRect ((float) (int) x, 0.0f, 1.0f, height);

    // The band right of the cursor fades out the old pass that is about to be overwritten.
    const auto bandWidth = 0.02f * width;
    g.setGradientFill (juce::ColourGradient (backgroundColour.withAlpha ((juce::uint8) 178), x + 1.0f, 0.0f,
                                             backgroundColour.withAlpha ((juce::uint8) 0), x + bandWidth,
                                             0.0f, false));
    g.fillRect (x + 1.0f, 0.0f, bandWidth, height);
}

void OscilloscopeView::drawScrollBar (juce::Graphics& g)
{
    if (!viewport.isZoomed() || plotBounds.getWidth() - 2.0f <= 0.0f)
        return;

    g.setColour (gridColour.withAlpha (scrollTrackAlpha));
    g.fillRoundedRectangle (viewport.getTrackBounds (plotBounds), 3.0f);
    g.setColour (labelColour.withAlpha (thumbDragging ? 0.95f : 0.6f));
    g.fillRoundedRectangle (viewport.getThumbBounds (plotBounds), 3.0f);
}

void OscilloscopeView::drawOffsetLabel (juce::Graphics& g)
{
    if (!isHostSynced())
        return;

    const auto beats = capture.getWindowBeats();
    const auto intoWindow = std::fmod (capture.getTimeOffset(), beats);
    const auto ms = intoWindow * 60000.0 / capture.getTempo();
    if (ms < 0.5 || beats - intoWindow < 1.0e-6)
        return;

    const auto value = ms < 100.0 ? juce::String (ms, 1) : juce::String (juce::roundToInt (ms));
    g.setColour (labelColour);
    g.setFont (Typography::makeLightFont (labelFontHeight));
    g.drawText ("Offset " + value + " ms",
                juce::Rectangle<float> (plotBounds.getX() + 6.0f, plotBounds.getY() + 4.0f, 120.0f, 14.0f),
                juce::Justification::centredLeft, false);
}

void OscilloscopeView::drawDbCursor (juce::Graphics& g)
{
    if (!dbCursorEnabled || !cursorVisible || plotBounds.isEmpty())
        return;

    const auto plot = plotBounds;
    const auto y = std::clamp (cursorPosition.y, plot.getY(), plot.getBottom());
    const auto amplitude = yToAmplitude (y);

    g.setColour (labelColour.withAlpha ((juce::uint8) 115));
    g.fillRect (plot.getX(), (float) (int) y, plot.getWidth(), 1.0f);

    const auto font = Typography::makeFont (cursorFontHeight * Theme::textScale);
    const auto levelText = formatDbText (amplitude);
    const auto amplitudeText = juce::String (amplitude, 3);
    const auto lineHeight = (int) std::ceil (font.getHeight());
    const auto textWidth =
        std::max (measureTextWidth (font, levelText), measureTextWidth (font, amplitudeText));
    const auto boxWidth = (float) std::max (textWidth + 16, 64);
    const auto boxHeight = (float) (2 * lineHeight + 14);

    const auto box = placeReadoutBox (cursorPosition, y, boxWidth, boxHeight, plot);
    const auto boxX = box.getX(), boxY = box.getY();
    drawReadoutBox (g, box);

    g.setFont (font);
    g.setColour (themeColour (Theme::text));
    g.drawText (levelText, (int) boxX + 8, (int) boxY + 5, (int) boxWidth - 16, lineHeight + 2,
                juce::Justification::centredLeft, false);
    g.setColour (labelColour);
    g.drawText (amplitudeText, (int) boxX + 8, (int) boxY + lineHeight + 7, (int) boxWidth - 16,
                lineHeight + 2, juce::Justification::centredLeft, false);
}

juce::Rectangle<float> OscilloscopeView::placeReadoutBox (juce::Point<float> mouse, float y, float boxWidth,
                                                          float boxHeight,
                                                          juce::Rectangle<float> plot) noexcept
{
    auto boxX = mouse.x + 12.0f;
    if (plot.getRight() < boxWidth + boxX)
        boxX = mouse.x - boxWidth - 12.0f;
    if (boxX < plot.getX())
        boxX = plot.getX();
    else if (boxX > plot.getRight() - boxWidth)
        boxX = plot.getRight() - boxWidth;

    // The top edge wins when the plot is lower than the box.
    const auto boxY = std::max (plot.getY(), std::min (y - boxHeight - 6.0f, plot.getBottom() - boxHeight));
    return {boxX, boxY, boxWidth, boxHeight};
}

//==============================================================================
void OscilloscopeView::updateDbCursor (juce::Point<float> p)
{
    if (dbCursorEnabled && isInsidePlot (p))
    {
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
    const auto dx = e.position.x - dragStartX;

    if (offsetDragging)
    {
        if (e.mouseWasDraggedSinceMouseDown())
            setTimeOffset (dragStartOffset - beatsPerPixel() * dx);
    }
    else if (thumbDragging)
    {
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

    if (viewport.scrollByWheel (wheel.deltaX))
        viewportChanged();

    const auto anchor = (e.position.x - plotBounds.getX()) / plotBounds.getWidth();
    if (viewport.zoomByWheel (wheel.deltaY, anchor))
        viewportChanged();
}
