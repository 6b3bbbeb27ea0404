/*
 * Shows a scrolling spectrogram of the main signal and, when asked, a second strip for the ghost
 * signal fed through ghostFifo, framed by a frequency grid, time axes, a colour legend and a hover
 * readout. processNewSamples counts incoming samples into hops of hopSamples. When hops are due it
 * analyses one frame per shown signal, either with the reassigned engine straight onto columns or
 * with the plain engine followed by resampleBinsToColumns, and draws that row into each row strip.
 * Painting blits the strips, and the readout reads a stored colour index back through pick and
 * turns it into dB. Settings that change what a row means clear the history, while a new colour
 * map recolours it from the stored indices.
 */
#include "ui/views/WaterfallView.h"

#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/views/ReadoutFormatting.h"
#include "ui/views/WaterfallDecorations.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Queue and history sizes of both signals; the history follows the FFT size later.
constexpr int queueCapacity = 16384;
constexpr int initialHistorySize = 4096;
// 2^12 = 4096 samples, the same as initialHistorySize; setFftOrder sizes both histories to the FFT
// size whenever it changes the order.
constexpr int initialFftOrder = 12;

// Plot margins in logical pixels: level-free left column for the time axis, legend above,
// frequency labels below.
constexpr int waterfallViewPlotLeft = 40;
constexpr int waterfallViewPlotTop = 24;
constexpr int waterfallViewPlotRightMargin = 22;
constexpr int waterfallViewPlotBottomMargin = 26;
// Logical gap between the main and reference strips while both are shown.
constexpr int stripGap = 4;

// Values that reach the engines and buffers from stored settings are kept inside what
// they were built for.
constexpr float maxAxisHz = 400000.0f;
constexpr float fallbackTopHz = 20000.0f;
// Channel mode for which computeRow uses the plain engine even when reassignment is on.
constexpr int tonalTransientMode = 2;

// Packs 0xAARRGGBB with full alpha; the components must already lie in 0..255, which mix
// guarantees.
juce::uint32 opaqueColour (juce::uint32 red, juce::uint32 green, juce::uint32 blue) noexcept
{
    return 0xff000000u | (red << 16) | (green << 8) | blue;
}

// Builds the 256-entry table by linear interpolation between stops. find_if takes the first stop
// at or past t, so the stops must rise in position. Example with stops at 0, 0.5 and 1: index 64
// has t of about 0.251, upper is the 0.5 stop and f is about 0.502, so the colour is about halfway
// between the first two stops. A t past the last stop takes the last colour, and two stops at the
// same position give the lower colour.
template <size_t N>
void fillColourTable (const WaterfallView::ColourStop (&stops)[N], WaterfallView::ColourTable& table) noexcept
{
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto t = juce::jlimit (0.0f, 1.0f, static_cast<float> (i) / 255.0f);
        const auto* upper = std::find_if (std::begin (stops) + 1, std::end (stops),
                                          [t] (const auto& s) { return s.position >= t; });

        if (upper == std::end (stops))
        {
            const auto& last = stops[N - 1];
            table[i] = opaqueColour (last.red, last.green, last.blue);
            continue;
        }

        const auto* lower = upper - 1;
        const auto gap = upper->position - lower->position;
        const auto f = gap > 0.0f ? (t - lower->position) / gap : 0.0f;
        const auto mix = [f] (juce::uint8 a, juce::uint8 b)
        {
            const auto value = static_cast<float> (a) + (static_cast<float> (b) - static_cast<float> (a)) * f;
            return static_cast<juce::uint32> (juce::jlimit (0, 255, juce::roundToInt (value)));
        };

        table[i] = opaqueColour (mix (lower->red, upper->red), mix (lower->green, upper->green),
                                 mix (lower->blue, upper->blue));
    }
}
} // namespace

