/*
 * Keeps a physical-pixel picture of the plot in step with a ScopeCapture seen through a
 * ScopeViewport. rebuildTraceImage sets the pixel bounds, copies the grid's plot area into
 * plotBackground, makes traceImage (and traceLayer when layered) and draws everything; until then
 * the drawing and clearing methods do nothing. renderTraceColumns and clearColumns then update
 * spans of columns as capture positions arrive. Every clear and draw passes through
 * clearTraceRegion, which records the touched columns for takeChangedColumns. When layered, traces
 * go onto a transparent layer blended over plotBackground, so replaceBackground can swap the
 * background without drawing them again.
 */
#include "ui/views/ScopeTraceRenderer.h"

#include "ui/look/PixelBlend.h"
#include "ui/look/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr float primaryAlpha = 1.0f, secondaryAlpha = 0.7f;
constexpr float ghostPrimaryAlpha = 0.45f, ghostSecondaryAlpha = 0.3f;
constexpr float ghostSaturation = 0.15f;
constexpr float spectralSaturation = 0.85f, spectralValue = 0.95f;

juce::uint8 alphaByte (float alpha) noexcept
{
    return alpha > 0.0f ? (juce::uint8) juce::roundToInt (std::min (1.0f, alpha) * 255.0f) : 0;
}

/** The colour with its HSB brightness raised by `gain` (at most 1) and the alpha given. */
juce::Colour brightened (juce::Colour colour, float gain, juce::uint8 alpha) noexcept
{
    // Callers pass max(1, brightness), so at brightness up to 1 the colour keeps its value and
    // only the alpha dims.
    return juce::Colour::fromHSV (colour.getHue(), colour.getSaturation(),
                                  std::min (1.0f, colour.getBrightness() * gain), 1.0f)
        .withAlpha (alpha);
}

/** Smallest and largest sample of [start, end). */
std::pair<float, float> extremes (const float* samples, int start, int end) noexcept
{
    // Needs start < end; columnRange hands over only non-empty ranges.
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
    // Column x takes the positions floor(spc·x) to floor(spc·(x+1)) past the visible start, cut at
    // the visible end, `limit` and the buffer. Example: visible 0..1000 over 400 columns, spc 2.5:
    // column 1 is [2, 5), column 2 is [5, 7). With spc below 1 some columns get an empty range and
    // are skipped.
    const auto start = visible.getStart() + (int) (spc * x);
    const auto end = std::min ({visible.getStart() + (int) (spc * (x + 1)), visible.getEnd(), limit});
    // Empty also when the range would read outside the buffer, as for a buffer shorter than the
    // window.
    if (start >= end || start < 0 || end > bufferSize)
        return {};
    return {start, end};
}
} // namespace

juce::Range<int> ScopeTraceRenderer::visibleRange() const noexcept
{
    return viewport.getVisibleRange (capture.getCaptureLength());
}

bool ScopeTraceRenderer::rebuildTraceImage (const juce::Image& gridImage, juce::Rectangle<int> plot,
                                            float cacheScale, juce::Point<float> pixelPhase, const Look& look)
{
    // Each edge is scaled, shifted by the pixel phase and rounded on its own, and the size comes
    // from the rounded edges. Example: scale 1.5, phase 0, plot x 10 width 100: left 15, right
    // 165, 150 pixels.
    const auto s = cacheScale;
    const auto left = juce::roundToInt ((float) plot.getX() * s + pixelPhase.x);
    const auto top = juce::roundToInt ((float) plot.getY() * s + pixelPhase.y);
    const auto right = juce::roundToInt ((float) plot.getRight() * s + pixelPhase.x);
    const auto bottom = juce::roundToInt ((float) plot.getBottom() * s + pixelPhase.y);
    traceImagePixelBounds = {left, top, right - left, bottom - top};
    // Returns before any image is touched, so the previous image stays as it was.
    if (traceImagePixelBounds.isEmpty())
        return false;

    // The trace image starts from the plot's part of the grid, so the paint draws each pixel
    // of the plot once: copied when the layers are opaque, blended over a skin picture.
    plotBackground = gridImage.getClippedImage (traceImagePixelBounds).createCopy();
    // Reused while format and size match; a new image is made uncleared, as the clear below
    // overwrites every pixel anyway.
    if (!traceImage.isValid() || traceImage.getFormat() != plotBackground.getFormat() ||
        traceImage.getBounds() != plotBackground.getBounds())
        traceImage = juce::Image (plotBackground.getFormat(), plotBackground.getWidth(),
                                  plotBackground.getHeight(), false, juce::SoftwareImageType());
    if (layered)
    {
        // ARGB and made cleared, as the layer holds only traces over transparency.
        if (!traceLayer.isValid() || traceLayer.getBounds() != traceImage.getBounds())
            traceLayer = juce::Image (juce::Image::ARGB, traceImage.getWidth(), traceImage.getHeight(), true,
                                      juce::SoftwareImageType());
    }
    else
    {
        // An invalid layer switches every later path to draw straight into traceImage; setLayered
        // takes effect only here.
        traceLayer = {};
    }
    // Resets the whole image to the background and marks every column changed.
    clearTraceRegion (traceImage.getBounds());

    // Draws up to the drawn extent, then blanks what lies outside a running host loop.
    renderTraceColumns (0, capture.getDrawnExtent(), look);
    clearOutsideLoop();
    return true;
}

