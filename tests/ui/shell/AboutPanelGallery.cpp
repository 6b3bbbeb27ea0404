#include "Gallery.h"
#include "RecordingDesktopServices.h"
#include "TessarinVersion.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/shell/AboutPanel.h"

// The about card in the Dark and the Light theme at display scales 1 and 2, and laid out
// smaller than its design size (the lower bands go first).

GALLERY_RENDER (shell, AboutPanel)
{
    auto look = getSharedLnfHolder();
    RecordingDesktopServices desktop;

    for (auto [themeId, themeName] : {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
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
