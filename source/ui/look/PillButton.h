#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A rounded button showing a text or a black SVG icon recoloured at paint time. It is
    toggleable (a page shows a choice by turning it on) but a click does not flip it unless
    the owner turns clicking-toggles-state on. Draws itself from the current theme and keeps
    its drawing in a pixel-aligned cache. Message thread.
*/
class PillButton : public juce::Button
{
public:
    PillButton (const juce::String& label, juce::Colour colour, float fontHeight);
    ~PillButton() override;

    /** Shows the SVG drawing instead of the text. Text that is not XML keeps the current
        icon; XML that yields no drawing (not SVG) returns the button to its text. */
    void setIcon (const juce::String& svgText);

    bool hasIcon() const noexcept { return icon != nullptr; }

    /** The width owners size the button with: its height with an icon, else the text's
        width in the bold font plus 16, rounded up. */
    int getIdealWidth() const;

    /** Foreground colour (icon and text). Pages overwrite it on a theme change, then
        repaint. */
    juce::Colour colour;

    /** Font height in logical pixels before the text scale. */
    float fontHeight;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Colour iconColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PillButton)
};
