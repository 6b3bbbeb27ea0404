/*
 * Tests ToggleButton through synthetic mouse events, key clicks and pixels read from rendered
 * images. The SplitPill fixture builds a pill with custom clicks and a split icon, and its
 * counters record which of onToggle, onIconClick and onModifierClick fired for each input.
 * triggerClick and the return key deliver their click through the message loop, so those tests
 * pump messages until the expected count appears. Rendering tests apply a theme under
 * ScopedThemeState, add buttons to a Sheet, paint it and compare sampled pixels with theme colours
 * within a tolerance.
 */
#include "MessageLoop.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "WidgetTestSupport.h"
#include "ui/look/Theme.h"
#include "ui/look/ToggleButton.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>

namespace ToggleButtonTests
{
using namespace WidgetTestSupport;

namespace
{
// Modifier sets passed to synthetic clicks; shift and alt count as modifier clicks, and ctrl does
// not.
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);

// A vertical and a horizontal bar: drawn centred in the icon box, they cover different
// pixels, which tells which icon was drawn.
const char* verticalBarIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                              R"(<rect x="4" y="0" width="2" height="10" fill="#000000"/></svg>)";
const char* horizontalBarIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                R"(<rect x="0" y="4" width="10" height="2" fill="#000000"/></svg>)";

/** A split pill as the footer makes its output toggles: custom clicks, the framework's
    toggling off, a speaker icon 10 wide in a 28-high pill (icon zone 26 wide). */
struct SplitPill
{
    // With a 10-wide icon the zone is 26 wide (icon width + 16, as the width table further down
    // also expects), so x 0 to 25 is the icon zone and the body starts at x 26.
    SplitPill()
    {
        button.setBounds (0, 0, 90, 28);
        button.setVisible (true);
        button.setLeadingIcon (speakerIcon, 0.0f, 10.0f);
        button.setCustomClick (true);
        button.setSplitIcon (true);
        // The framework does not toggle the pill; only a body click in the custom path flips it,
        // as the click-zone test checks.
        button.setClickingTogglesState (false);
        // The callbacks capture this, so they keep counting into the object that built them; a
        // SplitPill must stay where it was constructed.
        button.onToggle = [this] { ++toggles; };
        button.onIconClick = [this] { ++iconClicks; };
        button.onModifierClick = [this] { ++modifierClicks; };
    }

    ToggleButton button {"MID", juce::Colours::orange, 14.0f};
    int toggles = 0, iconClicks = 0, modifierClicks = 0;
};
} // namespace

TEST (ToggleButton, SplitPillClickZones)
{
    struct Case
    {
        const char* name;
        float x;
        juce::ModifierKeys keys;
        int toggles, iconClicks, modifierClicks;
    };

    // x 25 is the last icon-zone pixel and x 26 the first body pixel. Shift or alt gives a
    // modifier click in either zone. Ctrl is treated as a plain click, so in the icon zone it
    // counts as an icon click.
    const Case cases[] = {
        {"last pixel of the icon zone", 25.0f, {}, 0, 1, 0},
        {"first pixel past the divider", 26.0f, {}, 1, 0, 0},
        {"far right", 85.0f, {}, 1, 0, 0},
        {"shift in the icon zone", 5.0f, shift, 0, 0, 1},
        {"shift on the body", 60.0f, shift, 0, 0, 1},
        {"alt on the body", 60.0f, alt, 0, 0, 1},
        {"ctrl does not count as a modifier click", 5.0f, ctrl, 0, 1, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new pill for each case starts every counter at zero and the state off.
        SplitPill pill;
        // The x values of the cases depend on this width, so the case stops here if the width is
        // different.
        ASSERT_FLOAT_EQ (pill.button.getIconZoneWidth(), 26.0f);

        // y 14 is the vertical middle of the 28-high pill.
        SyntheticMouse::click (pill.button, {c.x, 14.0f}, c.keys);

        EXPECT_EQ (pill.toggles, c.toggles);
        EXPECT_EQ (pill.iconClicks, c.iconClicks);
        EXPECT_EQ (pill.modifierClicks, c.modifierClicks);
        EXPECT_EQ (pill.button.getToggleState(), c.toggles == 1) << "only a body click flips the state";
    }
}

TEST (ToggleButton, AClickWithoutItsOwnMousePressTakesTheBodyPath)
{
    // The user mutes the output with the speaker zone, then presses the key that clicks the
    // pill: the key must toggle the pill, not mute again from the old press position.
    SplitPill pill;
    SyntheticMouse::click (pill.button, {5.0f, 14.0f});
    ASSERT_EQ (pill.iconClicks, 1);

    // The click arrives through the message loop, so the test waits up to 2000 ms for the toggle.
    // An unchanged icon count shows the earlier icon-zone press was not reused.
    pill.button.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return pill.toggles == 1; }, 2000));
    EXPECT_EQ (pill.iconClicks, 1);
    EXPECT_TRUE (pill.button.getToggleState());

    // The button's own key (return) clicks the same way.
    EXPECT_TRUE (
        static_cast<juce::Component&> (pill.button).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return pill.toggles == 2; }, 2000));
    EXPECT_EQ (pill.iconClicks, 1);

    // A press in the icon zone dragged off the button is no click, and leaves no press
    // behind for the next key click.
    SyntheticMouse::down (pill.button, {5.0f, 14.0f});
    // x 200 lies outside the 90-wide pill, so releasing the button there is no click.
    SyntheticMouse::drag (pill.button, {200.0f, 14.0f});
    SyntheticMouse::up (pill.button, {200.0f, 14.0f});
    EXPECT_EQ (pill.iconClicks, 1);
    EXPECT_EQ (pill.toggles, 2);

    // This key click must take the body path even though the last press was in the icon zone.
    pill.button.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return pill.toggles == 3; }, 2000));
    EXPECT_EQ (pill.iconClicks, 1);
}

