/*
 * Builds gallery sheets that show one widget per visual state, for pill buttons, toggle buttons,
 * dropdown pills and the stock controls. Each sheet goes to gallery.themedSet twice: once over the
 * plain theme background and once over a striped skin picture. States are forced directly, through
 * setState, toggle state, the enabled flag and synthetic mouse entry, rather than by real
 * interaction. Every render also passes a retheme callback; for the widget sheets it only
 * repaints, since colours are read at paint time.
 */
#include "Gallery.h"
#include "StockControlSheet.h"
#include "SyntheticMouse.h"
#include "WidgetTestSupport.h"
#include "ui/look/DropdownPill.h"
#include "ui/look/PillButton.h"
#include "ui/look/Theme.h"
#include "ui/look/ToggleButton.h"

// Every state of the shared widgets side by side, in both themes and over a skin picture.

namespace WidgetGallery
{
using namespace WidgetTestSupport;

namespace
{
/** One pill per state in a row of its own width. */
void fillStateSheet (Sheet& sheet, int row, const juce::String& suffix, bool withIcon)
{
    // Adds a pill to the given row, 28 wide when it shows only an icon and 96 wide otherwise, and
    // returns it so the caller can force a state on the new pill.
    const auto make = [&] (const juce::String& text) -> PillButton&
    {
        auto& pill = sheet.add<PillButton> (row, withIcon ? 28 : 96, text + suffix,
                                            juce::Colour (Theme::buttonText), 13.0f);
        if (withIcon)
            pill.setIcon (speakerIcon);
        return pill;
    };

    // Each label names the state its pill is forced into: ONHOV is toggled on and hovered, and
    // OFFON is toggled on and disabled.
    make ("NORMAL");
    make ("HOVER").setState (juce::Button::buttonOver);
    make ("DOWN").setState (juce::Button::buttonDown);
    make ("ON").setToggleState (true, juce::dontSendNotification);
    auto& onHover = make ("ONHOV");
    onHover.setToggleState (true, juce::dontSendNotification);
    onHover.setState (juce::Button::buttonOver);
    make ("OFF").setEnabled (false);
    auto& disabledOn = make ("OFFON");
    disabledOn.setToggleState (true, juce::dontSendNotification);
    disabledOn.setEnabled (false);
}
} // namespace

GALLERY_RENDER (look, PillButtonStates)
{
    Sheet sheet;
    fillStateSheet (sheet, 0, "", false);
    fillStateSheet (sheet, 1, "", true);
    // layout must run after every add, because it places the widgets row by row and sizes the
    // sheet around them; rows here are 28 high.
    sheet.layout (28);

    // Colours are read at paint time, so a theme change needs only a repaint.
    const auto retheme = [&]
    {
        sheet.repaint();
        for (auto* c : sheet.getChildren())
            c->repaint();
    };
    gallery.themedSet (sheet, "", retheme);

    // The striped picture exists only for the rest of this scope. skinned makes Sheet paint it
    // behind the widgets, and the component ID marks the sheet as SkinBackground's content root.
    ScopedStripedSkinPicture skin;
    sheet.skinned = true;
    sheet.setComponentID (SkinBackground::contentRootId);
    gallery.themedSet (sheet, "skin", retheme);
}

GALLERY_RENDER (look, ToggleButtonStates)
{
    Sheet sheet;
    const auto accent = juce::Colour (0xff3dcc6e);

    // Builds one row of toggle states. A non-null icon widens each button from 80 to 96 and
    // becomes its leading icon. split adds the muted trailing icon, a split icon and custom click
    // handling.
    const auto textRow = [&] (int row, const char* icon, float iconWidth, bool split)
    {
        const auto make = [&] (const char* label) -> ToggleButton&
        {
            auto& b = sheet.add<ToggleButton> (row, icon == nullptr ? 80 : 96, label, accent, 14.0f);
            if (icon != nullptr)
                b.setLeadingIcon (icon, 0.0f, iconWidth);
            if (split)
            {
                b.setTrailingIcon (mutedIcon);
                b.setSplitIcon (true);
                b.setCustomClick (true);
            }
            return b;
        };

        make ("OFF");
        make ("HOVER").setState (juce::Button::buttonOver);
        auto& on = make ("ON");
        on.setToggleState (true, juce::dontSendNotification);
        // ON rows set setShownOn together with the toggle state. The MUTED button below is toggled
        // on without it, which its own comment calls output off.
        on.setShownOn (true);
        auto& onHover = make ("ONHOV");
        onHover.setToggleState (true, juce::dontSendNotification);
        onHover.setShownOn (true);
        onHover.setState (juce::Button::buttonOver);
        auto& disabled = make ("DIS");
        disabled.setToggleState (true, juce::dontSendNotification);
        disabled.setEnabled (false);

        if (split)
        {
            // The two ZONE buttons are hovered at x 4 and x 60 of a 96-wide button, labelled zone
            // 0 and zone 1.
            auto& zone0 = make ("ZONE0");
            zone0.setState (juce::Button::buttonOver);
            SyntheticMouse::enter (zone0, {4.0f, 14.0f});
            auto& zone1 = make ("ZONE1");
            zone1.setState (juce::Button::buttonOver);
            SyntheticMouse::enter (zone1, {60.0f, 14.0f});
            auto& muted = make ("MUTED");
            muted.setToggleState (true, juce::dontSendNotification); // toggle on, output off
        }
    };

    textRow (0, nullptr, 0.0f, false);
    textRow (1, stripesIcon, 6.0f, false);
    textRow (2, speakerIcon, 10.0f, true);

    for (auto [label, surface] : {std::pair {"SURF", true}, std::pair {"SURFON", true}})
    {
        auto& b = sheet.add<ToggleButton> (3, 80, label, accent, 14.0f);
        b.setDrawSurface (surface);
        // Only the button labelled SURFON is toggled on.
        b.setToggleState (juce::String (label) == "SURFON", juce::dontSendNotification);
    }
    // Two icon-only 28-wide buttons, one off and one on, close the fourth row.
    for (auto on : {false, true})
    {
        auto& b = sheet.add<ToggleButton> (3, 28, "", accent, 14.0f);
        b.setIcon (stripesIcon);
        b.setToggleState (on, juce::dontSendNotification);
    }
    sheet.layout (28);

    const auto retheme = [&]
    {
        for (auto* c : sheet.getChildren())
            c->repaint();
    };
    gallery.themedSet (sheet, "", retheme);

    ScopedStripedSkinPicture skin;
    sheet.skinned = true;
    sheet.setComponentID (SkinBackground::contentRootId);
    gallery.themedSet (sheet, "skin", retheme);
}

GALLERY_RENDER (look, DropdownPillStates)
{
    Sheet sheet;
    const auto accent = juce::Colour (0xff4c8bd8);
    const juce::StringArray items {"SPEC ", "SCOPE", "WTF  "};

    auto& normal = sheet.add<DropdownPill> (0, 110, items, accent);
    auto& hovered = sheet.add<DropdownPill> (0, 110, items, accent);
    // The second pill is hovered through a synthetic mouse entry and also has the second item
    // selected.
    SyntheticMouse::enter (hovered, {5.0f, 5.0f});
    hovered.setSelectedIndex (1);
    auto& disabled = sheet.add<DropdownPill> (0, 110, items, accent);
    disabled.setEnabled (false);
    auto& outOfRange = sheet.add<DropdownPill> (0, 110, items, accent);
    // Index 7 lies outside the three items, so the gallery shows what the pill draws for an
    // out-of-range selection.
    outOfRange.setSelectedIndex (7);

    auto& withIcon = sheet.add<DropdownPill> (1, 120, items, accent);
    withIcon.setIcon (stripesIcon, 10.0f);
    withIcon.setSelectedIndex (2);
    auto& iconHover = sheet.add<DropdownPill> (1, 120, items, accent);
    iconHover.setIcon (stripesIcon, 10.0f);
    SyntheticMouse::enter (iconHover, {5.0f, 5.0f});
    auto& iconDisabled = sheet.add<DropdownPill> (1, 120, items, accent);
    iconDisabled.setIcon (stripesIcon, 0.0f);
    iconDisabled.setEnabled (false);
    // A 64-wide pill with a single five-character item shows how text fits a narrow pill.
    auto& narrow = sheet.add<DropdownPill> (1, 64, juce::StringArray {"65536"}, accent);
    // normal and narrow need no further setup, so ignoreUnused silences the unused-reference
    // warnings for them.
    juce::ignoreUnused (normal, narrow);
    // Dropdown rows are 20 high, shorter than the 28 used by the button sheets.
    sheet.layout (20);

    const auto retheme = [&]
    {
        for (auto* c : sheet.getChildren())
            c->repaint();
    };
    gallery.themedSet (sheet, "", retheme);

    ScopedStripedSkinPicture skin;
    sheet.skinned = true;
    sheet.setComponentID (SkinBackground::contentRootId);
    gallery.themedSet (sheet, "skin", retheme);
}

GALLERY_RENDER (look, StockControls)
{
    // The holder stays alive for the whole render. Unlike the other sheets, the retheme callback
    // passes its lookAndFeel to StockControls::retheme instead of only repainting.
    const auto holder = getSharedLnfHolder();
    StockControls::StockControlSheet sheet;
    gallery.themedSet (sheet, "", [&] { StockControls::retheme (sheet, holder->lookAndFeel); });
}

} // namespace WidgetGallery
