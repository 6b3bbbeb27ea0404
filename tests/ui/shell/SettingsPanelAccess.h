#pragma once

#include "SyntheticMouse.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

/** The settings panel as the editor opens it, for the tests of the editor's preferences. */
namespace SettingsPanelAccess
{
/** The open panel, or nullptr. */
inline PreferencePanel* panelOf (TessarinAudioProcessorEditor& editor)
{
    return dynamic_cast<PreferencePanel*> (editor.getOverlayHost().get (OverlayKind::preferences));
}

/** Opens the panel through the header's settings button, as a click does. */
inline PreferencePanel& clickSettings (TessarinAudioProcessorEditor& editor)
{
    auto& button = editor.getHeader()->settingsButton;
    SyntheticMouse::click (button, button.getLocalBounds().getCentre().toFloat());
    return *panelOf (editor);
}
} // namespace SettingsPanelAccess
