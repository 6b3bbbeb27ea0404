#include "Gallery.h"
#include "RecordingDesktopServices.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/Theme.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"
#include "ui/views/SpaceInvadersOverlay.h"

// The whole 1600 x 900 window with the mini-game started from the logo, and with the load
// readout shown by key P, in the Dark and the Light theme.

namespace
{
template <typename Show> void editorWith (Gallery::Shots& gallery, const char* name, Show&& show)
{
    TessarinAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    RecordingDesktopServices desktop;

    for (auto [themeId, themeName] : {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        // The editor applies the stored theme as it opens; the picture's theme comes after.
        TessarinAudioProcessorEditor editor (processor);
        editor.setDesktopServices (desktop);
        editor.setSize (1600, 900);
        Theme::applyTheme (themeId);
        editor.applyThemeColours();
        show (editor, processor);
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (editor, Gallery::Shots::joinName (name, themeName), scale);
    }
}
} // namespace

GALLERY_RENDER (shell, EditorWithGame)
{
    editorWith (gallery, "game",
                [] (TessarinAudioProcessorEditor& editor, TessarinAudioProcessor&)
                {
                    editor.getHeader()->onLogoHotspotClick();
                    if (auto* game = dynamic_cast<SpaceInvadersOverlay*> (
                            editor.getOverlayHost().get (OverlayKind::game)))
                        for (int i = 0; i < 90; ++i)
                            game->timerCallback();
                });
}

GALLERY_RENDER (shell, EditorWithLoadReadout)
{
    editorWith (gallery, "readout",
                [] (TessarinAudioProcessorEditor& editor, TessarinAudioProcessor& processor)
                {
                    processor.loadStats.averageMs = 1.37;
                    processor.loadStats.loadPercent = 12.0;
                    editor.setPerformanceVisible (true);
                    editor.getPerformanceDisplay().timerCallback();
                });
}
