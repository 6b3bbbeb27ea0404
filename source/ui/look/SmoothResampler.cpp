#include "ui/look/SmoothResampler.h"

#include "ui/look/SpanStepper.h"

#include <cstring>

namespace SmoothResampler
{
namespace
{
/** One output byte of the bilinear filter: weights in 1/65536, rounded as the framework does. */
inline juce::uint8 average4 (const juce::uint8* topLeft, int pixelStride, int lineStride, juce::uint32 fx,
                             juce::uint32 fy, int byte) noexcept
{
    const auto* top = topLeft + byte;
    const auto* bottom = top + lineStride;
    const auto sum = 256u * 128u + (256u - fx) * (256u - fy) * top[0] + fx * (256u - fy) * top[pixelStride] +
                     fx * fy * bottom[pixelStride] + (256u - fx) * fy * bottom[0];
    return (juce::uint8) (sum >> 16);
}

/** One output byte between two neighbours `stride` bytes apart, weight in 1/256. */
inline juce::uint8 average2 (const juce::uint8* first, int stride, juce::uint32 weight, int byte) noexcept
{
    return (juce::uint8) ((128u + (256u - weight) * first[byte] + weight * first[byte + stride]) >> 8);
}

/** Writes the bilinear samples of a span into a cleared destination, as the framework's
    transformed-image filler does: the same stepper per span, the same filter, the same
    coverage rules. Called by the framework's edge table for each span it covers. */
class SmoothSpanWriter
{
public:
    SmoothSpanWriter (const juce::Image::BitmapData& source, const juce::Image::BitmapData& destination,
                      const juce::AffineTransform& transform)
        : src (source), dst (destination), inverse (transform.inverted())
    {
    }

    void setEdgeTableYPos (int y) noexcept { row = dst.getLinePointer (currentY = y); }

    // A lone pixel is weighted by its coverage; a run only when the coverage is below 254.
    void handleEdgeTablePixel (int x, int level) noexcept { fill (x, 1, level); }
    void handleEdgeTablePixelFull (int x) noexcept { fill (x, 1, 256); }
    void handleEdgeTableLine (int x, int width, int level) noexcept
    {
        fill (x, width, level < 0xfe ? level : 256);
    }
    void handleEdgeTableLineFull (int x, int width) noexcept { fill (x, width, 256); }

    void handleEdgeTableRectangle (int x, int y, int width, int height, int level) noexcept
    {
        for (; --height >= 0; ++y)
        {
            setEdgeTableYPos (y);
            handleEdgeTableLine (x, width, level);
        }
    }

    void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
    {
        handleEdgeTableRectangle (x, y, width, height, 255);
    }

private:
    // The half-pixel offsets of the framework's smooth resampling.
    static constexpr float pixelOffset = 0.5f;
    static constexpr int pixelOffsetInt = -128;

    void fill (int x, int width, int weight) noexcept
    {
        auto x1 = (float) x + pixelOffset, y1 = (float) currentY + pixelOffset;
        auto x2 = x1 + (float) width, y2 = y1;
        inverse.transformPoints (x1, y1, x2, y2);
        SpanStepper xs ((int) (x1 * 256.0f), (int) (x2 * 256.0f), width, pixelOffsetInt);
        SpanStepper ys ((int) (y1 * 256.0f), (int) (y2 * 256.0f), width, pixelOffsetInt);

        auto* out = row + x * dst.pixelStride;
        for (int i = 0; i < width; ++i, out += dst.pixelStride)
        {
            juce::uint8 pixel[4];
            sample (pixel, xs.next(), ys.next());

            for (int b = 0; b < 4; ++b)
                out[b] = weight >= 256 ? pixel[b] : (juce::uint8) (((juce::uint32) weight * pixel[b]) >> 8);
        }
    }

    void sample (juce::uint8* out, int hiX, int hiY) const noexcept
    {
        const auto maxX = src.width - 1, maxY = src.height - 1;
        const auto loX = hiX >> 8, loY = hiY >> 8;
        const auto fx = (juce::uint32) (hiX & 255), fy = (juce::uint32) (hiY & 255);
        const auto insideX = juce::isPositiveAndBelow (loX, maxX);
        const auto insideY = juce::isPositiveAndBelow (loY, maxY);

        if (insideX && insideY)
        {
            const auto* p = src.getPixelPointer (loX, loY);
            for (int b = 0; b < 4; ++b)
                out[b] = average4 (p, src.pixelStride, src.lineStride, fx, fy, b);
        }
        else if (insideX)
        {
            const auto* p = src.getPixelPointer (loX, loY < 0 ? 0 : maxY);
            for (int b = 0; b < 4; ++b)
                out[b] = average2 (p, src.pixelStride, fx, b);
        }
        else if (insideY)
        {
            const auto* p = src.getPixelPointer (loX < 0 ? 0 : maxX, loY);
            for (int b = 0; b < 4; ++b)
                out[b] = average2 (p, src.lineStride, fy, b);
        }
        else
        {
            std::memcpy (out, src.getPixelPointer (juce::jlimit (0, maxX, loX), juce::jlimit (0, maxY, loY)),
                         4);
        }
    }

    const juce::Image::BitmapData& src;
    const juce::Image::BitmapData& dst;
    const juce::AffineTransform inverse;
    juce::uint8* row = nullptr;
    int currentY = 0;
};
} // namespace

void stretch (const juce::Image& source, juce::Image& destination)
{
    jassert (source.getFormat() == juce::Image::ARGB && destination.getFormat() == juce::Image::ARGB);

    destination.clear (destination.getBounds());

    // Drawn at its own size, the framework blits it (no filter).
    if (source.getBounds() == destination.getBounds())
    {
        juce::Graphics (destination).drawImageAt (source, 0, 0);
        return;
    }

    const juce::Image::BitmapData src (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dst (destination, juce::Image::BitmapData::readWrite);

    // The spans and their coverage come from the edge table the framework's drawImage builds:
    // the destination's bounds clipped to the stretched source rectangle.
    const auto transform =
        juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
            .getTransformToFit (source.getBounds().toFloat(), destination.getBounds().toFloat());
    juce::EdgeTable spans (juce::RectangleList<int> (destination.getBounds()));
    juce::Path sourceArea;
    sourceArea.addRectangle (source.getBounds());
    spans.clipToEdgeTable (juce::EdgeTable (spans.getMaximumBounds(), sourceArea, transform));

    SmoothSpanWriter writer (src, dst, transform);
    spans.iterate (writer);
}
} // namespace SmoothResampler
