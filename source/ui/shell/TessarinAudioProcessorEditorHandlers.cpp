// The editor's answers to its children, its keys and its timer: the handlers it binds into
// callback members. Construction and lifecycle are in TessarinAudioProcessorEditor.cpp.

#include "ui/shell/TessarinAudioProcessorEditor.h"

#include "OnlineServicesConfig.h"
#include "core/SettingsKeys.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/preferences/KeyRemapSettings.h"
#include "ui/preferences/SpectrumSettings.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/SavePresetDialog.h"
#include "ui/shell/SnapshotInfo.h"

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
        state.primaryOn = footer.isPrimaryVisible();
        state.secondaryOn = footer.isSecondaryVisible();
        state.listening = footer.isListening();
        state.stereoOn = footer.isStereoPanelShown();
        return state;
    };
    c.setFrozen = [this] (bool frozen) { footer.setFrozen (frozen); };
    // The trace keys flip the trace as a click on the pill's body would, never through a click
    // on the button: that could take the path of a mouse press still pending on the speaker,
    // or of a modifier held when it arrives, and mute the output instead.
    c.togglePrimary = [this] { footer.setPrimaryVisible (!footer.isPrimaryVisible()); };
    c.toggleSecondary = [this] { footer.setSecondaryVisible (!footer.isSecondaryVisible()); };
    c.togglePrimaryOutput = [this] { footer.toggleOutput (false); };
    c.toggleSecondaryOutput = [this] { footer.toggleOutput (true); };
    c.setListening = [this] (bool listening)
    {
        footer.setListening (listening);
        setReferenceListening (listening);
    };
    c.toggleGhost = [this] { footer.setGhostVisible (!footer.isGhostVisible()); };
    c.togglePerformance = [this] { setPerformanceVisible (!performanceVisible); };
    c.toggleHold = [this] { footer.setInfinitePeak (!footer.isInfinitePeak()); };
    c.toggleFullscreen = [this]
    {
        setCompactMode (!compactMode);
        spectrum.setFullscreenState (compactMode);
    };
    // Three modes only: the key never selects "L+R", and from there goes on to "L/R".
    c.cycleChannelMode = [this] { footer.setChannelMode ((footer.getChannelMode() + 1) % 3); };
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
    c.toggleSpectralColour = [this]
    {
        if (viewMode == oscilloscopeView)
            footer.setSpectralColouring (!footer.isSpectralColouring());
    };
    c.toggleSplitView = [this] { toggleSplitView(); };
    c.toggleReferencePanel = [this] { toggleReferencePanel(); };
    c.takeSnapshot = [this] { takeSnapshot(); };

    return c;
}

//==============================================================================
void TessarinAudioProcessorEditor::setReferenceListening (bool listening)
{
    processorRef.listenToReference.exchange (listening);
    spectrum.setListeningToReference (listening);
}

void TessarinAudioProcessorEditor::handleReferenceAvailability (bool available)
{
    footer.setReferenceAvailable (available);
    spectrum.setGhostActive (available);
    scope.setGhostActive (available);
    waterfall.setGhostActive (available);
    footer.setListening (false);
    setReferenceListening (false);
    uiController.forgetCtrlState();
    refreshReferenceControls();
}

void TessarinAudioProcessorEditor::handleChannelModeChange (int mode)
{
    const auto m = (mode >= 1 && mode <= 3) ? mode : 0;
    if (m != waterfall.channelMode)
        waterfall.setChannelMode (m);

    static const char* const names[] = {"Mid/Side", "Left/Right", "Tonal/Transient", "Mono (L+R)"};
    trackNamedEvent ("channel_mode_changed", "mode", names[m]);
}

void TessarinAudioProcessorEditor::toggleReferencePanel()
{
    footer.toggleReferencePanel();
}

void TessarinAudioProcessorEditor::setReferencePanelShown (bool shown)
{
    refPanelVisible = shown;
    layoutContent (contentBounds());
    storeUiState();
}

bool TessarinAudioProcessorEditor::isFileReferencePlaying() const
{
    // The condition under which the processor renders the loop.
    return !processorRef.isNonRealtime() && processorRef.referencePlayer.bufferLength.load() > 0 &&
           (processorRef.referenceSource.load() == fileReference || !processorRef.sidechainConnected.load());
}

void TessarinAudioProcessorEditor::refreshReferenceControls()
{
    const auto available = isFileReferencePlaying();
    const auto sidechain = processorRef.sidechainConnected.load();

    footer.setReferenceSource (available ? fileReference : sidechainReference,
                               referenceFileLabel (referencePanel.getFilePath()));
    referencePanel.setSourceState (available ? fileReference : sidechainReference, sidechain);

    lastReferenceAvailable = available ? 1 : 0;
    lastSidechainConnected = sidechain;
}

