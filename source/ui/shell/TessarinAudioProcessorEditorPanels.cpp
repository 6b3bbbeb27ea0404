// The editor's overlays: what the settings, calibration and about panels and the mini-game are
// to the overlay host, the editor's open and close actions, Escape, and the panels' callbacks
// into the editor. The host owns the lifecycle (create, show over a backdrop, hide, delete
// later); construction is in TessarinAudioProcessorEditor.cpp, the other handlers in
// TessarinAudioProcessorEditorHandlers.cpp.

#include "ui/shell/TessarinAudioProcessorEditor.h"

#include "TessarinVersion.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/common/KeyCodes.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/EditorLayout.h"
#include "ui/views/SpaceInvadersOverlay.h"

void TessarinAudioProcessorEditor::defineOverlays()
{
    OverlayHost::Kind preferences;
    preferences.create = [this] { return createPreferencePanel(); };
    preferences.bounds = EditorLayout::preferencePanelBounds;
    // Every way out but "Save" discards what the pages changed.
    preferences.dismiss = [] (juce::Component& panel) { static_cast<PreferencePanel&> (panel).cancel(); };
    overlays.define (OverlayKind::preferences, std::move (preferences));

    OverlayHost::Kind calibration;
    calibration.create = [this] { return createCalibrationPanel(); };
    calibration.bounds = EditorLayout::calibrationPanelBounds;
    overlays.define (OverlayKind::calibration, std::move (calibration));

    OverlayHost::Kind about;
    about.create = [this] { return createAboutPanel(); };
    about.bounds = EditorLayout::aboutPanelBounds;
    about.onShown = [] (juce::Component& panel) { panel.grabKeyboardFocus(); };
    overlays.define (OverlayKind::about, std::move (about));

    OverlayHost::Kind game;
    game.create = [this] { return createGameOverlay(); };
    game.onShown = [] (juce::Component& overlay) { overlay.grabKeyboardFocus(); };
    game.onDeleted = [this] { grabKeyboardFocus(); };
    overlays.define (OverlayKind::game, std::move (game));
}

//==============================================================================
// The overlays themselves. Each factory builds its overlay and binds its callbacks, its close
// callback to the matching close action below; null opens nothing.

std::unique_ptr<juce::Component> TessarinAudioProcessorEditor::createPreferencePanel()
{
    auto panel = std::make_unique<PreferencePanel> (spectrum, displayState, processorRef.parameters,
                                                    &spectrum, &scope, [this] { applyThemeColours(); });
    bindPreferenceCallbacks (*panel);
    panel->setLiveKeyTable (&uiController);
    panel->loadKeyTable();
    panel->onClose = [this] { closePreferencePanel(); };
    return panel;
}

std::unique_ptr<juce::Component> TessarinAudioProcessorEditor::createCalibrationPanel()
{
    auto panel = std::make_unique<CalibrationPanel> (processorRef.parameters);
    panel->setHintManager (&hintManager);
    panel->onClose = [this] { closeCalibrationPanel(); };
    // The sweep's expected spectrum depends on how the spectrum view analyses it.
    panel->analysisSource = [this]
    {
        const auto fftSize = 1 << spectrum.getFftOrder();
        return ExpectedMeterReading::Analysis {processorRef.getSampleRate(), fftSize,
                                               std::max (1, fftSize / spectrum.getOverlapFactor())};
    };
    return panel;
}

std::unique_ptr<juce::Component> TessarinAudioProcessorEditor::createAboutPanel()
{
    auto panel =
        std::make_unique<AboutPanel> ("Version " + juce::String (TESSARIN_VERSION_STRING), *desktopServices);
    panel->onClose = [this] { closeAboutPanel(); };
    return panel;
}

std::unique_ptr<juce::Component> TessarinAudioProcessorEditor::createGameOverlay()
{
    auto game = std::make_unique<SpaceInvadersOverlay>();
    game->onClose = [this] { closeGameOverlayAsync(); };
    return game;
}

//==============================================================================
// The load readout: not an overlay of the host (it stays whatever opens or closes), a child
// of the content that key P shows and hides. It samples from the editor's start, hidden or not,
// so that P shows the load of the moment at once.

void TessarinAudioProcessorEditor::attachPerformanceDisplay()
{
    performanceDisplay.setProcessor (&processorRef);
    performanceDisplay.startSampling();
    setPixelAlignedCaching (performanceDisplay, true);
    contentRoot.addChildComponent (performanceDisplay);
}

//==============================================================================
void TessarinAudioProcessorEditor::togglePreferencePanel()
{
    overlays.toggle (OverlayKind::preferences);
}

void TessarinAudioProcessorEditor::toggleCalibrationPanel()
{
    overlays.toggle (OverlayKind::calibration);
}

void TessarinAudioProcessorEditor::toggleAboutPanel()
{
    overlays.toggle (OverlayKind::about);
}

void TessarinAudioProcessorEditor::toggleGameOverlay()
{
    overlays.toggle (OverlayKind::game);
}

void TessarinAudioProcessorEditor::closePreferencePanel()
{
    overlays.close (OverlayKind::preferences);
}

void TessarinAudioProcessorEditor::closeCalibrationPanel()
{
    overlays.close (OverlayKind::calibration);
}

void TessarinAudioProcessorEditor::closeAboutPanel()
{
    overlays.close (OverlayKind::about);
}

void TessarinAudioProcessorEditor::closeGameOverlayAsync()
{
    overlays.close (OverlayKind::game);
}

//==============================================================================
bool TessarinAudioProcessorEditor::isPlainEscape (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    return KeyCodes::fromKeyPress (key) == KeyCodes::escape && !modifiers.isShiftDown() &&
           !modifiers.isCtrlDown() && !modifiers.isAltDown();
}

bool TessarinAudioProcessorEditor::dismissPanelForEscape()
{
    for (auto kind : {OverlayKind::preferences, OverlayKind::calibration})
    {
        if (overlays.isHeld (kind))
        {
            overlays.dismiss (kind);
            return true;
        }
    }
    return false;
}
