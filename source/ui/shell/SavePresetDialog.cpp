/*
 * Builds the save-name dialog from a text field and two pill buttons; Return, Escape and both
 * buttons end in `submit` or `cancel`, and both of those end in `finish`. `layoutBox` carves the
 * same rows for `resized` and `paint`, so the field and buttons line up with the painted title,
 * prompt and refusal text. The `dismissed` flag makes every path after the first `finish` do
 * nothing. A refusal stays shown until the next edit in the field.
 */
#include "ui/shell/SavePresetDialog.h"

#include "core/PresetManager.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

namespace
{
constexpr float savePresetDialogButtonFontHeight = 14.0f;
constexpr float savePresetDialogTitleFontHeight = 15.0f;
constexpr float promptFontHeight = 13.0f;
constexpr float fieldFontHeight = 14.0f;
constexpr float refusalFontHeight = 12.0f;

constexpr int padding = 16;
constexpr int savePresetDialogTitleHeight = 20;
constexpr int savePresetDialogLineHeight = 16;
constexpr int fieldHeight = 28;
constexpr int savePresetDialogRowGap = 6;
constexpr int buttonGap = 8;
constexpr float boxCorner = 6.0f;

// The layer over the editor while the box is open.
constexpr float dimLayerAlpha = 0.6f;

struct BoxRows
{
    juce::Rectangle<int> title, prompt, field, refusal, buttons;
};

// Splits the box from the top into title, prompt, field and refusal line, 6 px apart inside 16 px
// of padding, and gives the buttons the bottom 28 px; for the 176 px box that is 144 px inside,
// 20+6+16+6+28+6+16 = 98 px used from the top, and the buttons sit in the last 28 of the remaining
// 46.
BoxRows layoutBox (juce::Rectangle<int> box)
{
    auto area = box.reduced (padding);
    BoxRows rows;
    rows.title = area.removeFromTop (savePresetDialogTitleHeight);
    area.removeFromTop (savePresetDialogRowGap);
    rows.prompt = area.removeFromTop (savePresetDialogLineHeight);
    area.removeFromTop (savePresetDialogRowGap);
    rows.field = area.removeFromTop (fieldHeight);
    area.removeFromTop (savePresetDialogRowGap);
    rows.refusal = area.removeFromTop (savePresetDialogLineHeight);
    rows.buttons = area.removeFromBottom (fieldHeight);
    return rows;
}
} // namespace

SavePresetDialog::SavePresetDialog (const juce::String& currentPresetName)
    : nameEditor ("name")
    , saveButton ("Save", juce::Colour (Theme::buttonText), savePresetDialogButtonFontHeight)
    , cancelButton ("Cancel", juce::Colour (Theme::buttonText), savePresetDialogButtonFontHeight)
{
    setWantsKeyboardFocus (true);

    nameEditor.setMultiLine (false);
    nameEditor.setReturnKeyStartsNewLine (false);
    // The defaults' name is not offered as a starting value, because `checkName` would refuse it.
    nameEditor.setText (currentPresetName == PresetManager::initName ? juce::String() : currentPresetName,
                        false);
    // The field handles Return and Escape itself while it has the focus; `keyPressed` covers them
    // while the dialog itself has it.
    nameEditor.onReturnKey = [this] { submit(); };
    nameEditor.onEscapeKey = [this] { cancel(); };
    // Any edit clears a shown refusal; the early return avoids a repaint while none is shown.
    nameEditor.onTextChange = [this]
    {
        if (refusal.isEmpty())
            return;
        refusal.clear();
        repaint();
    };
    addAndMakeVisible (nameEditor);

    for (auto* button : {&saveButton, &cancelButton})
    {
        // The pills act as plain push buttons, not toggles.
        button->setClickingTogglesState (false);
        addAndMakeVisible (*button);
    }
    saveButton.onClick = [this] { submit(); };
    cancelButton.onClick = [this] { cancel(); };

    // Applies the field's font and colours once at construction, the same way a later look change
    // does.
    lookAndFeelChanged();
}

SavePresetDialog::~SavePresetDialog() = default;

juce::String SavePresetDialog::checkName (const juce::String& typedName)
{
    // Tests run in order, blank, then nothing left after `makeLegalName`, then the reserved name,
    // and the first that fails gives the message; for example "   " is refused as blank before any
    // other test.
    if (typedName.trim().isEmpty())
        return "Type a name for the preset.";

    const auto legalName = PresetManager::makeLegalName (typedName);
    if (legalName.isEmpty())
        return "Use letters or digits in the name.";

    // "Init" stands for the defaults and has no file; a preset of that name (in any case, as
    // file systems that ignore case would store it) could never be told apart from them.
    if (legalName.equalsIgnoreCase (PresetManager::initName))
        return "\"Init\" is reserved for the defaults.";

    return {};
}