TEST (ToggleButton, WithoutCustomClicksTheFrameworkTogglesAndReports)
{
    // Without setCustomClick the framework handles the click and toggles the state.
    ToggleButton button ("HOLD", juce::Colours::orange, 14.0f);
    button.setBounds (0, 0, 60, 28);
    button.setVisible (true);
    int clicks = 0, toggles = 0;
    button.onClick = [&] { ++clicks; };
    button.onToggle = [&] { ++toggles; };

    SyntheticMouse::click (button, {10.0f, 14.0f});
    EXPECT_TRUE (button.getToggleState());
    // With custom clicks off, a shift click is an ordinary click that toggles the state back, not
    // a modifier click.
    SyntheticMouse::click (button, {10.0f, 14.0f}, shift);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (clicks, 2);
    // Framework toggling reports through onClick only; onToggle stays silent.
    EXPECT_EQ (toggles, 0);
}

TEST (ToggleButton, AnOwnerMayDeleteTheButtonFromItsCallback)
{
    auto pill = std::make_unique<SplitPill>();
    bool deleted = false;
    pill->button.onToggle = [&]
    {
        deleted = true;
        pill.reset(); // destroys this closure too: nothing may be touched after it
    };

    // The reference dangles once the callback deletes the pill, so it is only used for the click.
    // The test holds only if the button touches nothing of itself after the callback returns.
    auto& button = pill->button;
    SyntheticMouse::click (button, {60.0f, 14.0f});
    EXPECT_TRUE (deleted);
}

TEST (ToggleButton, AKeyClickPendingWhenTheButtonGoesIsDropped)
{
    int toggles = 0;
    auto pill = std::make_unique<SplitPill>();
    pill->button.onToggle = [&] { ++toggles; };

    // The click is only posted here; deleting the pill before pumping means the message arrives
    // after the button is gone.
    pill->button.triggerClick(); // posted; the editor closes before it is delivered
    pill.reset();
    // Pumping for 50 ms gives the posted click a chance to run; zero toggles shows it was dropped
    // with the button.
    pumpMessagesFor (50);
    EXPECT_EQ (toggles, 0);
}

