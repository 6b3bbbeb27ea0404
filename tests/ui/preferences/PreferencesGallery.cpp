/*
 * Renders gallery images of preference widgets in the dark and light themes at scales 1 and 2: the
 * calibration panel under three test-signal settings, a colour swatch with its call-out open, the
 * curve stacking list idle and mid-drag, and the Traces and Guidelines pages as left mid-edit.
 * Each pass applies a theme and pushes its colours through the shared look-and-feel before
 * painting. Widgets that take colours only when built are rebuilt for each theme or are told of
 * the change.
 */
#include "FindControl.h"
#include "Gallery.h"
#include "ParameterHost.h"
#include "SyntheticMouse.h"
#include "core/ParameterIds.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/preferences/ColourSwatch.h"
#include "ui/preferences/CurveOrderPanel.h"
#include "ui/preferences/PreferencePanel.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

// The calibration panel, a colour swatch's call-out and the curve stacking list.

GALLERY_RENDER (preferences, CalibrationPanel)
{
    auto look = getSharedLnfHolder();
    ParameterHost host;
    // Parameters take normalised values, so each plain value is converted through the parameter's
    // own range before the host is notified. The id must exist, because the pointer is not
    // checked.
    const auto set = [&host] (const char* id, float plainValue)
    {
        auto* parameter = host.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    };

    // The panel takes its colours when it is built: one per theme.
    struct Setting
    {
        const char* variant;
        int type;
        float dc;
        bool on;
    };
    // A setting is written once, before the theme loop, so the dark and light images of a variant
    // show the same parameters. The signal type goes in as a plain float and is converted like the
    // other values.
    for (const auto& setting : {Setting {"sine-dc", 0, -2.5f, true}, Setting {"sweep", 1, 0.0f, true},
                                Setting {"silence-off", 4, 0.0f, false}})
    {
        set (ParameterIds::testSignalType, (float) setting.type);
        set (ParameterIds::testSignalDcOffset, setting.dc);
        set (ParameterIds::testSignalEnable, setting.on ? 1.0f : 0.0f);
        for (auto themeId : {Theme::dark, Theme::light})
        {
            Theme::applyTheme (themeId);
            look->lookAndFeel.applyThemeColours();
            CalibrationPanel panel (host.parameters);
            panel.setSize (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight);
            for (auto scale : {1.0f, 2.0f})
                gallery.paint (panel,
                               juce::String (setting.variant) + (themeId == Theme::dark ? "-dark" : "-light"),
                               scale);
        }
    }
}

GALLERY_RENDER (preferences, ColourSwatchCallOut)
{
    auto look = getSharedLnfHolder();
    juce::Component root;
    // The root carries the content-root id, so the swatch has a place to open its call-out.
    root.setComponentID (SkinBackground::contentRootId);
    root.setSize (420, 380);
    ColourSwatch swatch;
    swatch.colour = juce::Colour (0xff3366aa);
    swatch.setBounds (40, 40, 60, 24);
    root.addAndMakeVisible (swatch);

    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        look->lookAndFeel.applyThemeColours();
        // Sent after the theme is applied, so the swatch repaints in the new colours before it is
        // pressed.
        root.sendLookAndFeelChange();
        // The press opens the call-out. It is closed again at the end of each pass, so the next
        // theme opens a fresh one.
        SyntheticMouse::down (swatch, {10.0f, 10.0f});
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (root, themeId == Theme::dark ? "dark" : "light", scale);
        swatch.closeSelector(); // hidden at once; the modal manager deletes it later
    }
}

GALLERY_RENDER (preferences, CurveOrderPanelDrag)
{
    auto look = getSharedLnfHolder();
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    CurveOrderPanel panel (spectrum, &scope);
    panel.setSize (420, 130);
    panel.setVisible (true);
    gallery.themedSet (panel, "idle");

    // "Primary" dragged half way up: swapped with "Secondary", both highlights on its row.
    SyntheticMouse::down (panel, {60.0f, 96.0f});
    SyntheticMouse::drag (panel, {60.0f, 60.0f});
    gallery.themedSet (panel, "dragging");
    // The release comes after the "dragging" render, so that image keeps the highlights of the
    // drag in progress.
    SyntheticMouse::up (panel, {60.0f, 60.0f});
}

GALLERY_RENDER (preferences, TracesAndGuidelinesInUse)
{
    // The two pages as a user leaves them mid-edit, inside a stand-in for the editor's content
    // root: a swatch's call-out open over the Traces page, six guide lines with a custom one.
    auto look = getSharedLnfHolder();
    ParameterHost host;
    SpectrumAnalyzer spectrum;
    OscilloscopeView scope;
    DisplayState displayState;
    // The draw order and the six lines, with a customised fifth, are set before the panel is
    // built, so both pages show them from the start.
    spectrum.getDrawOrder().set ({2, 0, 1, 3, 4});
    spectrum.setLineCount (6);
    spectrum.setLineEnabled (1, true);
    spectrum.setLineSlope (4, -1.5f);
    spectrum.setLineAnchorDb (4, -18.0f);
    spectrum.setLineLabel (4, "Vocal tilt");

    juce::Component root;
    root.setComponentID (SkinBackground::contentRootId);
    root.setSize (PreferencePanel::defaultWidth + 16, PreferencePanel::defaultHeight + 44);
    // The theme handler is empty; theme changes here are pushed only by the explicit calls in the
    // loop.
    PreferencePanel panel (spectrum, displayState, host.parameters, &spectrum, &scope, {});
    panel.setBounds (8, 36, PreferencePanel::defaultWidth, PreferencePanel::defaultHeight);
    root.addAndMakeVisible (panel);

    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        look->lookAndFeel.applyThemeColours();
        // The spectrum, the root and then the panel are each told of the new theme, because the
        // panel's swatches show the spectrum's colours.
        spectrum.applyThemeColours();
        root.sendLookAndFeelChange();
        panel.themeChanged();
        const juce::String theme = themeId == Theme::dark ? "dark" : "light";

        panel.selectPage (PreferencePanel::tracesPage);
        auto& swatch = FindControl::titled<ColourSwatch> (panel.getTracesTab(), "Secondary");
        SyntheticMouse::down (swatch, {10.0f, 10.0f});
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (root, "traces-callout-" + theme, scale);
        // Closed before the page switch, so the Guidelines image carries no call-out.
        swatch.closeSelector();

        panel.selectPage (PreferencePanel::guidelinesPage);
        for (auto scale : {1.0f, 2.0f})
            gallery.paint (root, "guidelines-six-" + theme, scale);
    }
}
