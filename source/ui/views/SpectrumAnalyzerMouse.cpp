/*
 * Mouse handling of the spectrum view. Hover over the plot moves the level readout and shows a
 * hint. Hover over the band strip highlights the band under the pointer. A press on the strip
 * starts a band listen reported through onBandListen. A right drag in the plot runs an audition
 * reported through onAuditionDrag, and a left drag starts a measurement. mouseDown, mouseDrag and
 * mouseUp share the state they start and end: listenedBand with keepListening and listenNotch,
 * measure, audition and readout. A Cmd/Ctrl wheel over the plot zooms the level range.
 */
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/views/FrequencyGrid.h"
#include "ui/views/PianoKeyboard.h"
#include "ui/views/ReadoutFormatting.h"

namespace
{
// The band strip spans y 3 to 19 in component pixels; repaintBandStrip hard-codes its height as
// 16, the difference of the two.
constexpr float spectrumAnalyzerMouseBandStripTop = 3.0f;
constexpr float bandStripBottom = 19.0f;

// Zone codes for setHoverZone, each choosing its own hint and cursor.
constexpr int zoneElsewhere = 0;
constexpr int zoneBandStrip = 1;
constexpr int zonePlot = 2;

// Where an audition ends: the values the processor's stages rest at.
constexpr float restingHz = 1000.0f;
// An audition ends at Q 0.5 and a band listen at Q 1, both at 1 kHz.
constexpr float restingDragQ = 0.5f;
constexpr float restingBandQ = 1.0f;

// Ctrl-wheel zoom of the level range.
constexpr float wheelZoomPerUnit = 0.08f;
// A single wheel step can at most shrink both bounds to a tenth or grow them fourfold.
constexpr float minZoomFactor = 0.1f, maxZoomFactor = 4.0f;
constexpr float lowestMinDb = -120.0f, highestMinDb = -12.0f;
constexpr float lowestMaxDb = -24.0f, highestMaxDb = 12.0f;
// A step that would leave the range narrower than this is ignored as a whole.
constexpr float narrowestRangeDb = 12.0f;

// Half-open test: points on the right or bottom edge are outside, unlike isOnBandStrip, which
// includes both ends.
bool isInside (juce::Rectangle<float> area, juce::Point<float> p)
{
    return p.x >= area.getX() && p.x < area.getRight() && p.y >= area.getY() && p.y < area.getBottom();
}

float bandCentre (const FrequencyBand& band)
{
    return (band.lowHz + band.highHz) / 2.0f;
}

// A band 100..300 Hz gives centre 200 and Q 200 / 200 = 1.
float bandQ (const FrequencyBand& band)
{
    return bandCentre (band) / (band.highHz - band.lowHz);
}
} // namespace

//==============================================================================
int SpectrumAnalyzer::bandAt (float x) const
{
    // The pointer's x is made relative to the plot's left edge before conversion.
    const auto hz = axis.xToFrequency (x - plotArea.getX(), plotArea.getWidth());
    // Bands are half-open [lowHz, highHz) and the first match wins; a frequency in no band gives
    // -1.
    for (size_t i = 0; i < frequencyBands.size(); ++i)
        if (hz >= frequencyBands[i].lowHz && hz < frequencyBands[i].highHz)
            return static_cast<int> (i);
    return -1;
}

bool SpectrumAnalyzer::isOnBandStrip (juce::Point<float> p) const
{
    // The strip exists only while bandHints is on.
    return bandHints && p.y >= spectrumAnalyzerMouseBandStripTop && p.y <= bandStripBottom && p.x >= plotArea.getX() &&
           p.x <= plotArea.getRight();
}

juce::Rectangle<int> SpectrumAnalyzer::plotRepaintArea() const
{
    // The repaint area also covers the piano strip's height directly below the plot when the
    // keyboard is shown.
    const auto pianoHeight = pianoKeyboard ? PianoKeyboard::stripHeight : 0.0f;
    return plotArea.withHeight (plotArea.getHeight() + pianoHeight).getSmallestIntegerContainer();
}

void SpectrumAnalyzer::repaintBandStrip()
{
    repaint (juce::Rectangle<float> (plotArea.getX(), spectrumAnalyzerMouseBandStripTop, plotArea.getWidth(), 16.0f)
                 .getSmallestIntegerContainer());
}

