/*
 * Builds the guidelines page from a fixed pool of `maxLines` row components, of which only the
 * first `getLineCount()` are shown. Each row holds an enable toggle, a colour swatch, slope and
 * anchor sliders, a label editor and a remove button. Every row control writes straight into
 * `ISpectrumDisplaySettings` by line index as it changes, so edits are live. `refresh` reads the
 * settings back into the visible rows and lays the page out again; it runs after every add, remove
 * and reset, because the lines after a removed one move up. Cancel and Save only cut off colour
 * selectors and slider handlers still under way; the panel restores or stores the values itself.
 */
#include "ui/preferences/RefLinesTab.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

namespace
{
constexpr float refLinesTabPageFontHeight = 14.0f;
constexpr int refLinesTabValueBoxWidth = 46;
constexpr int refLinesTabValueBoxHeight = 20;
constexpr int refLinesTabHeaderHeight = 18;
// Vertical gap after each line's row. It is larger than the shared `rowGap`, so rows sit 38 px
// apart.
constexpr int rowPitchGap = 8;
constexpr int addButtonWidth = 74;
// Headers, the gap below them and "+ Add"; each line adds a row and its gap.
constexpr int fixedContentHeight = 18 + 4 + 30;
// Per-line content height: one row plus its gap. With three lines the section content is 52 + 3 ×
// 38 = 166, and `addSectionBox` adds 16 of padding.
constexpr int contentPerLine = 30 + rowPitchGap;

// Where the headers stand over the row's controls (from the content's left edge).
constexpr int slopeHeaderX = 60;
// These offsets line up with the row's controls. Toggle 26 + gap 4 + swatch 26 + gap 4 puts the
// slope slider at 60. Adding 140 + 4 puts the anchor slider at 204, and another 144 puts the label
// editor at 348.
constexpr int anchorHeaderX = 204;
constexpr int labelHeaderX = 348;
constexpr int headerWidth = 140;

// The row's controls, left to right.
constexpr int toggleWidth = 26;
constexpr int swatchWidth = 26;
constexpr int sliderWidth = 140;
constexpr int controlGap = 4;
constexpr int removeSide = 20;

// The ranges the sliders keep a typed or dragged value in.
constexpr double minSlope = -12.0, maxSlope = 12.0;
constexpr double slopeStep = (double) 0.1f;
constexpr double minAnchorDb = -60.0, maxAnchorDb = 12.0;

/** Cuts `width` (at most what is left) from the left of `area`, then a gap of up to 4. */
juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int width)
{
    // Both cuts are clamped to the remaining width, so a narrow row squeezes the later controls to
    // zero width instead of giving them negative widths.
    auto taken = area.removeFromLeft (juce::jlimit (0, area.getWidth(), width));
    area.removeFromLeft (juce::jmin (controlGap, area.getWidth()));
    return taken;
}

/** A header at x (from the content's left) and width, both cut to the content's width. */
juce::Rectangle<int> headerBounds (juce::Rectangle<int> row, int x, int width)
{
    // The offset is clamped to the row width, and the width to what is left after it. A header
    // that would start past a narrow row's edge becomes zero wide at the right edge.
    const auto left = juce::jmin (x, row.getWidth());
    return {row.getX() + left, row.getY(), juce::jmin (width, row.getWidth() - left), row.getHeight()};
}

void styleValueBox (juce::Slider& slider)
{
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (Theme::textBright));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (Theme::surface));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0));
    slider.repaint();
}

void makePushButton (PillButton& button)
{
    // The pill acts as a plain push button: a click does not flip its toggle state.
    button.setClickingTogglesState (false);
}
} // namespace

//==============================================================================
RefLinesTab::Row::Row() : removeButton ("x", juce::Colour (Theme::textBright), 14.0f)
{
    setComponentID (rowComponentId);
    for (auto* slider : {&slopeSlider, &anchorSlider})
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, refLinesTabValueBoxWidth,
                                 refLinesTabValueBoxHeight);
    }
    slopeSlider.setNumDecimalPlacesToDisplay (1);
    labelEditor.setMultiLine (false);
    // A password character of 0 shows the text as typed.
    labelEditor.setPasswordCharacter (0);
    labelEditor.setJustification (juce::Justification::centredLeft); // level with the value boxes
    makePushButton (removeButton);

    const std::pair<juce::Component*, const char*> titles[] {
        {&enableToggle, "Enabled"}, {&swatch, "Colour"},     {&slopeSlider, "Slope"},
        {&anchorSlider, "Anchor"},  {&labelEditor, "Label"}, {&removeButton, "Remove"}};
    for (const auto& [control, title] : titles)
        control->setTitle (title);

    for (auto* c : std::initializer_list<juce::Component*> {&enableToggle, &swatch, &slopeSlider,
                                                            &anchorSlider, &labelEditor, &removeButton})
        addAndMakeVisible (c);
}