TEST (ToggleButton, HoverZonesOfASplitPill)
{
    SplitPill pill;
    auto& b = pill.button;
    // -1 means no zone is hovered, which is the state before any mouse event and after the mouse
    // leaves.
    EXPECT_EQ (b.getHoverZone(), -1);

    SyntheticMouse::enter (b, {5.0f, 14.0f});
    EXPECT_EQ (b.getHoverZone(), 0);
    SyntheticMouse::move (b, {25.0f, 14.0f});
    EXPECT_EQ (b.getHoverZone(), 0);
    SyntheticMouse::move (b, {26.0f, 14.0f});
    EXPECT_EQ (b.getHoverZone(), 1);
    // The mouse leaves at x 100, outside the 90-wide pill, which clears the zone.
    SyntheticMouse::exit (b, {100.0f, 14.0f});
    EXPECT_EQ (b.getHoverZone(), -1);

    // Crossing the divider repaints once; moving within a zone does not repaint.
    b.setVisible (true);
    auto& repaints = RepaintCounter::installOn (b);
    SyntheticMouse::enter (b, {5.0f, 14.0f});
    // Counting starts after the enter, so the repaint from entering is not part of the checks
    // below.
    const auto afterEnter = repaints.count;
    SyntheticMouse::move (b, {20.0f, 14.0f});
    EXPECT_EQ (repaints.count, afterEnter);
    // The move from 20 to 30 crosses the divider at 26 and repaints; the move from 30 to 40 stays
    // in the body and does not.
    SyntheticMouse::move (b, {30.0f, 14.0f});
    SyntheticMouse::move (b, {40.0f, 14.0f});
    EXPECT_EQ (repaints.count, afterEnter + 1);

    // The shown state repaints only when it changes.
    b.setShownOn (true);
    // The repeat call changes nothing, so the total rises by 2: one repaint for the divider
    // crossing and one for the first setShownOn.
    b.setShownOn (true);
    EXPECT_EQ (repaints.count, afterEnter + 2);

    // Only a split pill tracks zones.
    ToggleButton plain ("FREEZE", juce::Colours::orange, 14.0f);
    plain.setBounds (0, 0, 60, 28);
    SyntheticMouse::enter (plain, {5.0f, 14.0f});
    // A button that is not split never leaves -1, even with the mouse over it.
    EXPECT_EQ (plain.getHoverZone(), -1);
}

TEST (ToggleButton, OnlyTheHoveredZoneIsHighlighted)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::light);

    Sheet sheet;
    auto& b = sheet.add<ToggleButton> (0, 90, "MID", juce::Colours::orange, 14.0f);
    b.setLeadingIcon (speakerIcon, 0.0f, 10.0f);
    b.setSplitIcon (true);
    sheet.layout (28);
    const auto origin = b.getPosition();

    // Zone 0 is x 0..25, zone 1 from x 26; probe a row below the text (y 24).
    const auto iconZone = origin + juce::Point<int> (14, 24);
    const auto body = origin + juce::Point<int> (70, 24);
    const auto plain = juce::Colour (Theme::background);

    // The hover state draws a highlight; the mouse position below then picks which zone gets it.
    b.setState (juce::Button::buttonOver);
    SyntheticMouse::enter (b, {5.0f, 14.0f});
    auto image = ComponentRender::paint (sheet);
    // A highlighted zone must differ from the background by more than 4, and a plain zone must
    // stay within 1 of it.
    EXPECT_FALSE (near (pixel (image, iconZone.x, iconZone.y), plain, 4));
    EXPECT_TRUE (near (pixel (image, body.x, body.y), plain, 1));

    SyntheticMouse::move (b, {40.0f, 14.0f});
    image = ComponentRender::paint (sheet);
    EXPECT_TRUE (near (pixel (image, iconZone.x, iconZone.y), plain, 1));
    EXPECT_FALSE (near (pixel (image, body.x, body.y), plain, 4));

    // The divider between the zones: one pixel at x = 26, from y 8 to y 20.
    const auto outline = juce::Colour (Theme::outline);
    // y 8 and y 19 lie on the divider; y 21 is just below its end.
    EXPECT_TRUE (near (pixel (image, origin.x + 26, origin.y + 8), outline));
    EXPECT_TRUE (near (pixel (image, origin.x + 26, origin.y + 19), outline));
    EXPECT_FALSE (near (pixel (image, origin.x + 26, origin.y + 21), outline, 4));
}

TEST (ToggleButton, IconColourFollowsTheShownState)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    // A fixed on colour that differs from the theme's colours shows when the icon is drawn in the
    // on colour.
    const auto onColour = juce::Colour (0xffff8000);
    const auto background = juce::Colour (Theme::background);

    struct Case
    {
        const char* name;
        bool on, hovered, enabled;
        juce::Colour expected;
    };

    // A hovered off icon uses buttonText, but a hovered on icon keeps the on colour. A disabled
    // button draws the faint dim colour, textDim blended over the background, even when it is
    // toggled on.
    const Case cases[] = {
        {"off", false, false, true, juce::Colour (Theme::textDim)},
        {"on", true, false, true, onColour},
        {"off and hovered", false, true, true, juce::Colour (Theme::buttonText)},
        {"on and hovered", true, true, true, onColour},
        {"disabled", true, false, false,
         background.overlaidWith (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 0x4C))},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Sheet sheet;
        auto& b = sheet.add<ToggleButton> (0, 28, "", onColour, 14.0f);
        b.setIcon (squareIcon);
        b.setToggleState (c.on, juce::dontSendNotification);
        b.setEnabled (c.enabled);
        sheet.layout (28);
        if (c.hovered)
            b.setState (juce::Button::buttonOver);

        // The sheet is painted at scale 2, so the button's centre doubled is the matching pixel in
        // the image.
        const auto image = ComponentRender::paint (sheet, 2.0f);
        const auto centre = b.getBounds().getCentre() * 2;
        const auto actual = pixel (image, centre.x, centre.y);
        EXPECT_TRUE (near (actual, c.expected)) << describe (actual) << " expected " << describe (c.expected);
    }
}

