/*
 * Runs the spectrum view's analysis apart from its drawing. Each `processTick` lets the hop
 * schedule cut the main history into due frames, which the shared engine turns into the raw
 * curves. It then moves the reference queue into its own history and analyses that with the same
 * hop. The display curves glide toward the raw ones, and the open paths are rebuilt from them,
 * along with the held peaks and the sub-20 Hz level. Every per-bin vector is sized to `numBins` by
 * `setFftOrder` or the resets, and the setters store the clamped value they hand to the engine, so
 * the getters report what runs.
 */
#include "ui/views/SpectrumAnalysis.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest change a display update must make to count as movement.
constexpr float settledDb = 0.001f;

/** Moves `display` toward `raw` by `factor`; returns the largest change. */
float glide (std::vector<float>& display, const std::vector<float>& raw, float factor)
{
    // Only the shared length is walked, so curves of different sizes never read or write past
    // either end.
    const auto n = std::min (display.size(), raw.size());
    float largest = 0.0f;
    for (size_t k = 0; k < n; ++k)
    {
        // Example: raw -40, display -60 and factor 0.25 give a step of 5, so the display becomes
        // -55; a factor of 1 copies the raw value outright.
        const auto step = (raw[k] - display[k]) * factor;
        display[k] += step;
        largest = std::max (largest, std::abs (step));
    }
    return largest;
}
} // namespace

// Copies the member defaults into the engine, so the engine and the getters agree from the start.
SpectrumAnalysis::SpectrumAnalysis (StereoSampleFifo& mainQueue) : fifo (mainQueue)
{
    engine.setSampleRate (sampleRate);
    setFftOrder (defaultFftOrder);
    engine.channelMode = channelMode;
    engine.slopeDbPerOct = slopeDbPerOct;
    engine.updateTilt();
    engine.decay = std::clamp (curveDecay, 0.0f, 1.0f);
}

//==============================================================================
void SpectrumAnalysis::setFftOrder (int order)
{
    // A stored or mistyped order outside 8..16 would ask for queues larger than their storage.
    fftOrder = std::clamp (order, minFftOrder, maxFftOrder);
    // Order 13 gives fftSize 8192, a queue capacity of 16384, 4097 bins and a hop of 2048 at
    // overlap 4; order 15 raises the capacity to 65536.
    fftSize = 1 << fftOrder;
    fifoCapacity = std::max (2 * fftSize, 16384);
    numBins = fftSize / 2 + 1;
    hopSize = std::max (1, fftSize / overlapFactor);

    engine.setFftOrder (fftOrder, floorDb);
    engine.setSampleRate (sampleRate);

    // Both queues start afresh, then the histories: each keeps fftSize samples before the
    // oldest one a tick can bring, so that every hop of a tick is analysed on the fftSize
    // samples that end at its own last sample.
    fifo.reset (fifoCapacity);
    ghost.fifo.reset (fifoCapacity);
    // With the default order, the history holds 8192 + 16384 = 24576 samples per channel;
    // `resetReference` sizes the reference history the same way.
    fifo.setHistorySize (fftSize + fifo.getCapacity());

    mainHops.restart (fftSize);
    for (auto* curve : {&rawPrimary, &rawSecondary, &displayPrimary, &displaySecondary})
        fillFloor (*curve);
    // The first frame after the reset is copied straight to the display instead of gliding up from
    // the floor.
    snapDisplay = true;

    resetReference();
    peakHold.resize (numBins, floorDb);
}

void SpectrumAnalysis::setOverlapFactor (int factor)
{
    // Order 13 at overlap 64 gives a hop of 128, and order 8 at overlap 64 gives 4; the max keeps
    // the hop at 1 or more.
    overlapFactor = std::clamp (factor, minOverlap, maxOverlap);
    hopSize = std::max (1, fftSize / overlapFactor);
    mainHops.restartHop();
}

