#include "EditorGallery.h"
#include "Gallery.h"
#include "RecordingDesktopServices.h"
#include "TessarinVersion.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/HeaderBar.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

// The about card in the Dark and the Light theme at display scales 1 and 2, and laid out
// smaller than its design size (the lower bands go first).

GALLERY_RENDER (shell, AboutPanel)
{
    auto look = getSharedLnfHolder();
    RecordingDesktopServices desktop;

    for (auto [themeId, themeName] :
         {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        // The labels take their colours when the panel is built.
        Theme::applyTheme (themeId);
        AboutPanel panel (juce::String ("Version ") + TESSARIN_VERSION_STRING, desktop);
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (panel, themeName, scale);
    }

    AboutPanel small (juce::String ("Version ") + TESSARIN_VERSION_STRING, desktop);
    small.setSize (300, 200);
    gallery.paint (small, "300x200");
}

// The card as the help menu opens it over a whole window: centred on the content, the rest of
// the window left visible around it. Built afresh in each theme, as the editor builds it.
GALLERY_RENDER (shell, AboutInEditor)
{
    renderEditorThemes (gallery, "",
                        [] (TessarinAudioProcessorEditor& editor, TessarinAudioProcessor&)
                        { editor.getHeader()->onAbout(); });
}