TEST (ToggleButton, TrailingIconStandsInWhileShownOff)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    const auto onColour = juce::Colour (0xff00ff00);

    Sheet sheet;
    auto& b = sheet.add<ToggleButton> (0, 90, "REF", onColour, 14.0f);
    b.setLeadingIcon (verticalBarIcon, 0.0f, 10.0f);
    b.setTrailingIcon (horizontalBarIcon);
    sheet.layout (28);

    // The icon box is 10 × 10 at x 8, centred vertically (y 9): the vertical bar covers its
    // top middle, the horizontal bar its left middle.
    const auto leadingShown = b.getPosition() + juce::Point<int> (13, 10);
    const auto trailingShown = b.getPosition() + juce::Point<int> (9, 14);
    const auto background = juce::Colour (Theme::background);
    // An icon counts as shown when the sampled pixel differs from the background by more than 8.
    const auto shows = [&] (juce::Point<int> p)
    { return !near (pixel (ComponentRender::paint (sheet), p.x, p.y), background, 8); };

    EXPECT_TRUE (shows (trailingShown)) << "off: the trailing icon";
    EXPECT_FALSE (shows (leadingShown));

    b.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (shows (leadingShown)) << "on: the leading icon";
    EXPECT_FALSE (shows (trailingShown));

    b.setToggleState (false, juce::dontSendNotification);
    // Passing an empty icon removes the trailing icon.
    b.setTrailingIcon ({});
    EXPECT_TRUE (shows (leadingShown)) << "no trailing icon: the leading icon also while off";
    EXPECT_FALSE (shows (trailingShown));
}

