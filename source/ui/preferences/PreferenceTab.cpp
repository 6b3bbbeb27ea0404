/*
 * Implements the parts every preference page shares: painting the recorded section boxes, cutting
 * rows and sections out of a layout area, and styling labels, combo boxes and slider value boxes
 * from the current theme. The layout helpers cut from the top of a rectangle passed by reference,
 * so a page's `resized` walks one area downward. `addSectionBox` records each box in
 * `sectionBoxes`, which `paint` then draws, so a page clears that list before it lays out again.
 * The font and colour helpers read `Theme` when they are called, so a page re-runs them from
 * `applyThemeColours` after a theme or text-scale change.
 */
#include "ui/preferences/PreferenceTab.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

namespace
{
// Space between a section box's outline and its content. `addSectionBox` adds it on both sides, so
// a box for 60 px of content is 76 px high.
constexpr int sectionPadding = 8;
constexpr float sectionCorner = 4.0f;
// 0x38 is 56 of 255, about 22% opacity, so the fill shows as a faint tint of the outline colour
// behind the controls.
constexpr juce::uint8 sectionFillAlpha = 0x38;
constexpr float pageFontHeight = 14.0f;

juce::Rectangle<int> insetSection (juce::Rectangle<int> box)
{
    return box.reduced (sectionPadding); // never below 0 wide or high
}

juce::Font pageFont()
{
    // The height is scaled by the current text scale on every call, so a style pass after a
    // text-size change picks up the new height: 14 at scale 1, about 18.2 at 1.3.
    return Typography::makeFont (pageFontHeight * Theme::textScale);
}

// Walks depth-first: a component is marked for repaint before its children.
void repaintTree (juce::Component& component)
{
    component.repaint();
    for (auto* child : component.getChildren())
        repaintTree (*child);
}

void setFontIfChanged (juce::Label& label, const juce::Font& font)
{
    // The font is set only when it differs, so repeated theme passes cause no extra repaints.
    if (label.getFont() != font)
    {
        label.setFont (font);
        label.repaint();
    }
}
} // namespace

void PreferenceTab::repaintWindowOf (juce::Component& component)
{
    repaintTree (*component.getTopLevelComponent());
}

void PreferenceTab::paint (juce::Graphics& g)
{
    const auto outline = juce::Colour (Theme::outline);

    for (const auto& box : sectionBoxes)
    {
        // `cutTop` can hand out an empty box from an area that is used up; such a box is skipped
        // rather than drawn as a stray outline.
        if (box.getWidth() <= 0 || box.getHeight() <= 0)
            continue;

        g.setColour (outline.withAlpha (sectionFillAlpha));
        g.fillRoundedRectangle (box.toFloat(), sectionCorner);

        // The stroke rectangle is moved in half a pixel and shrunk by one, so the 1 px line falls
        // on whole pixels inside the box. `jmax` keeps a box 1 px or less from getting a negative
        // size.
        const juce::Rectangle<float> edge ((float) box.getX() + 0.5f, (float) box.getY() + 0.5f,
                                           juce::jmax (0.0f, (float) box.getWidth() - 1.0f),
                                           juce::jmax (0.0f, (float) box.getHeight() - 1.0f));
        g.setColour (outline);
        g.drawRoundedRectangle (edge, sectionCorner, 1.0f);
    }
}

juce::Rectangle<int> PreferenceTab::addSectionBox (juce::Rectangle<int>& area, int contentHeight)
{
    // Padding is counted on both sides before the cut, so 60 px of content asks for 76. `cutTop`
    // clamps that to what is left, and the inset returns the inner 60, or less if the area ran
    // short.
    const auto box = cutTop (area, contentHeight + 2 * sectionPadding);
    sectionBoxes.push_back (box);
    return insetSection (box);
}

juce::Rectangle<int> PreferenceTab::addSectionBoxAt (juce::Rectangle<int> box)
{
    sectionBoxes.push_back (box);
    return insetSection (box);
}

void PreferenceTab::layoutRow (juce::Rectangle<int>& area, juce::Component& label, juce::Component& control,
                               int labelWidth)
{
    auto row = cutTop (area, rowHeight);
    // The label width grows with the text scale but never exceeds the row: `labelWidth` 120 at
    // scale 1.3 gives 156. On a row narrower than that, the label takes all of it and the control
    // gets nothing.
    const auto scaledWidth =
        juce::jmin (row.getWidth(), juce::roundToInt ((float) labelWidth * Theme::textScale));
    label.setBounds (row.removeFromLeft (scaledWidth));
    control.setBounds (row);
}

void PreferenceTab::layoutRows (juce::Rectangle<int>& area, std::initializer_list<Row> rows, int labelWidth)
{
    for (auto row = rows.begin(); row != rows.end(); ++row)
    {
        // Gaps go only between rows, so n rows use n × 30 + (n − 1) × 4 pixels.
        if (row != rows.begin())
            cutTop (area, rowGap);
        layoutRow (area, *row->first, *row->second, labelWidth);
    }
}

juce::Rectangle<int> PreferenceTab::cutTop (juce::Rectangle<int>& area, int amount)
{
    // `jlimit` keeps the cut between 0 and the remaining height: a negative amount cuts nothing,
    // and a too-large one empties the area instead of running past it.
    return area.removeFromTop (juce::jlimit (0, area.getHeight(), amount));
}

void PreferenceTab::setRowLabel (juce::Label& label, const juce::String& text, juce::Component& control)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    control.setTitle (text);
}

void PreferenceTab::setHeading (juce::Label& heading, const juce::String& text)
{
    heading.setText (text, juce::dontSendNotification);
    heading.setJustificationType (juce::Justification::centredLeft);
}

void PreferenceTab::styleComboBox (juce::ComboBox& box, juce::Colour text, juce::Colour background)
{
    box.setColour (juce::ComboBox::textColourId, text);
    box.setColour (juce::ComboBox::arrowColourId, text);
    box.setColour (juce::ComboBox::backgroundColourId, background);
    // Colour 0 is fully transparent, so the box draws no visible outline.
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0));
    box.repaint();
}

void PreferenceTab::styleRowLabel (juce::Label& label)
{
    setFontIfChanged (label, pageFont());
    label.setMinimumHorizontalScale (1.0f);
    label.setColour (juce::Label::textColourId, juce::Colour (Theme::textBright));
}

void PreferenceTab::styleHeading (juce::Label& heading)
{
    setFontIfChanged (heading, Typography::makeBoldFont (pageFontHeight));
    heading.setMinimumHorizontalScale (1.0f);
    heading.setColour (juce::Label::textColourId, juce::Colour (Theme::headingText));
}

void PreferenceTab::styleSliderBox (juce::Slider& slider)
{
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (Theme::textBright));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (Theme::surface));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0));
    slider.repaint();
}
