#pragma once

#include "ui/common/DisplayBindings.h"
#include "ui/preferences/PreferenceTab.h"

#include <functional>

/** The "System" page: consent to usage analytics, the spectrum's high-resolution drawing and
    the window's renderer. Each switch is stored at once: consent and the renderer by the page,
    the high-resolution drawing by the editor's `DisplayState`, which holds it: the page shows
    it from the model, follows it and writes it there. "Reset" applies analytics off, high-DPI
    on and the hardware renderer; "Cancel" is the panel's. Message thread. */
class SystemTab : public PreferenceTab
{
public:
    /** Shows the stored values and the model's high-resolution drawing. `displayState` must
        outlive the page. */
    explicit SystemTab (DisplayState& displayState);
    ~SystemTab() override;

    /** "Renderer": true for the software renderer, after the page stored it; may be empty. */
    std::function<void (bool)> onRendererChanged;

    void applyThemeColours() override;
    void resetToDefaults() override;
    void resized() override;

    /** The renderer list's texts for the two ids (1 the hardware renderer, 2 software). Only
        Windows offers the window a second renderer; elsewhere the first item names the
        system's own one, and the choice is stored for where it applies. */
    static juce::String rendererChoiceName (int id);

private:
    juce::ComboBox analyticsBox;
    juce::Label analyticsLabel;
    juce::ComboBox highDpiBox;
    juce::Label highDpiLabel;
    juce::ComboBox rendererBox;
    juce::Label rendererLabel;

    DisplayState& displayState;
    // Destroyed first: nothing reaches the controls once they go.
    DisplayBindings bindings {displayState};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemTab)
};
