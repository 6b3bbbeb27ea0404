#include "ComponentRender.h"
#include "ScopedThemeState.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace
{
bool isDefaultLookAndFeel (const juce::LookAndFeel& lnf)
{
    return &juce::LookAndFeel::getDefaultLookAndFeel() == &lnf;
}

/** The highest alpha among the pixels of an area: how strongly something was drawn there. */
int maxAlphaIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int maxAlpha = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    return maxAlpha;
}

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
class StockControlGallery : public juce::Component
{
public:
    StockControlGallery()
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
} // namespace

TEST (TessarinLookAndFeel, OneSharedInstanceReleasedWithTheLastEditor)
{
    auto firstEditor = getSharedLnfHolder();
    auto secondEditor = getSharedLnfHolder();

    ASSERT_EQ (firstEditor, secondEditor);
    EXPECT_TRUE (isDefaultLookAndFeel (firstEditor->lookAndFeel));

    std::weak_ptr<TessarinLnfHolder> watch = firstEditor;
    const auto* lnf = &firstEditor->lookAndFeel;

    firstEditor.reset();
    EXPECT_FALSE (watch.expired());
    EXPECT_TRUE (isDefaultLookAndFeel (*lnf));

    secondEditor.reset();
    EXPECT_TRUE (watch.expired());
    EXPECT_EQ (dynamic_cast<TessarinLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (TessarinLookAndFeel, ALaterEditorGetsAFreshInstanceInTheThemeOfThatMoment)
{
    ScopedThemeState restoreTheme;

    Theme::applyTheme (Theme::dark);
    std::weak_ptr<TessarinLnfHolder> first = getSharedLnfHolder();
    EXPECT_TRUE (first.expired());

    Theme::applyTheme (Theme::light);
    const auto later = getSharedLnfHolder();
    EXPECT_EQ (later->lookAndFeel.background, juce::Colour (Theme::getPalette (Theme::light).background));
    EXPECT_EQ (later->lookAndFeel.findColour (juce::Label::textColourId),
               juce::Colour (Theme::getPalette (Theme::light).text));
}

TEST (TessarinLookAndFeel, FieldsAreTransparentUntilThemed)
{
    TessarinLookAndFeel lnf;
    for (auto colour :
         {lnf.background, lnf.grid, lnf.outline, lnf.accent, lnf.text, lnf.textDim, lnf.surface})
        EXPECT_EQ (colour.getARGB(), 0u);
}

TEST (TessarinLookAndFeel, ColourIdsFollowTheThemeInEveryPalette)
{
    ScopedThemeState restoreTheme;
    using namespace juce;
    using Pick = std::function<Colour (const Theme::Palette&)>;
    auto slot = [] (uint32 Theme::Palette::*field)
    { return Pick ([field] (auto& p) { return Colour (p.*field); }); };

    const std::pair<int, Pick> table[] {
        {ResizableWindow::backgroundColourId, slot (&Theme::Palette::background)},
        {Slider::thumbColourId, slot (&Theme::Palette::accent)},
        {Slider::trackColourId, slot (&Theme::Palette::outline)},
        {Slider::backgroundColourId, slot (&Theme::Palette::grid)},
        {Slider::textBoxOutlineColourId, [] (auto&) { return Colours::transparentBlack; }},
        {ToggleButton::tickDisabledColourId, slot (&Theme::Palette::textDim)},
        {ComboBox::backgroundColourId, slot (&Theme::Palette::surface)},
        {ComboBox::buttonColourId, [] (auto& p) { return Colour (p.accent).withAlpha ((uint8) 0x38); }},
        {ComboBox::arrowColourId, [] (auto& p) { return Colour (p.accent).brighter (0.35f); }},
        {PopupMenu::backgroundColourId, [] (auto& p) { return Colour (p.background).brighter (0.08f); }},
        {PopupMenu::highlightedBackgroundColourId,
         [] (auto& p) { return Colour (p.accent).withAlpha ((uint8) 0x4C); }},
        {AlertWindow::outlineColourId, slot (&Theme::Palette::surface)},
        {TextEditor::highlightColourId, [] (auto& p) { return Colour (p.accent).withAlpha ((uint8) 0x66); }},
        {TextEditor::focusedOutlineColourId, slot (&Theme::Palette::accent)},
        {ListBox::outlineColourId, slot (&Theme::Palette::outline)},
        {TextButton::buttonColourId, slot (&Theme::Palette::accent)},
        {TextButton::textColourOnId, slot (&Theme::Palette::text)},
        // A colour selector in a dark theme must not keep the framework's light grey.
        {ColourSelector::backgroundColourId, slot (&Theme::Palette::surface)},
        {ColourSelector::labelTextColourId, slot (&Theme::Palette::text)},
    };

    TessarinLookAndFeel lnf;
    for (int themeId = 0; themeId < Theme::numThemes; ++themeId)
    {
        Theme::applyTheme (themeId);
        lnf.applyThemeColours();
        const auto& palette = Theme::getPalette (themeId);

        for (const auto& [colourId, expected] : table)
            EXPECT_EQ (lnf.findColour (colourId), expected (palette))
                << "theme " << themeId << ", colour id 0x" << String::toHexString (colourId);
    }

    // Brightening is the framework's, channel by channel: 255 - (255 - c) / 1.08, truncated.
    Theme::applyTheme (Theme::dark);
    lnf.applyThemeColours();
    EXPECT_EQ (lnf.findColour (PopupMenu::backgroundColourId).getARGB(), 0xFF1E201Eu);
}

TEST (TessarinLookAndFeel, FontsOfComboBoxesAndPopupMenusFollowTheTextScale)
{
    ScopedThemeState restoreTheme;
    TessarinLookAndFeel lnf;
    juce::ComboBox box;

    Theme::setTextScale (1.3f);
    box.setSize (100, 20);
    EXPECT_FLOAT_EQ (lnf.getComboBoxFont (box).getHeight(), 17.0f);
    box.setSize (100, 30);
    EXPECT_NEAR (lnf.getComboBoxFont (box).getHeight(), 20.8f, 1.0e-4f);
    EXPECT_NEAR (lnf.getPopupMenuFont().getHeight(), 17.0f * 1.3f, 1.0e-4f);

    Theme::setTextScale (1.0f);
    EXPECT_FLOAT_EQ (lnf.getComboBoxFont (box).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 17.0f);
}

TEST (TessarinLookAndFeel, ButtonBackgroundBrightensOnlyWhenHighlighted)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::balanced);
    TessarinLookAndFeel lnf;
    lnf.applyThemeColours();
    juce::TextButton button;
    button.setSize (60, 24);

    auto centreAfter = [&] (bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, 60, 24, true);
        juce::Graphics g (image);
        lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        return image.getPixelAt (30, 12);
    };

    const auto fill = juce::Colour (Theme::buttonFill);
    EXPECT_EQ (centreAfter (false, false), fill);
    EXPECT_EQ (centreAfter (false, true), fill);
    EXPECT_EQ (centreAfter (true, false), fill.brighter (0.1f));
    EXPECT_EQ (centreAfter (true, true), fill.brighter (0.1f));
}

