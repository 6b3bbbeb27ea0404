#include "ui/look/SolidColourFill.h"

#include "ui/look/ColourRunBlend.h"
#include "ui/look/SoftwareRendererAccess.h"

namespace
{
using State = SoftwareRendererAccess::State;

/** What the framework's solid colour filler does for an edge table, except that whole runs
    go through the vectorised blend: a run the clip covers whole is blended with the colour
    itself (the framework's alpha multiply by 255 leaves it as it is). */
template <class PixelType> struct EdgeTableFill
{
    const juce::Image::BitmapData& dest;
    const ColourRunBlend& whole;
    juce::PixelARGB colour;
    juce::uint8* line = nullptr;

    void setEdgeTableYPos (int y) noexcept { line = dest.getLinePointer (y); }

    juce::uint8* at (int x) const noexcept { return line + x * dest.pixelStride; }

    void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
    {
        reinterpret_cast<PixelType*> (at (x))->blend (colour, static_cast<juce::uint32> (alphaLevel));
    }

    void handleEdgeTablePixelFull (int x) const noexcept
    {
        reinterpret_cast<PixelType*> (at (x))->blend (colour);
    }

    void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
    {
        if (alphaLevel >= 0xff)
        {
            whole.blend (at (x), width);
            return;
        }

        auto faded = colour;
        faded.multiplyAlpha (alphaLevel);
        for (int i = 0; i < width; ++i)
            reinterpret_cast<PixelType*> (at (x + i))->blend (faded);
    }

    void handleEdgeTableLineFull (int x, int width) const noexcept { whole.blend (at (x), width); }
};

/** The framework's fill for a clip of any shape: the rectangle made an edge table and clipped
    by the clip's own. */
void fillThroughEdgeTable (const State::EdgeTableRegionType& region, juce::Rectangle<float> target,
                           const juce::Image::BitmapData& dest, const ColourRunBlend& whole,
                           juce::PixelARGB colour)
{
    const auto clipped = region.edgeTable.getMaximumBounds().toFloat().getIntersection (target);
    if (clipped.isEmpty())
        return;

    juce::EdgeTable covered (clipped);
    covered.clipToEdgeTable (region.edgeTable);

    if (dest.pixelFormat == juce::Image::ARGB)
    {
        EdgeTableFill<juce::PixelARGB> fill {dest, whole, colour};
        covered.iterate (fill);
        return;
    }
    EdgeTableFill<juce::PixelRGB> fill {dest, whole, colour};
    covered.iterate (fill);
}

/** The whole pixels of a rectangle in the framework's rasterising of it: those that its
    edges, rounded to 1/256 of a pixel, do not cut. */
juce::Rectangle<int> wholePixelsOf (const juce::RenderingHelpers::FloatRectangleRasterisingInfo& raster)
{
    return juce::Rectangle<int>::leftTopRightBottom (raster.left, raster.top, raster.right, raster.bottom);
}

bool hasPartialBorder (const juce::RenderingHelpers::FloatRectangleRasterisingInfo& raster)
{
    return (raster.topAlpha | raster.bottomAlpha | raster.leftAlpha | raster.rightAlpha) != 0;
}

/** Gives the clip the state holds for as long as it lives, then the original back. */
struct ScopedClip
{
    ScopedClip (State& s, State::BaseRegionType::Ptr replacement) : state (s), original (s.clip)
    {
        state.clip = std::move (replacement);
    }

    ~ScopedClip() { state.clip = original; }

    State& state;
    State::BaseRegionType::Ptr original;

