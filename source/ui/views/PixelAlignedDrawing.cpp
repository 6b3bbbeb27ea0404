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

/** Blends one premultiplied colour by an edge table's coverage, pixel for pixel as the
    framework's solid colour fill does (which it does not make available). */
template <class PixelType> class SolidColourBlend
{
public:
    SolidColourBlend (const juce::Image::BitmapData& target, juce::PixelARGB premultiplied)
        : data (target), colour (premultiplied)
    {
    }

    void setEdgeTableYPos (int y) noexcept { line = data.getLinePointer (y); }
    void handleEdgeTablePixel (int x, int level) const noexcept
    {
        pixel (x)->blend (colour, (juce::uint32) level);
    }
    void handleEdgeTablePixelFull (int x) const noexcept { pixel (x)->blend (colour); }
    void handleEdgeTableLineFull (int x, int width) const noexcept { run (x, width, colour); }

    void handleEdgeTableLine (int x, int width, int level) const noexcept
    {
        auto scaled = colour;
        scaled.multiplyAlpha (level);
        run (x, width, scaled);
    }

private:
    PixelType* pixel (int x) const noexcept
    {
        return reinterpret_cast<PixelType*> (line + x * data.pixelStride);
    }

    void run (int x, int width, juce::PixelARGB runColour) const noexcept
    {
        auto* dest = line + x * data.pixelStride;
        const auto opaque = runColour.getAlpha() >= 0xff;
        for (int i = 0; i < width; ++i, dest += data.pixelStride)
        {
            if (opaque)
                reinterpret_cast<PixelType*> (dest)->set (runColour);
            else
                reinterpret_cast<PixelType*> (dest)->blend (runColour);
        }
    }

    const juce::Image::BitmapData& data;
    juce::PixelARGB colour;
    juce::uint8* line = nullptr;
};

void blendEdgeTable (const juce::Image::BitmapData& data, const juce::EdgeTable& table,
                     juce::PixelARGB colour)
{
    if (data.pixelFormat == juce::Image::RGB)
    {
        SolidColourBlend<juce::PixelRGB> blend (data, colour);
        table.iterate (blend);
    }
    else
    {
        SolidColourBlend<juce::PixelARGB> blend (data, colour);
        table.iterate (blend);
    }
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

    const auto scale = std::sqrt (std::abs (toPixels.getDeterminant()));
    const auto passes = passesFor (scale, thickness, colour);
    if (passes.count == 0)
        return;

    juce::Path outline;
    juce::PathStrokeType (passes.width).createStrokedPath (outline, path, transform, scale);

    // One table reaches as far left and up as the passes take the outline from; each pass is a
    // copy of it moved by whole pixels and cut to the clip. A context's table for a pass moved
    // to the right ends a 1/256 pixel before its clip's right side (it pins the edges beyond
    // there): so do these, for the same pixels in the clip's last column.
    const auto reach = passes.count - 1;
    const juce::EdgeTable table (clip.withLeft (clip.getX() - reach).withTop (clip.getY() - reach), outline,
                                 toPixels);
    const juce::EdgeTable movedRightClip (clip.toFloat().withRight ((float) clip.getRight() - 1.0f / 256.0f));
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto pixel = passes.colour.getPixelARGB();
    auto fillPass = [&] (int dx, int dy)
    {
        auto pass = table;
        pass.translate ((float) dx, dy);
        if (dx > 0)
            pass.clipToEdgeTable (movedRightClip);
        else
            pass.clipToRectangle (clip);
        blendEdgeTable (data, pass, pixel);
    };

    for (int i = 0; i < passes.count; ++i)
        fillPass (i, 0);
    for (int i = 1; i < passes.count; ++i)
        fillPass (0, i);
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
