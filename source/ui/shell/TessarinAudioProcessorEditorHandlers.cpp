// The editor's answers to its children, its keys and its timer: the handlers it binds into
// callback members. Construction and lifecycle are in TessarinAudioProcessorEditor.cpp.

#include "TessarinAudioProcessorEditor.h"

#include "SettingsKeys.h"
#include "SpectrumSettings.h"

void TessarinAudioProcessorEditor::bindKeyCallbacks()
{
    uiController.setSpectrumControls (&spectrum);
    uiController.setCallbacks (makeKeyCallbacks());
    loadKeyRemap (uiController.keyCodes);
}

UIController::Callbacks TessarinAudioProcessorEditor::makeKeyCallbacks()
{
    UIController::Callbacks c;

    c.isReferencePresent = [this] { return processorRef.referenceActive.load(); };
    c.setReferenceListening = [this] (bool listening) { setReferenceListening (listening); };
    c.referenceAvailability = [this] (bool available) { handleReferenceAvailability (available); };
    c.getPillState = [this]
    {
        UIController::PillState state;
        state.spectrumFrozen = spectrum.isFrozen();
        state.listening = processorRef.listenToReference.load();
        state.stereoOn = meteringVisible;
        return state;
    };
    c.setFrozen = [this] (bool frozen)
    {
        spectrum.setFrozen (frozen);
        scope.setFrozen (frozen);
        waterfall.setFrozen (frozen);
    };
    c.togglePrimaryOutput = [this] { toggleOutput ("outputPrimaryEnable"); };
    c.toggleSecondaryOutput = [this] { toggleOutput ("outputSecondaryEnable"); };
    c.setListening = [this] (bool listening) { setReferenceListening (listening); };
    c.toggleFullscreen = [this]
    {
        setCompactMode (!compactMode);
        spectrum.setFullscreenState (compactMode);
    };
    c.cycleSlope = [this]
    {
        cycleHintBarPill (hintBar.slopePill, (int) HintBar::slopeChoices.size(),
                          [this] (int i) { spectrum.setSlope (HintBar::slopeChoices[(size_t) i]); });
    };
    c.cycleDecay = [this]
    {
        cycleHintBarPill (hintBar.decayPill, (int) HintBar::decayChoices.size(),
                          [this] (int i) { spectrum.setCurveDecay (HintBar::decayChoices[(size_t) i]); });
    };
    c.cycleOverlap = [this]
    {
        cycleHintBarPill (hintBar.overlapPill, (int) HintBar::overlapChoices.size(),
                          [this] (int i)
                          { spectrum.setOverlapFactor (HintBar::overlapChoices[(size_t) i]); });
    };
    c.cycleFftSize = [this]
    {
        cycleHintBarPill (hintBar.fftSizePill, SpectrumAnalyzer::maxFftOrder - HintBar::smallestFftOrder + 1,
                          [this] (int i) { spectrum.setFftOrder (HintBar::smallestFftOrder + i); });
    };
    c.setStereoPanelShown = [this] (bool shown) { setStereoPanelShown (shown); };
    c.cycleViewMode = [this] { cycleViewMode(); };
    c.toggleSplitView = [this] { toggleSplitView(); };

    return c;
}

//==============================================================================
void TessarinAudioProcessorEditor::setReferenceListening (bool listening)
{
    processorRef.listenToReference.exchange (listening);
}

void TessarinAudioProcessorEditor::handleReferenceAvailability (bool available)
{
    spectrum.setGhostActive (available);
    scope.setGhostActive (available);
    waterfall.setGhostActive (available);
    setReferenceListening (false);
    uiController.forgetCtrlState();
}

void TessarinAudioProcessorEditor::setStereoPanelShown (bool shown)
{
    meteringVisible = shown;
    stereoPanel.setVisible (shown);

    if (shown && lufsVisible)
    {
        lufsVisible = false;
        lufsPanel.setVisible (false);
    }

    resized();
}

void TessarinAudioProcessorEditor::setLufsPanelShown (bool shown)
{
    lufsVisible = shown;
    lufsPanel.setVisible (shown);

    if (shown && meteringVisible)
    {
        meteringVisible = false;
        stereoPanel.setVisible (false);
    }

    resized();
}

void TessarinAudioProcessorEditor::dragMeterColumn (float dx)
{
    // Measured from the drag's start, not summed step by step: rounding each step to a
    // whole pixel would lose up to half a pixel per event at scales other than 1.
    dragDistance += dx / uiScale;
    meteringPanelWidth =
        EditorLayout::clampMeterColumnWidth (juce::roundToInt ((float) dragStartWidth + dragDistance));
    resized();
}

void TessarinAudioProcessorEditor::setCompactMode (bool compact)
{
    compactMode = compact;
    resized();
}

void TessarinAudioProcessorEditor::toggleOutput (const char* parameterId)
{
    if (auto* parameter = processorRef.parameters.getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
}

void TessarinAudioProcessorEditor::cycleHintBarPill (DropdownPill& pill, int numChoices,
                                                     const std::function<void (int)>& apply)
{
    const auto next = (pill.getSelectedIndex() + 1) % numChoices;
    pill.setSelectedIndex (next);
    apply (next);
    saveSpectrumSettingsNow();
}

void TessarinAudioProcessorEditor::cycleViewMode()
{
    const auto next = viewMode == spectrumView
                          ? oscilloscopeView
                          : (viewMode == oscilloscopeView ? waterfallView : spectrumView);
    setViewMode (next);
}

void TessarinAudioProcessorEditor::toggleSplitView()
{
    if (viewMode == oscilloscopeView)
    {
        const auto split = !scope.getSplitView();
        scope.setSplitView (split);
        saveSplitView (split);
    }
    else if (viewMode == spectrumView)
    {
        const auto split = !spectrum.getSplitSpectrum();
        spectrum.setSplitSpectrum (split);
        saveSplitSpectrum (split);
    }
}

void TessarinAudioProcessorEditor::saveSpectrumSettingsNow()
{
    saveSpectrumSettings (spectrum);
}
