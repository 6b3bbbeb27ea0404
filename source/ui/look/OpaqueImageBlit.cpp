/*
 * Draws an image through the software renderer's own state, copying it row by row when the
 * framework would place it at whole pixels at full opacity, and falls back to
 * `g.drawImageTransformed` otherwise. `wholePixelOrigin` decides whether the placement qualifies
 * and where the top left lands. The image's rectangle is then clipped to the context's bounds and
 * clip, turned into an edge table, and walked by `OpaqueRowFill`, which copies fully covered runs
 * and blends the rest. `copyTargetFormat` reports the target's pixel format only when the
 * context's transform is a translation. Without `TESSARIN_RENDERER_INTERNALS`, both entry points
 * go to the framework or report `UnknownFormat`.
 */
#include "ui/look/OpaqueImageBlit.h"

#include "ui/look/FastPaths.h"
#include "ui/look/PixelRows.h"
#include "ui/look/SoftwareRendererAccess.h"

#include <optional>

#if TESSARIN_RENDERER_INTERNALS
namespace
{
using SoftwareState = SoftwareRendererAccess::State;

/** Where the framework's untransformed blit puts the image's top left, or nothing when it
    would resample or fade the image (drawImageAt's own path then). Mirrors its rounding. */
std::optional<juce::Point<int>> wholePixelOrigin (const SoftwareState& state,
                                                  const juce::AffineTransform& placement)
{
    // Only full opacity qualifies, so the fill's extra alpha is 256 and a fully covered run can be
    // copied rather than blended.
    if (state.fillType.colour.getAlpha() != 0xff)
        return {};

    const auto t = state.transform.getTransformWith (placement);
    if (!SoftwareState::isOnlyTranslationAllowingError (t, 0.002f))
        return {};

    // The translation is held in fixed point with 8 fractional bits; for example, 10.3 becomes
    // 2636 after truncation.
    const auto tx = static_cast<int> (t.getTranslationX() * 256.0f);
    const auto ty = static_cast<int> (t.getTranslationY() * 256.0f);
    // Above low quality, a fraction of 32/256 or more (bits 0xE0) makes the framework resample, so
    // that case is left to it; 2636 has fraction 76, and 76 & 224 is 64, so it is refused. At low
    // quality any fraction passes.
    if (state.interpolationQuality != juce::Graphics::lowResamplingQuality && ((tx | ty) & 224) != 0)
        return {};

    // This rounds to the nearest pixel: (2636 + 128) >> 8 gives 10.
    return juce::Point<int> ((tx + 128) >> 8, (ty + 128) >> 8);
}

/** The framework's image fill at full opacity (its extra alpha is then 256), except that a
    whole row of one pixel format is copied: an opaque pixel blended over any other gives
    itself, byte for byte. */
template <class DestPixel, class SourcePixel> struct OpaqueRowFill
{
    const juce::Image::BitmapData& dest;
    const juce::Image::BitmapData& source;
    juce::Point<int> origin;
    DestPixel* destLine = nullptr;
    const SourcePixel* sourceLine = nullptr;
    int row = 0;

    void setEdgeTableYPos (int y) noexcept
    {
        row = y;
        destLine = reinterpret_cast<DestPixel*> (dest.getLinePointer (y));
        // The source row is offset by the origin; rows come only from the region cut to the
        // image's rectangle, so they stay inside the source.
        sourceLine = reinterpret_cast<const SourcePixel*> (source.getLinePointer (y - origin.y));
    }

    DestPixel* destAt (int x) const noexcept
    {
        return juce::addBytesToPointer (destLine, x * dest.pixelStride);
    }

    const SourcePixel* sourceAt (int x) const noexcept
    {
        return juce::addBytesToPointer (sourceLine, (x - origin.x) * source.pixelStride);
    }

    void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
    {
        // The coverage level is used unscaled because the extra alpha is the full 256.
        destAt (x)->blend (*sourceAt (x), static_cast<juce::uint32> (alphaLevel));
    }

    void handleEdgeTablePixelFull (int x) const noexcept { destAt (x)->blend (*sourceAt (x), 256u); }

    void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
    {
        // Runs at level 254 or 255 are copied as if fully covered, as the framework's filler
        // treats them; lower levels blend pixel by pixel.
        if (alphaLevel >= 0xfe)
        {
            copyRow (x, width);
            return;
        }
        for (int i = 0; i < width; ++i)
            handleEdgeTablePixel (x + i, alphaLevel);
    }

    void handleEdgeTableLineFull (int x, int width) const noexcept { copyRow (x, width); }

    void copyRow (int x, int width) const noexcept
    {
        PixelRows::copyOpaque (dest, {x, row}, source, juce::Point<int> (x, row) - origin, width);
    }
};

template <class DestPixel>
void fillFrom (const juce::EdgeTable& covered, const juce::Image::BitmapData& dest,
               const juce::Image::BitmapData& source, juce::Point<int> origin)
{
    // The source's format picks the pixel type read, while the target's format is picked by the
    // caller.
    if (source.pixelFormat == juce::Image::ARGB)
    {
        OpaqueRowFill<DestPixel, juce::PixelARGB> fill {dest, source, origin};
        covered.iterate (fill);
        return;
    }
    OpaqueRowFill<DestPixel, juce::PixelRGB> fill {dest, source, origin};
    covered.iterate (fill);
}
} // namespace

