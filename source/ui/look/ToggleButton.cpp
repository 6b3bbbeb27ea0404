/*
 * Draws a pill-shaped toggle from the current theme colours and routes its clicks. Each setter
 * stores one option and repaints. `getIdealWidth` and `getIconZoneWidth` size the leading-icon
 * layout from the height, and `paintButton` lays out the same items. The mouse handlers keep two
 * pieces of shared state: `hoverZone`, which decides which half of a split pill gets the hover
 * fill, and `mouseDownX` with `pressPending`, which `clicked` reads to tell an icon-zone click
 * from a body click.
 */
#include "ui/look/ToggleButton.h"

#include "ui/look/PillStyle.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/Theme.h"

#include <utility>

namespace
{
// Extra width of a split pill: the divider line and the gap after it.
constexpr float splitDividerWidth = 1.0f;

// The icon of an icon-only toggle is inset by this fraction of the height on every side.
constexpr float iconOnlyInset = 0.28f;
} // namespace

// All three remembered icon colours start at PillStyle's initial value and are reset again each
// time their icon is replaced.
ToggleButton::ToggleButton (const juce::String& label, juce::Colour onColourToUse, float fontHeightToUse)
    : juce::Button (label)
    , onColour (onColourToUse)
    , fontHeight (fontHeightToUse)
    , iconColour (PillStyle::initialIconColour())
    , leadingIconColour (PillStyle::initialIconColour())
    , trailingIconColour (PillStyle::initialIconColour())
{
    setButtonText (label);
    // This is the framework default; owners that enable custom clicks switch it off so the state
    // is flipped only once, in `clicked`.
    setClickingTogglesState (true);
    setPixelAlignedCaching (*this, true);
}

ToggleButton::~ToggleButton() = default;

void ToggleButton::setIcon (const juce::String& svgText)
{
    // The current drawable is moved into `parseIcon`, which can hand it back when the text does
    // not parse.
    icon = PillStyle::parseIcon (svgText, std::move (icon));
    iconColour = PillStyle::initialIconColour();
    repaint();
}

void ToggleButton::setLeadingIcon (const juce::String& svgText, float, float width)
{
    leadingIcon = PillStyle::parseIcon (svgText, std::move (leadingIcon));
    // The width is kept even when parsing fails, so it still sizes the icon box in layout and hit
    // testing.
    leadingIconWidth = width;
    leadingIconColour = PillStyle::initialIconColour();
    repaint();
}

void ToggleButton::setTrailingIcon (const juce::String& svgText)
{
    // Empty text clears the trailing icon without parsing, so the leading icon is then shown in
    // both states.
    trailingIcon = svgText.isEmpty() ? nullptr : PillStyle::parseIcon (svgText, std::move (trailingIcon));
    trailingIconColour = PillStyle::initialIconColour();
    repaint();
}

void ToggleButton::setSplitIcon (bool shouldSplit)
{
    splitIcon = shouldSplit;
    repaint();
}

void ToggleButton::setExternalState (bool shouldUseExternalState)
{
    externalState = shouldUseExternalState;
    repaint();
}

void ToggleButton::setDrawSurface (bool shouldDrawSurface)
{
    drawSurface = shouldDrawSurface;
    repaint();
}

void ToggleButton::setShownOn (bool shouldShowOn)
{
    if (shownOn == shouldShowOn)
        return;

    shownOn = shouldShowOn;
    repaint();
}

float ToggleButton::leadingIconSide (float fallback) const
{
    // A positive stored width overrides the height-based fallback. For example, a width of 16
    // gives 16 whatever the height.
    return leadingIconWidth > 0.0f ? leadingIconWidth : fallback;
}

// Icon-only buttons are square. With a leading icon, the width is the icon side plus three gaps
// and the text width, plus a divider and a gap when split. For example, if gap were 4, a height of
// 24 and text 30 wide give ceil(20 + 4 + 4 + 30 + 4) = 62, or 67 when split.
int ToggleButton::getIdealWidth() const
{
    if (icon != nullptr)
        return getHeight();

    const auto textWidth = PillStyle::textWidth (PillStyle::boldFont (fontHeight), getButtonText());
    const auto gap = PillStyle::gap;

    if (leadingIcon != nullptr)
    {
        const auto side = leadingIconSide ((float) getHeight() - gap);
        const auto split = splitIcon ? splitDividerWidth + gap : 0.0f;
        return (int) std::ceil (side + gap + gap + split + textWidth + gap);
    }

    return (int) std::ceil (textWidth + 2.0f * gap);
}

