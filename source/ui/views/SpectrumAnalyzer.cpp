/*
 * Wraps `SpectrumAnalysis` in the editor component. Each setter passes its value to the analysis
 * or the axis, keeps the accepted value in `settings` so that `getDisplaySettings` returns what is
 * in force, then marks the curves dirty and repaints. Changes to the frequency range, scale or
 * level range also redo the bin positions (when the plot has a width), the grid image and the
 * curve paths. The base class calls `processNewSamples` with each batch of main samples and skips
 * the analysis while frozen or paused. The file also handles the reference-line setters and
 * accessors, the theme and stored trace colours, and ending the audition when the view goes.
 */
#include "ui/views/SpectrumAnalyzer.h"

#include "core/SettingsStore.h"
#include "ui/look/Theme.h"
#include "ui/views/StoredTraceColours.h"

#include <cmath>

namespace
{
// False for NaN and for both infinities.
bool isUsable (float value) noexcept
{
    return std::isfinite (value);
}

// Four corner brackets drawn in a 12 by 12 box, used as the fullscreen button's icon.
const char* const fullscreenIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12" width="12" height="12">)"
    R"(<g fill="none" stroke="#000" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">)"
    R"(<path d="M0,3.5 L0,0 L3.5,0"/><path d="M8.5,0 L12,0 L12,3.5"/>)"
    R"(<path d="M0,8.5 L0,12 L3.5,12"/><path d="M12,8.5 L12,12 L8.5,12"/></g></svg>)";
} // namespace

// `fifo` belongs to the base class, which is built before the members, so the analysis can bind to
// it here.
SpectrumAnalyzer::SpectrumAnalyzer()
    : AudioVisualizerBase (queueCapacity, 1)
    , analysis (fifo)
    , fullscreenButton ("FS", juce::Colour (Theme::accent), 14.0f)
{
    axis.setFrequencyRange (settings.minFrequency, settings.maxFrequency);
    axis.minDb = settings.minDb;
    axis.maxDb = settings.maxDb;

    // The analysis starts at the settings' defaults (order 13, overlap 4, -90 dB floor).
    analysis.setSampleRate (sampleRate);

    fullscreenButton.setIcon (fullscreenIcon);
    // Passes the button's new toggle state to the owner when one is set.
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

    // The curves change once per analysed frame, a few dozen times a second at most, and only
    // inside the plot: processNewSamples repaints that, not every tick the whole view.
    repaintOnNewSamples = false;
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    stopTimer();

    // An audition left running would keep filtering the processor's output with nobody left
    // to end it: both end with the view.
    stopBandListen();
    // The owner hears that the drag ended, so it can stop its filtering.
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
    analysis.pushReference (buffer);
}

//==============================================================================
void SpectrumAnalyzer::setFftOrder (int order)
{
    analysis.setFftOrder (order);
    // The settings keep the clamped order, so a requested 20 is stored as 16.
    settings.fftOrder = analysis.getFftOrder();

    // Bin positions and the grid need a plot width; without one they are left alone here.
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
    analysis.setOverlapFactor (factor);
    settings.overlapFactor = analysis.getOverlapFactor();
}

