#pragma once

#include "ui/preferences/PreferenceTab.h"

#include <functional>

/** The "System" page: consent to usage analytics, the spectrum's high-resolution drawing and
    the window's renderer. Each switch is stored at once: consent and the renderer by the page,
    the high-resolution drawing by the owner's display model, which holds it. "Reset" applies
    analytics off, high-DPI on and the hardware renderer; "Cancel" is the panel's. Message
    thread. */
class SystemTab : public PreferenceTab
{
public:
    /** Shows the stored values. */
    SystemTab();
    ~SystemTab() override;

    /** "High-DPI Spectrum" (for the owner to apply and store) and "Renderer" (true for the
        software renderer, after the page stored it); the owner fills them, either may be empty. */
    std::function<void (bool)> onHighDpiChanged;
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemTab)
};