WaterfallView::WaterfallView()
    : AudioVisualizerBase (queueCapacity, initialHistorySize), ghostFifo (queueCapacity, initialHistorySize)
{
    setOpaque (true);

    for (auto* analysis : {&main, &ghost})
    {
        analysis->engine.channelMode = 0;
        // No ballistics: each row shows its own frame as computed.
        analysis->engine.decay = 0.0f;
    }

    axis.setFrequencyRange (20.0f, 20000.0f);
    axis.minDb = minDb;
    axis.maxDb = maxDb;
    axis.scale = FrequencyAxis::logarithmicScale;

    // The colour table exists before anything draws rows; applyThemeColours then sets the
    // background and clears both strips with it.
    rebuildColourTable();
    setFftOrder (initialFftOrder);
    applyThemeColours();

    // Only a new row changes the picture: processNewSamples repaints the strips then.
    repaintOnNewSamples = false;
}

WaterfallView::~WaterfallView()
{
    stopTimer();
}

//==============================================================================
void WaterfallView::pushGhostAudio (const juce::AudioBuffer<float>& buffer)
{
    ghostFifo.push (buffer);
}

//==============================================================================
void WaterfallView::setColourMap (int map)
{
    // Out-of-range maps are clamped to the first or last map. The strips repaint from their stored
    // indices, so the history survives in the new colours.
    map = juce::jlimit (int (jet), int (mono), map);
    if (map == colourMap)
        return;

    colourMap = map;
    rebuildColourTable();
    mainStrip.recolour (colourTable, backgroundColour);
    referenceStrip.recolour (colourTable, backgroundColour);
    repaint();
}

void WaterfallView::setScrollSpeed (int rowsPerSecondToUse)
{
    // The history is kept; resetting hopCounter makes the next row wait a full hop at the new
    // speed.
    rowsPerSecond = juce::jlimit (minRowsPerSecond, maxRowsPerSecond, rowsPerSecondToUse);
    updateHop();
    hopCounter = 0;
    repaint(); // the time axis
}

// Example: order 12 gives an fftSize of 4096 and 2049 bins, and order 14 gives a queue capacity of
// max (32768, 16384) = 32768. Setting warmupSamples to fftSize holds rows back until the reset
// queues have received a whole frame, and clearHistory drops the rows made at the old resolution.
void WaterfallView::setFftOrder (int order)
{
    order = juce::jlimit (minFftOrder, maxFftOrder, order);
    if (order == fftOrder)
        return;

    fftOrder = order;
    fftSize = 1 << order;
    numBins = fftSize / 2 + 1;
    updateHop();

    prepareEngines (main);
    prepareEngines (ghost);

    const auto capacity = std::max (2 * fftSize, queueCapacity);
    setHistorySize (fftSize);
    ghostFifo.setHistorySize (fftSize);
    fifo.reset (capacity);
    ghostFifo.reset (capacity);

    warmupSamples = fftSize;
    hopCounter = 0;

    for (auto* analysis : {&main, &ghost})
    {
        analysis->binLevels.assign (static_cast<size_t> (numBins), minDb);
        analysis->secondaryLevels.assign (static_cast<size_t> (numBins), minDb);
    }

    updateFrequencyRange();
    clearHistory();
}

void WaterfallView::setFollowNyquist (bool shouldFollow)
{
    if (shouldFollow == followNyquist)
        return;

    followNyquist = shouldFollow;
    updateFrequencyRange();
    clearHistory();
}

void WaterfallView::setGhostVisible (bool visible)
{
    ghostVisible = visible;
    updateGhostShown();
}

void WaterfallView::setGhostActive (bool active)
{
    ghostActive = active;
    updateGhostShown();
}

void WaterfallView::setChannelMode (int mode)
{
    // Anything outside 1..3 becomes mode 0, and both engines follow the view's mode.
    mode = mode >= 1 && mode <= 3 ? mode : 0;
    if (mode == channelMode)
        return;

    channelMode = mode;
    main.engine.channelMode = mode;
    ghost.engine.channelMode = mode;
    clearHistory();
}

