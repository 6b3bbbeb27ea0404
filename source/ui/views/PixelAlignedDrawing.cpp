#include "ui/views/PixelAlignedDrawing.h"

#include <cmath>

void drawImageRegion (juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    if (!image.isValid() || g.getClipBounds().isEmpty() || !g.clipRegionIntersects ({x, y, w, h}))
        return;

    const auto transform = juce::AffineTransform::scale ((float) w / (float) image.getWidth(),
                                                         (float) h / (float) image.getHeight())
                               .translated ((float) x, (float) y);
    g.drawImageTransformed (image, transform);
}

void strokePathPixelAligned (juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                             const juce::AffineTransform& transform, float thickness)
{
    if (path.isEmpty() || g.getClipBounds().isEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale > 0.0f && std::isfinite (scale) && scale * thickness >= 1.0f)
        thickness = std::floor (scale * thickness + 0.25f) / scale;

    const auto passes = juce::roundToInt (thickness * scale);
    if (passes <= 1)
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness), transform);
        return;
    }

    const auto alpha = colour.getFloatAlpha();
    if (alpha <= 0.0f)
        return;

    // n overlapping passes of alpha p cover like one of 1 - (1 - p)^n; 0.7 n rather than n
    // because the shifted passes do not all overlap everywhere.
    const auto passAlpha =
        alpha >= 1.0f ? 1.0f : 1.0f - std::pow (1.0f - alpha, 1.0f / (0.7f * (float) passes));
    g.setColour (colour.withAlpha (passAlpha));

    // The passes are one outline moved by whole pixels: it is stroked once and filled at each
    // offset, rather than stroked again for every pass.
    juce::Path outline;
    juce::PathStrokeType (1.0f / scale).createStrokedPath (outline, path, transform, scale);
    for (int i = 0; i < passes; ++i)
        g.fillPath (outline, juce::AffineTransform::translation ((float) i / scale, 0.0f));
    for (int i = 1; i < passes; ++i)
        g.fillPath (outline, juce::AffineTransform::translation (0.0f, (float) i / scale));
}
