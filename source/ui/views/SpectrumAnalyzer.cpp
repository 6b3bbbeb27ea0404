#include "ui/views/SpectrumAnalyzer.h"

#include "core/SettingsStore.h"
#include "ui/look/Theme.h"
#include "ui/preferences/SpectrumSettings.h"

#include <cmath>

namespace
{
// The largest change a display update must make to count as movement.
constexpr float settledDb = 0.001f;

bool isUsable (float value) noexcept
{
    return std::isfinite (value);
}

const char* const fullscreenIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12" width="12" height="12">)"
    R"(<g fill="none" stroke="#000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="M0,3.5 L0,0 L3.5,0"/><path d="M8.5,0 L12,0 L12,3.5"/>)"
    R"(<path d="M0,8.5 L0,12 L3.5,12"/><path d="M12,8.5 L12,12 L8.5,12"/></g></svg>)";
} // namespace

SpectrumAnalyzer::SpectrumAnalyzer()
    : AudioVisualizerBase (queueCapacity, 1), fullscreenButton ("FS", juce::Colour (Theme::accent), 14.0f)
{
    axis.setFrequencyRange (settings.minFrequency, settings.maxFrequency);
    axis.minDb = settings.minDb;
    axis.maxDb = settings.maxDb;

    engine.setSampleRate (sampleRate);
    setFftOrder (defaultFftOrder);
    engine.channelMode = channelMode;
    engine.slopeDbPerOct = settings.slopeDbPerOct;
    engine.updateTilt();
    engine.decay = std::clamp (settings.curveDecay, 0.0f, 1.0f);

    fullscreenButton.setIcon (fullscreenIcon);
    fullscreenButton.onClick = [this]
    {
        if (onFullscreenToggled)
            onFullscreenToggled (fullscreenButton.getToggleState());
    };
    addAndMakeVisible (fullscreenButton);

    drawOrder.onChange = [this]
    {
        markCurvesDirty();
        repaint();
    };
    drawOrder.load();

    applyThemeColours();
    setOpaque (true);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    stopTimer();

    // An audition left running would keep filtering the processor's output with nobody left
    // to end it: both end with the view.
    stopBandListen();
    if (audition.active)
    {
        audition.clear();
        if (onAuditionDrag)
            onAuditionDrag (false, 1000.0f, 0.5f);
    }
    hoverHint.reset();
}

//==============================================================================
void SpectrumAnalyzer::pushGhostAudio (const juce::AudioBuffer<float>& buffer)
{
    ghost.fifo.push (buffer);
}