void WaterfallView::setReassign (bool shouldReassign)
{
    if (shouldReassign == reassign)
        return;

    reassign = shouldReassign;
    clearHistory();
}

void WaterfallView::setBrightness (float newBrightness)
{
    // The stored value is already limited to 0..2, and a non-finite value becomes 1. Rows drawn
    // earlier keep the gain their strip recorded for them, so only new rows and the legend change.
    brightness = newBrightness;
    brightness = rowBrightness();
    repaint();
}

void WaterfallView::clearHistory()
{
    mainStrip.clear (backgroundColour);
    referenceStrip.clear (backgroundColour);
    repaint();
}

// Example with a plot 100 high and a gap of 4: r = 48, the main strip is 52 - 4 = 48 high, and the
// reference strip starts 52 down, leaving a 4-pixel gap. While the ghost strip is hidden its
// bounds stay empty, and its image is released.
void WaterfallView::updateLayout()
{
    updateCachedScale (physicalScale);
    updatePixelPhase (pixelPhase);

    plotBounds = {waterfallViewPlotLeft, waterfallViewPlotTop,
                  std::max (0, getWidth() - waterfallViewPlotLeft - waterfallViewPlotRightMargin),
                  std::max (0, getHeight() - waterfallViewPlotTop - waterfallViewPlotBottomMargin)};

    auto mainBounds = plotBounds;
    juce::Rectangle<int> referenceBounds;

    if (ghostStripShown)
    {
        const auto h = plotBounds.getHeight();
        const auto r = std::min (h, std::max (0, (h - stripGap) / 2));
        mainBounds.setHeight ((h - r) - std::min (h - r, stripGap));
        referenceBounds = {plotBounds.getX(), plotBounds.getY() + h - r, plotBounds.getWidth(), r};
    }

    mainStrip.layout (mainBounds, physicalScale, pixelPhase, backgroundColour);
    referenceStrip.layout (referenceBounds, physicalScale, pixelPhase, backgroundColour);
}

void WaterfallView::updateFrequencyRange()
{
    // Example: 48000 Hz with an fftSize of 4096 gives a bin width of about 11.7 Hz, so the axis
    // never starts below bin 1. A sample rate of 0 falls back to minFrequencySetting.
    auto binWidth = static_cast<float> (sampleRate / fftSize);
    if (!(binWidth > 0.0f))
        binWidth = minFrequencySetting;

    const auto lowest = std::max (minFrequencySetting, binWidth);
    auto top =
        followNyquist && sampleRate > 0.0 ? static_cast<float> (sampleRate / 2.0) : maxFrequencySetting;
    if (!std::isfinite (top))
        top = fallbackTopHz;
    top = std::min (top, maxAxisHz);

    // The top stays at least 1 Hz above the bottom, so the axis range is never empty.
    axis.setFrequencyRange (lowest, std::max (top, lowest + 1.0f));
}

void WaterfallView::applyThemeColours()
{
    backgroundColour = juce::Colour (Theme::background);
    labelColour = juce::Colour (Theme::textDim);
    gridColour = juce::Colour (Theme::grid).withAlpha (juce::uint8 (128));
    // Rows painted on the old background are wiped together with the rest of the history.
    clearHistory();
}

void WaterfallView::lookAndFeelChanged()
{
    applyThemeColours();
}

void WaterfallView::resized()
{
    updateLayout();
    updateFrequencyRange();
}

