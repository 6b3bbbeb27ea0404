#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A pill that shows an on/off state by the colour of its icon and text, with an optional
    leading icon that can form a second click zone (split pill, marked by a divider line).

    By default a click flips the toggle state and calls the framework's `onClick`. With
    custom clicks the owner gets three callbacks instead: a plain click flips the state and
    calls `onToggle`, a click in the icon zone of a split pill calls `onIconClick`, a click
    with Shift or Alt calls `onModifierClick`. Only a click that follows a mouse press on the
    button can land in the icon zone; clicks from a key (`triggerClick`) take the body path.

    Not the framework's `juce::ToggleButton`: it draws everything itself from the current
    theme and keeps its drawing in a pixel-aligned cache. Message thread.
*/
class ToggleButton : public juce::Button
{
public:
    ToggleButton (const juce::String& label, juce::Colour onColour, float fontHeight);
    ~ToggleButton() override;

    /** Called after a custom click flipped the toggle state. */
    std::function<void()> onToggle;
    /** Called for a custom click inside the leading-icon zone of a split pill. */
    std::function<void()> onIconClick;
    /** Called for a custom click with Shift or Alt held (Ctrl does not count). */
    std::function<void()> onModifierClick;

    /** Icon colour while the shown state is on. Owners overwrite it on a theme change, then
        repaint. */
    juce::Colour onColour;

    /** Font height in logical pixels before the text scale. */
    float fontHeight;

    /** Draws the SVG instead of the text (icon-only button); parsed like `setLeadingIcon`. */
    void setIcon (const juce::String& svgText);

    /** The icon before the text. Text that is not XML keeps the current icon, XML that is not
        SVG removes it. `width` is the side of the icon's box in logical pixels (0 or less:
        the height decides); it is stored even when the text does not parse. */
    void setLeadingIcon (const juce::String& svgText, float unused, float width);

    /** The icon shown in the leading icon's place while the button shows off; an empty text
        removes it. */
    void setTrailingIcon (const juce::String& svgText);

    /** Clicks go to the three callbacks instead of the framework's click handling. Owners that
        set it turn clicking-toggles-state off. */
    void setCustomClick (bool shouldUseCustomClick) noexcept { customClick = shouldUseCustomClick; }
    /** The leading icon forms its own click zone. */
    void setSplitIcon (bool shouldSplit);
    /** The shown on-state comes from `setShownOn` instead of the toggle state. */
    void setExternalState (bool shouldUseExternalState);
    /** Fill the pill with the surface colour and outline it. */
    void setDrawSurface (bool shouldDrawSurface);
    /** The on-state shown while the icon is split or the state is external; repaints only when
        it changes. */
    void setShownOn (bool shouldShowOn);

    bool isShownOn() const noexcept { return shownOn; }
    bool isSplitIcon() const noexcept { return splitIcon; }

    /** Hover zone of a split pill: −1 mouse not over it, 0 over the icon zone, 1 over the rest. */
    int getHoverZone() const noexcept { return hoverZone; }

    /** The width owners size the button with, in logical pixels. */
    int getIdealWidth() const;

    /** Width of the icon zone of a split pill, in logical pixels; −1 when not split. */
    float getIconZoneWidth() const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    using juce::Button::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void updateHoverZone (int x);
    float leadingIconSide (float fallback) const;
    juce::Drawable* shownLeadingIcon (bool shownState, juce::Colour*& rememberedColour);

    std::unique_ptr<juce::Drawable> icon, leadingIcon, trailingIcon;
    juce::Colour iconColour, leadingIconColour, trailingIconColour;
    float leadingIconWidth = 0.0f;

    bool customClick = false;
    bool splitIcon = false;
    bool externalState = false;
    bool drawSurface = false;
    bool shownOn = false;
    int hoverZone = -1;

    int mouseDownX = 0;
    // True from a mouse press on the button until its release: only a click inside that span
    // may use mouseDownX. A click from a key has no press of its own.
    bool pressPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton)
};