TEST (TessarinLookAndFeel, DisabledToggleDrawsItsLabelAtHalfOpacity)
{
    const auto holder = getSharedLnfHolder();
    juce::ToggleButton toggle ("Freeze");
    toggle.setSize (140, 24);
    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::white);

    auto labelAlpha = [&]
    {
        juce::Image image (juce::Image::ARGB, 140, 24, true);
        juce::Graphics g (image);
        holder->lookAndFeel.drawToggleButton (g, toggle, false, false);
        return maxAlphaIn (image, {40, 0, 100, 24});
    };

    const auto enabled = labelAlpha();
    toggle.setEnabled (false);
    const auto disabled = labelAlpha();

    EXPECT_GE (enabled, 250);
    EXPECT_NEAR (disabled, enabled / 2, 2);
}

TEST (TessarinLookAndFeel, StockControlsRenderInDarkAndLight)
{
    const auto holder = getSharedLnfHolder();
    StockControlGallery gallery;

    ComponentRender::writeThemedSet (gallery, "look-stock-controls",
                                     [&]
                                     {
                                         holder->lookAndFeel.applyThemeColours();
                                         gallery.sendLookAndFeelChange();
                                         // A text editor keeps the colour its text was typed in; panels
                                         // recolour it too.
                                         gallery.editor.applyColourToAllText (holder->lookAndFeel.text);
                                     });
}