//==============================================================================
void WaterfallView::processNewSamples (int numNew)
{
    // Between paints: the strips take the format the window paints in, so painting copies them.
    mainStrip.adoptPaintedFormat();
    referenceStrip.adoptPaintedFormat();

    const auto paused = isAnalysisPaused (frozen);
    // The reference queue is drained on every tick, paused or not, before the early return.
    drainReferenceQueue (ghostFifo, paused);

    if (paused || numNew <= 0)
        return;

    // After setFftOrder no row is drawn until fftSize new samples have arrived: with 512 samples
    // per tick and an fftSize of 4096, the eighth tick is the first to go on.
    if (warmupSamples > 0)
    {
        warmupSamples -= numNew;
        if (warmupSamples > 0)
            return;
    }

    const auto hop = hopSamples; // 1 or more: updateHop keeps it so
    hopCounter += numNew;
    if (hopCounter < hop)
        return;

    // Example: a hop of 960 and a counter of 2000 give 2 due hops and leave 80 samples for the
    // next tick.
    const auto dueHops = hopCounter / hop;
    hopCounter %= hop;

    // One analysis per signal and tick; a burst of due hops repeats that row instead of
    // queueing analyses, and beyond maxRowsPerTick the surplus rows are dropped.
    computeRow (main, fifo);
    if (ghostStripShown)
        computeRow (ghost, ghostFifo);

    // Every row of this tick uses the same clamped gain, which the strips store for each row.
    const auto gain = rowBrightness();
    for (int row = 0; row < std::min (dueHops, maxRowsPerTick); ++row)
    {
        mainStrip.drawRow (main.columnLevels, minDb, maxDb, gain, physicalScale, colourTable);
        if (ghostStripShown)
            referenceStrip.drawRow (ghost.columnLevels, minDb, maxDb, gain, physicalScale, colourTable);
    }
    repaintsNewFrame();
    repaintRows();
}

void WaterfallView::repaintRows()
{
    // A new row moves every row of the strips and, under the pointer, what the readout reads;
    // the axes, labels and legend around them stay. A strip's physical pixels may reach one
    // logical pixel past its logical bounds; the margin there holds nothing but tick marks.
    auto area = mainStrip.getBounds();
    // The reference strip's bounds are empty while it is hidden, so it adds to the area only when
    // shown.
    if (ghostStripShown)
        area = area.getUnion (referenceStrip.getBounds());
    if (hoverActive)
        area = area.getUnion (plotBounds); // the crosshair
    area = area.expanded (1);

    if (hoverActive)
    {
        // The box may change its width as its values change. In a plot too small for it the
        // box covers labels, which an edge of the repainted area would cut through: their
        // antialiased pixels along such an edge come out a shade off, so the view is
        // repainted whole.
        const auto readout = readoutArea();
        // Repainting the area is enough only if both the new box and the box painted before lie
        // inside it; otherwise pixels of the old box outside the area would stay on screen.
        const auto fits = area.contains (readout) && area.contains (shownReadoutArea);
        shownReadoutArea = readout;
        if (!fits)
        {
            repaint();
            return;
        }
    }
    repaint (area);
}

juce::Rectangle<int> WaterfallView::readoutArea() const
{
    if (!hoverActive)
        return {};

    // The box's outline reaches half a pixel past it.
    return WaterfallDecorations::readoutBox (readoutLines (lookupHover (hoverPosition)), hoverPosition,
                                             plotBounds)
        .getSmallestIntegerContainer()
        .expanded (1);
}

// The reassigned engine receives the sample rate through setFftOrder, so it is prepared again. The
// history is cleared because the hop, the frequency range and the bin width all depend on the
// rate.
void WaterfallView::sampleRateChanged()
{
    for (auto* analysis : {&main, &ghost})
    {
        analysis->engine.setSampleRate (sampleRate);
        analysis->reassignedEngine.setFftOrder (fftOrder, sampleRate, minDb);
    }

    updateHop();
    updateFrequencyRange();
    clearHistory();
}

void WaterfallView::prepareEngines (Analysis& analysis)
{
    analysis.engine.setFftOrder (fftOrder, minDb);
    analysis.engine.setSampleRate (sampleRate);
    analysis.reassignedEngine.setFftOrder (fftOrder, sampleRate, minDb);
}

float WaterfallView::rowBrightness() const noexcept
{
    // Whatever was asked for, rows get a gain of 0..2.
    return std::isfinite (brightness) ? juce::jlimit (0.0f, 2.0f, brightness) : 1.0f;
}

