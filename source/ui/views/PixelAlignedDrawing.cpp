#include "ui/views/PixelAlignedDrawing.h"

#include <cmath>

namespace
{
/** The stroke's passes at a physical pixel scale: their count, the width of each (in the
    path's units) and the colour each is drawn with. */
struct StrokePasses
{
    int count = 0;
    float width = 0.0f;
    juce::Colour colour;
};

StrokePasses passesFor (float scale, float thickness, juce::Colour colour)
{
    if (scale > 0.0f && std::isfinite (scale) && scale * thickness >= 1.0f)
        thickness = std::floor (scale * thickness + 0.25f) / scale;

    const auto passes = juce::roundToInt (thickness * scale);
    if (passes <= 1)
        return {1, thickness, colour};

    const auto alpha = colour.getFloatAlpha();
    if (alpha <= 0.0f)
        return {};

    // n overlapping passes of alpha p cover like one of 1 - (1 - p)^n; 0.7 n rather than n
    // because the shifted passes do not all overlap everywhere.
    const auto passAlpha =
        alpha >= 1.0f ? 1.0f : 1.0f - std::pow (1.0f - alpha, 1.0f / (0.7f * (float) passes));
    return {passes, 1.0f / scale, colour.withAlpha (passAlpha)};
}
} // namespace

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
    const auto passes = passesFor (scale, thickness, colour);
    if (passes.count == 1)
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (passes.width), transform);
        return;
    }
    if (passes.count == 0)
        return;

    g.setColour (passes.colour);
    // The passes are one outline moved by whole pixels: it is stroked once and filled at each
    // offset, rather than stroked again for every pass.
    juce::Path outline;
    juce::PathStrokeType (passes.width).createStrokedPath (outline, path, transform, scale);
    for (int i = 0; i < passes.count; ++i)
        g.fillPath (outline, juce::AffineTransform::translation ((float) i / scale, 0.0f));
    for (int i = 1; i < passes.count; ++i)
        g.fillPath (outline, juce::AffineTransform::translation (0.0f, (float) i / scale));
}

void strokePathPixelAligned (juce::Image& image, juce::Rectangle<int> clip,
                             const juce::AffineTransform& toPixels, const juce::Path& path,
                             juce::Colour colour, const juce::AffineTransform& transform, float thickness)
{
    const auto format = image.getFormat();
    clip = clip.getIntersection (image.getBounds());
    if (path.isEmpty() || clip.isEmpty() || (format != juce::Image::RGB && format != juce::Image::ARGB))
        return;

    juce::Graphics g (image);
    g.reduceClipRegion (clip);
    g.addTransform (toPixels);
    strokePathPixelAligned (g, path, colour, transform, thickness);
}

juce::AffineTransform contextTransformFor (const juce::AffineTransform& transform)
{
    if (!transform.isOnlyTranslation())
        return transform;

    const auto tx = (int) (transform.getTranslationX() * 256.0f);
    const auto ty = (int) (transform.getTranslationY() * 256.0f);
    if (((tx | ty) & 0xf8) != 0)
        return transform;
    return juce::AffineTransform::translation ((float) (tx >> 8), (float) (ty >> 8));
}
