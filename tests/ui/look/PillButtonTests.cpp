/*
 * Places PillButtons on a WidgetTestSupport Sheet, paints them through ComponentRender and samples
 * pixels to check fills, text colour, icon placement, translucency over a skin picture and the
 * hovered gradient. Two further tests need no painting: one checks setIcon and the ideal width,
 * the other checks click reporting and toggling. Each painting test applies a theme inside a
 * ScopedThemeState held for the test's length. Expected colours are built by laying a translucent
 * colour over Theme::background, the way the pill's fill blends onto the sheet.
 */
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "WidgetTestSupport.h"
#include "ui/look/PillButton.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>

namespace PillButtonTests
{
using namespace WidgetTestSupport;

TEST (PillButton, FillsFollowTheToggleAndEnabledStates)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    const auto pillColour = juce::Colour (0xff20c0ff);
    const auto background = juce::Colour (Theme::background);

    struct Case
    {
        const char* name;
        bool on, enabled;
        juce::Colour expectedFill;
    };

    // The on fill is the pill's own colour at alpha 0x2E, which is 46 of 255 and about 18%. Both
    // disabled cases expect the bare background, whatever the toggle state.
    const Case cases[] = {
        {"off: the button fill", false, true, juce::Colour (Theme::buttonFill)},
        {"on: its own colour at alpha 0x2E", true, true,
         background.overlaidWith (pillColour.withAlpha ((juce::uint8) 0x2E))},
        {"disabled: no background", false, false, background},
        {"disabled and on: still no background", true, false, background},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Sheet sheet;
        // The pill is 80 wide. The icon test's arithmetic shows that this argument is the width
        // and that layout's argument is the height.
        auto& pill = sheet.add<PillButton> (0, 80, "", pillColour, 13.0f);
        pill.setToggleState (c.on, juce::dontSendNotification);
        pill.setEnabled (c.enabled);
        sheet.layout (28);

        // Painting at 2x as well as 1x catches a fill that covers the pill at one scale only.
        for (auto scale : {1.0f, 2.0f})
        {
            const auto image = ComponentRender::paint (sheet, scale);
            // Logical coordinates are multiplied by the scale to find the same spot in the larger
            // image.
            const auto inside = pill.getBounds().getCentre() * scale;
            const auto actual = pixel (image, inside.x, inside.y);
            EXPECT_TRUE (near (actual, c.expectedFill)) << describe (actual) << " at scale " << scale;
        }
    }
}

TEST (PillButton, FillIsTranslucentWhileASkinPictureShows)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::light);
    // The striped picture sits behind the sheet for the whole test, so the pill's translucent fill
    // shows its stripes through.
    ScopedStripedSkinPicture skin;

    Sheet sheet;
    // Marking the sheet skinned and giving it SkinBackground's content-root ID is the setup under
    // which this test expects the picture to show.
    sheet.skinned = true;
    sheet.setComponentID (SkinBackground::contentRootId);
    auto& pill = sheet.add<PillButton> (0, 80, "", juce::Colours::black, 13.0f);
    sheet.layout (28);
    const auto centre = pill.getBounds().getCentre();

    // Hiding the pill gives the picture's own colour at the very spot the pill covers, which
    // becomes the base for the expected blend.
    pill.setVisible (false);
    const auto picture = pixel (ComponentRender::paint (sheet), centre.x, centre.y);
    pill.setVisible (true);
    const auto actual = pixel (ComponentRender::paint (sheet), centre.x, centre.y);

    // The fill's alpha 255 becomes 140 (255 × 0.55, rounded).
    const auto expected =
        picture.overlaidWith (juce::Colour (Theme::buttonFill).withAlpha ((juce::uint8) 140));
    EXPECT_TRUE (near (actual, expected)) << describe (actual) << " expected " << describe (expected);
    // This would fail if the pill painted its opaque fill regardless of the skin.
    EXPECT_FALSE (near (actual, juce::Colour (Theme::buttonFill), 8));
}

