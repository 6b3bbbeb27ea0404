#pragma once

#include "Gallery.h"
#include "RecordingDesktopServices.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/Theme.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

#include <optional>
#include <utility>

/** Renders the whole editor in the Dark and the Light theme at display scales 1 and 2, each
    built afresh on a prepared processor (nothing it opens reaches a browser or a file manager).
    `show` sets up what the picture shows once the editor is open; `size` is the window's, or the
    editor's own where none is given. The pictures are named `name`-dark / `name`-light. */
template <typename Show>
void renderEditorThemes (Gallery::Shots& gallery, const char* name, Show&& show,
                         std::optional<std::pair<int, int>> size = std::nullopt)
{
    TessarinAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    RecordingDesktopServices desktop;

    for (auto [themeId, themeName] :
         {std::pair<int, const char*> {Theme::dark, "dark"}, {Theme::light, "light"}})
    {
        // The editor applies the stored theme as it opens; the picture's theme comes after.
        TessarinAudioProcessorEditor editor (processor);
        editor.setDesktopServices (desktop);
        if (size)
            editor.setSize (size->first, size->second);
        Theme::applyTheme (themeId);
        editor.applyThemeColours();
        show (editor, processor);
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (editor, Gallery::Shots::joinName (name, themeName), scale);
    }
}