bool SpectrumAnalysis::setSmoothingMode (int mode)
{
    // Only the four modes exist; anything else keeps the present one, so the getter never
    // reports a mode the engine does not run.
    if (mode < 0 || mode > 3)
        return false;

    smoothingMode = mode;
    engine.setSmoothing (mode);
    return true;
}

void SpectrumAnalysis::setCurveDecay (float decay)
{
    if (!std::isfinite (decay))
        return;

    curveDecay = std::clamp (decay, 0.0f, 1.0f);
    engine.decay = curveDecay;
}

void SpectrumAnalysis::setSlope (float dbPerOctave)
{
    if (!std::isfinite (dbPerOctave))
        return;

    slopeDbPerOct =
        std::clamp (dbPerOctave, -SpectrumLimits::maxSlopeDbPerOctave, SpectrumLimits::maxSlopeDbPerOctave);
    engine.slopeDbPerOct = slopeDbPerOct;
    engine.updateTilt();
}

void SpectrumAnalysis::setChannelMode (int mode)
{
    // Any mode other than 1, 2 or 3 becomes 0, and the curves restart because each mode fills them
    // differently.
    channelMode = (mode == 1 || mode == 2 || mode == 3) ? mode : 0;
    engine.channelMode = channelMode;
    resetCurves();
}

void SpectrumAnalysis::setPeakHold (bool enabled)
{
    // Switching either way starts from the floor.
    peakHold.enabled = enabled;
    resetCurves();
}

void SpectrumAnalysis::setLevelFloor (float newFloorDb)
{
    // Only the engine and later resets see the new floor; the curves shown now keep their levels.
    floorDb = newFloorDb;
    engine.setFloorDb (floorDb);
}

void SpectrumAnalysis::setSampleRate (double rate)
{
    sampleRate = rate;
    engine.setSampleRate (sampleRate);
}

//==============================================================================
bool SpectrumAnalysis::processTick (int numNew, const CurveGeometry& geometry, bool referenceShown)
{
    // Without main samples even the reference stays in its queue until the next tick that brings
    // some.
    if (numNew <= 0)
        return false;

    // The reference uses the hop size in force for the main signal in this tick.
    const auto hop = hopSize;
    const auto mainFrame = analyseHops (fifo, mainHops, numNew, hop, rawPrimary, rawSecondary);

    const auto referenceNew = ghost.fifo.pullIntoHistory();
    const auto referenceFrame =
        analyseHops (ghost.fifo, ghost.hops, referenceNew, hop, ghost.rawPrimary, ghost.rawSecondary);

    // The analysis above still runs without a size, so the raw curves stay current; only the
    // display waits for a size.
    if (!geometry.hasSize())
        return false;

    auto changed = updateDisplayCurves (geometry, mainFrame, false);
    // The reference is analysed every tick but glides only while shown; `showReference` snaps it
    // to its raw state when it appears.
    if (referenceShown)
        changed |= updateReferenceCurves (geometry, referenceFrame, false);
    return changed;
}

bool SpectrumAnalysis::analyseHops (StereoSampleFifo& queue, HopSchedule& schedule, int numNew, int hop,
                                    std::vector<float>& primaryOut, std::vector<float>& secondaryOut)
{
    // The schedule calls the lambda once for each frame start that fell due and returns how many
    // it called.
    const auto frames =
        schedule.advance (numNew, queue.historyWritePos, queue.historySize, fftSize, hop,
                          [&] (int start)
                          {
                              engine.processFrame (queue.historyLeft.data(), queue.historyRight.data(),
                                                   queue.historySize, start, primaryOut, secondaryOut);
                          });
    // Counts the frames of both signals.
    analysedFrames += frames;
    return frames > 0;
}

float SpectrumAnalysis::interpolationFactor() const noexcept
{
    if (!interpolation)
        return 1.0f;

    // The display covers per update the share of the way to the newest frame that one
    // sixtieth of a second is of a hop, so it glides across the hop instead of jumping.
    const auto perUpdate =
        sampleRate > 0.0 ? static_cast<float> (sampleRate / 60.0) : static_cast<float> (hopSize);
    return std::clamp (perUpdate / static_cast<float> (hopSize), 0.0f, 1.0f);
}