TEST (PillButton, TextColourShowsTheState)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::light);
    const auto pillColour = juce::Colour (0xffc02020);

    // A run of "█" fills most of the text box; an odd count puts the middle inside one glyph
    // (neighbouring glyphs overlap at their edges).
    const auto block = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x96\x88"), 5);

    struct Case
    {
        const char* name;
        bool on, enabled;
        juce::Colour expected;
    };

    const auto background = juce::Colour (Theme::background);
    const Case cases[] = {
        {"off: the pill's colour", false, true, pillColour},
        {"on: the bright text colour", true, true, juce::Colour (Theme::textBright)},
        {"disabled: the pill's colour, faint", false, false,
         background.overlaidWith (pillColour.withAlpha ((juce::uint8) 0x4C))},
        {"disabled and on: still the bright text colour", true, false, juce::Colour (Theme::textBright)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Sheet sheet;
        // A 20-point run of blocks in a pill 120 wide and 40 high leaves the centre pixel inside a
        // glyph rather than on the fill.
        auto& pill = sheet.add<PillButton> (0, 120, block, pillColour, 20.0f);
        pill.setToggleState (c.on, juce::dontSendNotification);
        pill.setEnabled (c.enabled);
        sheet.layout (40);

        // At 2x the centre falls well inside the glyph, away from its anti-aliased edges.
        const auto image = ComponentRender::paint (sheet, 2.0f);
        const auto centre = pill.getBounds().getCentre() * 2;
        const auto actual = pixel (image, centre.x, centre.y);
        EXPECT_TRUE (near (actual, c.expected, 6))
            << describe (actual) << " expected " << describe (c.expected);
    }
}

TEST (PillButton, IconOfA28PixelPillSitsInACentred12PixelBox)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    const auto pillColour = juce::Colour (0xff00ff00);

    Sheet sheet;
    auto& pill = sheet.add<PillButton> (0, 60, "ICON", pillColour, 13.0f);
    pill.setIcon (squareIcon);
    sheet.layout (28);
    // With an icon the ideal width is 28, whatever the 4-letter text would need.
    EXPECT_EQ (pill.getIdealWidth(), 28);

    const auto image = ComponentRender::paint (sheet, 1.0f);
    const auto origin = pill.getPosition();
    const auto box = juce::Rectangle<int> (24, 8, 12, 12) + origin; // (60 - 12) / 2, (28 - 12) / 2

    // The bottom-right corner is exclusive, so one pixel is taken off it to stay inside the box.
    for (auto p : {box.getTopLeft(), box.getBottomRight() - juce::Point<int> (1, 1), box.getCentre()})
        EXPECT_TRUE (near (pixel (image, p.x, p.y), pillColour)) << p.toString();

    // These are the first pixels outside the box: left of its top-left corner, and the exclusive
    // top-right and bottom-left corners. A tolerance of 40 keeps anti-aliased edges from matching.
    for (auto p : {box.getTopLeft() - juce::Point<int> (1, 0), box.getTopRight(), box.getBottomLeft()})
        EXPECT_FALSE (near (pixel (image, p.x, p.y), pillColour, 40)) << p.toString();

    // A later disabled paint recolours the icon from the colour it was last drawn in.
    pill.setEnabled (false);
    // The 0x4C alpha is 76 of 255, about 30%, the same faint level the disabled text uses.
    const auto faint = ComponentRender::paint (sheet, 1.0f);
    const auto expected =
        juce::Colour (Theme::background).overlaidWith (pillColour.withAlpha ((juce::uint8) 0x4C));
    EXPECT_TRUE (near (pixel (faint, box.getCentreX(), box.getCentreY()), expected));
}

