// What the settings panel's pages reach in the editor: each callback of the panel bound to the
// view, meter or window operation it drives, and the panel's keys (Ctrl+S saves it). The panel
// itself is built in TessarinAudioProcessorEditorPanels.cpp.

#include "ui/shell/TessarinAudioProcessorEditor.h"

#include "core/SettingsKeys.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/common/KeyCodes.h"
#include "ui/meters/LoudnessUnit.h"
#include "ui/preferences/PreferencePanel.h"

void TessarinAudioProcessorEditor::bindPreferenceCallbacks (PreferencePanel& panel)
{
    panel.onTraceColoursChanged = [this] { syncScopeTraceColours(); };
    panel.onUiScaleChanged = [this] (float scale) { setUiScale (scale); };
    // The handler reads the clamped value the theme holds, not the page's choice.
    panel.onTextScaleChanged = [this] (float) { applyTextScale(); };
    panel.onHighDpiChanged = [this] (bool enabled) { displayState.setHighDpiSpectrum (enabled); };
    // The renderer reads what the page stored.
    panel.onRendererChanged = [this] (bool) { applyRendererSetting(); };
    panel.onGoniometerModeChanged = [this] (GoniometerMode mode) { stereoPanel.setGoniometerMode (mode); };
    // The waterfall keeps its own copy of the flag; it restarts its history only on a change.
    panel.onFollowNyquistChanged = [this] (bool follow) { waterfall.setFollowNyquist (follow); };
    panel.onLufsRangeChanged = [this] (float min, float max) { lufsPanel.setScaleRange (min, max); };
    panel.onLufsTargetChanged = [this] (float target) { lufsPanel.setTarget (target); };
    panel.onLufsResetOnPlayChanged = [this] (bool reset) { processorRef.resetLoudnessOnPlay.store (reset); };
    panel.onLufsUnitChanged = [this] (int unit)
    {
        // "Last used" is a start-up choice: the meter keeps the unit it shows.
        if (unit < 0)
            return;
        lufsPanel.setUnit (loudnessUnitFromInt (unit));
        saveLufsUnit (unit);
    };
}

PreferencePanel* TessarinAudioProcessorEditor::getOpenPreferencePanel() const
{
    return dynamic_cast<PreferencePanel*> (overlays.get (OverlayKind::preferences));
}

bool TessarinAudioProcessorEditor::savePreferencePanelForKey (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    if (KeyCodes::fromKeyPress (key) != 'S' || !modifiers.isCommandDown() || modifiers.isAltDown() ||
        modifiers.isShiftDown())
        return false;

    // A panel that was closed and waits for its deletion has already reverted or saved.
    auto* panel = getOpenPreferencePanel();
    if (panel == nullptr || !panel->isVisible())
        return false;

    panel->save();
    return true;
}
