// What the settings panel's pages reach in the editor: each callback of the panel bound to the
// view, meter or window operation it drives, what those callbacks changed put back on Cancel,
// and the panel's keys (Ctrl+S saves it). The panel itself is built in
// TessarinAudioProcessorEditorPanels.cpp.

#include "ui/shell/TessarinAudioProcessorEditor.h"

#include "core/SettingsKeys.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/common/KeyCodes.h"
#include "ui/meters/LoudnessUnit.h"
#include "ui/preferences/PreferencePanel.h"

namespace
{
/** What the panel's callbacks change in the window, as the window shows it. */
struct CallbackDrivenState
{
    float uiScale;
    bool waterfallFollowsNyquist;
    GoniometerMode goniometerMode;
    float lufsScaleMin, lufsScaleMax, lufsTarget;
    LoudnessUnit lufsUnit;
    bool resetLoudnessOnPlay;

    static CallbackDrivenState of (TessarinAudioProcessorEditor& editor,
                                   const TessarinAudioProcessor& processor)
    {
        auto& lufs = editor.getLufsPanel();
        return {editor.getUiScale(),
                editor.getWaterfall().getFollowNyquist(),
                editor.getStereoPanel().getGoniometerMode(),
                lufs.getScaleMin(),
                lufs.getScaleMax(),
                lufs.getTarget(),
                lufs.getUnit(),
                processor.resetLoudnessOnPlay.load()};
    }

    /** Puts each value that differs back through the operation its callback uses; the
        settings file is the panel's, nothing here writes it. The UI scale, stored the moment it
        is chosen and kept by a plain "Cancel", goes back only after a "Reset". */
    void restoreIn (TessarinAudioProcessorEditor& editor, TessarinAudioProcessor& processor,
                    bool afterReset) const
    {
        const auto now = of (editor, processor);
        auto& lufs = editor.getLufsPanel();

        if (afterReset && now.uiScale != uiScale)
            editor.setUiScale (uiScale);
        if (now.waterfallFollowsNyquist != waterfallFollowsNyquist)
            editor.getWaterfall().setFollowNyquist (waterfallFollowsNyquist);
        if (now.goniometerMode != goniometerMode)
            editor.getStereoPanel().setGoniometerMode (goniometerMode);
        if (now.lufsScaleMin != lufsScaleMin || now.lufsScaleMax != lufsScaleMax)
            lufs.setScaleRange (lufsScaleMin, lufsScaleMax);
        if (now.lufsTarget != lufsTarget)
            lufs.setTarget (lufsTarget);
        if (now.lufsUnit != lufsUnit)
            lufs.setUnit (lufsUnit);
        if (now.resetLoudnessOnPlay != resetLoudnessOnPlay)
            processor.resetLoudnessOnPlay.store (resetLoudnessOnPlay);

        // The renderer follows what the panel put back in the file, and changes only then.
        editor.applyRendererSetting();
    }
};
} // namespace

void TessarinAudioProcessorEditor::bindPreferenceCallbacks (PreferencePanel& panel)
{
    panel.onTraceColoursChanged = [this] { syncScopeTraceColours(); };
    panel.onUiScaleChanged = [this] (float scale) { setUiScale (scale); };
    // The handler reads the clamped value the theme holds, not the page's choice.
    panel.onTextScaleChanged = [this] (float) { applyTextScale(); };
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

    // Taken now, as the panel opens; the panel puts back the file and what it edits itself
    // (theme, text size, the display model's values, the spectrum's and oscilloscope's settings,
    // keys), this the rest.
    panel.onRestoreWindow = [this, opening = CallbackDrivenState::of (*this, processorRef)] (bool afterReset)
    { opening.restoreIn (*this, processorRef, afterReset); };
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
