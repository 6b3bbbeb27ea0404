/*
 * Draws a pill-shaped dropdown and runs its popup menu. paint lays out a row of gaps, an optional
 * icon, the text, a separator and the marker through PillStyle, then fills the pill by enabled and
 * hover state. mouseUp builds a menu from the current items and hands it to the overridable
 * showMenu, whose result reaches menuResult only while the pill still exists. menuResult records
 * the close time so the click that dismissed the menu does not reopen it, maps the chosen id back
 * to an index and reports it through onSelect.
 */
#include "ui/look/DropdownPill.h"

#include "ui/look/PillStyle.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/Theme.h"

namespace
{
constexpr float fontHeight = 14.0f;

// A release this soon after a menu result is the click that dismissed the menu over the
// pill (or follows it at once); it must not open the menu again.
constexpr juce::uint32 reopenDelayMs = 199;

// Alpha of the separator line in the foreground colour.
constexpr juce::uint8 separatorAlpha = 0x40;

// Built once on first use and shared by every pill, so paint measures and draws the same string
// without converting it from UTF-8 on each call.
const juce::String& marker()
{
    static const juce::String text = juce::String::fromUTF8 ("\xe2\x96\xbe"); // "▾"
    return text;
}
} // namespace

DropdownPill::DropdownPill (juce::StringArray itemsToShow, juce::Colour colourToUse)
    : colour (colourToUse), items (std::move (itemsToShow)), iconColour (PillStyle::initialIconColour())
{
    setPixelAlignedCaching (*this, true);
}

DropdownPill::~DropdownPill() = default;

void DropdownPill::setSelectedIndex (int index)
{
    selectedIndex = index;
    repaint();
}

void DropdownPill::setItems (juce::StringArray newItems)
{
    items = std::move (newItems);
    repaint();
}

void DropdownPill::setIcon (const juce::String& svgText, float size)
{
    // The current icon is moved into parseIcon and the result replaces it, which is how text that
    // does not parse leaves the old icon in place.
    icon = PillStyle::parseIcon (svgText, std::move (icon));
    iconSize = size;
    // Each new drawable starts again from PillStyle's initial icon colour.
    iconColour = PillStyle::initialIconColour();
    repaint();
}

//==============================================================================
void DropdownPill::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto fh = (float) h;
    const auto pill = PillStyle::bounds (w, h);
    const auto font = PillStyle::boldFont (fontHeight);
    // Any index outside 0 to size − 1, including every index into an empty list, shows empty text
    // instead of reading past the items.
    const auto text =
        juce::isPositiveAndBelow (selectedIndex, items.size()) ? items[selectedIndex] : juce::String();
    const auto gap = PillStyle::gap;
    const auto textItem = PillStyle::RowItem {PillStyle::textWidth (font, text), fh, 1.0f};
    const auto markerItem = PillStyle::RowItem {PillStyle::textWidth (font, marker()), fh};
    // The icon's box side is iconSize when positive, else the height minus one gap: with iconSize
    // 0 and a 28-pixel height, the side is 28 − gap.
    const auto side = iconSize > 0.0f ? iconSize : fh - gap;

    // Items: [gap, icon, gap,] text, gap, separator, gap, marker, gap.
    const auto row = icon != nullptr
                         ? PillStyle::layoutRow ({{gap, fh},
                                                  {side, side},
                                                  {gap, fh},
                                                  textItem,
                                                  {gap, fh},
                                                  {1.0f, fh},
                                                  {gap, fh},
                                                  markerItem,
                                                  {gap, fh}},
                                                 w, h, juce::FlexBox::JustifyContent::flexStart)
                         : PillStyle::layoutRow (
                               {{gap, fh}, textItem, {gap, fh}, {1.0f, fh}, {gap, fh}, markerItem, {gap, fh}},
                               w, h, juce::FlexBox::JustifyContent::flexStart);
    // Index of the text box in row: the icon variant has three leading items (gap, icon, gap), the
    // other has one gap. The separator and marker sit two and four items after the text in both
    // lists.
    const auto first = icon != nullptr ? 3u : 1u;
    const auto textArea = row[first];
    const auto separatorArea = row[first + 2];
    const auto markerArea = row[first + 4];

    const auto enabled = isEnabled();
    const auto fill = PillStyle::dimmedFill();
    const auto disabledColour = juce::Colour (Theme::textDim).withAlpha (PillStyle::disabledAlpha);

    // A disabled pill gets the plain fill plus a dimmed outline and never the hover gradient.
    if (!enabled)
    {
        g.setColour (fill);
        g.fillRoundedRectangle (pill, PillStyle::cornerRadius);
        g.setColour (disabledColour);
        g.drawRoundedRectangle (pill, PillStyle::cornerRadius, PillStyle::outlineThickness);
    }
    else
    {
        if (mouseOver)
            g.setGradientFill (PillStyle::hoverGradient (h));
        else
            g.setColour (fill);

        g.fillRoundedRectangle (pill, PillStyle::cornerRadius);
    }

    // A disabled pill draws its separator, icon, text and marker in the dimmed text colour instead
    // of colour.
    const auto foreground = enabled ? colour : disabledColour;

    const auto separatorX = separatorArea.getCentreX();
    g.setColour (foreground.withAlpha (separatorAlpha));
    // The separator is a vertical line through the centre of its 1-pixel layout slot, inset by one
    // gap at the top and bottom.
    g.drawLine (separatorX, gap, separatorX, fh - gap, 1.0f);

    if (icon != nullptr)
        PillStyle::drawIcon (g, *icon, iconColour, foreground, row[1]);

    g.setColour (foreground);
    g.setFont (font);
    // Only the text may be shortened with an ellipsis when it overflows its flexible slot; the
    // marker is drawn whole.
    g.drawText (text, textArea, juce::Justification::centredLeft, true);
    g.drawText (marker(), markerArea, juce::Justification::centred, false);
}

