/*
 * Builds the "System" page as three two-item combo boxes, where id 2 always means the switched-on
 * choice: consent, high-DPI drawing or software renderer. Consent and the renderer are loaded and
 * saved by the page itself. High-DPI drawing is shown from the DisplayState through a binding and
 * written back to that model. Handlers are attached only after the initial selections, so building
 * the page stores nothing.
 */
#include "ui/preferences/SystemTab.h"

#include "core/SettingsKeys.h"
#include "ui/look/Theme.h"

namespace
{
constexpr int systemTabLabelWidth = 120;
// Three rows of 30 pixels with two 4-pixel gaps: 90 + 8 = 98.
constexpr int boxContentHeight = 3 * 30 + 2 * 4;

void fillOffOn (juce::ComboBox& box)
{
    box.addItem ("Off", 1);
    box.addItem ("On", 2);
}

} // namespace

SystemTab::SystemTab (DisplayState& displayStateToUse) : displayState (displayStateToUse)
{
    fillOffOn (analyticsBox);
    fillOffOn (highDpiBox);
    // Id 1 names the platform's hardware or default renderer and id 2 the software one, matching
    // the true/false test in the handler below.
    rendererBox.addItem (rendererChoiceName (1), 1);
    rendererBox.addItem (rendererChoiceName (2), 2);
#if !JUCE_WINDOWS
    rendererBox.setTooltip ("This system draws the window with one renderer; the choice applies where a "
                            "second one exists.");
#endif

    setRowLabel (analyticsLabel, "Analytics", analyticsBox);
    setRowLabel (highDpiLabel, "High-DPI Spectrum", highDpiBox);
    setRowLabel (rendererLabel, "Renderer", rendererBox);

    analyticsBox.setSelectedId (loadAnalyticsConsent() ? 2 : 1, juce::dontSendNotification);
    // The binding shows the model's value now and whenever it changes, without notification, so
    // the box does not write that value back.
    bindings.show (DisplayValues::highDpiSpectrum,
                   [this] (bool on) { highDpiBox.setSelectedId (on ? 2 : 1, juce::dontSendNotification); });
    rendererBox.setSelectedId (loadSoftwareRenderer() ? 2 : 1, juce::dontSendNotification);

    // After every initial value is in place: building the page changes nothing.
    analyticsBox.onChange = [this] { saveAnalyticsConsent (analyticsBox.getSelectedId() == 2); };
    // The model stores the choice, and the spectrum's binder follows it.
    highDpiBox.onChange = [this]
    { displayState.set (DisplayValues::highDpiSpectrum, highDpiBox.getSelectedId() == 2); };
    rendererBox.onChange = [this]
    {
        const auto software = rendererBox.getSelectedId() == 2;
        saveSoftwareRenderer (software);
        notify (onRendererChanged, software);
    };

    for (auto* c : std::initializer_list<juce::Component*> {&analyticsBox, &analyticsLabel, &highDpiBox,
                                                            &highDpiLabel, &rendererBox, &rendererLabel})
        addAndMakeVisible (c);
}

SystemTab::~SystemTab() = default;

juce::String SystemTab::rendererChoiceName (int id)
{
    // Any id other than 2 gets the first renderer's name for this platform.
    if (id == 2)
        return "Software";
#if JUCE_WINDOWS
    return "GPU (Direct2D)";
#else
    return "System default";
#endif
}

void SystemTab::resetToDefaults()
{
    const auto consent = SettingsKeys::analyticsConsent.defaultValue;
    saveAnalyticsConsent (consent);
    analyticsBox.setSelectedId (consent ? 2 : 1, juce::dontSendNotification);

    // Only the model is set here; the binding updates the box in response.
    displayState.set (DisplayValues::highDpiSpectrum, DisplayValues::highDpiSpectrum.defaultValue());

    const auto software = SettingsKeys::softwareRenderer.defaultValue;
    saveSoftwareRenderer (software);
    rendererBox.setSelectedId (software ? 2 : 1, juce::dontSendNotification);
    // As in the handler: the owner hears of the choice after it is stored.
    notify (onRendererChanged, software);
}

void SystemTab::applyThemeColours()
{
    for (auto* label : {&analyticsLabel, &highDpiLabel, &rendererLabel})
        styleRowLabel (*label);

    for (auto* box : {&analyticsBox, &highDpiBox, &rendererBox})
        styleComboBox (*box, juce::Colour (Theme::textBright), juce::Colour (Theme::surface));
}

void SystemTab::resized()
{
    sectionBoxes.clear();
    auto area = getLocalBounds();
    auto content = addSectionBox (area, boxContentHeight);

    layoutRows (
        content,
        {{&analyticsLabel, &analyticsBox}, {&highDpiLabel, &highDpiBox}, {&rendererLabel, &rendererBox}},
        systemTabLabelWidth);
}