void SpectrumAnalyzer::setHoverZone (int zone)
{
    // Returning early keeps a new hint from being pushed on every move within the same zone.
    if (zone == hoverZone)
        return;

    hoverZone = zone;

    if (hintManager != nullptr)
    {
        if (zone == zoneBandStrip)
            hoverHint = hintManager->push ("CLICK | DRAG", "L: pass  R: reject  |  Cmd: keep",
                                           HintManager::hoverPriority);
        else if (zone == zonePlot)
            hoverHint = hintManager->push ("CLICK | DRAG", "L drag: measure dB  |  R drag: audition, Q",
                                           HintManager::hoverPriority);
        else
            hoverHint.reset();
    }

    // Only the band strip gets the pointing hand.
    setMouseCursor (zone == zoneBandStrip ? juce::MouseCursor::PointingHandCursor
                                          : juce::MouseCursor::NormalCursor);
}

//==============================================================================
void SpectrumAnalyzer::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const auto inPlot = isInside (plotArea, p);

    if (inPlot)
    {
        readout.update (p.x, p.y, axis, plotArea, settings.splitSpectrum);
        repaint (plotRepaintArea());
    }
    else if (readout.active)
    {
        readout.active = false;
        repaint (plotRepaintArea());
    }

    const auto onStrip = isOnBandStrip (p);
    // The strip test comes first, so a point in both the strip and the plot counts as the strip.
    setHoverZone (onStrip ? zoneBandStrip : inPlot ? zonePlot : zoneElsewhere);

    const auto band = onStrip ? bandAt (p.x) : -1;
    // The strip is repainted only when the highlighted band changes.
    if (band != hoveredBand)
    {
        hoveredBand = band;
        repaintBandStrip();
    }
}

void SpectrumAnalyzer::mouseExit (const juce::MouseEvent&)
{
    if (readout.active)
    {
        readout.active = false;
        repaint (plotRepaintArea());
    }

    setHoverZone (zoneElsewhere);
    // Set explicitly because setHoverZone changes the cursor only when the zone changes.
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (hoveredBand >= 0)
    {
        hoveredBand = -1;
        repaintBandStrip();
    }
}

void SpectrumAnalyzer::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;

    if (isOnBandStrip (p))
    {
        // A press on the strip is consumed even when no band lies under it. The right button
        // selects the notch and Cmd keeps the listen after release.
        if (const auto band = bandAt (p.x); band >= 0)
            startBandListen (band, e.mods.isRightButtonDown(), e.mods.isCommandDown());
        return;
    }

    if (!isInside (plotArea, p))
        return;

    if (e.mods.isRightButtonDown())
    {
        // The readout is hidden while the right-drag audition runs, and the callback is told it is
        // active.
        readout.active = false;
        audition.begin (p, plotArea, axis);
        if (onAuditionDrag)
            onAuditionDrag (true, audition.centreHz, audition.q);
        repaint();
        return;
    }

    // A left press in the plot ends any band listen, including a kept one.
    stopBandListen();

    // With both curves hidden there is nothing to measure, so the press only resets the curves.
    if (!primaryVisible && !secondaryVisible)
    {
        resetCurves();
        return;
    }
    measure.begin (p, measureSecondaryAt (p));
}

bool SpectrumAnalyzer::measureSecondaryAt (juce::Point<float> p) const
{
    // With one curve visible it is chosen; with neither visible the result is false (primary).
    if (!primaryVisible || !secondaryVisible)
        return secondaryVisible;

    // In split layout the lower half of the plot belongs to the secondary curve.
    if (settings.splitSpectrum)
        return p.y >= plotArea.getY() + plotArea.getHeight() / 2.0f;

    // The curve whose level at the pointer's frequency lies nearer the pointer; a tie goes to
    // the primary.
    const auto hz = axis.xToFrequency (p.x - plotArea.getX(), plotArea.getWidth());
    auto distance = [&] (const std::vector<float>& curve)
    {
        const auto level =
            levelAtFrequency (hz, curve, analysis.getFftSize(), analysis.getNumBins(), sampleRate);
        return std::abs (axis.levelToY (level, plotArea.getY(), plotArea.getHeight()) - p.y);
    };
    return distance (analysis.getRawSecondary()) < distance (analysis.getRawPrimary());
}