void DropdownPill::enablementChanged()
{
    // The cached drawing shows the old state until something repaints it.
    repaint();
}

//==============================================================================
void DropdownPill::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    repaint();
}

void DropdownPill::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaint();
}

void DropdownPill::mouseUp (const juce::MouseEvent&)
{
    if (!isEnabled())
        return;

    // Unsigned subtraction keeps the difference right when the counter wraps. For example, a close
    // at 1000 and a release at 1150 give 150 ≤ 199, so nothing opens.
    if (now() - lastMenuCloseMs <= reopenDelayMs)
        return;

    // Menu ids are index + 1 because the menu reports 0 when dismissed; the current selection is
    // ticked.
    juce::PopupMenu menu;
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i], true, i == selectedIndex);

    // The menu is anchored to the pill and is at least as wide as it.
    const auto options = juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth());

    // The menu can outlive the pill (the editor closes while it is open).
    showMenu (menu, options,
              [safeThis = juce::Component::SafePointer<DropdownPill> (this), itemsShown = items] (int itemId)
              {
                  // The SafePointer is null once the pill is deleted, so a late result is dropped.
                  // itemsShown is the copy of items taken when the menu opened.
                  if (auto* pill = safeThis.getComponent())
                      pill->menuResult (itemId, itemsShown);
              });
}

void DropdownPill::showMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                             std::function<void (int)> onResult)
{
    // Returns at once; onResult runs later, when the menu closes.
    menu.showMenuAsync (options, std::move (onResult));
}

juce::uint32 DropdownPill::now() const
{
    // A 32-bit millisecond count, so it wraps after about 49 days; see the unsigned comparison in
    // mouseUp.
    return juce::Time::getMillisecondCounter();
}

void DropdownPill::menuResult (int itemId, const juce::StringArray& itemsShown)
{
    // Recorded for every result, including a dismissal (id 0), because a dismissing click is
    // exactly what the reopen delay guards against.
    lastMenuCloseMs = now();

    if (itemId <= 0)
        return;

    // Menu id back to list index: id 3 is index 2.
    auto index = itemId - 1;

    // The list changed while the menu was open: the id names an item of the old list, so the
    // choice goes by its text, and a choice that no longer exists selects nothing.
    if (itemsShown != items)
        index = items.indexOf (itemsShown[index]);

    // Also rejects the −1 that indexOf gives when the chosen text is no longer in the list.
    if (!juce::isPositiveAndBelow (index, items.size()))
        return;

    selectedIndex = index;
    repaint();

    // Called even when the same index was chosen again.
    if (onSelect)
        onSelect (index);
}