juce::String TessarinAudioProcessorEditor::referenceFileLabel (const juce::String& path)
{
    const auto separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    const auto dot = path.lastIndexOfChar ('.');

    if (dot > separator + 1)
        return path.substring (separator + 1, dot);

    return path.substring (separator + 1);
}

void TessarinAudioProcessorEditor::setStereoPanelShown (bool shown)
{
    meteringVisible = shown;
    stereoPanel.setVisible (shown);
    footer.setStereoPanelShown (shown);

    if (shown && lufsVisible)
    {
        lufsVisible = false;
        lufsPanel.setVisible (false);
        footer.setLufsPanelShown (false);
    }

    resized();
}

void TessarinAudioProcessorEditor::setLufsPanelShown (bool shown)
{
    lufsVisible = shown;
    lufsPanel.setVisible (shown);
    footer.setLufsPanelShown (shown);

    if (shown && meteringVisible)
    {
        meteringVisible = false;
        stereoPanel.setVisible (false);
        footer.setStereoPanelShown (false);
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

void TessarinAudioProcessorEditor::cycleHintBarPill (DropdownPill& pill, int numChoices,
                                                     const std::function<void (int)>& apply)
{
    const auto next = (pill.getSelectedIndex() + 1) % numChoices;
    pill.setSelectedIndex (next);
    apply (next);
    saveAnalysisSettings (spectrum);
}

void TessarinAudioProcessorEditor::cycleViewMode()
{
    const auto next = viewMode == spectrumView
                          ? oscilloscopeView
                          : (viewMode == oscilloscopeView ? waterfallView : spectrumView);
    setViewMode (next);
    footer.setViewMode (next);
}

void TessarinAudioProcessorEditor::toggleSplitView()
{
    if (viewMode == oscilloscopeView)
        setScopeSplitView (!scope.getSplitView());
    else if (viewMode == spectrumView)
        setSpectrumSplit (!spectrum.getSplitSpectrum());
}

void TessarinAudioProcessorEditor::setScopeSplitView (bool split)
{
    scope.setSplitView (split);
    saveSplitView (split);
}

void TessarinAudioProcessorEditor::setSpectrumSplit (bool split)
{
    spectrum.setSplitSpectrum (split);
    saveSplitSpectrum (split);
}

void TessarinAudioProcessorEditor::saveSpectrumSettingsNow()
{
    saveSpectrumSettings (spectrum);
}

//==============================================================================
void TessarinAudioProcessorEditor::showSavePresetDialog()
{
    if (savePresetDialog != nullptr)
        return;

    savePresetDialog = std::make_unique<SavePresetDialog> (presetManager.getCurrentPresetName());
    savePresetDialog->onSave = [this] (const juce::String& name)
    {
        // Recorded only once the file is written: the header's onPresetSaved does so.
        if (header != nullptr)
            header->savePreset (name);
        else if (presetManager.savePreset (name))
            trackNamedEvent ("preset_saved", "name", name);
    };
    savePresetDialog->onDismissed = [this] { closeSavePresetDialog(); };

    contentRoot.addAndMakeVisible (*savePresetDialog);
    savePresetDialog->setBounds (contentBounds());
    savePresetDialog->toFront (true);
}

void TessarinAudioProcessorEditor::closeSavePresetDialog()
{
    if (savePresetDialog != nullptr)
        savePresetDialog->setVisible (false);

    // Never deleted inside its own call: the message holds the editor by a safe pointer.
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<TessarinAudioProcessorEditor> (this)]
        {
            if (safeThis != nullptr && safeThis->savePresetDialog != nullptr &&
                safeThis->savePresetDialog->isDismissed())
            {
                safeThis->savePresetDialog.reset();
                safeThis->grabKeyboardFocus();
            }
        });
}

void TessarinAudioProcessorEditor::trackPresetLoaded (const juce::String& name)
{
    trackNamedEvent ("preset_loaded", "name", name);
}

void TessarinAudioProcessorEditor::openWebPage (const juce::URL& page)
{
    desktopServices->openWebPage (page);
}

void TessarinAudioProcessorEditor::setDesktopServices (DesktopServices& services)
{
    desktopServices = &services;
    snapshotExport.setDesktopServices (services);
}

//==============================================================================
void TessarinAudioProcessorEditor::takeSnapshot()
{
    // A panel or the game would hide the analysis the picture is meant to show.
    if (overlays.isAnyHeld())
        return snapshotExport.refuse();

    snapshotExport.take (contentRoot,
                         makeSnapshotInfo (viewMode, footer.getChannelMode(), spectrum, spectrum));
}
