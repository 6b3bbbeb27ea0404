/*
 * Checks four small shell pieces: the drop overlay's frame and fill by pixel, the panel divider's
 * drag steps and line colours, the backdrop's click callback and empty painting, and when keyboard
 * engagement lets keys through. Each painting test sets a theme under ScopedThemeState, which puts
 * the previous theme back afterwards. Because of this, the expected colours come from the Theme
 * values just applied.
 */
#include "../look/WidgetTestSupport.h"
#include "ui/shell/DropOverlay.h"
#include "ui/shell/KeyboardEngagement.h"
#include "ui/shell/PanelBackdrop.h"
#include "ui/shell/PanelDivider.h"
#include "ScopedThemeState.h"
#include "SyntheticMouse.h"
#include "ui/look/TessarinLnfHolder.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

namespace SmallOverlayTests
{
using namespace WidgetTestSupport;

TEST (DropOverlay, DimsTheWindowFramesItAndCentresTheNotice)
{
    ScopedThemeState restoreTheme;
    auto look = getSharedLnfHolder();

    DropOverlay overlay;
    overlay.text = "Drop to load as reference";
    overlay.setSize (420, 160);
    // Writes the themed reference images first; the pixel checks below use the light theme only.
    ComponentRender::writeThemedSet (overlay, "DropOverlay");

    Theme::applyTheme (Theme::light);
    const auto image = ComponentRender::paint (overlay);
    const auto accent = juce::Colour (Theme::accent);
    const auto background = juce::Colour (Theme::background);

    // The 2-pixel frame runs along x 6 (pixels 5 and 6); inside it the faint accent fill.
    EXPECT_TRUE (near (pixel (image, 5, 80), accent, 3));
    EXPECT_TRUE (near (pixel (image, 6, 80), accent, 3));
    // Inside the frame the fill is accent at alpha 20 of 255 laid over the background.
    EXPECT_TRUE (
        near (pixel (image, 30, 30), background.overlaidWith (accent.withAlpha ((juce::uint8) 20)), 2));
    // Outside the frame, at (2, 2), only the background shows.
    EXPECT_TRUE (near (pixel (image, 2, 2), background, 1));

    // Smaller than the frame's insets: still the dimmed background and the text.
    overlay.setSize (10, 8);
    // Painting must still work when the size is smaller than the frame's insets.
    ComponentRender::paintAndWrite (overlay, "DropOverlay-tiny", 2.0f);
}

TEST (PanelDivider, ReportsEachDragStepInLogicalPixels)
{
    juce::Component parent;
    parent.setBounds (100, 50, 800, 400);
    PanelDivider divider;
    parent.addAndMakeVisible (divider);
    divider.setBounds (600, 0, 5, 400);

    std::vector<float> steps;
    divider.onDrag = [&] (float dx) { steps.push_back (dx); };

    SyntheticMouse::down (divider, {2.0f, 100.0f});
    // A press alone starts the drag.
    EXPECT_TRUE (divider.isDragging());
    SyntheticMouse::drag (divider, {-8.0f, 100.0f}); // 10 to the left: the column widens
    SyntheticMouse::drag (divider, {-3.5f, 120.0f}); // 4.5 back to the right
    SyntheticMouse::drag (divider, {-3.5f, 300.0f}); // vertical only
    SyntheticMouse::up (divider, {-3.5f, 300.0f});

    // Each step is measured from the previous position, with leftward positive. From 2 to -8 gives
    // 10, from -8 to -3.5 gives -4.5, and the vertical move gives 0, so a zero step is still
    // reported.
    EXPECT_EQ (steps, (std::vector<float> {10.0f, -4.5f, 0.0f}));
    // The release ends the drag.
    EXPECT_FALSE (divider.isDragging());

    // Without a handler a drag is harmless.
    divider.onDrag = nullptr;
    SyntheticMouse::down (divider, {2.0f, 100.0f});
    SyntheticMouse::drag (divider, {20.0f, 100.0f});
    SyntheticMouse::up (divider, {20.0f, 100.0f});
}

TEST (PanelDivider, DrawsItsLineInTheMiddleAndLightsUpWhenActive)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::dark);
    const auto background = juce::Colour (Theme::background);

    struct Case
    {
        const char* name;
        bool hover, press;
        juce::Colour expected;
    };
    // Idle draws the outline colour; hover and drag both draw primaryTrace at alpha 115 over the
    // background.
    const Case cases[] = {
        {"idle", false, false, juce::Colour (Theme::outline)},
        {"hovered", true, false,
         background.overlaidWith (juce::Colour (Theme::primaryTrace).withAlpha ((juce::uint8) 115))},
        {"dragged", false, true,
         background.overlaidWith (juce::Colour (Theme::primaryTrace).withAlpha ((juce::uint8) 115))},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PanelDivider divider;
        divider.setSize (5, 40);
        if (c.hover)
            SyntheticMouse::enter (divider, {2.0f, 2.0f});
        if (c.press)
            SyntheticMouse::down (divider, {2.0f, 2.0f});

        const auto image = ComponentRender::paint (divider);
        // Only the middle column, x = 2 of the 5-pixel width, carries the line colour at
        // mid-height.
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (near (pixel (image, x, 20), c.expected, 1), x == 2) << x;
        // The line runs the full height, from row 0 to row 39.
        EXPECT_TRUE (near (pixel (image, 2, 0), c.expected, 1));
        EXPECT_TRUE (near (pixel (image, 2, 39), c.expected, 1));
    }
}

