#pragma once

#include "ui/shell/SnapshotInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The picture a snapshot saves: the window content captured at twice its logical size, with
    an information band underneath (logo, version, description line). The band, the logo and
    the texts are measured in image pixels. Message thread (paints components, reads the
    current theme).
*/
namespace SnapshotImage
{
/** The capture's scale over the content's logical size. */
constexpr float captureScale = 2.0f;
/** Height of the information band in image pixels. */
constexpr int bandHeight = 60;
/** Font height of the band's texts, and the gap around them, in image pixels. */
constexpr float textHeight = 24.0f;
constexpr int textGap = 24;
} // namespace SnapshotImage

/** The composed picture: RGB (no alpha), W x (H + 60) pixels for a capture of W x H. Wherever
    the capture leaves the picture uncovered (transparent content) it shows the theme's
    background. Invalid when the content is smaller than 1 x 1 or the capture failed. */
juce::Image renderSnapshotImage (juce::Component& content, const SnapshotInfo& info);

/** Draws a fresh, resting `Logo` of `height` pixels and height x 220 / 60 (rounded) width with
    its top-left corner at (0, y); returns that width. */
int drawSnapshotLogo (juce::Graphics& g, int y, int height);