void SpectrumAnalyzer::setSmoothingMode (int mode)
{
    // A rejected mode leaves the settings, the curves and the screen as they are.
    if (!analysis.setSmoothingMode (mode))
        return;

    settings.smoothingMode = analysis.getSmoothingMode();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setCurveDecay (float decay)
{
    analysis.setCurveDecay (decay);
    settings.curveDecay = analysis.getCurveDecay();
}

void SpectrumAnalyzer::setSlope (float dbPerOctave)
{
    // Checked here too, so a non-finite value neither marks the curves dirty nor repaints.
    if (!isUsable (dbPerOctave))
        return;

    analysis.setSlope (dbPerOctave);
    settings.slopeDbPerOct = analysis.getSlope();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setInterpolation (bool enabled)
{
    analysis.setInterpolation (enabled);
    // No repaint is needed: the new factor applies from the next ballistics update.
    settings.interpolation = enabled;
}

void SpectrumAnalyzer::setChannelMode (int mode)
{
    analysis.setChannelMode (mode);
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setInfinitePeak (bool enabled)
{
    analysis.setPeakHold (enabled);
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setFrozen (bool shouldFreeze)
{
    // Read by `processNewSamples` on the next batch.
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

//==============================================================================
void SpectrumAnalyzer::processNewSamples (int numNew)
{
    // While paused, queued reference samples are dropped, so the reference resumes on fresh audio
    // rather than a backlog.
    if (isAnalysisPaused (frozen))
    {
        analysis.discardReference();
        return;
    }

    if (analysis.processTick (numNew, curveGeometry (plotArea.getWidth(), plotArea.getHeight()), ghostShown))
    {
        markCurvesDirty();
        repaintsNewFrame();
        // Only the plot is repainted, because the curves never leave it.
        repaint (curvesRepaintArea());
    }
}

juce::Rectangle<int> SpectrumAnalyzer::curvesRepaintArea() const
{
    // The curves, their peak hold and the infrasound glow are all drawn inside the plot.
    return plotArea.getSmallestIntegerContainer();
}

SpectrumAnalysis::CurveGeometry SpectrumAnalyzer::curveGeometry (float width, float height) const
{
    // Lays the settings' split and simplify choices and the axis's level range over the size it is
    // given.
    SpectrumAnalysis::CurveGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.minDb = axis.minDb;
    geometry.maxDb = axis.maxDb;
    geometry.split = settings.splitSpectrum;
    geometry.simplify = settings.curveSimplify;
    return geometry;
}

bool SpectrumAnalyzer::updateDisplayCurves (float width, float height, bool newFrame, bool force)
{
    return analysis.updateDisplayCurves (curveGeometry (width, height), newFrame, force);
}

bool SpectrumAnalyzer::updateReferenceCurves (float width, float height, bool newFrame, bool force)
{
    return analysis.updateReferenceCurves (curveGeometry (width, height), newFrame, force);
}

void SpectrumAnalyzer::rebuildPeakPaths (float width, float height)
{
    analysis.rebuildPeakPaths (curveGeometry (width, height));
}

void SpectrumAnalyzer::rebuildReferencePeakPaths (float width, float height)
{
    analysis.rebuildReferencePeakPaths (curveGeometry (width, height));
}

void SpectrumAnalyzer::resetCurves()
{
    analysis.resetCurves();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::updateGhostShown()
{
    // The reference shows only when it is both visible and active; nothing happens while that
    // combined state stays the same.
    const auto shown = ghostVisible && ghostActive;
    if (shown == ghostShown)
        return;

    // Only on turning on: the display snaps to the reference's current spectrum instead of gliding
    // from old values.
    if (shown)
        analysis.showReference (curveGeometry (plotArea.getWidth(), plotArea.getHeight()));

    ghostShown = shown;
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::sampleRateChanged()
{
    analysis.setSampleRate (sampleRate);

    // Following Nyquist makes the top frequency depend on the rate, and `updateFrequencyRange`
    // redoes the bin positions and the grid itself.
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

    // The analysis floor follows the bottom of the level range.
    axis.minDb = settings.minDb = minDb;
    analysis.setLevelFloor (minDb);
    // The top stays at least 1 dB above the bottom: a range of -90 to -95 becomes -90 to -89.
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
    // A bottom of at least 1 Hz keeps the frequency axis away from 0.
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
    // Following Nyquist at 96000 Hz gives a top of 48000 Hz; a top that is not finite becomes
    // 20000 Hz, and any other top is held to 400 kHz at most.
    auto top = settings.followNyquist && sampleRate > 0.0 ? static_cast<float> (sampleRate / 2.0)
                                                          : settings.maxFrequency;
    top = std::isfinite (top) ? std::min (top, 400000.0f) : 20000.0f;

    // The top stays at least 1 Hz above the bottom.
    axis.setFrequencyRange (settings.minFrequency, std::max (top, settings.minFrequency + 1.0f));

    // Bin positions need a width, but the grid and paths are rebuilt either way.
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

    // Brightness is held between 0 and 2.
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
    // Called without a check because it compares with its current value itself, as do the scale
    // and split setters below.
    setFollowNyquist (wanted.followNyquist);

    // Calls a colour setter only when the stored colour differs, so unchanged colours cause no
    // repaint.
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
    // An FFT order that is already in place does not restart the analysis.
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
    // An identical set leaves every line alone.
    if (wanted == settings.referenceLines)
        return;

    // The count is set first, and the loop then runs over the count the set ended up with, so it
    // covers only lines that exist.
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
    // A negative index means no line was added, and nothing is repainted.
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
    // An index that finds no line is ignored.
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
        // Line slopes are held to ±12 dB per octave.
        line->slopeDbPerOct = std::clamp (dbPerOctave, -12.0f, 12.0f);
        markCurvesDirty();
        repaint();
    }
}

float SpectrumAnalyzer::getLineSlope (int index) const
{
    const auto* line = settings.referenceLines.find (index);
    // Accessors for a missing line return neutral defaults: slope 0, disabled, anchor 0, grey and
    // an empty label.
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
    // The hints are drawn into the grid image, so that image is rebuilt.
    bandHints = show;
    rebuildGridImage();
    repaint();
}

void SpectrumAnalyzer::setPianoKeyboard (bool show)
{
    if (show == pianoKeyboard)
        return;

    // The keyboard changes the plot's layout, so both the grid and the curve paths are rebuilt.
    pianoKeyboard = show;
    rebuildGridImage();
    rebuildCurvePaths();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::setFullscreenState (bool fullscreen)
{
    // No notification is sent, so the owner's own state change does not come back through
    // `onClick`.
    fullscreenButton.setToggleState (fullscreen, juce::dontSendNotification);
}

void SpectrumAnalyzer::setListeningToReference (bool listening)
{
    listeningToReference = listening;
    markCurvesDirty();
    // The mark is the only part of the layer that changes.
    repaint (getListeningMarkArea().getSmallestIntegerContainer().expanded (2));
}

void SpectrumAnalyzer::setHintManager (HintManager* manager)
{
    // Any shown hint belongs to the old manager, so it goes, and the hover zone starts over.
    hoverHint.reset();
    hintManager = manager;
    hoverZone = 0;
}

void SpectrumAnalyzer::applyThemeColours()
{
    loadThemeTraceColours();
    applyChromeColours();
}

void SpectrumAnalyzer::loadThemeTraceColours()
{
    // The theme these colours came from is noted, so `lookAndFeelChanged` can tell a new theme
    // from a text-size change.
    traceColoursThemeId = Theme::currentThemeId;
    settings.midColour = juce::Colour (Theme::primaryTrace);
    settings.sideColour = juce::Colour (Theme::secondaryTrace);
    settings.refMidColour = juce::Colour (Theme::referencePrimaryTrace);
    settings.refSideColour = juce::Colour (Theme::referenceSecondaryTrace);

    // Trace colours stored in the settings store, when it opens, override the theme defaults set
    // above.
    if (auto access = SettingsStore::open())
        loadTraceColours (*access.get(), *this);
}

void SpectrumAnalyzer::applyChromeColours()
{
    // Colours that come only from the theme; they are applied on every look-and-feel change.
    audition.colour = juce::Colour (Theme::textBright);
    fullscreenButton.onColour = juce::Colour (Theme::accent);
    fullscreenButton.repaint();
    rebuildGridImage();
    markCurvesDirty();
    repaint();
}

void SpectrumAnalyzer::lookAndFeelChanged()
{
    // A text-size change comes here too. Only a new theme brings its palette and stored trace
    // colours: a colour picked in the settings and not yet saved stays until Save or Cancel.
    if (traceColoursThemeId != Theme::currentThemeId)
        loadThemeTraceColours();
    applyChromeColours();
}