void SpectrumAnalyzer::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.position;

    // Dragging along the strip during a listen moves it to the band under the pointer; gaps
    // between bands keep the current one.
    if (listenedBand >= 0 && isOnBandStrip (p))
        if (const auto band = bandAt (p.x); band >= 0 && band != listenedBand)
            switchListenedBand (band);

    if (measure.active)
    {
        // The readout is hidden once, on the update that first marks the drag as moved.
        const auto wasMoved = measure.moved;
        if (measure.update (p) && !wasMoved)
            readout.active = false;
        if (measure.moved)
            repaint (plotRepaintArea());
    }

    if (audition.active)
    {
        audition.update (p, plotArea, axis);
        if (onAuditionDrag)
            onAuditionDrag (true, audition.centreHz, audition.q);
        repaint();
    }
}

void SpectrumAnalyzer::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.position;

    // A kept listen survives the release and ends on the next left press in the plot.
    if (listenedBand >= 0 && !keepListening)
        stopBandListen();

    if (measure.active)
    {
        // A press without 3 px of horizontal travel is a click: the curves start again.
        if (measure.moved)
            repaint (plotRepaintArea());
        else
            resetCurves();

        // After a measurement the readout comes back at the release point if it lies in the plot.
        measure.active = false;
        if (isInside (plotArea, p))
        {
            readout.update (p.x, p.y, axis, plotArea, settings.splitSpectrum);
            repaint (plotRepaintArea());
        }
    }

    // The audition ends only when the release event's modifiers report the right button.
    if (audition.active && e.mods.isRightButtonDown())
    {
        audition.clear();
        if (onAuditionDrag)
            onAuditionDrag (false, restingHz, restingDragQ);
        repaint();
    }
}

void SpectrumAnalyzer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!e.mods.isCommandDown() || !isInside (plotArea, e.position))
    {
        Component::mouseWheelMove (e, wheel);
        return;
    }

    // A reversed wheel is flipped so that positive d always means scrolling up.
    const auto d = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    if (std::abs (d) < 0.00001f)
        return;

    // Scrolling up scales both bounds toward 0 dB, narrowing the range.
    const auto factor = std::clamp (1.0f - wheelZoomPerUnit * d, minZoomFactor, maxZoomFactor);
    const auto newMin = std::clamp (axis.minDb * factor, lowestMinDb, highestMinDb);
    const auto newMax = std::clamp (axis.maxDb * factor, lowestMaxDb, highestMaxDb);

    if (newMax - newMin < narrowestRangeDb)
        return;
    // When both bounds are already at their clamps nothing changes and no settings notice is sent.
    if (std::abs (newMin - axis.minDb) < 0.0001f && std::abs (newMax - axis.maxDb) < 0.0001f)
        return;

    setLevelRange (newMin, newMax);
    if (onSettingsChanged)
        onSettingsChanged();
}

//==============================================================================
void SpectrumAnalyzer::startBandListen (int band, bool notch, bool keep)
{
    // The flags are set first so that the callback in switchListenedBand carries the notch flag.
    keepListening = keep;
    listenNotch = notch;
    switchListenedBand (band);
}

void SpectrumAnalyzer::switchListenedBand (int band)
{
    // The band must be a valid index; both callers pass a bandAt result of 0 or more.
    const auto& range = frequencyBands[(size_t) band];
    listenedBand = band;
    listenedLowHz = range.lowHz;
    listenedHighHz = range.highHz;
    // The listened range is stored before the grid image is rebuilt and repainted.
    rebuildGridImage();
    repaint();

    if (onBandListen)
        onBandListen (true, bandCentre (range), bandQ (range), listenNotch);
}

void SpectrumAnalyzer::stopBandListen()
{
    // Without a listen this is a no-op, so plain left presses send no callback.
    if (listenedBand < 0)
        return;

    listenedLowHz = listenedHighHz = 0.0f;
    keepListening = false;
    listenNotch = false;
    listenedBand = -1;
    rebuildGridImage();
    repaint();

    if (onBandListen)
        onBandListen (false, restingHz, restingBandQ, false);
}