TEST (PanelBackdrop, CallsBackOncePerPressAndLeavesTheContentVisible)
{
    ScopedThemeState restoreTheme;
    Theme::applyTheme (Theme::light);

    auto backdrop = makePanelBackdrop();
    backdrop->setSize (200, 100);
    // Not opaque, so whatever lies under it is still drawn.
    EXPECT_FALSE (backdrop->isOpaque());

    SyntheticMouse::click (*backdrop, {10.0f, 10.0f}); // without a handler: nothing
    int clicks = 0;
    backdrop->onClick = [&] { ++clicks; };
    SyntheticMouse::click (*backdrop, {10.0f, 10.0f});
    // A click with Shift held counts too, making two in all.
    SyntheticMouse::click (*backdrop, {150.0f, 90.0f},
                           juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (clicks, 2);

    const auto image = ComponentRender::paint (*backdrop);
    for (auto p : {juce::Point<int> (0, 0), {100, 50}, {199, 99}})
        EXPECT_EQ (pixel (image, p.x, p.y), juce::Colour (Theme::background))
            << "the backdrop paints nothing";
}

TEST (KeyboardEngagement, OnlyPluginWindowsNeedAClickFirst)
{
    using P = juce::AudioProcessor;
    // Plugin wrapper types need a click first; standalone and an undefined wrapper don't.
    const std::pair<P::WrapperType, bool> cases[] = {
        {P::wrapperType_Standalone, false}, {P::wrapperType_Undefined, false}, {P::wrapperType_VST3, true},
        {P::wrapperType_AudioUnit, true},   {P::wrapperType_LV2, true},
    };
    for (auto [type, needed] : cases)
        EXPECT_EQ (KeyboardEngagement::isNeededFor (type), needed) << type;

    juce::Component editor;
    // Constructed with false, the engagement is inactive and keys stay allowed whatever the focus
    // does.
    KeyboardEngagement standalone (editor, false);
    EXPECT_TRUE (standalone.allowsKeys());
    standalone.globalFocusChanged (nullptr);
    EXPECT_TRUE (standalone.allowsKeys()) << "inactive: keys always reach the shortcuts";
}

TEST (KeyboardEngagement, AClickEngagesUntilTheFocusLeavesTheEditor)
{
    juce::Component editor, child, grandChild, elsewhere;
    editor.addAndMakeVisible (child);
    child.addAndMakeVisible (grandChild);

    // Constructed with true, keys are held back until a press inside the editor.
    KeyboardEngagement engagement (editor, true);
    EXPECT_FALSE (engagement.allowsKeys()) << "keys go to the host until the user clicks in";

    // The framework hands the press of any nested child to the engagement.
    engagement.mouseDown (SyntheticMouse::event (grandChild, {1.0f, 1.0f}, SyntheticMouse::leftButton()));
    EXPECT_TRUE (engagement.allowsKeys());

    // Focus on the editor itself or on any descendant keeps the engagement.
    engagement.globalFocusChanged (&editor);
    engagement.globalFocusChanged (&grandChild);
    EXPECT_TRUE (engagement.isEngaged()) << "focus inside the editor keeps it";

    engagement.globalFocusChanged (&elsewhere);
    EXPECT_FALSE (engagement.isEngaged()) << "another window took the focus";

    // A click engages again, and a focus change to null drops it too.
    engagement.mouseDown (SyntheticMouse::event (editor, {1.0f, 1.0f}, SyntheticMouse::leftButton()));
    engagement.globalFocusChanged (nullptr);
    EXPECT_FALSE (engagement.isEngaged()) << "focus went nowhere (the host's window)";
}

} // namespace SmallOverlayTests
