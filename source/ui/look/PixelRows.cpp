#include "ui/look/PixelRows.h"

#include <cstring>

namespace
{
/** RGB pixels into ARGB ones at full alpha. Where both formats keep blue, green and red in the
    same byte order with ARGB's alpha in the fourth byte, a word at a time (each read takes the
    next pixel's first byte with it, so the last pixel is copied byte by byte). */
void rgbIntoArgb (juce::uint8* __restrict target, const juce::uint8* __restrict source,
                  int numPixels) noexcept
{
    constexpr auto sameOrder = (int) juce::PixelRGB::indexB == 0 && (int) juce::PixelRGB::indexG == 1 &&
                               (int) juce::PixelRGB::indexR == 2 && (int) juce::PixelARGB::indexB == 0 &&
                               (int) juce::PixelARGB::indexG == 1 && (int) juce::PixelARGB::indexR == 2 &&
                               (int) juce::PixelARGB::indexA == 3;
    int i = 0;
    if constexpr (sameOrder && JUCE_LITTLE_ENDIAN)
    {
        for (; i < numPixels - 1; ++i, source += 3, target += 4)
        {
            juce::uint32 word;
            std::memcpy (&word, source, sizeof (word));
            word |= 0xff000000u;
            std::memcpy (target, &word, sizeof (word));
        }
    }
    for (; i < numPixels; ++i, source += 3, target += 4)
    {
        target[juce::PixelARGB::indexB] = source[juce::PixelRGB::indexB];
        target[juce::PixelARGB::indexG] = source[juce::PixelRGB::indexG];
        target[juce::PixelARGB::indexR] = source[juce::PixelRGB::indexR];
        target[juce::PixelARGB::indexA] = 0xff;
    }
}

/** Pixels stored one after another, without gaps: a row is then one run of bytes. */
bool isPacked (const juce::Image::BitmapData& pixels) noexcept
{
    return pixels.pixelStride == PixelRows::bytesPerPixel (pixels.pixelFormat);
}

/** Any layout: each pixel's colour bytes, and an opaque alpha into ARGB from RGB. */
void copyPixelByPixel (juce::uint8* out, const juce::Image::BitmapData& target, const juce::uint8* in,
                       const juce::Image::BitmapData& source, int numPixels) noexcept
{
    for (int i = 0; i < numPixels; ++i, out += target.pixelStride, in += source.pixelStride)
    {
        if (target.pixelFormat == source.pixelFormat)
        {
            std::memcpy (out, in, (size_t) PixelRows::bytesPerPixel (target.pixelFormat));
            continue;
        }
        const auto argbIn = source.pixelFormat == juce::Image::ARGB;
        const auto byteOf = [argbIn, in] (int argbIndex, int rgbIndex)
        { return in[argbIn ? argbIndex : rgbIndex]; };
        const juce::PixelARGB pixel (0xff, byteOf (juce::PixelARGB::indexR, juce::PixelRGB::indexR),
                                     byteOf (juce::PixelARGB::indexG, juce::PixelRGB::indexG),
                                     byteOf (juce::PixelARGB::indexB, juce::PixelRGB::indexB));
        PixelRows::layOut (pixel, out, target.pixelFormat);
    }
}

/** The colour bytes of opaque ARGB pixels into RGB ones. */
void argbIntoRgb (juce::uint8* __restrict target, const juce::uint8* __restrict source,
                  int numPixels) noexcept
{
    for (int i = 0; i < numPixels; ++i, source += 4, target += 3)
    {
        target[juce::PixelRGB::indexR] = source[juce::PixelARGB::indexR];
        target[juce::PixelRGB::indexG] = source[juce::PixelARGB::indexG];
        target[juce::PixelRGB::indexB] = source[juce::PixelARGB::indexB];
    }
}
} // namespace

namespace PixelRows
{
void copyOpaque (const juce::Image::BitmapData& target, juce::Point<int> to,
                 const juce::Image::BitmapData& source, juce::Point<int> from, int numPixels) noexcept
{
    if (numPixels <= 0 || !isSupported (target.pixelFormat) || !isSupported (source.pixelFormat))
        return;

    auto* out = target.getPixelPointer (to.x, to.y);
    const auto* in = source.getPixelPointer (from.x, from.y);
    if (!isPacked (target) || !isPacked (source))
        copyPixelByPixel (out, target, in, source, numPixels);
    else if (target.pixelFormat == source.pixelFormat)
        std::memcpy (out, in, (size_t) (numPixels * target.pixelStride));
    else if (target.pixelFormat == juce::Image::ARGB)
        rgbIntoArgb (out, in, numPixels);
    else
        argbIntoRgb (out, in, numPixels);
}

void copyOpaque (const juce::Image& source, juce::Image& target, juce::Point<int> origin,
                 juce::Rectangle<int> area)
{
    area = area.getIntersection (target.getBounds()).getIntersection (source.getBounds() + origin);
    if (area.isEmpty() || !isSupported (source.getFormat()) || !isSupported (target.getFormat()))
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (target, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < area.getHeight(); ++y)
        copyOpaque (to, {0, y}, from, area.getPosition() - origin + juce::Point<int> (0, y), area.getWidth());
}
} // namespace PixelRows
