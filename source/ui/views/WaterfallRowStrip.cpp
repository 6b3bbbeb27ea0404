/*
 * Keeps a scrolling spectrogram history as a ring of opaque pixel rows sized in physical pixels,
 * together with a colour index for every pixel and a brightness for every row. layout sizes the
 * image and buffers from a logical rectangle. drawRow turns one row of dB levels into table
 * indices and writes them into rows above the previous newest row, recording the indices as it
 * goes. draw blits the ring in two pieces so the newest row is at the top, and pick reads indices
 * back through the same row mapping. draw only notes the target pixel format; adoptPaintedFormat,
 * called outside painting, converts the image to it.
 */
#include "ui/views/WaterfallRowStrip.h"

#include "ui/look/OpaqueImageBlit.h"
#include "ui/look/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
/** The colours of a strip in its pixel type. Pixels are opaque whatever the colour: an ARGB
    strip holds what an RGB one would, with an alpha of 255, so that both paint alike. */
template <class Pixel> Pixel toStripPixel (juce::Colour colour) noexcept
{
    juce::PixelRGB rgb;
    rgb.set (colour.getPixelARGB());
    Pixel pixel;
    pixel.set (rgb);
    return pixel;
}

// Converts the whole table once per call, so the per-pixel loops only index an array of ready
// pixels in the image's own layout.
template <class Pixel>
std::array<Pixel, 256> toNativeColours (const WaterfallRowStrip::ColourTable& colours) noexcept
{
    std::array<Pixel, 256> native;
    for (size_t i = 0; i < native.size(); ++i)
        native[i] = toStripPixel<Pixel> (juce::Colour (colours[i]));
    return native;
}

// Treats a line as packed Pixels, which holds only while the bitmap's pixel stride equals sizeof
// (Pixel); drawRow asserts this.
template <class Pixel> Pixel* rowPixels (const juce::Image::BitmapData& data, int row) noexcept
{
    return reinterpret_cast<Pixel*> (data.getLinePointer (row));
}

/** Runs `body` with a pixel of the image's type: PixelARGB for ARGB, PixelRGB otherwise. */
template <class Body> void withPixelType (const juce::Image& image, Body&& body)
{
    // The body is compiled for both pixel types and one of them is chosen at run time; every
    // format other than ARGB is written as RGB.
    if (image.getFormat() == juce::Image::ARGB)
        body (juce::PixelARGB());
    else
        body (juce::PixelRGB());
}

// Each corner is rounded on its own, so rectangles sharing a logical edge also share a physical
// one: logical 10 at scale 1.5 and phase 0.25 gives round (15.25) = 15.
int roundedCorner (int logical, float scale, float phase) noexcept
{
    return juce::roundToInt (static_cast<float> (logical) * scale + phase);
}
} // namespace

// Example: 0.5 gives int (127.5 + 0.5) = 128; 1.2 is cut to 1 and gives 255; -0.1 returns 0 before
// any scaling.
int WaterfallRowStrip::levelToIndex (float value) noexcept
{
    if (value < 0.0f)
        return 0;

    // min (1, value) in this argument order also turns a NaN into 1 rather than into an
    // undefined float-to-int conversion.
    return std::min (255, static_cast<int> (std::min (1.0f, value) * 255.0f + 0.5f));
}

// Example: a rectangle at x 40, width 100, scale 1.5, phase 0 becomes physical x 60 to 210, 150
// pixels wide. Only the physical size decides whether the history survives: a move that keeps the
// size keeps the image, ring position and indices, and rowCarry is never reset here.
void WaterfallRowStrip::layout (juce::Rectangle<int> bounds, float physicalScale,
                                juce::Point<float> pixelPhase, juce::Colour background)
{
    logicalBounds = bounds;
    physicalBounds = {};

    if (bounds.getWidth() >= 1 && bounds.getHeight() >= 1)
        physicalBounds = juce::Rectangle<int>::leftTopRightBottom (
            roundedCorner (bounds.getX(), physicalScale, pixelPhase.x),
            roundedCorner (bounds.getY(), physicalScale, pixelPhase.y),
            roundedCorner (bounds.getRight(), physicalScale, pixelPhase.x),
            roundedCorner (bounds.getBottom(), physicalScale, pixelPhase.y));

    const auto width = physicalBounds.getWidth();
    const auto height = physicalBounds.getHeight();

    if (width == image.getWidth() && height == image.getHeight())
        return;

    ringRow = 0;

    if (width <= 0 || height <= 0)
    {
        image = {};
        // Swapping with empty vectors releases their capacity, which a plain vector clear would
        // keep.
        std::vector<std::int16_t>().swap (pixelIndex);
        std::vector<float>().swap (rowGain);
        return;
    }

    image = juce::Image (format, width, height, false, juce::SoftwareImageType());
    // -1 marks a pixel never drawn: recolour paints it with the background, and pick reports it
    // with index -1.
    pixelIndex.assign (static_cast<size_t> (width) * static_cast<size_t> (height), std::int16_t (-1));
    rowGain.assign (static_cast<size_t> (height), 1.0f);
    fill (background);
}

