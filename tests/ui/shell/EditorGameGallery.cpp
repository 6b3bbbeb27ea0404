#include "EditorGallery.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"
#include "ui/views/SpaceInvadersOverlay.h"

// The whole 1600 x 900 window with the mini-game started from the logo, and with the load
// readout shown by key P, in the Dark and the Light theme.

GALLERY_RENDER (shell, EditorWithGame)
{
    renderEditorThemes (
        gallery, "game",
        [] (TessarinAudioProcessorEditor& editor, TessarinAudioProcessor&)
        {
            editor.getHeader()->onLogoHotspotClick();
            if (auto* game =
                    dynamic_cast<SpaceInvadersOverlay*> (editor.getOverlayHost().get (OverlayKind::game)))
                for (int i = 0; i < 90; ++i)
                    game->timerCallback();
        },
        std::pair {1600, 900});
}

GALLERY_RENDER (shell, EditorWithLoadReadout)
{
    renderEditorThemes (
        gallery, "readout",
        [] (TessarinAudioProcessorEditor& editor, TessarinAudioProcessor& processor)
        {
            processor.loadStats.averageMs = 1.37;
            processor.loadStats.loadPercent = 12.0;
            editor.getDisplayState().set (DisplayValues::performanceShown, true);
            editor.getPerformanceDisplay().timerCallback();
        },
        std::pair {1600, 900});
}
