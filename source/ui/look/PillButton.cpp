/*
 * Paints a toggleable pill from its on, enabled and hover state with PillStyle's shared helpers.
 * The constructor installs the pixel-aligned cache, so paintButton draws into a cached image that
 * a repaint refreshes. setIcon swaps the text for a parsed SVG drawing. iconColour records the
 * colour that drawing currently has, so PillStyle::drawIcon can recolour it from there.
 */
#include "ui/look/PillButton.h"

#include "ui/look/PillStyle.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/Theme.h"

namespace
{
// Alpha of an on pill's own-colour background.
constexpr juce::uint8 onBackgroundAlpha = 0x2E;
} // namespace

PillButton::PillButton (const juce::String& label, juce::Colour colourToUse, float fontHeightToUse)
    : juce::Button (label)
    , colour (colourToUse)
    , fontHeight (fontHeightToUse)
    , iconColour (PillStyle::initialIconColour())
{
    // juce::Button's constructor takes the label as the component name; setButtonText sets the
    // text that is painted and measured.
    setButtonText (label);
    setToggleable (true);
    setPixelAlignedCaching (*this, true);
}

PillButton::~PillButton() = default;

void PillButton::setIcon (const juce::String& svgText)
{
    icon = PillStyle::parseIcon (svgText, std::move (icon));
    // A freshly parsed SVG is black again, so the remembered colour is reset; otherwise drawIcon
    // would try to replace a colour the new drawing lacks.
    iconColour = PillStyle::initialIconColour();
    repaint();
}

int PillButton::getIdealWidth() const
{
    // An icon pill is square.
    if (icon != nullptr)
        return getHeight();

    const auto width = PillStyle::textWidth (PillStyle::boldFont (fontHeight), getButtonText());
    // Text 40 pixels wide gives ceil (40 + 16) = 56.
    return (int) std::ceil (width + 2.0f * PillStyle::gap);
}

void PillButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto pill = PillStyle::bounds (w, h);
    const auto on = getToggleState();

    // An off pill uses the theme's dimmed fill, and an on pill tints its background with its own
    // colour at alpha 0x2E.
    auto background = on ? colour.withAlpha (onBackgroundAlpha) : PillStyle::dimmedFill();
    auto foreground = colour;

    // A disabled pill draws no background, only its foreground at the disabled alpha.
    if (!isEnabled())
    {
        foreground = colour.withAlpha (PillStyle::disabledAlpha);
    }
    else
    {
        if (highlighted)
            g.setGradientFill (PillStyle::verticalGradient (background.brighter (0.1f).brighter (0.06f),
                                                            background.brighter (0.1f).darker (0.14f), h));
        else
            g.setColour (background);

        g.fillRoundedRectangle (pill, PillStyle::cornerRadius);
    }

    const auto font = PillStyle::boldFont (fontHeight);
    // The icon gets a square of the height minus a gap on each side, never negative: a 32-high
    // pill gives a 16 × 16 icon.
    const auto contentSize = icon != nullptr ? juce::jmax (0.0f, (float) h - 2.0f * PillStyle::gap) : 0.0f;
    const auto content = icon != nullptr
                             ? PillStyle::RowItem {contentSize, contentSize}
                             : PillStyle::RowItem {PillStyle::textWidth (font, getButtonText()), (float) h};
    // The row is gap, content, gap, centred, and row[1] is the content's rectangle.
    const auto row =
        PillStyle::layoutRow ({{PillStyle::gap, (float) h}, content, {PillStyle::gap, (float) h}}, w, h,
                              juce::FlexBox::JustifyContent::center);

    if (icon != nullptr)
    {
        PillStyle::drawIcon (g, *icon, iconColour, foreground, row[1]);
        return;
    }

    // An on text pill draws its label in the bright text colour; an icon has already returned in
    // the pill's colour.
    if (on)
        foreground = juce::Colour (Theme::textBright);

    g.setColour (foreground);
    g.setFont (font);
    g.drawText (getButtonText(), row[1], juce::Justification::centred, true);
}