// Example: 48000 Hz at 50 rows per second gives a hop of 960 samples. The hop never exceeds
// fftSize, so consecutive frames overlap or abut, and a rounded hop of 0 or less becomes 1.
void WaterfallView::updateHop() noexcept
{
    const auto hop = juce::roundToInt (sampleRate / std::max (rowsPerSecond, 1));
    hopSamples = hop > 0 ? std::min (fftSize, hop) : 1;
}

// Only a real change lays the strips out again, giving the main strip the full plot height or
// about half of it, and then clears both strips.
void WaterfallView::updateGhostShown()
{
    const auto shown = ghostVisible && ghostActive;
    if (shown == ghostStripShown)
        return;

    ghostStripShown = shown;
    updateLayout();
    clearHistory();
}

void WaterfallView::computeRow (Analysis& analysis, const StereoSampleFifo& source)
{
    // Both signals use the main strip's width: updateLayout gives both strips the same x and
    // width, so their rounded physical widths match too.
    const auto numColumns = mainStrip.getImage().getWidth();
    if (!mainStrip.getImage().isValid() || numColumns <= 0)
        return;

    // The reassigned engine writes its levels straight into columnLevels along the axis; the plain
    // engine yields bins, which are then resampled.
    if (reassign && channelMode != tonalTransientMode)
    {
        analysis.reassignedEngine.analyseFrame (source.historyLeft, source.historyRight,
                                                source.historyWritePos, channelMode, numColumns, axis,
                                                analysis.columnLevels);
        return;
    }

    analysis.engine.processFrame (source.historyLeft, source.historyRight, source.historyWritePos,
                                  analysis.binLevels, analysis.secondaryLevels);
    resampleBinsToColumns (analysis, numColumns);
}

// Column i samples the axis at fraction i / numColumns and reads its level linearly between the
// two nearest bins. Example: with a bin width of 11.7 Hz, 1000 Hz gives p of about 85.3, so bins
// 85 and 86 mix about 2 to 1. Frequencies past the last bin read the last bin, and without a valid
// bin width every column stays at minDb.
void WaterfallView::resampleBinsToColumns (Analysis& analysis, int numColumns) const
{
    auto& columns = analysis.columnLevels;
    columns.assign (static_cast<size_t> (numColumns), minDb);

    const auto binWidth = static_cast<float> (sampleRate / fftSize);
    const auto lastBin = std::min (numBins, static_cast<int> (analysis.binLevels.size())) - 1;
    if (!(binWidth > 0.0f) || lastBin < 0)
        return;

    const auto* bins = analysis.binLevels.data();
    for (int i = 0; i < numColumns; ++i)
    {
        const auto f = axis.frequencyAtFraction (static_cast<float> (i) / static_cast<float> (numColumns));
        const auto p = f / binWidth;
        const auto b = juce::jlimit (0, lastBin, static_cast<int> (std::floor (p)));
        const auto b2 = std::min (b + 1, lastBin);
        const auto u = juce::jlimit (0.0f, 1.0f, p - static_cast<float> (b));
        columns[static_cast<size_t> (i)] = bins[b] + (bins[b2] - bins[b]) * u;
    }
}

void WaterfallView::rebuildColourTable() noexcept
{
    // The jet stops serve jet and any value not listed.
    switch (colourMap)
    {
        case fire:
            fillColourTable (fireStops, colourTable);
            break;
        case virid:
            fillColourTable (viridStops, colourTable);
            break;
        case mono:
            fillColourTable (monoStops, colourTable);
            break;
        default:
            fillColourTable (jetStops, colourTable);
            break;
    }
}

//==============================================================================
const WaterfallView::RowStrip* WaterfallView::stripAt (juce::Point<float> position) const noexcept
{
    // The main strip is checked first; the reference strip counts only while it is shown.
    if (mainStrip.getBounds().toFloat().contains (position))
        return &mainStrip;
    if (ghostStripShown && referenceStrip.getBounds().toFloat().contains (position))
        return &referenceStrip;
    return nullptr;
}