TEST (PillButton, SetIconKeepsOrDropsTheIconByWhatTheTextIs)
{
    PillButton pill ("TEXT", juce::Colours::white, 13.0f);
    pill.setSize (40, 28);

    pill.setIcon (squareIcon);
    EXPECT_TRUE (pill.hasIcon());

    // The unparsable string leaves the square icon from the previous call in place.
    pill.setIcon ("not xml at all <");
    EXPECT_TRUE (pill.hasIcon()) << "text that is not XML keeps the icon";

    pill.setIcon ("<note>xml, but not a drawing</note>");
    EXPECT_FALSE (pill.hasIcon()) << "XML that is not SVG returns the button to its text";

    const auto textWidth = Typography::stringWidth (Typography::makeBoldFont (13.0f), "TEXT");
    // 16 is added to the bold text width before rounding up. For example, a text width of 30.2
    // gives ceil(46.2) = 47.
    EXPECT_EQ (pill.getIdealWidth(), (int) std::ceil (textWidth + 16.0f));
}

TEST (PillButton, ClicksReportButDoNotToggleUnlessAsked)
{
    PillButton pill ("CAL", juce::Colours::white, 13.0f);
    pill.setBounds (0, 0, 60, 28);
    pill.setVisible (true);
    int clicks = 0;
    pill.onClick = [&] { ++clicks; };

    SyntheticMouse::click (pill, {10.0f, 10.0f});
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (pill.getToggleState());
    // The pill is toggleable, yet the click above left it off until setClickingTogglesState is
    // called.
    EXPECT_TRUE (pill.isToggleable());

    pill.setClickingTogglesState (true);
    SyntheticMouse::click (pill, {10.0f, 10.0f});
    EXPECT_TRUE (pill.getToggleState());

    // A press dragged off the pill is cancelled.
    SyntheticMouse::down (pill, {10.0f, 10.0f});
    SyntheticMouse::drag (pill, {100.0f, 10.0f});
    SyntheticMouse::up (pill, {100.0f, 10.0f});
    EXPECT_EQ (clicks, 2);
}

TEST (PillButton, HoveredFillRunsFromBrighterAtTheTopToDarkerAtTheBottom)
{
    ScopedThemeState restoreTheme;
    for (auto themeId : {Theme::dark, Theme::light})
        for (auto on : {false, true})
        {
            SCOPED_TRACE (juce::String ("theme ") + juce::String (themeId) + (on ? ", on" : ", off"));
            Theme::applyTheme (themeId);
            const auto pillColour = juce::Colour (0xff20c0ff);
            Sheet sheet;
            auto& pill = sheet.add<PillButton> (0, 80, "", pillColour, 13.0f);
            pill.setToggleState (on, juce::dontSendNotification);
            // Forcing buttonOver gives the hovered look without moving a mouse over the pill.
            pill.setState (juce::Button::buttonOver);
            sheet.layout (28);

            // The fill B over the background, then brightened and darkened as a vertical ramp.
            const auto background = juce::Colour (Theme::background);
            const auto fill =
                on ? pillColour.withAlpha ((juce::uint8) 0x2E) : juce::Colour (Theme::buttonFill);
            const auto lifted = fill.brighter (0.1f);
            const auto top = lifted.brighter (0.06f), bottom = lifted.darker (0.14f);
            // Rows 2 and 25: their centres lie 2.5 and 25.5 pixels down a ramp of 27.
            const auto ramp = [&] (float y)
            { return background.overlaidWith (top.interpolatedWith (bottom, y / 27.0f)); };

            // The default scale is used here, so the image rows match the pill's logical rows one
            // to one.
            const auto image = ComponentRender::paint (sheet);
            const auto x = pill.getBounds().getCentreX();
            const auto y = pill.getY();
            EXPECT_TRUE (near (pixel (image, x, y + 2), ramp (2.5f), 3))
                << describe (pixel (image, x, y + 2));
            EXPECT_TRUE (near (pixel (image, x, y + 25), ramp (25.5f), 3))
                << describe (pixel (image, x, y + 25));
        }
}

} // namespace PillButtonTests
