/*
 * Paints the full-size notice shown while a file is dragged over the editor. The whole component
 * is dimmed with the theme background, a rounded accent frame inset by 6 px is filled faintly and
 * then stroked, and `text` is drawn centred. The constructor turns off mouse clicks for the
 * overlay and its children.
 */
#include "ui/shell/DropOverlay.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"

namespace
{
constexpr juce::uint8 dimAlpha = 153; // 0.6
constexpr juce::uint8 frameFillAlpha = 20;
constexpr int frameInset = 6;
constexpr float frameCorner = 4.0f;
constexpr float frameThickness = 2.0f;
constexpr float dropOverlayFontHeight = 14.0f;
} // namespace

DropOverlay::DropOverlay()
{
    setInterceptsMouseClicks (false, false);
}

DropOverlay::~DropOverlay() = default;

void DropOverlay::paint (juce::Graphics& g)
{
    const auto accent = juce::Colour (Theme::accent);
    g.fillAll (juce::Colour (Theme::background).withAlpha (dimAlpha));

    // `jmax` keeps the frame from going negative. For example, a 10 px wide overlay gives 10 − 12,
    // which is clamped to 0.
    const auto frame =
        juce::Rectangle<int> (frameInset, frameInset, juce::jmax (0, getWidth() - 2 * frameInset),
                              juce::jmax (0, getHeight() - 2 * frameInset))
            .toFloat();
    g.setColour (accent.withAlpha (frameFillAlpha));
    g.fillRoundedRectangle (frame, frameCorner);
    g.setColour (accent);
    g.drawRoundedRectangle (frame, frameCorner, frameThickness);

    g.setColour (juce::Colour (Theme::textBright));
    // The 14 px base height is scaled by `Theme::textScale` and made bold.
    g.setFont (Typography::makeFont (dropOverlayFontHeight * Theme::textScale).boldened());
    // The final `true` lets the framework shorten text that does not fit, using an ellipsis.
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