    JUCE_DECLARE_NON_COPYABLE (ScopedClip)
};

/** A clip of whole rectangles: the framework gives each pixel the same coverage whichever of
    them holds it, so the whole pixels are blended here and the antialiased border is left to
    the framework's fill, through the clip less those pixels. */
void fillThroughRectangles (juce::Graphics& g, State& state, const juce::RectangleList<int>& clip,
                            juce::Rectangle<float> area, juce::Rectangle<float> target,
                            const juce::Image::BitmapData& dest, const ColourRunBlend& whole)
{
    const juce::RenderingHelpers::FloatRectangleRasterisingInfo raster (target);
    const auto inside = wholePixelsOf (raster);
    if (inside.isEmpty())
    {
        g.fillRect (area);
        return;
    }

    for (const auto& rectangle : clip)
    {
        const auto part = rectangle.getIntersection (inside);
        for (int y = part.getY(); y < part.getBottom(); ++y)
            whole.blend (dest.getPixelPointer (part.getX(), y), part.getWidth());
    }

    if (!hasPartialBorder (raster))
        return;

    const ScopedClip border (state, state.clip->clone()->excludeClipRectangle (inside));
    if (state.clip != nullptr)
        g.fillRect (area);
}

/** Blends whole rows of `part`; a part narrow enough for one 16-byte window, with room for the
    window in its row, is blended a window at a time. */
void fillWholeRows (juce::Rectangle<int> part, const juce::Image::BitmapData& dest, const ColourRunBlend& whole,
                    int rowBytes)
{
    const auto narrow = part.getWidth() * dest.pixelStride <= ColourRunBlend::windowBytes &&
                        part.getX() * dest.pixelStride + ColourRunBlend::windowBytes <= rowBytes;
    for (int y = part.getY(); y < part.getBottom(); ++y)
    {
        auto* first = dest.getPixelPointer (part.getX(), y);
        if (narrow)
            whole.blendWindow (first, part.getWidth());
        else
            whole.blend (first, part.getWidth());
    }
}

/** Hands `fill` the rectangle in the target's pixels, the target and the colour's run blend,
    or leaves the fill to the framework when the target's pixels are not the blend's. */
template <class Area, class Fill>
void fillIntoTarget (juce::Graphics& g, State& state, Area area, Fill&& fill)
{
    const auto colour = state.fillType.colour.getPixelARGB();
    const ColourRunBlend whole (colour, state.image.getFormat());
    const juce::Image::BitmapData dest (state.image, juce::Image::BitmapData::readWrite);
    if (whole.pixelSize() == 0 || dest.pixelStride != whole.pixelSize())
    {
        g.fillRect (area);
        return;
    }

    const auto target = state.transform.isOnlyTranslated ? state.transform.translated (area)
                                                          : state.transform.transformed (area);
    fill (target, dest, whole, colour);
}
} // namespace

void SolidColourFill::fillRect (juce::Graphics& g, juce::Rectangle<float> area)
{
    auto* state = SoftwareRendererAccess::stateOf (g);
    if (state == nullptr || !state->fillType.isColour() || state->transform.isRotated)
    {
        g.fillRect (area);
        return;
    }

    // What the framework draws nothing for.
    if (state->clip == nullptr)
        return;

    fillIntoTarget (g, *state, area,
                    [&] (auto target, const auto& dest, const auto& whole, auto colour)
                    {
                        if (auto* rectangles = dynamic_cast<State::RectangleListRegionType*> (state->clip.get()))
                            fillThroughRectangles (g, *state, rectangles->clip, area, target, dest, whole);
                        else if (auto* edges = dynamic_cast<State::EdgeTableRegionType*> (state->clip.get()))
                            fillThroughEdgeTable (*edges, target, dest, whole, colour);
                        else
                            g.fillRect (area);
                    });
}

void SolidColourFill::fillRect (juce::Graphics& g, juce::Rectangle<int> area)
{
    auto* state = SoftwareRendererAccess::stateOf (g);
    auto* rectangles =
        state != nullptr ? dynamic_cast<State::RectangleListRegionType*> (state->clip.get()) : nullptr;
    if (rectangles == nullptr || !state->fillType.isColour() || state->transform.isRotated)
    {
        g.fillRect (area);
        return;
    }

    // The framework's rounding, then its fill of each clip rectangle in turn: a pixel that two
    // overlapping clip rectangles hold is blended twice, there too.
    fillIntoTarget (g, *state, area,
                    [&] (auto target, const auto& dest, const auto& whole, auto)
                    {
                        const auto rowBytes = dest.width * dest.pixelStride;
                        for (const auto& rectangle : rectangles->clip)
                            fillWholeRows (rectangle.getIntersection (target), dest, whole, rowBytes);
                    });
}
