/*
 * Composes the snapshot picture. The content is captured at captureScale and drawn over the theme
 * background into an opaque RGB image that is bandHeight rows taller. The band below it gets a
 * one-pixel outline line across its top, then the logo on the left, then the version, then the
 * joined description line right-aligned in whatever width is left. A single x position moves from
 * left to right across the band as each piece is drawn.
 */
#include "ui/shell/SnapshotImage.h"

#include "ui/look/Theme.h"
#include "ui/look/Typography.h"
#include "ui/shell/Logo.h"

#include <cmath>

int drawSnapshotLogo (juce::Graphics& g, int y, int height)
{
    // Keeps the logo's design aspect ratio at the requested height, rounded to whole pixels.
    const auto width = juce::roundToInt ((float) height * Logo::designWidth / Logo::designHeight);

    Logo logo;
    logo.setSize (width, height);
    // The Logo is a fresh component that belongs to no window; it is rendered to an image at scale
    // 1 and drawn at the left edge.
    g.drawImageAt (logo.createComponentSnapshot (logo.getLocalBounds(), true, 1.0f), 0, y);

    return width;
}

juce::Image renderSnapshotImage (juce::Component& content, const SnapshotInfo& info)
{
    using namespace SnapshotImage;

    // An empty content area has nothing to capture, so the result is an invalid image.
    if (content.getWidth() < 1 || content.getHeight() < 1)
        return {};

    const auto shot = content.createComponentSnapshot (content.getLocalBounds(), true, captureScale);
    if (!shot.isValid())
        return {};

    const auto width = shot.getWidth();
    const auto height = shot.getHeight();

    juce::Image picture (juce::Image::RGB, width, height + bandHeight, false, juce::SoftwareImageType());
    juce::Graphics g (picture);

    // The capture keeps the content's transparency: what it leaves uncovered must show the
    // window's background, never whatever the new image's memory held.
    g.fillAll (juce::Colour (Theme::background));
    g.drawImageAt (shot, 0, 0);

    g.setColour (juce::Colour (Theme::outline));
    // The outline line takes the band's first row, directly under the capture.
    g.fillRect (0, height, width, 1);

    auto x = drawSnapshotLogo (g, height, bandHeight) + textGap;

    const auto font = Typography::makeFont (textHeight);
    g.setFont (font);

    if (info.version.isNotEmpty())
    {
        const auto text = "v" + info.version;
        // Rounded up so the text box is never narrower than the measured text.
        const auto textWidth = (int) std::ceil (Typography::stringWidth (font, text));
        g.setColour (juce::Colour (Theme::buttonText));
        g.drawText (text, x, height, textWidth, bandHeight, juce::Justification::centredLeft, false);
        x += textWidth + textGap;
    }

    const auto line = joinSnapshotInfo (info);
    // When the logo and version already reach into the right-hand gap, the description line is
    // left out rather than drawn in a box of zero or negative width.
    if (line.isNotEmpty() && x < width - textGap)
    {
        g.setColour (juce::Colour (Theme::textDim));
        g.drawText (line, x, height, width - textGap - x, bandHeight, juce::Justification::centredRight,
                    false);
    }

    return picture;
}