//==============================================================================
void SpectrumAnalysis::updateBinPositions (const FrequencyAxis& axis, float plotWidth)
{
    const auto binWidth = sampleRate / fftSize;
    // The negated tests also turn away a NaN rate or width.
    if (!(binWidth > 0.0) || !(plotWidth > 0.0f))
        return;

    binX.resize (static_cast<size_t> (numBins));
    // Bin 0 sits at 0 Hz, which a log axis cannot place, so it is pinned to the left edge.
    binX[0] = 0.0f;
    for (int i = 1; i < numBins; ++i)
        binX[(size_t) i] = axis.frequencyToX (static_cast<float> (i * binWidth), plotWidth);
}

bool SpectrumAnalysis::updateDisplayCurves (const CurveGeometry& geometry, bool newFrame, bool force)
{
    // A reset set `snapDisplay`, so the first new frame replaces the floor values at once.
    if (newFrame && snapDisplay)
    {
        displayPrimary = rawPrimary;
        displaySecondary = rawSecondary;
        snapDisplay = false;
    }

    const auto factor = interpolationFactor();
    const auto change =
        std::max (glide (displayPrimary, rawPrimary, factor), glide (displaySecondary, rawSecondary, factor));

    // Without a new frame or `force`, paths are rebuilt only while some bin still moves by 0.001
    // dB or more.
    if (!newFrame && !force && change < settledDb)
        return false;

    buildCurvePaths (primaryPath, secondaryPath, displayPrimary, displaySecondary, geometry);

    // Only a new frame changes the raw curves, so the sub-20 Hz level and the held peaks skip
    // updates that are pure gliding.
    if (!newFrame)
        return true;

    updateInfrasoundLevel();

    // Peak paths are rebuilt only when the merge reports a change.
    if (peakHold.enabled && peakHold.mergeMain (rawPrimary, rawSecondary, numBins))
        rebuildPeakPaths (geometry);

    return true;
}

bool SpectrumAnalysis::updateReferenceCurves (const CurveGeometry& geometry, bool newFrame, bool force)
{
    bool changed = false;

    // A snap counts as a change by itself, so its paths are always rebuilt.
    if (newFrame && ghost.snapDisplay)
    {
        ghost.displayPrimary = ghost.rawPrimary;
        ghost.displaySecondary = ghost.rawSecondary;
        ghost.snapDisplay = false;
        changed = true;
    }
    else
    {
        const auto factor = interpolationFactor();
        const auto change = std::max (glide (ghost.displayPrimary, ghost.rawPrimary, factor),
                                      glide (ghost.displaySecondary, ghost.rawSecondary, factor));
        changed = change >= settledDb;
    }

    if (!newFrame && !changed && !force)
        return false;

    buildCurvePaths (ghost.primaryPath, ghost.secondaryPath, ghost.displayPrimary, ghost.displaySecondary,
                     geometry);

    // Held reference peaks merge only on a new reference frame.
    if (newFrame && peakHold.enabled &&
        peakHold.mergeReference (ghost.rawPrimary, ghost.rawSecondary, numBins))
        rebuildReferencePeakPaths (geometry);

    return true;
}

void SpectrumAnalysis::buildCurvePaths (juce::Path& primary, juce::Path& secondary,
                                        const std::vector<float>& primaryLevels,
                                        const std::vector<float>& secondaryLevels,
                                        const CurveGeometry& geometry)
{
    // Built open: a stroke of a closed curve would also draw its way down to the band's
    // bottom and along it. The fills run down to the band's bottom by themselves.
    SpectrumPathLayout layout;
    layout.binX = &binX;
    layout.minDb = geometry.minDb;
    layout.maxDb = geometry.maxDb;
    layout.width = geometry.width;
    // When split, each curve gets half the plot's height, and the second curve is moved down by
    // that half below.
    layout.height = geometry.split ? geometry.height / 2.0f : geometry.height;
    layout.simplify = geometry.simplify;
    buildSpectrumPath (primary, primaryLevels, numBins, layout, false, pathScratch);

    layout.yOffset = geometry.split ? geometry.height / 2.0f : 0.0f;
    buildSpectrumPath (secondary, secondaryLevels, numBins, layout, false, pathScratch);
}