#endif

namespace OpaqueImageBlit
{
void drawAt (juce::Graphics& g, const juce::Image& source, int x, int y)
{
    drawTransformed (g, source,
                     juce::AffineTransform::translation (static_cast<float> (x), static_cast<float> (y)));
}

#if TESSARIN_RENDERER_INTERNALS

void drawTransformed (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement)
{
    // This path is taken only when the `opaqueBlit` fast path is on and the context is the
    // software renderer; otherwise the state stays null and drawing goes to the framework.
    auto* state = FastPaths::uses (FastPaths::opaqueBlit) ? SoftwareRendererAccess::stateOf (g) : nullptr;
    if (state == nullptr || !source.isValid() || !PixelRows::isSupported (source.getFormat()) ||
        !PixelRows::isSupported (state->image.getFormat()))
    {
        g.drawImageTransformed (source, placement);
        return;
    }

    // What drawImageAt draws nothing for.
    if (state->clip == nullptr || state->fillType.colour.isTransparent())
        return;

    const auto origin = wholePixelOrigin (*state, placement);
    if (!origin)
    {
        g.drawImageTransformed (source, placement);
        return;
    }

    // Within the clip's bounds only: the region built below costs in proportion to its height.
    const auto area = juce::Rectangle<int> (origin->x, origin->y, source.getWidth(), source.getHeight())
                          .getIntersection (state->getMaximumBounds())
                          .getIntersection (state->clip->getClipBounds());
    if (area.isEmpty())
        return;

    // The rectangle becomes a region, and the clip is applied to it; a null result means nothing
    // is visible.
    const SoftwareState::BaseRegionType::Ptr whole (new SoftwareState::EdgeTableRegionType (area));
    const auto covered = state->clip->applyClipTo (whole);
    if (covered == nullptr)
        return;

    // Only an edge-table result can be iterated here; any other region type goes to the
    // framework's drawing.
    auto* region = dynamic_cast<SoftwareState::EdgeTableRegionType*> (covered.get());
    if (region == nullptr)
    {
        g.drawImageTransformed (source, placement);
        return;
    }

    const juce::Image::BitmapData dest (state->image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);
    // The target's format chooses the destination pixel type; `drawTransformed` has already
    // required both formats to be supported by `PixelRows`.
    if (dest.pixelFormat == juce::Image::ARGB)
        fillFrom<juce::PixelARGB> (region->edgeTable, dest, pixels, *origin);
    else
        fillFrom<juce::PixelRGB> (region->edgeTable, dest, pixels, *origin);
}

// This returns the target image's format when the context's transform is a translation within
// 0.002, otherwise `UnknownFormat`.
juce::Image::PixelFormat copyTargetFormat (juce::Graphics& g)
{
    const auto* state =
        FastPaths::uses (FastPaths::opaqueBlit) ? SoftwareRendererAccess::stateOf (g) : nullptr;
    if (state == nullptr || !PixelRows::isSupported (state->image.getFormat()))
        return juce::Image::UnknownFormat;

    const auto t = state->transform.getTransform();
    if (!SoftwareState::isOnlyTranslationAllowingError (t, 0.002f))
        return juce::Image::UnknownFormat;

    return state->image.getFormat();
}
#else
// Without renderer internals, every call uses the framework's drawing.
void drawTransformed (juce::Graphics& g, const juce::Image& source, const juce::AffineTransform& placement)
{
    g.drawImageTransformed (source, placement);
}

juce::Image::PixelFormat copyTargetFormat (juce::Graphics&)
{
    return juce::Image::UnknownFormat;
}
#endif
} // namespace OpaqueImageBlit
