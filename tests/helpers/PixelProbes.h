#pragma once

#include <juce_graphics/juce_graphics.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

/** Measurements of painted images for tests that assert what a picture shows: where ink lies,
    and whether a region holds a colour. Regions are in image pixels and clipped to the image. */
namespace PixelProbes
{
/** The largest difference of red, green and blue (alpha ignored). */
inline int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

template <typename Visit>
void forEachPixel (const juce::Image& image, juce::Rectangle<int> region, Visit&& visit)
{
    region = region.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            visit (x, y, pixels.getPixelColour (x, y));
}

/** How many pixels of the region differ from `background` by more than `tolerance`. */
inline int inkCount (const juce::Image& image, juce::Rectangle<int> region, juce::Colour background,
                     int tolerance = 8)
{
    int count = 0;
    forEachPixel (image, region,
                  [&] (int, int, juce::Colour c) { count += distance (c, background) > tolerance ? 1 : 0; });
    return count;
}

/** The smallest rectangle holding every pixel of the region that differs from `background` by more
    than `tolerance`; empty when there is none. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> region,
                                       juce::Colour background, int tolerance = 8)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    forEachPixel (image, region,
                  [&] (int x, int y, juce::Colour c)
                  {
                      if (distance (c, background) <= tolerance)
                          return;
                      left = juce::jmin (left, x), right = juce::jmax (right, x + 1);
                      top = juce::jmin (top, y), bottom = juce::jmax (bottom, y + 1);
                  });
    return left > right ? juce::Rectangle<int>()
                        : juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

/** The distance of the region's pixel nearest to `colour` (256 for an empty region). */
inline int closestDistance (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour)
{
    int closest = 256;
    forEachPixel (image, region,
                  [&] (int, int, juce::Colour c) { closest = juce::jmin (closest, distance (c, colour)); });
    return closest;
}

/** True when some pixel of the region is within `tolerance` of `colour`: text and thin lines
    reach their full colour somewhere even when their edges are blended. */
inline bool holds (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour,
                   int tolerance = 24)
{
    return closestDistance (image, region, colour) <= tolerance;
}

/** The colour of one pixel of the image, in image pixels. */
inline juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

/** A colour as a failure message shows it, alpha first ("FF1A2B3C"). */
inline juce::String describe (juce::Colour c)
{
    return c.toDisplayString (true);
}

/** The colour at a point of the image, the point given in unscaled component coordinates. */
inline juce::Colour at (const juce::Image& image, juce::Point<float> point, float scale = 1.0f)
{
    return image.getPixelAt ((int) std::floor (point.x * scale), (int) std::floor (point.y * scale));
}

/** The two images have the same size, format and bytes in every pixel. */
inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pa.height; ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y),
                         (size_t) (pa.width * pa.pixelStride)) != 0)
            return false;
    return true;
}

/** How far two pictures of the same size lie apart, byte by byte over the colour bytes and
    alpha of every pixel, in 1/255 steps: the mean, and the largest. */
struct Difference
{
    double mean = 0.0;
    int largest = 0;
};

inline Difference difference (const juce::Image& a, const juce::Image& b)
{
    jassert (a.getBounds() == b.getBounds() && a.getFormat() == b.getFormat());
    Difference result;
    juce::int64 sum = 0, count = 0;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pa.height; ++y)
    {
        const auto* la = pa.getLinePointer (y);
        const auto* lb = pb.getLinePointer (y);
        for (int i = 0; i < pa.width * pa.pixelStride; ++i)
        {
            const auto d = std::abs ((int) la[i] - (int) lb[i]);
            sum += d;
            result.largest = juce::jmax (result.largest, d);
        }
        count += pa.width * pa.pixelStride;
    }
    result.mean = count > 0 ? (double) sum / (double) count : 0.0;
    return result;
}

/** The largest difference of the stored (premultiplied) bytes of one pixel of two images of the
    same format. */
inline int bytesApart (const juce::Image& a, const juce::Image& b, int x, int y)
{
    const juce::Image::BitmapData pa (a, x, y, 1, 1);
    const juce::Image::BitmapData pb (b, x, y, 1, 1);
    int largest = 0;
    for (int i = 0; i < pa.pixelStride; ++i)
        largest = juce::jmax (largest, std::abs ((int) pa.data[i] - (int) pb.data[i]));
    return largest;
}

/** Random pixels, repeatable from the seed, so that a pixel in the wrong place or blended
    differently shows: opaque ones, or (ARGB) of every alpha, premultiplied. */
inline juce::Image noise (juce::Image::PixelFormat format, int width, int height, juce::int64 seed,
                          bool opaque)
{
    juce::Image image (format, width, height, false);
    juce::Random random (seed);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto alpha = opaque ? 0xff000000u : 0u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixelColour (x, y, juce::Colour (alpha | static_cast<juce::uint32> (random.nextInt())));
    return image;
}
} // namespace PixelProbes