void SpectrumAnalysis::rebuildPeakPaths (const CurveGeometry& geometry)
{
    buildCurvePaths (peakHold.mainPrimaryPath, peakHold.mainSecondaryPath, peakHold.mainPrimary,
                     peakHold.mainSecondary, geometry);
}

void SpectrumAnalysis::rebuildReferencePeakPaths (const CurveGeometry& geometry)
{
    buildCurvePaths (peakHold.referencePrimaryPath, peakHold.referenceSecondaryPath,
                     peakHold.referencePrimary, peakHold.referenceSecondary, geometry);
}

void SpectrumAnalysis::showReference (const CurveGeometry& geometry)
{
    // The display copies the raw reference, then a forced rebuild lays its paths, but only when
    // there is a size to lay them in.
    ghost.displayPrimary = ghost.rawPrimary;
    ghost.displaySecondary = ghost.rawSecondary;
    if (geometry.hasSize())
        updateReferenceCurves (geometry, false, true);
}

void SpectrumAnalysis::updateInfrasoundLevel()
{
    if (rawPrimary.empty())
        return;

    const auto binWidth = sampleRate > 0.0 ? static_cast<float> (sampleRate / fftSize) : 1.0f;
    // Example: at 48000 Hz with 8192 points a bin is about 5.86 Hz, so ceil(3.41) = 4 and bins
    // 0..4 are searched; the min keeps the index inside the curve.
    const auto last = std::min (static_cast<size_t> (std::ceil (20.0f / binWidth)), rawPrimary.size() - 1);
    // Starting at -20 dB makes the target 0 when every bin below 20 Hz is quieter.
    auto peak = -20.0f;
    for (size_t k = 0; k <= last; ++k)
        peak = std::max (peak, rawPrimary[k]);

    // 0 at -20 dB, 1 at -1 dB; quick to rise, slow to fall.
    const auto target = std::clamp ((peak + 20.0f) / 19.0f, 0.0f, 1.0f);
    // From 0 toward a target of 1, one update reaches 0.6 and the next 0.84; a fall closes only 5%
    // of the gap per update.
    infrasoundLevel += (target - infrasoundLevel) * (target > infrasoundLevel ? 0.6f : 0.05f);
}

//==============================================================================
void SpectrumAnalysis::fillFloor (std::vector<float>& curve) const
{
    curve.assign (static_cast<size_t> (numBins), floorDb);
}

void SpectrumAnalysis::resetReference()
{
    // The reference history takes the same size rule as the main one (`fftSize` plus the queue's
    // capacity).
    ghost.fifo.setHistorySize (fftSize + ghost.fifo.getCapacity());
    ghost.hops.restart (fftSize);
    for (auto* curve :
         {&ghost.rawPrimary, &ghost.rawSecondary, &ghost.displayPrimary, &ghost.displaySecondary})
        fillFloor (*curve);
    ghost.snapDisplay = true;
}

void SpectrumAnalysis::resetCurves()
{
    for (auto* curve : {&rawPrimary, &rawSecondary, &displayPrimary, &displaySecondary})
        fillFloor (*curve);
    // The floor is handed to the engine again along with the cleared curves.
    engine.setFloorDb (floorDb);
    snapDisplay = true;

    resetReference();
    primaryPath.clear();
    secondaryPath.clear();
    ghost.primaryPath.clear();
    ghost.secondaryPath.clear();
    peakHold.resize (numBins, floorDb);
}