TEST (ToggleButton, IdealAndIconZoneWidths)
{
    // Expected widths are this text width plus fixed padding, measured with the same bold 14 font
    // the button is given.
    const auto textWidth = Typography::stringWidth (Typography::makeBoldFont (14.0f), "GHOST");

    struct Case
    {
        const char* name;
        const char* leading;
        float leadingWidth;
        bool split, iconOnly;
        float idealWidth, zoneWidth;
    };

    // Text alone adds 16. An icon-only button is as wide as it is high (28). A leading icon adds
    // its width plus 24. A split icon adds its width plus 33. A width of 0 sizes the icon from the
    // height (20 here), which gives a 36 zone. Icon data that does not parse leaves the text-only
    // width but keeps the 26 zone. Buttons that are not split report a zone width of -1.
    const Case cases[] = {
        {"text only", nullptr, 0.0f, false, false, textWidth + 16.0f, -1.0f},
        {"icon only: the height", nullptr, 0.0f, false, true, 28.0f, -1.0f},
        {"leading icon 6 wide", speakerIcon, 6.0f, false, false, 6.0f + 24.0f + textWidth, -1.0f},
        {"split, icon 10 wide", speakerIcon, 10.0f, true, false, 10.0f + 33.0f + textWidth, 26.0f},
        {"split, icon sized by the height", speakerIcon, 0.0f, true, false, 20.0f + 33.0f + textWidth, 36.0f},
        {"split without a parsed icon", "not xml", 10.0f, true, false, textWidth + 16.0f, 26.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ToggleButton b ("GHOST", juce::Colours::orange, 14.0f);
        b.setSize (100, 28);
        if (c.leading != nullptr)
            b.setLeadingIcon (c.leading, 0.0f, c.leadingWidth);
        if (c.iconOnly)
            b.setIcon (squareIcon);
        b.setSplitIcon (c.split);

        // The ideal width is the fractional sum rounded up.
        EXPECT_EQ (b.getIdealWidth(), (int) std::ceil (c.idealWidth));
        EXPECT_FLOAT_EQ (b.getIconZoneWidth(), c.zoneWidth);
    }
}

TEST (ToggleButton, TextColourFollowsToggleHoverAndEnabled)
{
    ScopedThemeState restoreTheme;
    // A run of "█" fills the text box; an odd count puts the middle inside one glyph.
    const auto block = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x96\x88"), 5);

    struct Case
    {
        const char* name;
        bool on, hovered, enabled;
        // A function instead of a value, so each colour is read after applyTheme has run for the
        // theme under test.
        juce::uint32 (*expected)();
    };
    const Case cases[] = {
        {"off: dim", false, false, true, [] { return Theme::textDim; }},
        {"off and hovered: the button text", false, true, true, [] { return Theme::buttonText; }},
        {"on: the text colour", true, false, true, [] { return Theme::text; }},
        {"on and hovered: still the text colour", true, true, true, [] { return Theme::text; }},
    };

    // Both themes are run so that a colour that matches by chance in one theme cannot pass alone.
    for (auto themeId : {Theme::dark, Theme::light})
    {
        Theme::applyTheme (themeId);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", theme " + juce::String (themeId));
            Sheet sheet;
            // A 20-point run of blocks in a 40-high sheet, so the centre pixel lies inside a
            // glyph.
            auto& b = sheet.add<ToggleButton> (0, 120, block, juce::Colour (0xff3dcc6e), 20.0f);
            b.setToggleState (c.on, juce::dontSendNotification);
            b.setEnabled (c.enabled);
            sheet.layout (40);
            if (c.hovered)
                b.setState (juce::Button::buttonOver);

            const auto image = ComponentRender::paint (sheet, 2.0f);
            const auto centre = b.getBounds().getCentre() * 2;
            const auto expected = juce::Colour (c.expected());
            // The tolerance of 6 allows for blending at glyph edges and for scaling.
            EXPECT_TRUE (near (pixel (image, centre.x, centre.y), expected, 6))
                << describe (pixel (image, centre.x, centre.y)) << " expected " << describe (expected);
        }

        // Disabled: the dim colour, faint, whatever the toggle state.
        Sheet sheet;
        auto& disabled = sheet.add<ToggleButton> (0, 120, block, juce::Colour (0xff3dcc6e), 20.0f);
        disabled.setToggleState (true, juce::dontSendNotification);
        disabled.setEnabled (false);
        sheet.layout (40);
        const auto image = ComponentRender::paint (sheet, 2.0f);
        const auto centre = disabled.getBounds().getCentre() * 2;
        // The same faint blend that the icon test expects for a disabled button.
        const auto faint = juce::Colour (Theme::background)
                               .overlaidWith (juce::Colour (Theme::textDim).withAlpha ((juce::uint8) 0x4C));
        EXPECT_TRUE (near (pixel (image, centre.x, centre.y), faint, 6))
            << describe (pixel (image, centre.x, centre.y));
    }
}

TEST (ToggleButton, ASurfacePillIsFilledAndOutlined)
{
    ScopedThemeState restoreTheme;
    for (auto themeId : {Theme::dark, Theme::light})
    {
        SCOPED_TRACE (themeId);
        Theme::applyTheme (themeId);
        Sheet sheet;
        // Two pills of the same size that differ only in setDrawSurface, so any difference in
        // pixels comes from the surface.
        auto& plain = sheet.add<ToggleButton> (0, 80, "", juce::Colour (0xff3dcc6e), 14.0f);
        auto& surface = sheet.add<ToggleButton> (0, 80, "", juce::Colour (0xff3dcc6e), 14.0f);
        surface.setDrawSurface (true);
        sheet.layout (28);

        const auto image = ComponentRender::paint (sheet);
        const auto background = juce::Colour (Theme::background);
        // A pill without a surface shows the background at its centre and on its top row.
        EXPECT_TRUE (near (pixel (image, plain.getX() + 40, plain.getY() + 14), background));
        EXPECT_TRUE (near (pixel (image, plain.getX() + 40, plain.getY()), background)) << "no outline";
        // The surface pill fills its centre with the theme's surface colour.
        EXPECT_TRUE (
            near (pixel (image, surface.getX() + 40, surface.getY() + 14), juce::Colour (Theme::surface)));
        // The outline runs along the half-pixel rectangle: its top row blends outline and background.
        EXPECT_FALSE (near (pixel (image, surface.getX() + 40, surface.getY()), background, 4));
    }
}

} // namespace ToggleButtonTests
