#include "Gallery.h"
#include "ScopedSkinSettings.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"
#include "ui/shell/ViewMode.h"

// The whole window under each event theme's animated picture, at a fixed moment of the animation
// clock, so that two builds can be compared picture for picture: every component that paints
// behind itself shows its part of one picture, overlay and veil.

GALLERY_RENDER (shell, EditorOverEventThemes)
{
    ScopedSkinSettings restoreSkin;
    TessarinAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    TessarinAudioProcessorEditor editor (processor);
    editor.setSize (1200, 675);

    auto& skin = SkinBackground::instance();
    skin.setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin.setAnimate (true);
    double now = 0.0;
    skin.setClock ([&now] { return now; });

    struct Scene
    {
        int themeId;
        const char* name;
        double time;
        bool everyView;
    };
    // A moment at which each theme's events show; 45.5 s has the veil at its strongest.
    const Scene scenes[] {
        {Theme::halloween, "halloween", 3.3, true}, {Theme::merryChristmas, "christmas", 2.5, false},
        {Theme::techno, "techno", 8.02, false},     {Theme::drumAndBass, "dnb", 45.5, true},
        {Theme::hipHop, "hiphop", 6.6, false},      {Theme::synthWave, "synthwave", 10.3, false},
        {Theme::corvalune, "corvalune", 0.9, false}};

    for (const auto& scene : scenes)
    {
        Theme::applyTheme (scene.themeId);
        editor.applyThemeColours();
        now = scene.time;

        for (auto [mode, viewName] : {std::pair<int, const char*> {spectrumView, "spectrum"},
                                      {oscilloscopeView, "oscilloscope"},
                                      {waterfallView, "waterfall"}})
        {
            if (mode != spectrumView && !scene.everyView)
                continue;
            editor.setViewMode (mode);
            for (auto scale : {1.0f, 2.0f})
                gallery.paint (editor, juce::String (scene.name) + "-" + viewName, scale);
        }
        editor.setViewMode (spectrumView);
    }
    skin.setClock ({});
}