void RefLinesTab::Row::resized()
{
    auto area = getLocalBounds();
    // The remove button is a 20 px square pinned to the row's right edge and centred vertically.
    // It is placed first so the label editor can stop 4 px short of it.
    const auto remove = juce::Rectangle<int> (removeSide, removeSide)
                            .withPosition (getWidth() - removeSide, (getHeight() - removeSide) / 2);
    removeButton.setBounds (remove);

    enableToggle.setBounds (takeLeft (area, toggleWidth));
    swatch.setBounds (takeLeft (area, swatchWidth));
    slopeSlider.setBounds (takeLeft (area, sliderWidth));
    anchorSlider.setBounds (takeLeft (area, sliderWidth));
    // The label editor takes the rest of the row up to the remove button. `jmax` keeps its right
    // edge from falling left of its own x when the row is too narrow.
    labelEditor.setBounds (area.withRight (juce::jmax (area.getX(), remove.getX() - controlGap)));
}

//==============================================================================
RefLinesTab::RefLinesTab (ISpectrumDisplaySettings& settingsToUse)
    : settings (settingsToUse), addButton ("+ Add", juce::Colour (Theme::textBright), 14.0f)
{
    slopeHeader.setText ("Slope dB/oct", juce::dontSendNotification);
    anchorHeader.setText ("Anchor dB", juce::dontSendNotification);
    labelHeader.setText ("Label", juce::dontSendNotification);
    for (auto* header : {&slopeHeader, &anchorHeader, &labelHeader})
        addAndMakeVisible (header);

    for (int i = 0; i < maxLines; ++i)
    {
        // Titles number the lines from 1 for screen readers; the indices used in code start at 0.
        rows[(size_t) i].setTitle ("Guide line " + juce::String (i + 1));
        // Rows are added hidden and `refresh` shows only as many as the settings hold, so the pool
        // itself never grows or shrinks.
        addChildComponent (rows[(size_t) i]);
        // Each row is bound once to its fixed slot index. After a removal, the row in a slot edits
        // whichever line has moved into that slot.
        bindRow (i);
    }

    makePushButton (addButton);
    addButton.setTitle ("+ Add");
    addButton.onClick = [this] { addRow(); };
    addAndMakeVisible (addButton);

    // Fills the visible rows and lays out the page without firing any handler, because `showLine`
    // sets every control with `dontSendNotification`.
    refresh();
}

RefLinesTab::~RefLinesTab() = default;

void RefLinesTab::bindRow (int index)
{
    auto& row = rows[(size_t) index];
    // Each handler reads its own control's current value and writes it to line `index` at once, so
    // the spectrum follows every click, drag and keystroke.
    row.enableToggle.onClick = [this, index, &row]
    { settings.setLineEnabled (index, row.enableToggle.getToggleState()); };
    row.swatch.onColourChanged = [this, index] (juce::Colour colour)
    { settings.setLineColour (index, colour); };

    // The sliders keep a typed value within their range, so the spectrum never gets one beyond.
    row.slopeSlider.setRange (minSlope, maxSlope, slopeStep);
    row.slopeSlider.onValueChange = [this, index, &row]
    { settings.setLineSlope (index, (float) row.slopeSlider.getValue()); };
    row.anchorSlider.setRange (minAnchorDb, maxAnchorDb, 1.0);
    row.anchorSlider.setTextValueSuffix ("dB");
    row.anchorSlider.onValueChange = [this, index, &row]
    { settings.setLineAnchorDb (index, (float) row.anchorSlider.getValue()); };

    // Every keystroke, so the legend follows the typing.
    row.labelEditor.onTextChange = [this, index, &row]
    { settings.setLineLabel (index, row.labelEditor.getText()); };
    row.removeButton.onClick = [this, index] { removeRow (index); };
}

//==============================================================================
void RefLinesTab::refresh()
{
    // The count is read from the settings each time, so visibility follows additions and removals.
    // Rows past the count are hidden and left as they were.
    const auto count = settings.getLineCount();
    for (int i = 0; i < maxLines; ++i)
    {
        rows[(size_t) i].setVisible (i < count);
        if (i < count)
            showLine (i);
    }
    // "+ Add" is disabled once every row of the pool is in use.
    addButton.setEnabled (count < maxLines);
    // `resized` is called directly because the section box's height depends on the line count,
    // even when the page's own size has not changed.
    resized();
}

void RefLinesTab::showLine (int index)
{
    auto& row = rows[(size_t) index];
    row.enableToggle.setToggleState (settings.isLineEnabled (index), juce::dontSendNotification);
    row.slopeSlider.setValue (settings.getLineSlope (index), juce::dontSendNotification);
    row.anchorSlider.setValue (settings.getLineAnchorDb (index), juce::dontSendNotification);
    row.labelEditor.setText (settings.getLineLabel (index), juce::dontSendNotification);
    // The swatch colour is a plain field, so it is set and repainted by hand, and
    // `onColourChanged` does not fire.
    row.swatch.colour = settings.getLineColour (index);
    row.swatch.repaint();
    row.removeButton.setEnabled (true);
}

void RefLinesTab::addRow()
{
    // A negative result from `addLine` means no line was added, so the page stays as it is.
    if (settings.addLine() < 0)
        return;
    refresh();
}

