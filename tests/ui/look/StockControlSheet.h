#pragma once

#include "ui/look/TessarinLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** The framework's stock controls that the panels use, side by side, for drawing through the
    product's look and feel. */
namespace StockControls
{
/** A popup menu as the look and feel draws it, without opening a window. */
class PopupMenuSample : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        auto& lnf = getLookAndFeel();
        lnf.drawPopupMenuBackground (g, getWidth(), getHeight());

        const char* items[] {"Hann", "Blackman-Harris", "Flat Top"};
        auto area = getLocalBounds().reduced (0, 4).withHeight (26);

        for (int i = 0; i < 3; ++i, area.translate (0, 26))
            lnf.drawPopupMenuItem (g, area, false, true, i == 1, i == 0, false, items[i],
                                   i == 2 ? "Ctrl+F" : "", nullptr, nullptr);
    }
};

/** The stock controls the panels use, side by side. */
class StockControlSheet : public juce::Component
{
public:
    StockControlSheet()
    {
        linear.setSliderStyle (juce::Slider::LinearHorizontal);
        linear.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 22);
        linear.setRange (0.0, 1.0);
        linear.setValue (0.62);

        rotary.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        rotary.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        rotary.setValue (0.35);
        rotary.setRange (0.0, 1.0);

        range.setSliderStyle (juce::Slider::TwoValueHorizontal);
        range.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        range.setRange (0.0, 1.0);
        range.setMinAndMaxValues (0.2, 0.7);

        combo.addItemList ({"1/3 octave", "1/6 octave", "Off"}, 1);
        combo.setSelectedId (2);

        editor.setText ("Tessarin -14.0 LUFS");
        editor.setHighlightedRegion ({9, 14});

        tick.setButtonText ("Peak hold");
        tick.setToggleState (true, juce::dontSendNotification);
        disabledTick.setButtonText ("Disabled");
        disabledTick.setEnabled (false);
        button.setButtonText ("SAVE");

        scrollBar.setRangeLimits (0.0, 100.0);
        scrollBar.setCurrentRange (30.0, 25.0);

        for (auto* c : std::initializer_list<juce::Component*> {
                 &linear, &rotary, &range, &combo, &editor, &tick, &disabledTick, &button, &scrollBar, &menu})
            addAndMakeVisible (c);

        setSize (460, 260);
    }

    void resized() override
    {
        linear.setBounds (10, 10, 260, 28);
        range.setBounds (10, 44, 260, 28);
        rotary.setBounds (290, 10, 60, 60);
        combo.setBounds (10, 84, 200, 26);
        editor.setBounds (10, 120, 200, 26);
        tick.setBounds (10, 156, 140, 24);
        disabledTick.setBounds (10, 184, 140, 24);
        button.setBounds (10, 216, 90, 28);
        scrollBar.setBounds (220, 84, 14, 160);
        menu.setBounds (250, 84, 200, 90);
    }

    juce::Slider linear, rotary, range;
    juce::ComboBox combo;
    juce::TextEditor editor;
    juce::ToggleButton tick, disabledTick;
    juce::TextButton button;
    juce::ScrollBar scrollBar {true};
    PopupMenuSample menu;
};

/** Re-themes the sheet as the editor does: the look and feel copies the theme, the controls
    hear of it, and the text editor's typed text takes the new colour. */
inline void retheme (StockControlSheet& sheet, TessarinLookAndFeel& lookAndFeel)
{
    lookAndFeel.applyThemeColours();
    sheet.sendLookAndFeelChange();
    // A text editor keeps the colour its text was typed in; panels recolour it too.
    sheet.editor.applyColourToAllText (lookAndFeel.text);
}
} // namespace StockControls