void ScopeTraceRenderer::renderTraceColumns (int from, int to, const Look& look)
{
    const auto length = capture.getCaptureLength();
    if (!traceImage.isValid() || length <= 0 || from >= to)
        return;

    const auto width = traceImage.getWidth(), height = traceImage.getHeight();
    const auto visible = visibleRange();
    // With at most one visible position there is no span to spread over the columns.
    if (visible.getLength() <= 1)
        return;

    const auto spc = (double) visible.getLength() / width;
    // The first column is rounded down and the end up, so a range ending inside a column still
    // draws it. Example: spc 2.5, positions 10..13 from visible start 0: columns 4 and 5.
    const auto c0 = std::clamp ((int) ((from - visible.getStart()) / spc), 0, width);
    const auto c1 = std::clamp ((int) std::ceil ((to - visible.getStart()) / spc), 0, width);
    if (c0 >= c1)
        return;

    const juce::Rectangle<int> columns (c0, 0, c1 - c0, height);
    // When layered, the background copy is left to layTracesOverBackground, which makes it anyway.
    clearTraceRegion (columns, traceLayer.isValid());
    {
        // The Graphics lives only in this block, so drawing into the layer is over before its
        // pixels are read below.
        juce::Graphics g (traceLayer.isValid() ? traceLayer : traceImage);
        // Spectral bars 2 pixels wide and stroke joins can reach past the columns being redrawn;
        // the clip keeps them off neighbours that were not cleared, where translucent traces would
        // be laid twice.
        g.reduceClipRegion (columns);
        drawTraces (g, c0, c1, to, visible, spc, height, look);
    }
    if (traceLayer.isValid())
        layTracesOverBackground (columns);
}

void ScopeTraceRenderer::drawTraces (juce::Graphics& g, int c0, int c1, int to, juce::Range<int> visible,
                                     double spc, int height, const Look& look)
{
    const auto& base = look.ghostBaseColour;
    // The reference keeps the base colour's hue, brightness and alpha but drops to 0.15
    // saturation.
    const auto ghostColour =
        juce::Colour::fromHSV (base.getHue(), ghostSaturation, base.getBrightness(), base.getFloatAlpha());
    // Spectral colouring needs hue data; without it the plain envelope is drawn.
    const auto spectral = look.spectralColouring && !capture.getHuePrimary().empty();
    const auto primaryLane = ScopeLane::of (false, look.splitView, 0.0f, (float) height);
    const auto secondaryLane = ScopeLane::of (true, look.splitView, 0.0f, (float) height);

    if (look.drawOrder == nullptr)
        return;
    // Later ids paint over earlier ones; an id listed twice is drawn twice, and ids other than 0,
    // 1 and 2 draw nothing.
    for (auto id : *look.drawOrder)
    {
        if (id == 1 && look.primaryVisible)
        {
            if (spectral)
                drawSpectralTrace (g, capture.getPrimary(), capture.getHuePrimary(), primaryLane, true, c0,
                                   c1, visible, spc, look);
            else
                drawEnvelopeTrace (g, capture.getPrimary(), primaryLane, look.primaryColour, primaryAlpha, c0,
                                   c1, to, visible, spc, look);
        }
        else if (id == 2 && look.secondaryVisible)
        {
            if (spectral)
                drawSpectralTrace (g, capture.getSecondary(), capture.getHueSecondary(), secondaryLane, false,
                                   c0, c1, visible, spc, look);
            else
                drawEnvelopeTrace (g, capture.getSecondary(), secondaryLane, look.secondaryColour,
                                   secondaryAlpha, c0, c1, to, visible, spc, look);
        }
        else if (id == 0 && look.ghostShown && !capture.getGhostPrimary().empty())
        {
            // The reference is never spectrally coloured: it stays a quiet backdrop.
            if (look.primaryVisible)
                drawEnvelopeTrace (g, capture.getGhostPrimary(), primaryLane, ghostColour, ghostPrimaryAlpha,
                                   c0, c1, to, visible, spc, look);
            if (look.secondaryVisible)
                drawEnvelopeTrace (g, capture.getGhostSecondary(), secondaryLane, ghostColour,
                                   ghostSecondaryAlpha, c0, c1, to, visible, spc, look);
        }
    }
}

