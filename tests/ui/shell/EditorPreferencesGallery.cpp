#include "Gallery.h"
#include "RecordingDesktopServices.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

// The whole window with the settings panel open over its backdrop, on the Display page, in the
// Dark and the Light theme: at interface scale 1 (painted at display scales 1 and 2) and at
// interface scale 2.

GALLERY_RENDER (shell, EditorWithSettingsOpen)
{
    TessarinAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    RecordingDesktopServices desktop;
    TessarinAudioProcessorEditor editor (processor);
    editor.setDesktopServices (desktop);
    editor.getHeader()->settingsButton.onClick();

    auto* panel = dynamic_cast<PreferencePanel*> (editor.getOverlayHost().get (OverlayKind::preferences));
    if (panel == nullptr)
        return;
    panel->selectPage (PreferencePanel::displayPage);

    const auto retheme = [&]
    {
        editor.applyThemeColours();
        panel->themeChanged();
    };
    gallery.themedSet (editor, "ui1", retheme);

    editor.setUiScale (2.0f);
    gallery.themedSet (editor, "ui2", retheme, {1.0f});
    panel->cancel();
}