// hz comes from the position within the strip. secondsAgo assumes one analysis row per logical
// pixel, so at 50 rows per second a point 100 pixels down was 2 s ago.
WaterfallView::HoverSample WaterfallView::lookupHover (juce::Point<float> position) const
{
    HoverSample sample;
    const auto* strip = stripAt (position);
    if (strip == nullptr)
        return sample;

    const auto bounds = strip->getBounds().toFloat();
    sample.valid = true;
    sample.onReference = strip == &referenceStrip;
    sample.hz = axis.xToFrequency (position.x - bounds.getX(), bounds.getWidth());
    sample.secondsAgo = (position.y - bounds.getY()) / static_cast<float> (std::max (rowsPerSecond, 1));

    RowStrip::Pick pick;
    // Without a stored pixel (no image, no index buffer, or nothing drawn there yet) the readout
    // shows only frequency and time.
    if (!strip->pick (position, physicalScale, pixelPhase, pick) || pick.index < 0)
        return sample;

    if (pick.column != pick.pointerColumn)
    {
        // The level comes from a neighbouring column: name that column's frequency.
        const auto columnX = static_cast<float> (strip->getPhysicalBounds().getX() + pick.column);
        sample.hz =
            axis.xToFrequency ((columnX - pixelPhase.x) / physicalScale - bounds.getX(), bounds.getWidth());
    }

    const auto index = std::min (pick.index, 255);
    // Undoes drawRow's mapping, including the row's brightness: with -120 to 0 dB, index 128 and
    // gain 2, the level is -120 + 0.502 * 120 / 2, about -89.9 dB. The gain floor of 0.001 keeps a
    // row drawn at brightness 0 from dividing by zero.
    sample.levelDb =
        minDb + static_cast<float> (index) / 255.0f * (maxDb - minDb) / std::max (pick.gain, 0.001f);
    // Index 255 stands for a level at the top or beyond, and index 0 for one at the floor or
    // below, so the readout shows these as bounds.
    sample.clippedHigh = pick.index > 254;
    sample.atFloor = pick.index < 1;
    sample.hasLevel = true;
    return sample;
}

void WaterfallView::mouseMove (const juce::MouseEvent& event)
{
    const auto position = event.position;
    const auto inside = position.x >= static_cast<float> (plotBounds.getX()) &&
                        position.y >= static_cast<float> (plotBounds.getY()) &&
                        position.x < static_cast<float> (plotBounds.getRight()) &&
                        position.y < static_cast<float> (plotBounds.getBottom());

    // Moves outside the plot matter only while hovering, where they turn the hover off.
    if (inside || hoverActive)
        setHover (inside, position);
}

void WaterfallView::mouseExit (const juce::MouseEvent&)
{
    if (!hoverActive)
        return;

    hoverActive = false;
    shownReadoutArea = {};
    repaint();
}

void WaterfallView::setHover (bool active, juce::Point<float> position)
{
    hoverActive = active;
    hoverPosition = position;
    // The box is recorded as shown, so repaintRows can tell whether a later box still fits inside
    // its area.
    shownReadoutArea = readoutArea();
    repaint();
}

//==============================================================================
void WaterfallView::paintVisualization (juce::Graphics& g)
{
    // Both measures are refreshed, whichever of them changed.
    const auto scaleChanged = updateCachedScale (physicalScale);
    const auto phaseChanged = updatePixelPhase (pixelPhase);
    // The strips are laid out for the pixel grid of this paint before either is drawn, so images
    // and bounds match it.
    if (scaleChanged || phaseChanged)
        updateLayout();

    paintBackground (g);

    drawStripImage (g, mainStrip);

    if (ghostStripShown && referenceStrip.getImage().isValid())
    {
        drawStripImage (g, referenceStrip);
        const auto strip = referenceStrip.getBounds();
        g.setColour (juce::Colour (Theme::referencePrimaryTrace));
        g.setFont (Typography::makeFont (12.0f * Theme::textScale));
        g.drawText ("REF", strip.getX() + 4, strip.getY() + 2, 40, 14, juce::Justification::centredLeft,
                    false);
    }

    if (!plotBounds.isEmpty())
        drawDecorations (g);

    drawCrosshairAndReadout (g);
}

