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
    uiController.setCallbacks (makeKeyCallbacks());
    loadKeyRemap (uiController.keyCodes);
}

UIController::Callbacks TessarinAudioProcessorEditor::makeKeyCallbacks()
{
    namespace V = DisplayValues;
    UIController::Callbacks c;

    c.isReferencePresent = [this] { return processorRef.referenceActive.load(); };
    c.setReferenceListening = [this] (bool listening) { setReferenceListening (listening); };
    c.referenceAvailability = [this] (bool available) { handleReferenceAvailability (available); };
    c.getPillState = [this]
    {
        UIController::PillState state;
        state.spectrumFrozen = displayState.get (V::frozen);
        state.primaryOn = displayState.get (V::primaryVisible);
        state.secondaryOn = displayState.get (V::secondaryVisible);
        state.listening = footer.isListening();
        state.stereoOn = displayState.isStereoPanelShown();
        return state;
    };
    c.setFrozen = [this] (bool frozen) { displayState.set (V::frozen, frozen); };
    // The trace keys flip the trace in the model as a click on the pill's body does, never
    // through a click on the button: that could take the path of a mouse press still pending on
    // the speaker, or of a modifier held when it arrives, and mute the output instead.
    c.togglePrimary = [this] { displayState.toggle (V::primaryVisible); };
    c.toggleSecondary = [this] { displayState.toggle (V::secondaryVisible); };
    c.togglePrimaryOutput = [this] { footer.toggleOutput (false); };
    c.toggleSecondaryOutput = [this] { footer.toggleOutput (true); };
    c.setListening = [this] (bool listening)
    {
        footer.setListening (listening);
        setReferenceListening (listening);
    };
    c.toggleGhost = [this] { displayState.toggle (V::ghostVisible); };
    c.togglePerformance = [this] { displayState.toggle (V::performanceShown); };
    c.toggleHold = [this] { displayState.toggle (V::infinitePeak); };
    c.toggleFullscreen = [this] { displayState.toggle (V::compact); };
    // Three modes only: the key never selects "L+R", and from there goes on to "L/R". It chooses
    // as the footer's channel pill does.
    c.cycleChannelMode = [this] { footer.setChannelMode ((displayState.get (V::channelMode) + 1) % 3); };
    // The next of the hint bar's choices after the one its pill shows (a value off the list shows
    // as its nearest), wrapping round; the model stores the user's choice.
    const auto next = [this] (const auto& value, const auto& choices, auto indexOf)
    {
        const auto shown = (size_t) indexOf (displayState.get (value));
        displayState.set (value, choices[(shown + 1) % choices.size()]);
    };
    c.cycleSlope = [next] { next (V::slope, HintBar::slopeChoices, slopeToIndex); };
    c.cycleDecay = [next] { next (V::curveDecay, HintBar::decayChoices, decayToIndex); };
    c.cycleOverlap = [next] { next (V::overlapFactor, HintBar::overlapChoices, overlapFactorToIndex); };
    c.cycleFftSize = [this]
    {
        constexpr auto lowest = SpectrumLimits::minFftOrder,
                       numSizes = SpectrumLimits::maxFftOrder - lowest + 1;
        displayState.set (V::fftOrder, lowest + (displayState.get (V::fftOrder) - lowest + 1) % numSizes);
    };
    c.setStereoPanelShown = [this] (bool shown) { displayState.setStereoPanelShown (shown); };
    c.cycleViewMode = [this] { cycleViewMode(); };
    c.toggleSpectralColour = [this]
    {
        if (displayState.get (V::viewMode) == oscilloscopeView)
            displayState.toggle (V::spectralColouring);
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
    // The views' binders and the footer follow the model.
    displayState.set (DisplayValues::referenceAvailable, available);
    footer.setListening (false);
    setReferenceListening (false);
    uiController.forgetCtrlState();
    refreshReferenceControls();
}

void TessarinAudioProcessorEditor::handleChannelModeChange (int mode)
{
    // The footer has written the model already (a no-op here), and the waterfall restarts only
    // on a change. A choice is reported even when it is the mode shown.
    displayState.set (DisplayValues::channelMode, mode);
    const auto m = displayState.get (DisplayValues::channelMode);
    static const char* const names[] = {"Mid/Side", "Left/Right", "Tonal/Transient", "Mono (L+R)"};
    trackNamedEvent ("channel_mode_changed", "mode", names[m]);
}

void TessarinAudioProcessorEditor::toggleReferencePanel()
{
    displayState.toggle (DisplayValues::referencePanelShown);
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

//==============================================================================
void TessarinAudioProcessorEditor::followLayout()
{
    namespace V = DisplayValues;
    layoutBindings.follow (V::viewMode, [this] (int) { showViewMode(); });
    layoutBindings.follow (V::meterColumn, [this] (int) { showMeterColumn(); });
    layoutBindings.follow (V::referencePanelShown,
                           [this] (bool)
                           {
                               layoutContent (contentBounds());
                               storeUiState();
                           });
    layoutBindings.follow (V::compact, [this] (bool) { resized(); });
    layoutBindings.show (V::performanceShown, [this] (bool shown) { performanceDisplay.setVisible (shown); });
}

void TessarinAudioProcessorEditor::showViewMode()
{
    const auto mode = displayState.get (DisplayValues::viewMode);
    trackNamedEvent ("view_mode_changed", "mode",
                     mode == spectrumView ? "Spectrum"
                                          : (mode == oscilloscopeView ? "Oscilloscope" : "Waterfall"));

    spectrum.setVisible (mode == spectrumView);
    scope.setVisible (mode == oscilloscopeView);
    waterfall.setVisible (mode == waterfallView);
    hintBar.setControlsVisible (mode == spectrumView);

    if (header != nullptr)
        resized();
}

void TessarinAudioProcessorEditor::showMeterColumn()
{
    // The layout only shows a panel: the one leaving the column is hidden here.
    stereoPanel.setVisible (isMeteringVisible());
    lufsPanel.setVisible (isLufsVisible());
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

void TessarinAudioProcessorEditor::cycleViewMode()
{
    const auto viewMode = displayState.get (DisplayValues::viewMode);
    displayState.set (DisplayValues::viewMode,
                      viewMode == spectrumView
                          ? oscilloscopeView
                          : (viewMode == oscilloscopeView ? waterfallView : spectrumView));
}

void TessarinAudioProcessorEditor::toggleSplitView()
{
    const auto viewMode = displayState.get (DisplayValues::viewMode);
    if (viewMode == oscilloscopeView)
        displayState.toggle (DisplayValues::scopeSplitView);
    else if (viewMode == spectrumView)
        displayState.toggle (DisplayValues::spectrumSplit);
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

    snapshotExport.take (contentRoot, makeSnapshotInfo (displayState.get (DisplayValues::viewMode),
                                                        displayState.get (DisplayValues::channelMode),
                                                        spectrum, spectrum));
}
