#pragma once

#include "ui/look/DropdownPill.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/VerticalDivider.h"

/** The footer's single row of controls, built left to right at each layout: every control is
    `controlHeight` high and centred, neighbours stand `gapWidth` apart, and a spacer pushes
    what follows it to the right end. Also holds the measures that the footer's control groups
    share, and the pill helpers they all use, so each group builds and sizes its controls
    alike. Message thread.
*/
class FooterRow
{
public:
    /** Height of every control in the row. */
    static constexpr int controlHeight = 28;

    static constexpr float fontHeight = 14.0f;
    static constexpr float iconWidth = 10.0f;
    static constexpr float dotWidth = 6.0f;
    static constexpr float gapWidth = 4.0f;
    static constexpr float dividerWidth = 12.0f;
    static constexpr float dividerVerticalInset = 8.0f;
    static constexpr float dividerHorizontalInset = 4.0f;

    /** The width a pill showing its current item takes: both gaps, the text, the separator,
        the marker and, with an icon (`pillIconWidth` > 0), the icon and its gap. */
    static int pillWidth (const DropdownPill& pill, float pillIconWidth);

    /** Shows an index of the pill's list without running its action; others are left unshown,
        as a menu never offers them. */
    static void showIndex (DropdownPill& pill, int index);

    /** Shows `index` on the pill (unchecked) and makes `action` its menu's choice. */
    static void buildDropdown (DropdownPill& pill, int index, std::function<void (int)> action);

    /** Makes `button` a speaker pill with the toggle state `on`: a speaker icon (muted while
        its mark is off) forming a click zone of its own (`onIconClick`), the rest of the pill
        flipping the state and calling `onToggle`, which the owner sets. */
    static void buildSpeakerPill (ToggleButton& button, bool on);

    /** Appends a control of the given width, after a gap unless it is the first item. */
    void add (juce::Component& control, float width);
    void addPill (DropdownPill& pill, float pillIconWidth);
    void addToggle (ToggleButton& button);
    void addDivider (VerticalDivider& divider);

    /** Takes the room left over, so the controls after it sit at the right end. */
    void addSpacer();

    /** Places every control added within `bounds`. */
    void performLayout (juce::Rectangle<float> bounds);

private:
    void addGap();

    juce::FlexBox flex {juce::FlexBox::Direction::row, juce::FlexBox::Wrap::noWrap,
                        juce::FlexBox::AlignContent::stretch, juce::FlexBox::AlignItems::center,
                        juce::FlexBox::JustifyContent::flexStart};
};