void RefLinesTab::removeRow (int index)
{
    // Keyboard focus is taken from that row's label editor first, so the editor does not keep
    // typing into a slot whose line is about to move or disappear.
    auto& editor = rows[(size_t) juce::jlimit (0, maxLines - 1, index)].labelEditor;
    if (editor.hasKeyboardFocus (true))
        editor.giveAwayKeyboardFocus();

    // The lines after it move up: an open selector would go on colouring another line.
    closeColourSelectors();
    // Selectors are closed before the removal, so no pick lands on a line that has moved into this
    // index.
    settings.removeLine (index);
    refresh();
}

void RefLinesTab::closeColourSelectors()
{
    // A pick still on its way from an open selector would land after the lines changed.
    for (auto& row : rows)
        row.swatch.closeSelector();
}

//==============================================================================
void RefLinesTab::applyThemeColours()
{
    // The headers and label editors use the page font scaled by the text scale, like the row
    // labels of the other pages.
    const auto font = Typography::makeFont (refLinesTabPageFontHeight * Theme::textScale);
    for (auto* header : {&slopeHeader, &anchorHeader, &labelHeader})
    {
        if (header->getFont() != font)
        {
            header->setFont (font);
            header->repaint();
        }
        header->setMinimumHorizontalScale (1.0f);
        header->setColour (juce::Label::textColourId, juce::Colour (Theme::buttonText));
    }

    for (auto& row : rows)
    {
        styleValueBox (row.slopeSlider);
        styleValueBox (row.anchorSlider);
        row.labelEditor.setColour (juce::TextEditor::textColourId, juce::Colour (Theme::textBright));
        row.labelEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (Theme::surface));
        row.labelEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0));
        // Restyles the text already in the editor. The colour ids set above cover only how the
        // editor itself is drawn and text typed later.
        row.labelEditor.applyFontToAllText (font);
        row.labelEditor.applyColourToAllText (juce::Colour (Theme::textBright));
        row.removeButton.colour = juce::Colour (Theme::buttonText);
        row.removeButton.repaint();
    }

    addButton.colour = juce::Colour (Theme::textBright);
    addButton.repaint();
}

void RefLinesTab::revertChanges()
{
    closeColourSelectors();

    // A drag still under way would go on moving its line after the panel put the lines back.
    letGoOfSliders();
}

void RefLinesTab::commitChanges()
{
    // The lines already hold what the sliders show, which "Save" stores; a drag going on
    // would move a line away from the file.
    letGoOfSliders();
}

void RefLinesTab::letGoOfSliders()
{
    // Only the slider handlers are dropped: a drag may still move the thumb, but nothing reaches
    // the settings. The toggle, swatch, label and remove handlers stay bound.
    for (auto& row : rows)
        for (auto* slider : {&row.slopeSlider, &row.anchorSlider})
            slider->onValueChange = nullptr;
}

void RefLinesTab::resetToDefaults()
{
    closeColourSelectors();
    // Selectors close first because the line count may shrink under them.
    const auto& defaults = getDefaultReferenceLines();
    // The count is set before the lines are written, so every default index exists. Each line is
    // then written through the same setters the rows use, and `refresh` shows the result.
    settings.setLineCount ((int) defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i)
        setLine ((int) i, defaults[i]);
    refresh();
}

void RefLinesTab::setLine (int index, const ReferenceLine& line)
{
    settings.setLineEnabled (index, line.enabled);
    settings.setLineSlope (index, line.slopeDbPerOct);
    settings.setLineAnchorDb (index, line.anchorDb);
    settings.setLineColour (index, line.colour);
    settings.setLineLabel (index, line.label);
}

//==============================================================================
void RefLinesTab::resized()
{
    sectionBoxes.clear();
    // The line count is clamped to the pool size, so the section never asks for more rows than
    // exist.
    const auto count = juce::jlimit (0, maxLines, settings.getLineCount());
    auto area = getLocalBounds();
    auto content = addSectionBox (area, fixedContentHeight + contentPerLine * count);

    const auto headerRow = cutTop (content, refLinesTabHeaderHeight);
    slopeHeader.setBounds (headerBounds (headerRow, slopeHeaderX, headerWidth));
    anchorHeader.setBounds (headerBounds (headerRow, anchorHeaderX, headerWidth));
    // The label header is offered the whole row width; `headerBounds` trims it to what is left
    // after its offset.
    labelHeader.setBounds (headerBounds (headerRow, labelHeaderX, headerRow.getWidth()));
    cutTop (content, rowGap);

    for (int i = 0; i < count; ++i)
    {
        rows[(size_t) i].setBounds (cutTop (content, rowHeight));
        cutTop (content, rowPitchGap);
    }

    // "+ Add" sits below the last line and is at most 74 px wide. With no lines, it comes right
    // under the headers and their gap.
    const auto addRowArea = cutTop (content, rowHeight);
    addButton.setBounds (addRowArea.withWidth (juce::jmin (addButtonWidth, addRowArea.getWidth())));
}