void WaterfallRowStrip::clear (juce::Colour background)
{
    fill (background);
    std::fill (pixelIndex.begin(), pixelIndex.end(), std::int16_t (-1));
    ringRow = 0;
}

void WaterfallRowStrip::fill (juce::Colour background)
{
    if (!image.isValid())
        return;

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    withPixelType (image,
                   [&] (auto pixelType)
                   {
                       using Pixel = decltype (pixelType);
                       const auto empty = toStripPixel<Pixel> (background);
                       for (int y = 0; y < image.getHeight(); ++y)
                           std::fill_n (rowPixels<Pixel> (pixels, y), image.getWidth(), empty);
                   });
}

// Each analysis row is computed once: the first physical row gets a colour index per column, and
// any further rows copy its pixels and indices. Example with minDb -100, maxDb 0 and brightness 1:
// a level of -50 dB gives 0.5 and index 128, while brightness 2 turns the same level into 255. A
// range of zero or less paints every column with index 0.
void WaterfallRowStrip::drawRow (const std::vector<float>& levelsDb, float minDb, float maxDb,
                                 float brightness, float physicalScale, const ColourTable& colours)
{
    const auto width = image.getWidth();
    const auto height = image.getHeight();

    if (!image.isValid() || height <= 0 || levelsDb.size() != static_cast<size_t> (width))
        return;

    // One analysis row covers one logical pixel row: physicalScale image rows, with the
    // fraction carried so that a scale of 1.5 alternates one and two rows.
    const auto rows = std::min (static_cast<int> (physicalScale + rowCarry), height);
    // The carry keeps what rows did not take, including any surplus cut off by the image height; a
    // scale of 1.25 gives 1, 1, 1, then 2 rows.
    rowCarry = physicalScale + rowCarry - static_cast<float> (rows);
    if (rows <= 0)
        return;

    const auto range = maxDb - minDb;
    const auto storeIndices = hasIndexBuffer();

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    withPixelType (image,
                   [&] (auto pixelType)
                   {
                       using Pixel = decltype (pixelType);
                       jassert (pixels.pixelStride == static_cast<int> (sizeof (Pixel)));
                       const auto native = toNativeColours<Pixel> (colours);
                       auto firstRow = -1;

                       for (int r = 0; r < rows; ++r)
                       {
                           // The ring moves up one row: with height 4, row 0 is followed by 3,
                           // then by 2, and the newest row is always at ringRow, where draw
                           // starts.
                           ringRow = (ringRow + height - 1) % height;
                           if (rowGain.size() == static_cast<size_t> (height))
                               rowGain[static_cast<size_t> (ringRow)] = brightness;

                           auto* dest = rowPixels<Pixel> (pixels, ringRow);
                           auto* destIndex = storeIndices
                                                 ? pixelIndex.data() + static_cast<size_t> (ringRow) *
                                                                           static_cast<size_t> (width)
                                                 : nullptr;

                           if (firstRow >= 0)
                           {
                               PixelRows::copyOpaque (pixels, {0, ringRow}, pixels, {0, firstRow}, width);
                               if (destIndex != nullptr)
                                   std::memcpy (destIndex,
                                                pixelIndex.data() + static_cast<size_t> (firstRow) *
                                                                        static_cast<size_t> (width),
                                                static_cast<size_t> (width) * sizeof (std::int16_t));
                               continue;
                           }

                           for (int i = 0; i < width; ++i)
                           {
                               const auto index =
                                   range > 0.0f ? levelToIndex ((levelsDb[static_cast<size_t> (i)] - minDb) /
                                                                range * brightness)
                                                : 0;
                               dest[i] = native[static_cast<size_t> (index)];
                               if (destIndex != nullptr)
                                   destIndex[i] = static_cast<std::int16_t> (index);
                           }

                           firstRow = ringRow;
                       }
                   });
}

// Works only from stored indices: without an index buffer the image is left as it is. Ring
// position and gains are untouched, so only the colours change.
void WaterfallRowStrip::recolour (const ColourTable& colours, juce::Colour background)
{
    if (!image.isValid() || !hasIndexBuffer())
        return;

    const auto width = image.getWidth();
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    withPixelType (image,
                   [&] (auto pixelType)
                   {
                       using Pixel = decltype (pixelType);
                       const auto native = toNativeColours<Pixel> (colours);
                       const auto empty = toStripPixel<Pixel> (background);

                       for (int y = 0; y < image.getHeight(); ++y)
                       {
                           auto* dest = rowPixels<Pixel> (pixels, y);
                           const auto* indices =
                               pixelIndex.data() + static_cast<size_t> (y) * static_cast<size_t> (width);
                           for (int x = 0; x < width; ++x)
                               dest[x] = indices[x] < 0 ? empty : native[static_cast<size_t> (indices[x])];
                       }
                   });
}