void WaterfallView::paintBackground (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState state (g);

    // The strips are opaque: nothing painted under them would show, and a history filling
    // most of the view is most of the background's cost. The margin keeps the excluded area
    // inside the strip's physical pixels whatever the rounding at its edges; a context of
    // another scale (a snapshot, say) gets the whole background.
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Example: a scale of 2 gives a margin of ceil (1) + 1 = 2 logical pixels, and a scale of 1
    // gives 3. The saved state keeps the excluded strips from clipping the drawing that follows.
    if (physicalScale > 0.0f && std::abs (contextScale - physicalScale) < 0.01f)
    {
        const auto margin = static_cast<int> (std::ceil (2.0f / physicalScale)) + 1;
        for (const auto* strip : {&mainStrip, &referenceStrip})
            if (strip->getImage().isValid())
                g.excludeClipRegion (strip->getBounds().reduced (margin));
    }

    SkinBackground::paintBehind (g, *this);
}

void WaterfallView::drawStripImage (juce::Graphics& g, const RowStrip& strip) const
{
    strip.draw (g, physicalScale, pixelPhase);
}

void WaterfallView::drawDecorations (juce::Graphics& g) const
{
    WaterfallDecorations::drawFrequencyGrid (g, axis, plotBounds, gridColour, labelColour);
    WaterfallDecorations::drawTimeAxis (g, mainStrip.getBounds(), rowsPerSecond, true, gridColour,
                                        labelColour);
    if (ghostStripShown)
        WaterfallDecorations::drawTimeAxis (g, referenceStrip.getBounds(), rowsPerSecond, false, gridColour,
                                            labelColour);
    WaterfallDecorations::drawLegend (g, plotBounds, minDb, maxDb, rowBrightness(), colourTable, gridColour,
                                      labelColour);
}

void WaterfallView::drawCrosshairAndReadout (juce::Graphics& g) const
{
    if (!hoverActive)
        return;

    const auto* strip = stripAt (hoverPosition);
    if (strip == nullptr)
        return;

    const auto stripBounds = strip->getBounds();
    g.setColour (juce::Colour (Theme::textDim).withAlpha (0.5f));
    // The vertical line crosses the whole plot, and the horizontal line only the hovered strip.
    g.fillRect (juce::roundToInt (hoverPosition.x), plotBounds.getY(), 1, plotBounds.getHeight());
    g.fillRect (stripBounds.getX(), juce::roundToInt (hoverPosition.y), stripBounds.getWidth(), 1);

    // An empty callback counts as enabled.
    if (isReadoutEnabled && !isReadoutEnabled())
        return;

    WaterfallDecorations::drawReadout (g, readoutLines (lookupHover (hoverPosition)), hoverPosition,
                                       plotBounds);
}

// Example: a clipped level of -3.0 reads ">= -3.0 dB", 1.25 s ago reads "-1.25 s", and anything
// under 0.05 s reads "now".
juce::StringArray WaterfallView::readoutLines (const HoverSample& sample)
{
    juce::String level = "-- dB";
    if (sample.hasLevel)
        level = juce::String (sample.clippedHigh ? ">= " : (sample.atFloor ? "<= " : "")) +
                juce::String (sample.levelDb, 1) + " dB";

    const auto time =
        sample.secondsAgo < 0.05f ? juce::String ("now") : "-" + juce::String (sample.secondsAgo, 2) + " s";

    return {formatFrequency (sample.hz), level, noteNameForFrequency (sample.hz), time};
}
