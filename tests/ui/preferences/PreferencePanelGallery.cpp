#include "../shell/BarTestSupport.h"
#include "Gallery.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/shell/UIController.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

// The settings panel on each of its pages, in the Dark and the Light theme at scales 1 and 2.

GALLERY_RENDER (preferences, PreferencePanelPages)
{
    auto look = getSharedLnfHolder();
    ParameterHost host;
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    DisplayState displayState;
    UIController controller;
    controller.keyCodes[holdAction] = 'R'; // a conflict to look at
    controller.keyCodes[ghostAction] = 0;  // and a key switched off

    PreferencePanel panel (spectrum, displayState, host.parameters, &spectrum, &scope, {});
    panel.setLookAndFeel (&look->lookAndFeel);
    panel.setSize (PreferencePanel::defaultWidth, PreferencePanel::defaultHeight);
    panel.setLiveKeyTable (&controller);
    panel.loadKeyTable();

    const auto retheme = [&]
    {
        look->lookAndFeel.applyThemeColours();
        panel.themeChanged();
    };

    const char* const names[] {"analyzer", "traces", "guidelines", "display", "meters", "system", "keys"};
    for (int page = 0; page < PreferencePanel::numPages; ++page)
    {
        panel.selectPage (page);
        gallery.themedSet (panel, names[page], retheme);
    }

    // A key being captured, and the largest text size.
    panel.selectPage (PreferencePanel::keysPage);
    panel.getKeysTab().beginCapture (freezeAction);
    gallery.themedSet (panel, "keys-capturing", retheme);
    panel.getKeysTab().stopCapture();

    Theme::setTextScale (Theme::maxTextScale);
    panel.sendLookAndFeelChange(); // as the editor's own change reaches its open panel
    panel.textScaleChanged();
    for (int page :
         {PreferencePanel::analyzerPage, PreferencePanel::displayPage, PreferencePanel::metersPage})
    {
        panel.selectPage (page);
        gallery.themedSet (panel, juce::String (names[page]) + "-text130", retheme, {1.0f});
    }

    panel.setLookAndFeel (nullptr);
}