//==============================================================================
void SpectrumAnalyzer::setFftOrder (int order)
{
    // A stored or mistyped order outside 8..16 would ask for queues larger than their storage.
    settings.fftOrder = std::clamp (order, minFftOrder, maxFftOrder);
    fftSize = 1 << settings.fftOrder;
    fifoCapacity = std::max (2 * fftSize, 16384);
    numBins = fftSize / 2 + 1;
    hopSize = std::max (1, fftSize / settings.overlapFactor);

    engine.setFftOrder (settings.fftOrder, levelFloor());
    engine.setSampleRate (sampleRate);

    // Both queues start afresh, then the histories: each keeps fftSize samples before the
    // oldest one a tick can bring, so that every hop of a tick is analysed on the fftSize
    // samples that end at its own last sample.
    fifo.reset (fifoCapacity);
    ghost.fifo.reset (fifoCapacity);
    setHistorySize (fftSize + fifo.getCapacity());

    mainHops.restart (fftSize);
    for (auto* curve : {&rawPrimary, &rawSecondary, &displayPrimary, &displaySecondary})
        fillFloor (*curve);
    snapDisplay = true;

    resetReference();
    peakHold.resize (numBins, levelFloor());

    if (plotArea.getWidth() > 0.0f)
    {
        updateBinPositions();
        rebuildGridImage();
    }
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setOverlapFactor (int factor)
{
    settings.overlapFactor = std::clamp (factor, minOverlap, maxOverlap);
    hopSize = std::max (1, fftSize / settings.overlapFactor);
    mainHops.restartHop();
}

void SpectrumAnalyzer::setSmoothingMode (int mode)
{
    // Only the four modes exist; anything else keeps the present one, so the getter never
    // reports a mode the engine does not run.
    if (mode < 0 || mode > 3)
        return;

    settings.smoothingMode = mode;
    engine.setSmoothing (mode);
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setCurveDecay (float decay)
{
    if (!isUsable (decay))
        return;

    settings.curveDecay = std::clamp (decay, 0.0f, 1.0f);
    engine.decay = settings.curveDecay;
}

void SpectrumAnalyzer::setSlope (float dbPerOctave)
{
    if (!isUsable (dbPerOctave))
        return;

    settings.slopeDbPerOct = std::clamp (dbPerOctave, -9.0f, 9.0f);
    engine.slopeDbPerOct = settings.slopeDbPerOct;
    engine.updateTilt();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setChannelMode (int mode)
{
    channelMode = (mode == 1 || mode == 2 || mode == 3) ? mode : 0;
    engine.channelMode = channelMode;
    resetCurves();
}

void SpectrumAnalyzer::setInfinitePeak (bool enabled)
{
    peakHold.enabled = enabled;
    resetCurves();
}

void SpectrumAnalyzer::setFrozen (bool shouldFreeze)
{
    frozen = shouldFreeze;
}

void SpectrumAnalyzer::setPrimaryVisible (bool visible)
{
    primaryVisible = visible;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setSecondaryVisible (bool visible)
{
    secondaryVisible = visible;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setGhostVisible (bool visible)
{
    ghostVisible = visible;
    updateGhostShown();
}

void SpectrumAnalyzer::setGhostActive (bool active)
{
    ghostActive = active;
    updateGhostShown();
}

void SpectrumAnalyzer::requestBandListen (bool enabled, float frequencyHz, float q, bool notch)
{
    if (onBandListen)
        onBandListen (enabled, frequencyHz, q, notch);
}

//==============================================================================
void SpectrumAnalyzer::processNewSamples (int numNew)
{
    if (isAnalysisPaused (frozen))
    {
        drainReferenceQueue (ghost.fifo, true);
        return;
    }

    if (numNew <= 0)
        return;

    // The reference uses the hop size in force for the main signal in this tick.
    const auto hop = hopSize;
    const auto mainFrame = analyseHops (fifo, mainHops, numNew, hop, rawPrimary, rawSecondary);

    const auto referenceNew = drainReferenceQueue (ghost.fifo, false);
    const auto referenceFrame =
        analyseHops (ghost.fifo, ghost.hops, referenceNew, hop, ghost.rawPrimary, ghost.rawSecondary);

    if (plotArea.getWidth() > 0.0f && plotArea.getHeight() > 0.0f)
    {
        auto changed = updateDisplayCurves (plotArea.getWidth(), plotArea.getHeight(), mainFrame, false);
        if (ghostShown)
            changed |=
                updateReferenceCurves (plotArea.getWidth(), plotArea.getHeight(), referenceFrame, false);
        if (changed)
            markCurvesDirty();
    }
}

bool SpectrumAnalyzer::analyseHops (StereoSampleFifo& queue, HopSchedule& schedule, int numNew, int hop,
                                    std::vector<float>& primaryOut, std::vector<float>& secondaryOut)
{
    const auto frames =
        schedule.advance (numNew, queue.historyWritePos, queue.historySize, fftSize, hop,
                          [&] (int start)
                          {
                              engine.processFrame (queue.historyLeft.data(), queue.historyRight.data(),
                                                   queue.historySize, start, primaryOut, secondaryOut);
                          });
    analysedFrames += frames;
    return frames > 0;
}

float SpectrumAnalyzer::interpolationFactor() const noexcept
{
    if (!settings.interpolation)
        return 1.0f;

    // The display covers per update the share of the way to the newest frame that one
    // sixtieth of a second is of a hop, so it glides across the hop instead of jumping.
    const auto perUpdate =
        sampleRate > 0.0 ? static_cast<float> (sampleRate / 60.0) : static_cast<float> (hopSize);
    return std::clamp (perUpdate / static_cast<float> (hopSize), 0.0f, 1.0f);
}

namespace
{
/** Moves `display` toward `raw` by `factor`; returns the largest change. */
float glide (std::vector<float>& display, const std::vector<float>& raw, float factor)
{
    const auto n = std::min (display.size(), raw.size());
    float largest = 0.0f;
    for (size_t k = 0; k < n; ++k)
    {
        const auto step = (raw[k] - display[k]) * factor;
        display[k] += step;
        largest = std::max (largest, std::abs (step));
    }
    return largest;
}
} // namespace

bool SpectrumAnalyzer::updateDisplayCurves (float width, float height, bool newFrame, bool force)
{
    if (newFrame && snapDisplay)
    {
        displayPrimary = rawPrimary;
        displaySecondary = rawSecondary;
        snapDisplay = false;
    }

    const auto factor = interpolationFactor();
    const auto change =
        std::max (glide (displayPrimary, rawPrimary, factor), glide (displaySecondary, rawSecondary, factor));

    if (!newFrame && !force && change < settledDb)
        return false;

    buildCurvePaths (primaryPath, secondaryPath, displayPrimary, displaySecondary, width, height);

    if (!newFrame)
        return true;

    updateInfrasoundLevel();

    if (peakHold.enabled && peakHold.mergeMain (rawPrimary, rawSecondary, numBins))
        rebuildPeakPaths (width, height);

    return true;
}

bool SpectrumAnalyzer::updateReferenceCurves (float width, float height, bool newFrame, bool force)
{
    bool changed = false;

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
                     width, height);

    if (newFrame && peakHold.enabled &&
        peakHold.mergeReference (ghost.rawPrimary, ghost.rawSecondary, numBins))
        rebuildReferencePeakPaths (width, height);

    return true;
}

void SpectrumAnalyzer::buildCurvePaths (juce::Path& primary, juce::Path& secondary,
                                        const std::vector<float>& primaryLevels,
                                        const std::vector<float>& secondaryLevels, float width, float height)
{
    // Built open: a stroke of a closed curve would also draw its way down to the band's
    // bottom and along it. The fills run down to the band's bottom by themselves (see layFill).
    SpectrumPathLayout layout;
    layout.binX = &binX;
    layout.minDb = axis.minDb;
    layout.maxDb = axis.maxDb;
    layout.width = width;
    layout.height = settings.splitSpectrum ? height / 2.0f : height;
    layout.simplify = settings.curveSimplify;
    buildSpectrumPath (primary, primaryLevels, numBins, layout, false, pathScratch);

    layout.yOffset = settings.splitSpectrum ? height / 2.0f : 0.0f;
    buildSpectrumPath (secondary, secondaryLevels, numBins, layout, false, pathScratch);
}

void SpectrumAnalyzer::rebuildPeakPaths (float width, float height)
{
    buildCurvePaths (peakHold.mainPrimaryPath, peakHold.mainSecondaryPath, peakHold.mainPrimary,
                     peakHold.mainSecondary, width, height);
}

void SpectrumAnalyzer::rebuildReferencePeakPaths (float width, float height)
{
    buildCurvePaths (peakHold.referencePrimaryPath, peakHold.referenceSecondaryPath,
                     peakHold.referencePrimary, peakHold.referenceSecondary, width, height);
}

void SpectrumAnalyzer::updateInfrasoundLevel()
{
    if (rawPrimary.empty())
        return;

    const auto binWidth = sampleRate > 0.0 ? static_cast<float> (sampleRate / fftSize) : 1.0f;
    const auto last = std::min (static_cast<size_t> (std::ceil (20.0f / binWidth)), rawPrimary.size() - 1);
    auto peak = -20.0f;
    for (size_t k = 0; k <= last; ++k)
        peak = std::max (peak, rawPrimary[k]);

    // 0 at -20 dB, 1 at -1 dB; quick to rise, slow to fall.
    const auto target = std::clamp ((peak + 20.0f) / 19.0f, 0.0f, 1.0f);
    infrasoundLevel += (target - infrasoundLevel) * (target > infrasoundLevel ? 0.6f : 0.05f);
}

void SpectrumAnalyzer::fillFloor (std::vector<float>& curve) const
{
    curve.assign (static_cast<size_t> (numBins), levelFloor());
}

void SpectrumAnalyzer::resetReference()
{
    ghost.fifo.setHistorySize (fftSize + ghost.fifo.getCapacity());
    ghost.hops.restart (fftSize);
    for (auto* curve :
         {&ghost.rawPrimary, &ghost.rawSecondary, &ghost.displayPrimary, &ghost.displaySecondary})
        fillFloor (*curve);
    ghost.snapDisplay = true;
}

void SpectrumAnalyzer::resetCurves()
{
    for (auto* curve : {&rawPrimary, &rawSecondary, &displayPrimary, &displaySecondary})
        fillFloor (*curve);
    engine.setFloorDb (levelFloor());
    snapDisplay = true;

    resetReference();
    primaryPath.clear();
    secondaryPath.clear();
    ghost.primaryPath.clear();
    ghost.secondaryPath.clear();
    peakHold.resize (numBins, levelFloor());

    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::updateGhostShown()
{
    const auto shown = ghostVisible && ghostActive;
    if (shown == ghostShown)
        return;

    if (shown)
    {
        // Show the reference's current state at once instead of gliding up from old values.
        ghost.displayPrimary = ghost.rawPrimary;
        ghost.displaySecondary = ghost.rawSecondary;
        if (plotArea.getWidth() > 0.0f && plotArea.getHeight() > 0.0f)
            updateReferenceCurves (plotArea.getWidth(), plotArea.getHeight(), false, true);
    }

    ghostShown = shown;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::sampleRateChanged()
{
    engine.setSampleRate (sampleRate);

    if (settings.followNyquist)
        updateFrequencyRange();
    else if (plotArea.getWidth() > 0.0f)
    {
        updateBinPositions();
        rebuildGridImage();
    }
    markCurvesDirty();
}

void SpectrumAnalyzer::markCurvesDirty()
{
    curvesDirty = true;
}

//==============================================================================
void SpectrumAnalyzer::setLevelRange (float minDb, float maxDb)
{
    if (!isUsable (minDb) || !isUsable (maxDb))
        return;

    axis.minDb = settings.minDb = minDb;
    engine.setFloorDb (minDb);
    axis.maxDb = settings.maxDb = std::max (maxDb, minDb + 1.0f);
    rebuildGridImage();
    rebuildCurvePaths();
    repaint();
}

void SpectrumAnalyzer::setFrequencyRange (float minHz, float maxHz)
{
    if (!isUsable (minHz) || std::isnan (maxHz))
        return;

    settings.maxFrequency = maxHz;
    settings.minFrequency = std::max (minHz, 1.0f);
    axis.minHz = settings.minFrequency;
    updateFrequencyRange();
}

void SpectrumAnalyzer::setFollowNyquist (bool follow)
{
    if (follow == settings.followNyquist)
        return;

    settings.followNyquist = follow;
    updateFrequencyRange();
}

void SpectrumAnalyzer::updateFrequencyRange()
{
    auto top = settings.followNyquist && sampleRate > 0.0 ? static_cast<float> (sampleRate / 2.0)
                                                          : settings.maxFrequency;
    top = std::isfinite (top) ? std::min (top, 400000.0f) : 20000.0f;

    axis.setFrequencyRange (settings.minFrequency, std::max (top, settings.minFrequency + 1.0f));

    if (plotArea.getWidth() > 0.0f)
        updateBinPositions();
    rebuildGridImage();
    rebuildCurvePaths();
    repaint();
}

void SpectrumAnalyzer::setFillMode (int mode)
{
    settings.fillMode = mode;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setHighDpi (bool enabled)
{
    settings.highDpi = enabled;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setShowTooltip (bool show)
{
    settings.showTooltip = show;
    repaint();
}

void SpectrumAnalyzer::setCurveSimplify (bool enabled)
{
    settings.curveSimplify = enabled;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setBrightness (float newBrightness)
{
    if (!isUsable (newBrightness))
        return;

    settings.brightness = std::clamp (newBrightness, 0.0f, 2.0f);
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setLinearFrequencyScale (bool linear)
{
    const auto scale = linear ? FrequencyAxis::linearScale : FrequencyAxis::logarithmicScale;
    if (scale == axis.scale)
        return;

    axis.scale = scale;
    settings.linearFrequencyScale = linear;
    if (plotArea.getWidth() > 0.0f)
        updateBinPositions();
    rebuildGridImage();
    rebuildCurvePaths();
    repaint();
}

void SpectrumAnalyzer::setSplitSpectrum (bool split)
{
    if (split == settings.splitSpectrum)
        return;

    settings.splitSpectrum = split;
    rebuildGridImage();
    rebuildCurvePaths();
    repaint();
}

void SpectrumAnalyzer::setMidColour (juce::Colour colour)
{
    settings.midColour = colour;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setSideColour (juce::Colour colour)
{
    settings.sideColour = colour;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setRefMidColour (juce::Colour colour)
{
    settings.refMidColour = colour;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setRefSideColour (juce::Colour colour)
{
    settings.refSideColour = colour;
    markCurvesDirty();
    repaint();
}

//==============================================================================
SpectrumDisplaySettings SpectrumAnalyzer::getDisplaySettings() const
{
    return settings;
}

void SpectrumAnalyzer::applyDisplaySettings (const SpectrumDisplaySettings& wanted)
{
    // Through the setters, so each value is checked and has its effect as if set alone; a
    // value that is already in place is left alone (an unchanged FFT order does not restart
    // the analysis). In the order the settings file is read.
    if (wanted.minDb != settings.minDb || wanted.maxDb != settings.maxDb)
        setLevelRange (wanted.minDb, wanted.maxDb);
    if (wanted.minFrequency != settings.minFrequency || wanted.maxFrequency != settings.maxFrequency)
        setFrequencyRange (wanted.minFrequency, wanted.maxFrequency);
    setFollowNyquist (wanted.followNyquist);

    auto applyColour =
        [this] (juce::Colour now, juce::Colour colour, void (SpectrumAnalyzer::*setter) (juce::Colour))
    {
        if (colour != now)
            (this->*setter) (colour);
    };
    applyColour (settings.midColour, wanted.midColour, &SpectrumAnalyzer::setMidColour);
    applyColour (settings.sideColour, wanted.sideColour, &SpectrumAnalyzer::setSideColour);
    applyColour (settings.refMidColour, wanted.refMidColour, &SpectrumAnalyzer::setRefMidColour);
    applyColour (settings.refSideColour, wanted.refSideColour, &SpectrumAnalyzer::setRefSideColour);

    if (wanted.smoothingMode != settings.smoothingMode)
        setSmoothingMode (wanted.smoothingMode);
    if (wanted.fftOrder != settings.fftOrder)
        setFftOrder (wanted.fftOrder);
    if (wanted.overlapFactor != settings.overlapFactor)
        setOverlapFactor (wanted.overlapFactor);
    if (wanted.curveDecay != settings.curveDecay)
        setCurveDecay (wanted.curveDecay);
    if (wanted.slopeDbPerOct != settings.slopeDbPerOct)
        setSlope (wanted.slopeDbPerOct);

    if (wanted.fillMode != settings.fillMode)
        setFillMode (wanted.fillMode);
    if (wanted.highDpi != settings.highDpi)
        setHighDpi (wanted.highDpi);
    if (wanted.showTooltip != settings.showTooltip)
        setShowTooltip (wanted.showTooltip);
    setInterpolation (wanted.interpolation);
    if (wanted.curveSimplify != settings.curveSimplify)
        setCurveSimplify (wanted.curveSimplify);
    if (wanted.brightness != settings.brightness)
        setBrightness (wanted.brightness);
    setLinearFrequencyScale (wanted.linearFrequencyScale);
    setSplitSpectrum (wanted.splitSpectrum);

    applyReferenceLines (wanted.referenceLines);
}

void SpectrumAnalyzer::applyReferenceLines (const ReferenceLineSet& wanted)
{
    if (wanted == settings.referenceLines)
        return;

    setLineCount (wanted.count);
    for (int i = 0; i < settings.referenceLines.count; ++i)
    {
        const auto& line = wanted.lines[(size_t) i];
        setLineSlope (i, line.slopeDbPerOct);
        setLineEnabled (i, line.enabled);
        setLineAnchorDb (i, line.anchorDb);
        setLineColour (i, line.colour);
        setLineLabel (i, line.label);
    }
}

//==============================================================================
void SpectrumAnalyzer::setLineCount (int count)
{
    if (count == settings.referenceLines.count)
        return;

    settings.referenceLines.setCount (count);
    markCurvesDirty();
    repaint();
}

int SpectrumAnalyzer::addLine()
{
    const auto index = settings.referenceLines.add();
    if (index >= 0)
    {
        markCurvesDirty();
        repaint();
    }
    return index;
}

void SpectrumAnalyzer::removeLine (int index)
{
    if (settings.referenceLines.find (index) == nullptr)
        return;

    settings.referenceLines.remove (index);
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setLineSlope (int index, float dbPerOctave)
{
    if (auto* line = settings.referenceLines.find (index); line != nullptr && isUsable (dbPerOctave))
    {
        line->slopeDbPerOct = std::clamp (dbPerOctave, -12.0f, 12.0f);
        markCurvesDirty();
        repaint();
    }
}

float SpectrumAnalyzer::getLineSlope (int index) const
{
    const auto* line = settings.referenceLines.find (index);
    return line != nullptr ? line->slopeDbPerOct : 0.0f;
}

void SpectrumAnalyzer::setLineEnabled (int index, bool enabled)
{
    if (auto* line = settings.referenceLines.find (index))
    {
        line->enabled = enabled;
        markCurvesDirty();
        repaint();
    }
}

bool SpectrumAnalyzer::isLineEnabled (int index) const
{
    const auto* line = settings.referenceLines.find (index);
    return line != nullptr && line->enabled;
}

void SpectrumAnalyzer::setLineAnchorDb (int index, float db)
{
    if (auto* line = settings.referenceLines.find (index); line != nullptr && isUsable (db))
    {
        line->anchorDb = db;
        markCurvesDirty();
        repaint();
    }
}

float SpectrumAnalyzer::getLineAnchorDb (int index) const
{
    const auto* line = settings.referenceLines.find (index);
    return line != nullptr ? line->anchorDb : 0.0f;
}

void SpectrumAnalyzer::setLineColour (int index, juce::Colour colour)
{
    if (auto* line = settings.referenceLines.find (index))
    {
        line->colour = colour;
        markCurvesDirty();
        repaint();
    }
}

juce::Colour SpectrumAnalyzer::getLineColour (int index) const
{
    const auto* line = settings.referenceLines.find (index);
    return line != nullptr ? line->colour : juce::Colour (0xff808080);
}

void SpectrumAnalyzer::setLineLabel (int index, const juce::String& label)
{
    if (auto* line = settings.referenceLines.find (index))
    {
        line->label = label;
        markCurvesDirty();
        repaint();
    }
}

juce::String SpectrumAnalyzer::getLineLabel (int index) const
{
    const auto* line = settings.referenceLines.find (index);
    return line != nullptr ? line->label : juce::String();
}

//==============================================================================
void SpectrumAnalyzer::setBandHints (bool show)
{
    bandHints = show;
    rebuildGridImage();
    repaint();
}

void SpectrumAnalyzer::setPianoKeyboard (bool show)
{
    if (show == pianoKeyboard)
        return;

    pianoKeyboard = show;
    rebuildGridImage();
    rebuildCurvePaths();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setFullscreenState (bool fullscreen)
{
    fullscreenButton.setToggleState (fullscreen, juce::dontSendNotification);
}

void SpectrumAnalyzer::setHintManager (HintManager* manager)
{
    hoverHint.reset();
    hintManager = manager;
    hoverZone = 0;
}

void SpectrumAnalyzer::applyThemeColours()
{
    settings.midColour = juce::Colour (Theme::primaryTrace);
    settings.sideColour = juce::Colour (Theme::secondaryTrace);
    settings.refMidColour = juce::Colour (Theme::referencePrimaryTrace);
    settings.refSideColour = juce::Colour (Theme::referenceSecondaryTrace);
    audition.colour = juce::Colour (Theme::textBright);

    if (auto access = SettingsStore::open())
        loadTraceColours (*access.get(), *this);

    fullscreenButton.onColour = juce::Colour (Theme::accent);
    fullscreenButton.repaint();
    rebuildGridImage();
    markCurvesDirty();
    repaint();
}