// Returns early unless draw has recorded a format PixelRows supports that differs from the current
// one; format changes even without an image, so the next layout creates images in it.
void WaterfallRowStrip::adoptPaintedFormat()
{
    if (!PixelRows::isSupported (paintedFormat) || paintedFormat == format)
        return;

    format = paintedFormat;
    if (!image.isValid())
        return;

    // Opaque pixels convert both ways without a change of colour.
    juce::Image converted (format, image.getWidth(), image.getHeight(), false, juce::SoftwareImageType());
    // The size is kept, so ring position, indices and gains still describe the converted rows.
    PixelRows::copyOpaque (image, converted, {}, image.getBounds());
    image = converted;
}

// The inverted transform maps physical pixels onto the context's logical coordinates, so the image
// and physicalBounds are placed in physical pixels, one image pixel per pixel of the scaled space.
void WaterfallRowStrip::draw (juce::Graphics& g, float physicalScale, juce::Point<float> pixelPhase) const
{
    if (!image.isValid() || physicalScale <= 0.0f)
        return;

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (
        juce::AffineTransform::scale (physicalScale).translated (pixelPhase.x, pixelPhase.y).inverted());
    g.reduceClipRegion (physicalBounds);

    const auto target = OpaqueImageBlit::copyTargetFormat (g);
    if (PixelRows::isSupported (target))
        paintedFormat = target;

    const auto width = image.getWidth();
    const auto height = image.getHeight();
    const auto x = physicalBounds.getX();
    const auto y = physicalBounds.getY();

    // Image rows ringRow.. are the newest ones and go at the top; the rows above the ring's
    // position are older and follow below them.
    OpaqueImageBlit::drawAt (g, image.getClippedImage ({0, ringRow, width, height - ringRow}), x, y);
    // Example: height 100, ringRow 30: image rows 30 to 99 fill strip rows 0 to 69, and rows 0 to
    // 29 fill 70 to 99; at ringRow 0 the first blit covers everything.
    if (ringRow > 0)
        OpaqueImageBlit::drawAt (g, image.getClippedImage ({0, 0, width, ringRow}), x, y + height - ringRow);
}

// The point goes through the same corner mapping as layout and is clamped into the image, so a
// point just outside the strip reads its edge pixel.
bool WaterfallRowStrip::pick (juce::Point<float> logicalPoint, float physicalScale,
                              juce::Point<float> pixelPhase, Pick& result) const
{
    const auto width = image.getWidth();
    const auto height = image.getHeight();

    if (!image.isValid() || width <= 0 || height <= 0 || !hasIndexBuffer())
        return false;

    const auto column = juce::jlimit (0, width - 1,
                                      juce::roundToInt (physicalScale * logicalPoint.x + pixelPhase.x) -
                                          physicalBounds.getX());
    const auto row = juce::jlimit (0, height - 1,
                                   juce::roundToInt (physicalScale * logicalPoint.y + pixelPhase.y) -
                                       physicalBounds.getY());
    // Undoes the split that draw makes: with height 100 and ringRow 30, strip row 75 is image row
    // 5.
    const auto imageRow = (row + ringRow) % height;
    const auto* indices = pixelIndex.data() + static_cast<size_t> (imageRow) * static_cast<size_t> (width);

    // A thin line in the spectrogram is easy to miss by a pixel: look a little to each side.
    const auto radius = std::max (1, juce::roundToInt (2.0f * physicalScale));
    // With scale 1.5 the radius is round (3) = 3 columns on each side, and at scale 0.25 it is
    // still 1. Because best starts at the pointer column, an equal index elsewhere must be
    // strictly nearer to win.
    auto best = column;

    for (int c = std::max (0, column - radius); c <= std::min (width - 1, column + radius); ++c)
    {
        const auto nearer = std::abs (c - column) < std::abs (best - column);
        if (indices[c] > indices[best] || (indices[c] == indices[best] && nearer))
            best = c;
    }

    result.pointerColumn = column;
    result.column = best;
    result.index = indices[best];
    result.gain =
        rowGain.size() == static_cast<size_t> (height) ? rowGain[static_cast<size_t> (imageRow)] : 1.0f;
    return true;
}

// Also true for an empty image with empty buffers, since 0 equals 0 times 0; callers check that
// the image is valid separately.
bool WaterfallRowStrip::hasIndexBuffer() const noexcept
{
    return pixelIndex.size() ==
           static_cast<size_t> (image.getWidth()) * static_cast<size_t> (image.getHeight());
}