void SavePresetDialog::submit()
{
    // Once dismissed, a late Return press or click does nothing.
    if (dismissed)
        return;

    const auto typed = nameEditor.getText();
    // A refusal leaves the dialog open and only repaints, so the reason appears in its row.
    refusal = checkName (typed);
    if (refusal.isNotEmpty())
    {
        repaint();
        return;
    }

    // `onSave` may delete the dialog; the safe pointer tells whether `finish` can still run on it
    // afterwards.
    juce::Component::SafePointer<SavePresetDialog> self (this);
    if (onSave)
        onSave (typed.trim());

    if (self != nullptr)
        finish();
}

void SavePresetDialog::cancel()
{
    if (!dismissed)
        finish();
}

void SavePresetDialog::finish()
{
    // The flag is set first, so `focusNameField`, reached through `visibilityChanged` when the
    // dialog is hidden, does nothing, and a second `submit` or `cancel` is ignored.
    dismissed = true;
    setVisible (false);

    if (onDismissed)
        onDismissed();
}

//==============================================================================
juce::Rectangle<int> SavePresetDialog::getBoxBounds() const
{
    // A fixed 340 by 176 box centred in the dialog; it keeps that size even when the dialog is
    // smaller.
    return getLocalBounds().withSizeKeepingCentre (boxWidth, boxHeight);
}

void SavePresetDialog::resized()
{
    const auto rows = layoutBox (getBoxBounds());
    nameEditor.setBounds (rows.field);

    auto buttons = rows.buttons;
    // Buttons are placed from the right: Save at the far right, then an 8 px gap, then Cancel to
    // its left, each at its ideal width.
    saveButton.setBounds (buttons.removeFromRight (saveButton.getIdealWidth()));
    buttons.removeFromRight (buttonGap);
    cancelButton.setBounds (buttons.removeFromRight (cancelButton.getIdealWidth()));
}

void SavePresetDialog::paint (juce::Graphics& g)
{
    // The dim layer fills the whole dialog, and the box is drawn over it.
    g.fillAll (juce::Colour (Theme::background).withAlpha (dimLayerAlpha));

    const auto box = getBoxBounds();
    const auto rows = layoutBox (box);

    g.setColour (juce::Colour (Theme::surface));
    g.fillRoundedRectangle (box.toFloat(), boxCorner);
    g.setColour (juce::Colour (Theme::outline));
    // The outline is inset by half a pixel so that its 1 px stroke falls on whole pixels inside
    // the fill.
    g.drawRoundedRectangle (box.toFloat().reduced (0.5f), boxCorner, 1.0f);

    g.setColour (juce::Colour (Theme::textBright));
    g.setFont (Typography::makeBoldFont (savePresetDialogTitleFontHeight));
    g.drawText ("Save Preset", rows.title, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (Theme::text));
    g.setFont (Typography::makeFont (promptFontHeight * Theme::textScale));
    g.drawText ("Enter preset name:", rows.prompt, juce::Justification::centredLeft, true);

    if (refusal.isNotEmpty())
    {
        g.setColour (juce::Colour (Theme::accent));
        g.setFont (Typography::makeBoldFont (refusalFontHeight));
        // Kept to one line with no horizontal squeezing, so a reason too long for the row is cut
        // short rather than wrapped into the buttons.
        g.drawFittedText (refusal, rows.refusal, juce::Justification::centredLeft, 1, 1.0f);
    }
}

bool SavePresetDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        submit();
        return true;
    }

    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }

    // Other keys are left for the parent.
    return false;
}

void SavePresetDialog::lookAndFeelChanged()
{
    // The field keeps the colour and font its text was typed in unless told again.
    nameEditor.setFont (Typography::makeFont (fieldFontHeight * Theme::textScale));
    nameEditor.applyFontToAllText (nameEditor.getFont());
    // Without pinning the colour on the field, so that the next look change reaches it too.
    nameEditor.applyColourToAllText (getLookAndFeel().findColour (juce::TextEditor::textColourId), false);

    for (auto* button : {&saveButton, &cancelButton})
    {
        // The buttons take the theme's button text colour again after each look change.
        button->colour = juce::Colour (Theme::buttonText);
        button->repaint();
    }
    repaint();
}

//==============================================================================
void SavePresetDialog::visibilityChanged()
{
    // Focus is attempted both when the dialog is shown and when it gets a parent, since either can
    // happen last.
    focusNameField();
}

void SavePresetDialog::parentHierarchyChanged()
{
    focusNameField();
}

void SavePresetDialog::focusNameField()
{
    // There is nothing to focus before the dialog is on screen or after it has closed.
    if (!isShowing() || dismissed)
        return;

    nameEditor.grabKeyboardFocus();
    // Selecting the whole prefilled name lets the first keystroke replace it.
    nameEditor.selectAll();
}
