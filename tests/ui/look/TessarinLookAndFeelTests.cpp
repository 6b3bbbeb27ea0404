/*
 * Tests TessarinLookAndFeel and its shared holder. The holder tests check that every live editor
 * gets the same instance, that it is installed as the framework's default while held, and that it
 * is released with the last editor, so a later editor gets a new instance in the theme of that
 * moment. Other tests read the colour ids for every palette, the text-scaled fonts, the button
 * background and the disabled toggle label. The last test paints a sheet of stock controls in two
 * themes and looks for the theme colours in each control's area. ScopedThemeState puts back the
 * global theme the tests change.
 */
#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ScopedThemeState.h"
#include "StockControlSheet.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

namespace
{
// The comparison is by address, so it is true only when this exact instance is the framework's
// default.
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

} // namespace

// Holders come from a shared pointer. While any holder lives, its look and feel is the default;
// releasing the last one must take it out of that role.
TEST (TessarinLookAndFeel, OneSharedInstanceReleasedWithTheLastEditor)
{
    auto firstEditor = getSharedLnfHolder();
    auto secondEditor = getSharedLnfHolder();

    ASSERT_EQ (firstEditor, secondEditor);
    EXPECT_TRUE (isDefaultLookAndFeel (firstEditor->lookAndFeel));

    // The weak pointer watches the holder without keeping it alive.
    std::weak_ptr<TessarinLnfHolder> watch = firstEditor;
    // Read only while secondEditor still holds the instance: after the second reset this pointer
    // dangles and is not used again.
    const auto* lnf = &firstEditor->lookAndFeel;

    firstEditor.reset();
    EXPECT_FALSE (watch.expired());
    EXPECT_TRUE (isDefaultLookAndFeel (*lnf));

    secondEditor.reset();
    EXPECT_TRUE (watch.expired());
    // After the release, the default is no longer any TessarinLookAndFeel, which shows no instance
    // is left installed.
    EXPECT_EQ (dynamic_cast<TessarinLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (TessarinLookAndFeel, ALaterEditorGetsAFreshInstanceInTheThemeOfThatMoment)
{
    ScopedThemeState restoreTheme;

    Theme::applyTheme (Theme::dark);
    // The shared pointer returned here is a temporary that dies at the end of the statement, so
    // with no other holder the instance is freed at once.
    std::weak_ptr<TessarinLnfHolder> first = getSharedLnfHolder();
    EXPECT_TRUE (first.expired());

    Theme::applyTheme (Theme::light);
    // A new instance is built now, so it must take the light palette rather than keep the dark
    // one.
    const auto later = getSharedLnfHolder();
    EXPECT_EQ (later->lookAndFeel.background, juce::Colour (Theme::getPalette (Theme::light).background));
    EXPECT_EQ (later->lookAndFeel.findColour (juce::Label::textColourId),
               juce::Colour (Theme::getPalette (Theme::light).text));
}

TEST (TessarinLookAndFeel, FieldsAreTransparentUntilThemed)
{
    TessarinLookAndFeel lnf;
    // A freshly built look and feel has all seven colour fields at ARGB 0 until applyThemeColours
    // runs.
    for (auto colour :
         {lnf.background, lnf.grid, lnf.outline, lnf.accent, lnf.text, lnf.textDim, lnf.surface})
        EXPECT_EQ (colour.getARGB(), 0u);
}

TEST (TessarinLookAndFeel, ColourIdsFollowTheThemeInEveryPalette)
{
    ScopedThemeState restoreTheme;
    using namespace juce;
    using Pick = std::function<Colour (const Theme::Palette&)>;
    // slot turns a pointer to one uint32 palette member into a Pick that reads it as a Colour.
    // Derived colours (alpha, brighter) are written as lambdas instead.
    auto slot = [] (uint32 Theme::Palette::*field)
    { return Pick ([field] (auto& p) { return Colour (p.*field); }); };

    const std::pair<int, Pick> table[] {
        {ResizableWindow::backgroundColourId, slot (&Theme::Palette::background)},
        {Slider::thumbColourId, slot (&Theme::Palette::accent)},
        {Slider::trackColourId, slot (&Theme::Palette::outline)},
        {Slider::backgroundColourId, slot (&Theme::Palette::grid)},
        {Slider::textBoxOutlineColourId, [] (auto&) { return Colours::transparentBlack; }},
        {juce::ToggleButton::tickDisabledColourId, slot (&Theme::Palette::textDim)},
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
    // All themes go through the same instance, so each applyThemeColours call must overwrite every
    // id the previous theme set.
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
    // A fixed number pins the dark theme's popup background, which the table above compares only
    // against the framework's own brighter.
    EXPECT_EQ (lnf.findColour (PopupMenu::backgroundColourId).getARGB(), 0xFF1E201Eu);
}

TEST (TessarinLookAndFeel, FontsOfComboBoxesAndPopupMenusFollowTheTextScale)
{
    ScopedThemeState restoreTheme;
    TessarinLookAndFeel lnf;
    juce::ComboBox box;

    // At scale 1.3 a 30-high box gets 20.8, which is the unscaled 16 (seen below) times 1.3, while
    // a 20-high box gets 17. So the box's height also affects the font, not the scale alone. The
    // popup menu font is 17 * 1.3 = 22.1.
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

    // Draws only the background into a clear image and reads the centre pixel. The red passed in
    // never appears; the expected colour is always Theme::buttonFill.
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
    // Highlight brightens by 0.1 whether or not the button is down; being down alone changes
    // nothing.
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
        // Skipping the left 40 pixels leaves the tick box out, so only the label's pixels count.
        return maxAlphaIn (image, {40, 0, 100, 24});
    };

    const auto enabled = labelAlpha();
    toggle.setEnabled (false);
    const auto disabled = labelAlpha();

    // A stem of the label covers nearly whole pixels (how nearly depends on the framework's
    // glyph rasteriser: 255 with JUCE 7, 244 with JUCE 8); the disabled label has half of it.
    EXPECT_GE (enabled, 224);
    // Half the enabled alpha, within 2 for rounding: for example, 244 expects 122, so 120 to 124
    // passes.
    EXPECT_NEAR (disabled, enabled / 2, 2);
}

TEST (TessarinLookAndFeel, StockControlsDrawInTheThemeColours)
{
    ScopedThemeState restoreTheme;
    const auto holder = getSharedLnfHolder();
    StockControls::StockControlSheet sheet;
    using PixelProbes::holds;

    for (auto themeId : {Theme::dark, Theme::light})
    {
        SCOPED_TRACE (themeId);
        Theme::applyTheme (themeId);
        // The sheet is re-themed each time round, so the second theme's colours must replace the
        // first's in every control.
        StockControls::retheme (sheet, holder->lookAndFeel);
        const auto image = ComponentRender::paint (sheet);
        // Theme::accent and the others are read after applyTheme, so they are the colours of the
        // theme being checked.
        const auto accent = juce::Colour (Theme::accent), grid = juce::Colour (Theme::grid);
        const auto surface = juce::Colour (Theme::surface);

        // Linear slider: a grid track, a ramp from the brightened accent, the two-circle thumb.
        const auto linear = sheet.linear.getBounds();
        EXPECT_TRUE (holds (image, linear, grid, 2)) << "the track";
        // Only the left 40 pixels: the value track's bright start is near the slider's left end.
        EXPECT_TRUE (holds (image, linear.withWidth (40), accent.brighter (0.3f), 12))
            << "the value track starts bright";
        EXPECT_TRUE (holds (image, linear, accent.brighter (0.5f), 2)) << "the thumb's ring";
        EXPECT_TRUE (holds (image, linear, accent.darker (0.2f), 2)) << "the thumb's core";

        // Two-value slider: the track and the value track, but no thumbs.
        const auto range = sheet.range.getBounds();
        EXPECT_TRUE (holds (image, range, grid, 2));
        EXPECT_TRUE (holds (image, range, accent, 12));
        // Neither thumb colour appears in the two-value slider, so it draws no thumbs.
        EXPECT_FALSE (holds (image, range, accent.darker (0.2f), 2));
        EXPECT_FALSE (holds (image, range, accent.brighter (0.5f), 2));

        // Rotary: a grid disc with an accent arc and a brightened pointer.
        EXPECT_TRUE (PixelProbes::distance (
                         image.getPixelAt (sheet.rotary.getX() + 30, sheet.rotary.getY() + 45), grid) <= 2)
            << "the disc below its centre";
        EXPECT_TRUE (holds (image, sheet.rotary.getBounds(), accent, 2)) << "the arc";
        EXPECT_TRUE (holds (image, sheet.rotary.getBounds(), accent.brighter (0.5f), 2)) << "the pointer";

        // Tick boxes: grid boxes, the ticked one with an accent tick; the disabled label faint.
        const auto tickBox = sheet.tick.getBounds().withWidth (26);
        EXPECT_TRUE (holds (image, tickBox, grid, 2));
        EXPECT_TRUE (holds (image, tickBox, accent, 8));
        const auto untickedBox = sheet.disabledTick.getBounds().withWidth (26);
        EXPECT_TRUE (holds (image, untickedBox, grid, 2));
        // disabledTick is never ticked, so its box must show no accent tick.
        EXPECT_FALSE (holds (image, untickedBox, accent, 40));

        // Text button: the button fill with its text in the accent colour; combo box and text
        // editor on the surface colour, the editor's selection accent at alpha 0x66.
        EXPECT_TRUE (
            PixelProbes::distance (image.getPixelAt (sheet.button.getX() + 3, sheet.button.getY() + 14),
                                   juce::Colour (Theme::buttonFill)) <= 2);
        EXPECT_TRUE (holds (image, sheet.button.getBounds(), accent, 24)) << "the button's text";
        EXPECT_TRUE (PixelProbes::distance (image.getPixelAt (sheet.combo.getX() + 4, sheet.combo.getY() + 4),
                                            surface) <= 2);
        EXPECT_TRUE (holds (image, sheet.editor.getBounds(), surface, 2));
        // The framework halves the selection's alpha while the editor has no keyboard focus.
        const auto selection = accent.withAlpha ((juce::uint8) 0x66).withMultipliedAlpha (0.5f);
        // The selection is expected as that halved accent laid over the editor's surface colour.
        EXPECT_TRUE (holds (image, sheet.editor.getBounds(), surface.overlaidWith (selection), 3))
            << "the selection";
    }
}