float ToggleButton::getIconZoneWidth() const
{
    if (!splitIcon)
        return -1.0f;

    // The zone is the icon side plus a gap on each side. For example, if gap were 4, a height of
    // 24 gives 20 + 8 = 28, so presses with x < 28 hit the icon zone.
    return leadingIconSide ((float) getHeight() - PillStyle::gap) + 2.0f * PillStyle::gap;
}

//==============================================================================
void ToggleButton::updateHoverZone (int x)
{
    const auto zoneWidth = getIconZoneWidth();

    if (!splitIcon || zoneWidth <= 0.0f)
        return;

    // Zone 1 starts exactly at the zone width, so x = 28 in the example above already counts as
    // the body.
    const auto zone = (float) x >= zoneWidth ? 1 : 0;

    // Mouse moves arrive often, so the button repaints only when the zone actually changes.
    if (zone != hoverZone)
    {
        hoverZone = zone;
        repaint();
    }
}

void ToggleButton::mouseMove (const juce::MouseEvent& e)
{
    updateHoverZone (e.x);
}

void ToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    // The zone is set before the base handler, so the repaint that the base handler's state change
    // causes already sees the right zone.
    updateHoverZone (e.x);
    juce::Button::mouseEnter (e);
}

void ToggleButton::mouseExit (const juce::MouseEvent& e)
{
    // Leaving resets the zone to -1 so neither half stays lit by the hover fill.
    if (hoverZone != -1)
    {
        hoverZone = -1;
        repaint();
    }

    juce::Button::mouseExit (e);
}

void ToggleButton::mouseDown (const juce::MouseEvent& e)
{
    // `clicked` gets no event position, so the press position is kept here for it.
    mouseDownX = e.x;
    pressPending = true;
    juce::Button::mouseDown (e);
}

void ToggleButton::mouseUp (const juce::MouseEvent& e)
{
    // The click handlers may delete the button.
    juce::Component::SafePointer<ToggleButton> self (this);
    juce::Button::mouseUp (e);

    // Whether or not this release clicked (a drag off the button cancels), the press is over.
    if (self != nullptr)
        pressPending = false;
}

void ToggleButton::clicked (const juce::ModifierKeys& modifiers)
{
    // The flag is cleared on every click, the default path included. A later key-triggered click
    // therefore sees false and cannot reuse an old `mouseDownX`.
    const auto clickFollowsPress = std::exchange (pressPending, false);

    if (!customClick)
    {
        juce::Button::clicked (modifiers);
        return;
    }

    // Shift and Alt are checked before the zone, so a modified click in the icon zone still goes
    // to `onModifierClick`.
    if (modifiers.isShiftDown() || modifiers.isAltDown())
    {
        if (onModifierClick)
            onModifierClick();
        return;
    }

    const auto zoneWidth = getIconZoneWidth();

    // The icon zone is used only for a click that follows a real press, judged by where the press
    // landed rather than where it was released.
    if (splitIcon && zoneWidth > 0.0f && clickFollowsPress && (float) mouseDownX < zoneWidth)
    {
        if (onIconClick)
            onIconClick();
        return;
    }

    // `dontSendNotification` flips the state without notifying framework listeners; `onToggle` is
    // the owner's only notice.
    setToggleState (!getToggleState(), juce::dontSendNotification);

    if (onToggle)
        onToggle();
}

//==============================================================================
juce::Drawable* ToggleButton::shownLeadingIcon (bool shownState, juce::Colour*& rememberedColour)
{
    // While the pill shows off, the trailing icon replaces the leading one. The out-pointer
    // selects the colour slot that belongs to whichever drawable is returned.
    if (!shownState && trailingIcon != nullptr)
    {
        rememberedColour = &trailingIconColour;
        return trailingIcon.get();
    }

    rememberedColour = &leadingIconColour;
    return leadingIcon.get();
}

void ToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto pill = PillStyle::bounds (w, h);
    const auto toggleOn = getToggleState();
    // The shown state drives the icon tint. A split or externally driven pill takes it from
    // `setShownOn`; otherwise it follows the toggle state.
    const auto shown = (splitIcon || externalState) ? shownOn : toggleOn;
    const auto zoneWidth = getIconZoneWidth();
    const auto splitZones = splitIcon && zoneWidth > 0.0f;
    const auto outline = juce::Colour (Theme::outline);

    if (drawSurface)
    {
        g.setColour (juce::Colour (Theme::surface));
        g.fillRoundedRectangle (pill, PillStyle::cornerRadius);
    }

    if (highlighted)
    {
        g.setGradientFill (PillStyle::hoverGradient (h));

        // In a split pill, only the hovered half gets the hover fill. For example, with a zone
        // width of 28, zone 0 clips to x 0..28 and zone 1 clips from 28 to the right edge.
        if (splitZones && hoverZone >= 0)
        {
            const auto zoneEdge = juce::roundToInt (zoneWidth);
            juce::Graphics::ScopedSaveState clipToZone (g);
            g.reduceClipRegion (hoverZone == 0 ? juce::Rectangle<int> (0, 0, zoneEdge, h)
                                               : juce::Rectangle<int> (zoneEdge, 0, w - zoneEdge, h));
            g.fillRoundedRectangle (pill, PillStyle::cornerRadius);
        }
        else
        {
            g.fillRoundedRectangle (pill, PillStyle::cornerRadius);
        }

        // A split pill is outlined while hovered even without a surface, so the two zones read as
        // one button.
        if (splitIcon)
        {
            g.setColour (outline);
            g.drawRoundedRectangle (pill, PillStyle::cornerRadius, PillStyle::outlineThickness);
        }
    }

    if (drawSurface)
    {
        g.setColour (outline);
        g.drawRoundedRectangle (pill, PillStyle::cornerRadius, PillStyle::outlineThickness);
    }

    const auto disabledColour = juce::Colour (Theme::textDim).withAlpha (PillStyle::disabledAlpha);
    const auto enabled = isEnabled();
    const auto idleColour = highlighted ? juce::Colour (Theme::buttonText) : juce::Colour (Theme::textDim);
    // The text colour follows the toggle state and the icon tint follows the shown state; the two
    // can differ when the pill is split or externally driven.
    const auto textColour = !enabled ? disabledColour : (toggleOn ? juce::Colour (Theme::text) : idleColour);
    const auto iconTint = !enabled ? disabledColour : (shown ? onColour : idleColour);

    const auto font = PillStyle::boldFont (fontHeight);
    const auto label = getButtonText();

    if (icon != nullptr)
    {
        // For example, a height of 24 gives an inset of 0.28 × 23 = 6.44 on every side.
        const auto inset = iconOnlyInset * (float) juce::jmax (0, h - 1);
        PillStyle::drawIcon (g, *icon, iconColour, iconTint, pill.reduced (inset));
        return;
    }

    g.setFont (font);

    if (leadingIcon == nullptr)
    {
        g.setColour (textColour);
        g.drawText (label, pill, juce::Justification::centred, true);
        return;
    }

    const auto gap = PillStyle::gap;
    const auto fh = (float) h;
    const auto side = leadingIconSide ((float) juce::jmax (0, h - 1) - gap);
    const auto textItem = PillStyle::RowItem {PillStyle::textWidth (font, label), fh};
    // The item order fixes the indices used below: row[1] is the icon box and row[size - 2] is the
    // text, whether the row has 5 or 7 items.
    const auto row = splitIcon
                         ? PillStyle::layoutRow ({{gap, fh},
                                                  {side, side},
                                                  {gap, fh},
                                                  {splitDividerWidth, fh},
                                                  {gap, fh},
                                                  textItem,
                                                  {gap, fh}},
                                                 w, h, juce::FlexBox::JustifyContent::flexStart)
                         : PillStyle::layoutRow ({{gap, fh}, {side, side}, {gap, fh}, textItem, {gap, fh}}, w,
                                                 h, juce::FlexBox::JustifyContent::flexStart);

    juce::Colour* rememberedColour = nullptr;
    if (auto* shownIcon = shownLeadingIcon (shown, rememberedColour))
        PillStyle::drawIcon (g, *shownIcon, *rememberedColour, iconTint, row[1]);

    g.setColour (textColour);
    g.drawText (label, row[row.size() - 2], juce::Justification::centredLeft, true);

    if (splitZones)
    {
        // The divider sits at the rounded zone edge, one pixel wide and inset by a gap at the top
        // and bottom. For example, if gap were 4, a height of 24 gives a 16-pixel line from y = 4.
        const auto lineHeight = juce::jmax (0, h - 2 * (int) gap);
        g.setColour (outline);
        g.fillRect (juce::roundToInt (zoneWidth), (int) gap, 1, lineHeight);
    }
}
