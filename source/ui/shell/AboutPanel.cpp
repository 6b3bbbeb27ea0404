/*
 * Builds a fixed-size card of centred labels, a link and a close pill, and lays them out by
 * cutting fixed bands off the top of a margin-inset area. `paint` draws what has no component: the
 * accent strip, the "About" heading, the recoloured SVG logo and the separator line whose
 * rectangle `resized` stores. The logo is parsed and recoloured once in the constructor, and the
 * labels take their colours then as well. Closing is only reported through `onClose`, from the
 * pill or from plain Escape or Return, which reach the component because it asks for keyboard
 * focus.
 */
#include "ui/shell/AboutPanel.h"

#include "AboutCredits.h"
#include "BinaryData.h"
#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/common/KeyCodes.h"
#include "ui/shell/WebPages.h"

namespace
{
constexpr int aboutPanelMargin = 12;

// Bands from the top of the content area, in order; the heading and the logo are painted into
// the first two.
constexpr int headingBand = 18;
// The bands add up to 233 pixels. At the default 300 height the content is 276 high, so the
// credits end at y 245 and the close pill sits from 260 to 288.
constexpr int logoBand = 60;
constexpr int gapAfterLogo = 8;
constexpr int titleBand = 28;
constexpr int subtitleBand = 20;
constexpr int versionBand = 18;
constexpr int gapAroundSeparator = 12;
constexpr int separatorBand = 1;
constexpr int linkBand = 20;
constexpr int gapAfterLink = 4;
constexpr int creditBand = 16;

constexpr int separatorInset = 32;
constexpr int accentStripHeight = 2;
constexpr int headingAreaHeight = 30;
// Its top of 30 equals the margin 12 plus `headingBand` 18, so the painted logo lands in the band
// that `resized` leaves empty.
const juce::Rectangle<float> logoArea {0.0f, 30.0f, 0.0f, 60.0f}; // full width

constexpr int aboutPanelCloseWidth = 74;
constexpr int closeHeight = 28;
constexpr float closeFontHeight = 14.0f;

std::unique_ptr<juce::Drawable> makeLogo()
{
    // The SVG text comes from embedded binary data.
    auto svg = juce::XmlDocument::parse (juce::String::createStringFromData (BinaryData::logoicon_svg,
                                                                             BinaryData::logoicon_svgSize));
    // A parse failure leaves the panel without a logo; `paint` skips it.
    if (svg == nullptr)
        return nullptr;

    auto drawable = juce::Drawable::createFromSVG (*svg);
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::white, juce::Colour (Theme::primaryTrace));
    return drawable;
}

void setUpLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::uint32 colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
    label.setJustificationType (juce::Justification::centred);
    // Labels let clicks through to the panel.
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

AboutPanel::Link::Link (const juce::String& linkText, const juce::URL& target, DesktopServices& desktopToUse)
    : juce::HyperlinkButton (linkText, target)
    , desktop (desktopToUse)
{
}

void AboutPanel::Link::clicked()
{
    // Hands the page to the desktop services rather than starting the browser from the button.
    desktop.openWebPage (getURL());
}

AboutPanel::AboutPanel (const juce::String& versionText, DesktopServices& desktop)
    : link (WebPages::siteHost(), WebPages::siteRoot(), desktop)
    , closeButton ("Close", juce::Colour (Theme::buttonText), closeFontHeight)
    , logo (makeLogo())
{
    setUpLabel (title, "Tessarin", Typography::makeBoldFont (20.0f), Theme::textBright);
    setUpLabel (subtitle, "Spectrum Analyzer", Typography::makeFont (14.0f * Theme::textScale), Theme::text);
    setUpLabel (version, versionText, Typography::makeFont (12.0f * Theme::textScale), Theme::textDim);
    setUpLabel (developmentCredit, juce::String (TESSARIN_CREDIT_DEVELOPMENT) + " - development",
                Typography::makeFont (12.0f * Theme::textScale), Theme::textDim);
    setUpLabel (visualsCredit, juce::String (TESSARIN_CREDIT_VISUALS) + " - visuals, concepts",
                Typography::makeFont (12.0f * Theme::textScale), Theme::textDim);

    for (auto* label : {&title, &subtitle, &version, &developmentCredit, &visualsCredit})
        addAndMakeVisible (*label);

    link.setFont (Typography::makeFont (14.0f * Theme::textScale), false, juce::Justification::centred);
    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (Theme::accent));
    addAndMakeVisible (link);

    closeButton.onClick = [this]
    {
        // An unset `onClose` makes the pill do nothing.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);

    // Opaque is correct because `paint` fills the whole surface first.
    setOpaque (true);
    // Needed so `keyPressed` receives Escape and Return.
    setWantsKeyboardFocus (true);
    setSize (defaultWidth, defaultHeight);
}

AboutPanel::~AboutPanel() = default;

void AboutPanel::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    g.fillAll (juce::Colour (Theme::surface));

    g.setColour (juce::Colour (Theme::primaryTrace));
    g.fillRect (0, 0, width, accentStripHeight);

    g.setColour (juce::Colour (Theme::headingText));
    g.setFont (Typography::makeBoldFont (14.0f));
    // The heading spans the full width and the top 30 pixels, ignoring the margin; `jmin` keeps it
    // inside a shorter panel.
    g.drawText ("About", 0, 0, width, juce::jmin (getHeight(), headingAreaHeight), juce::Justification::centred,
                true);

    if (logo != nullptr)
        logo->drawWithin (g, logoArea.withWidth ((float) width), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colour (Theme::outline));
    // Uses the rectangle stored by the last `resized`; it is empty before the first layout.
    g.fillRect (separator);
}

void AboutPanel::resized()
{
    const auto content = getLocalBounds().reduced (aboutPanelMargin);
    auto area = content;

    // Heading and logo bands are skipped here because `paint` draws into them.
    area.removeFromTop (headingBand);
    area.removeFromTop (logoBand);
    area.removeFromTop (gapAfterLogo);
    title.setBounds (area.removeFromTop (titleBand));
    subtitle.setBounds (area.removeFromTop (subtitleBand));
    version.setBounds (area.removeFromTop (versionBand));
    area.removeFromTop (gapAroundSeparator);
    // At the default size this row is at y 176 and one pixel high. When earlier bands used up the
    // height, `removeFromTop` returns a zero-height row.
    const auto separatorRow = area.removeFromTop (separatorBand);
    area.removeFromTop (gapAroundSeparator);
    link.setBounds (area.removeFromTop (linkBand));
    area.removeFromTop (gapAfterLink);
    developmentCredit.setBounds (area.removeFromTop (creditBand));
    visualsCredit.setBounds (area.removeFromTop (creditBand));

    // At width 360 the line runs from x 32 to 328 (296 wide). `jmax` stops the width going
    // negative on narrow panels, and a zero-height row gives an empty separator.
    separator = {separatorInset, separatorRow.getY(), juce::jmax (0, getWidth() - 2 * separatorInset),
                 separatorRow.getHeight() > 0 ? 1 : 0};

    // The pill is centred horizontally on the content area and sits on its bottom edge,
    // independent of the bands above.
    closeButton.setBounds (content.getCentreX() - aboutPanelCloseWidth / 2, content.getBottom() - closeHeight, aboutPanelCloseWidth,
                           closeHeight);
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Any Shift, Ctrl or Alt makes the key go unhandled, so such combinations reach the parent.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    const auto code = KeyCodes::fromKeyPress (key);
    if (code != KeyCodes::escape && code != KeyCodes::returnKey)
        return false;

    if (onClose)
        onClose();
    // The key is consumed even when `onClose` is unset.
    return true;
}
