/*
 * Sizes and builds the footer's pills and lays out its row: each `add` appends a flex item, after
 * a gap item when the row is not empty, and `performLayout` hands the whole list to a JUCE
 * FlexBox.
 */
#include "ui/shell/FooterRow.h"

#include "ui/look/PillStyle.h"
#include "ui/shell/BarIcons.h"

#include <cmath>

namespace
{
const juce::String& dropdownMarker()
{
    static const auto text = juce::String::fromUTF8 ("\xe2\x96\xbe"); // "▾"
    return text;
}
} // namespace

int FooterRow::pillWidth (const DropdownPill& pill, float pillIconWidth)
{
    const auto gap = PillStyle::gap;
    const auto font = PillStyle::boldFont (fontHeight);
    const auto items = pill.getItems();
    const auto index = pill.getSelectedIndex();
    // An index outside the list measures an empty text, leaving only the frame's width.
    const auto text = juce::isPositiveAndBelow (index, items.size()) ? items[index] : juce::String();

    // Four gaps around text and marker plus 1 for the separator; for example, text 40.2 wide,
    // marker 7.5, gap 4 and icon 10 give 40.2 + 7.5 + 16 + 1 + 10 + 4 = 78.7, rounded up to 79.
    auto width = gap + PillStyle::textWidth (font, text) + gap + 1.0f + gap +
                 PillStyle::textWidth (font, dropdownMarker()) + gap;

    if (pillIconWidth > 0.0f)
        width += pillIconWidth + gap;

    return (int) std::ceil (width);
}

void FooterRow::showIndex (DropdownPill& pill, int index)
{
    if (juce::isPositiveAndBelow (index, pill.getItems().size()))
        pill.setSelectedIndex (index);
}

void FooterRow::buildDropdown (DropdownPill& pill, int index, std::function<void (int)> action)
{
    // Unlike `showIndex`, the index is not checked here.
    pill.setSelectedIndex (index);
    pill.onSelect = std::move (action);
}

void FooterRow::buildSpeakerPill (ToggleButton& button, bool on)
{
    button.setLeadingIcon (BarIcons::speaker(), 0.0f, iconWidth);
    button.setTrailingIcon (BarIcons::speakerMuted());
    button.setCustomClick (true);
    button.setSplitIcon (true);
    button.setClickingTogglesState (false);
    // Clearing `onClick` leaves the icon and body callbacks, set by the owner, as the only click
    // actions.
    button.onClick = nullptr;
    button.setToggleState (on, juce::dontSendNotification);
}

void FooterRow::add (juce::Component& control, float width)
{
    // Gaps go only between items: three controls make two gap items, and a spacer counts as an
    // item, so the control after it also gets a gap.
    if (!flex.items.isEmpty())
        addGap();
    flex.items.add (juce::FlexItem (control).withWidth (width).withHeight ((float) controlHeight));
}

void FooterRow::addPill (DropdownPill& pill, float pillIconWidth)
{
    add (pill, (float) pillWidth (pill, pillIconWidth));
}

void FooterRow::addToggle (ToggleButton& button)
{
    add (button, (float) button.getIdealWidth());
}

void FooterRow::addDivider (VerticalDivider& divider)
{
    add (divider, dividerWidth);
}

void FooterRow::addSpacer()
{
    flex.items.add (juce::FlexItem().withFlex (1.0f));
}

void FooterRow::performLayout (juce::Rectangle<float> bounds)
{
    flex.performLayout (bounds);
}

void FooterRow::addGap()
{
    flex.items.add (juce::FlexItem (gapWidth, (float) controlHeight));
}
