#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A pill showing the selected item of a short list, with an optional icon, a separator and
    a "▾" marker. Releasing the mouse on it opens an asynchronous popup menu of all items
    with the selected one ticked; a choice selects the item and reports its index through
    `onSelect`, also when the same item is chosen again. Draws itself from the current theme
    and keeps its drawing in a pixel-aligned cache. Message thread.
*/
class DropdownPill : public juce::Component
{
public:
    DropdownPill (juce::StringArray items, juce::Colour colour);
    ~DropdownPill() override;

    /** Called with the new index after the user picked an item. */
    std::function<void (int)> onSelect;

    /** Foreground colour (text, marker, separator, icon). Owners overwrite it on a theme
        change, then repaint. */
    juce::Colour colour;

    /** Shows the item at the index (stored unchecked: an index outside the list shows an
        empty text) and repaints; does not call `onSelect`. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** Replaces the item texts. A menu that is open keeps the list it was opened with; its
        choice is then matched to the new list by text (see `menuResult`). */
    void setItems (juce::StringArray newItems);
    const juce::StringArray& getItems() const noexcept { return items; }

    /** The icon before the text, parsed from a black SVG; text that is not XML keeps the
        current icon. `size` is the side of its box (0 or less: the height − 8). */
    void setIcon (const juce::String& svgText, float size);

    void paint (juce::Graphics& g) override;
    void enablementChanged() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    /** Shows the menu; `onResult` receives the chosen item id (0 when dismissed) and is safe
        to call after the pill was deleted. Tests replace it to drive the menu headless. */
    virtual void showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> onResult);

    /** The millisecond counter; tests replace it to control the reopen delay. */
    virtual juce::uint32 now() const;

private:
    void menuResult (int itemId, const juce::StringArray& itemsShown);

    juce::StringArray items;
    int selectedIndex = 0;
    juce::uint32 lastMenuCloseMs = 0;
    std::unique_ptr<juce::Drawable> icon;
    float iconSize = 0.0f;
    juce::Colour iconColour;
    bool mouseOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownPill)
};