void ScopeTraceRenderer::drawEnvelopeTrace (juce::Graphics& g, const std::vector<float>& buffer,
                                            ScopeLane lane, juce::Colour colour, float alphaFactor, int c0,
                                            int c1, int to, juce::Range<int> visible, double spc,
                                            const Look& look)
{
    // One closed outline: the tops left to right, then the bottoms right to left.
    juce::Path path;
    juce::Array<juce::Point<float>> bottoms;
    bottoms.ensureStorageAllocated (c1 - c0);

    for (int x = c0; x < c1; ++x)
    {
        const auto range = columnRange (x, visible, spc, to, (int) buffer.size());
        if (range.isEmpty())
            continue;

        const auto [low, high] = extremes (buffer.data(), range.getStart(), range.getEnd());
        const auto yA = lane.sampleToY (high, look.verticalScale),
                   yB = lane.sampleToY (low, look.verticalScale);
        const auto top = std::min (yA, yB);
        // At least 1 pixel tall, so a flat or silent signal still shows.
        const auto bottom = std::max (top + 1.0f, std::max (yA, yB));
        const auto centreX = (float) x + 0.5f; // pixel centres: the 1-pixel outline stays sharp

        // The first non-empty column starts the outline; empty columns between drawn ones are
        // bridged by a straight segment.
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

    // Example: secondary at brightness 1.5: alpha 0.7 × 1.5 = 1.05, clamped to 255, and brightness
    // raised by 1.5; at 0.5 the alpha is 0.35 and the value unchanged.
    g.setColour (
        brightened (colour, std::max (1.0f, look.brightness), alphaByte (alphaFactor * look.brightness)));
    g.fillPath (path);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void ScopeTraceRenderer::drawSpectralTrace (juce::Graphics& g, const std::vector<float>& buffer,
                                            const std::vector<float>& hues, ScopeLane lane, bool isPrimary,
                                            int c0, int c1, juce::Range<int> visible, double spc,
                                            const Look& look)
{
    // Also nothing for fewer than two visible positions or no hues.
    if (!(isPrimary ? look.primaryVisible : look.secondaryVisible) || visible.getLength() < 2 || hues.empty())
        return;

    const auto alpha = alphaByte ((isPrimary ? primaryAlpha : secondaryAlpha) * look.brightness);
    const auto gain = std::max (1.0f, look.brightness);
    const auto lastHue = (int) hues.size() - 1;
    auto previousTop = 0.0f, previousBottom = 0.0f;
    auto first = true;

    for (int x = c0; x < c1; ++x)
    {
        // Bars are limited by the visible end, not by `to`.
        const auto range = columnRange (x, visible, spc, visible.getEnd(), (int) buffer.size());
        if (range.isEmpty())
            continue;

        const auto [low, high] = extremes (buffer.data(), range.getStart(), range.getEnd());
        const auto yA = lane.sampleToY (high, look.verticalScale),
                   yB = lane.sampleToY (low, look.verticalScale);
        auto top = std::min (yA, yB);
        auto bottom = std::max (yA, yB);
        const auto unextendedBottom = bottom;
        // Example: previous bar 10..12, this one 30..32: the top moves up to 12, so the bar spans
        // 12..32 and meets its neighbour.
        if (!first)
        {
            // Neighbouring bars always touch, so a steep edge reads as one line.
            bottom = std::max (bottom, previousTop);
            top = std::min (top, previousBottom);
        }
        previousTop = top;
        // The unextended bottom is kept, so one bar's extension does not carry into the next.
        previousBottom = unextendedBottom;
        first = false;

        // The hue is read at the middle position of the column's range, held to the last hue
        // index.
        const auto hue = hues[(size_t) std::min ((range.getStart() + range.getEnd()) / 2, lastHue)];
        const auto colour = juce::Colour::fromHSV (hue, spectralSaturation, spectralValue, 1.0f);
        g.setColour (brightened (colour, gain, alpha));
        // Bars 2 pixels wide overlap the next column by one and are at least 2 pixels tall.
        g.fillRect ((float) x, top, 2.0f, std::max (2.0f, bottom - top));
    }
}

void ScopeTraceRenderer::clearColumns (int from, int to)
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
    // Unlike renderTraceColumns the end is truncated, so a column the range ends inside is kept.
    // Example: spc 2.5, positions 10..13: only column 4.
    const auto c1 = std::clamp ((int) ((to - visible.getStart()) / spc), 0, width);
    if (c0 < c1)
        clearTraceRegion ({c0, 0, c1 - c0, traceImage.getHeight()});
}

void ScopeTraceRenderer::clearOutsideLoop()
{
    const auto length = capture.getCaptureLength();
    const auto loopStart = capture.getLoopStartPosition();
    const auto loopLength = capture.getLoopLengthSamples();
    // No clearing without a loop, or with one that fills the whole window.
    if (loopLength <= 0 || loopLength >= length)
        return;

    const auto loopEnd = loopStart + loopLength;
    // A loop passing the window's end wraps: with length 1000, start 800 and 400 long it covers
    // 800..1000 and 0..200, so 200..800 is cleared. Unwrapped, start 200 and 300 long clears
    // 0..200 and 500..1000.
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

void ScopeTraceRenderer::clearTraceImage()
{
    if (traceImage.isValid())
        clearTraceRegion (traceImage.getBounds());
}

juce::SparseSet<int> ScopeTraceRenderer::takeChangedColumns()
{
    // Hands over the record and leaves it empty.
    return std::exchange (changedColumns, {});
}

bool ScopeTraceRenderer::replaceBackground (const juce::Image& gridImage,
                                            const juce::RectangleList<int>& changed)
{
    // Only a layered renderer with both images, a grid image in the same format that holds the
    // plot, and a background the image's size can swap backgrounds in place.
    if (!traceLayer.isValid() || !traceImage.isValid() ||
        !gridImage.getBounds().contains (traceImagePixelBounds) ||
        gridImage.getFormat() != traceImage.getFormat() ||
        plotBackground.getBounds() != traceImage.getBounds())
        return false;

    for (const auto& r : changed)
    {
        // Each rectangle is cut to the plot, copied into the background, shifted into image
        // pixels, recorded as changed columns and blended anew.
        const auto area = r.getIntersection (traceImagePixelBounds);
        if (area.isEmpty())
            continue;
        copyPlotBackground (gridImage, area);
        const auto inTrace = area - traceImagePixelBounds.getPosition();
        changedColumns.addRange (inTrace.getHorizontalRange());
        layTracesOverBackground (inTrace);
    }
    return true;
}

// The negated position maps grid-image pixels onto the background's own, for the source offset and
// the area alike.
void ScopeTraceRenderer::copyPlotBackground (const juce::Image& gridImage, juce::Rectangle<int> area)
{
    // A part of the grid image, copied into the same part of the plot's background.
    PixelRows::copyOpaque (gridImage, plotBackground, -traceImagePixelBounds.getPosition(),
                           area - traceImagePixelBounds.getPosition());
}

void ScopeTraceRenderer::layTracesOverBackground (juce::Rectangle<int> area)
{
    // Cut to both images so the row loops stay in bounds; a background of another size or format
    // is not read at all.
    area = area.getIntersection (traceImage.getBounds()).getIntersection (traceLayer.getBounds());
    if (area.isEmpty() || plotBackground.getBounds() != traceImage.getBounds() ||
        plotBackground.getFormat() != traceImage.getFormat())
        return;

    const juce::Image::BitmapData background (plotBackground, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData layer (traceLayer, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixels (traceImage, juce::Image::BitmapData::readWrite);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // Each row: the background copied in, then the trace layer blended over it.
        PixelRows::copyOpaque (pixels, {area.getX(), y}, background, {area.getX(), y}, area.getWidth());
        PixelBlend::overPixels (pixels.getPixelPointer (area.getX(), y), pixels.pixelStride,
                                layer.getPixelPointer (area.getX(), y), area.getWidth());
    }
}

void ScopeTraceRenderer::clearTraceRegion (juce::Rectangle<int> area, bool tracesLaidAfter)
{
    area = area.getIntersection (traceImage.getBounds());
    if (area.isEmpty())
        return;

    // Every change of the image starts here, drawing included: what the view repaints.
    changedColumns.addRange (area.getHorizontalRange());
    // The layer clears to transparency, ready for the traces to be drawn again.
    if (traceLayer.isValid())
        traceLayer.clear (area);

    // Without a background matching the image, the area is cleared with Image::clear's default
    // colour instead.
    if (plotBackground.getFormat() != traceImage.getFormat() ||
        plotBackground.getBounds() != traceImage.getBounds())
    {
        traceImage.clear (area);
        return;
    }
    // Laying the traces over the background copies its pixels there first.
    if (tracesLaidAfter)
        return;

    // A plain copy of the grid's pixels, not a blend: what was drawn there is replaced.
    PixelRows::copyOpaque (plotBackground, traceImage, {}, area);
}
