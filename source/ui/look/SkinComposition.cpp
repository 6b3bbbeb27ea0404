#include "ui/look/SkinComposition.h"

#include "ui/look/ColourRunBlend.h"
#include "ui/look/FastPaths.h"
#include "ui/look/PixelRows.h"
#include "ui/look/SkinAnimations.h"

#include <cmath>

namespace
{
const auto compositionCoverPlacement =
    juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);

const juce::Rectangle<float> compositionCanvas {0.0f, 0.0f, SkinAnimations::canvasWidth,
                                                SkinAnimations::canvasHeight};

// The frame is made in bands of this many rows: each band's picture, field and veil go through
// the cache once instead of the whole frame going through memory once for each.
constexpr int compositionBandRows = 16;

/** The pixels a low-quality draw of an image of `size` pixels stretched to `placement` covers,
    when the framework draws it as a whole-pixel blit (the stretch within its tolerance of 1):
    it rounds the placement's corner to the pixel, as here. Empty when it would resample. */
juce::Rectangle<int> blitArea (juce::Rectangle<float> placement, juce::Point<int> size)
{
    if (size.x <= 0 || size.y <= 0 || std::abs (placement.getWidth() / (float) size.x - 1.0f) > 0.002f ||
        std::abs (placement.getHeight() / (float) size.y - 1.0f) > 0.002f)
        return {};

    const auto x = ((int) (placement.getX() * 256.0f) + 128) >> 8;
    const auto y = ((int) (placement.getY() * 256.0f) + 128) >> 8;
    return {x, y, size.x, size.y};
}

juce::Rectangle<int> rowsOf (const juce::Image& image, juce::Range<int> rows)
{
    return {0, rows.getStart(), image.getWidth(), rows.getLength()};
}

/** Runs `body` for each band of the image's rows, top to bottom. */
template <typename Body> void forEachBand (const juce::Image& image, Body&& body)
{
    for (int top = 0; top < image.getHeight(); top += compositionBandRows)
        body (juce::Range<int> (top, std::min (image.getHeight(), top + compositionBandRows)));
}
} // namespace

SkinComposition::Layout SkinComposition::layoutAt (const SkinScene& scene, juce::Rectangle<int> frameBounds)
{
    Layout layout;
    layout.placement = SkinScene::driftedPlacement (frameBounds.toFloat(), scene.time);
    layout.render = &scene.render (
        juce::jlimit (1, SkinScene::maxRenderSide, juce::roundToInt (layout.placement.getWidth())),
        juce::jlimit (1, SkinScene::maxRenderSide, juce::roundToInt (layout.placement.getHeight())));
    layout.canvasToFrame = compositionCoverPlacement.getTransformToFit (compositionCanvas, layout.placement);
    layout.veil = scene.background.withAlpha (SkinScene::veilAlpha (scene.time));
    layout.covered = blitArea (layout.placement, {layout.render->getWidth(), layout.render->getHeight()});
    layout.underlaid = FastPaths::uses (FastPaths::skinVeil);
    layout.copied = layout.underlaid && !layout.covered.isEmpty();
    return layout;
}

SkinComposition::Globals SkinComposition::Layout::globals() const noexcept
{
    return {covered.getPosition(), veil.getAlpha()};
}

SkinComposition::Globals SkinComposition::compose (const SkinScene& scene, juce::Image& target)
{
    if (!target.isValid() || !PixelRows::isSupported (target.getFormat()))
        return {};

    const auto& background = scene.background;
    const auto layout = layoutAt (scene, target.getBounds());
    const auto& render = *layout.render;
    const auto& veil = layout.veil;

    // With the product's veil, the veil is laid over the picture once for each of its levels,
    // and the overlay (the DnB field included) is drawn over that with its colours mixed as the
    // veil over them would mix them. Through the framework the veil is filled over everything at
    // the end, as on a direct paint.
    const auto underlaid = layout.underlaid;
    const auto noVeil = background.withAlpha ((juce::uint8) 0);

    // The drift keeps the picture over the whole frame but for the rounding at its far edges:
    // only what the picture's blit leaves uncovered is filled. The blit itself is a copy of the
    // picture's pixels, as the framework's low-quality draw at a whole-pixel offset is.
    // Through the framework alone (the product's veil off), the picture is drawn as a direct
    // paint draws it.
    const auto& covered = layout.covered;
    const auto copied = layout.copied;
    if (!covered.contains (target.getBounds()))
    {
        juce::Graphics g (target);
        g.excludeClipRegion (covered);
        g.fillAll (copied ? background.overlaidWith (veil) : background);
    }
    if (!copied)
    {
        juce::Graphics g (target);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (render, layout.placement, juce::RectanglePlacement::stretchToFit);
        if (underlaid && veil.getAlpha() > 0)
        {
            g.setColour (veil);
            g.fillRect (target.getBounds());
        }
    }

    // The DnB colour field is blended into the frame by the product's own loop; the rest of the
    // overlay is drawn over it through the framework.
    SkinAnimations::PaintOptions options;
    ColourFieldLayer::Field placed;
    if (scene.overlay && FastPaths::uses (FastPaths::skinEnlargement))
    {
        placed = ColourFieldLayer::Field::ofColourField (
            SkinAnimations::colourField (scene.theme, scene.time, scene.opacity, underlaid ? veil : noVeil),
            layout.canvasToFrame);
        options.colourFieldDrawn = placed.image != nullptr;
    }

    const auto& source = copied ? veiledPicture (render, target.getFormat(), veil) : render;
    forEachBand (target,
                 [&] (juce::Range<int> band)
                 {
                     if (copied)
                         PixelRows::copyOpaque (source, target, covered.getPosition(), rowsOf (target, band));
                     if (placed.image != nullptr)
                         fieldLayer.blendInto (target, placed, band);
                 });

    if (scene.overlay)
    {
        if (underlaid)
        {
            options.veilColour = background;
            options.veilAlpha = veil.getAlpha();
        }
        juce::Graphics g (target);
        g.addTransform (layout.canvasToFrame);
        SkinAnimations::paint (g, scene.theme, scene.time, scene.opacity, options);
    }

    // At alpha 0 the blend leaves every pixel as it is.
    if (!underlaid && veil.getAlpha() > 0)
    {
        juce::Graphics g (target);
        g.setColour (veil);
        g.fillRect (target.getBounds());
    }
    return layout.globals();
}

bool SkinComposition::isMendable (const SkinScene& scene, const Layout& layout) noexcept
{
    // The picture's pixels are at hand to put back under the sprites only where it was copied.
    return layout.copied && !SkinAnimations::coversWholeCanvas (scene.theme);
}

void SkinComposition::recomposeWithin (const SkinScene& scene, const Layout& layout, juce::Image& frame,
                                       const juce::RectangleList<int>& area)
{
    const auto& source = veiledPicture (*layout.render, frame.getFormat(), layout.veil);
    for (const auto& r : area)
        PixelRows::copyOpaque (source, frame, layout.covered.getPosition(), r);

    juce::Graphics g (frame);
    if (!layout.covered.contains (frame.getBounds()))
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        g.excludeClipRegion (layout.covered);
        g.fillAll (scene.background.overlaidWith (layout.veil));
    }
    if (!scene.overlay)
        return;

    // Unclipped: outside the area the overlay draws nothing, now as before, so the frame there
    // stays the picture; a clip of many rectangles would cost each sprite more than it draws.
    SkinAnimations::PaintOptions options;
    options.veilColour = scene.background;
    options.veilAlpha = layout.veil.getAlpha();
    g.addTransform (layout.canvasToFrame);
    SkinAnimations::paint (g, scene.theme, scene.time, scene.opacity, options);
}

FrameTiles SkinComposition::overlayTiles (const SkinScene& scene, const Layout& layout,
                                          juce::Rectangle<int> frameBounds)
{
    FrameTiles tiles (frameBounds.getWidth(), frameBounds.getHeight());
    if (!scene.overlay)
        return tiles;

    // The overlay drawn at full strength into a coarse picture of the canvas: wherever it
    // draws anything at the skin's opacity, it leaves some coverage here, for primitives as
    // small as a mote of dust. Each covered cell, grown by one on every side (the edges'
    // smoothing and the frame's rounding), is where the frame may differ from the picture.
    constexpr int cell = overlayCellSize;
    const auto width = (int) std::ceil (SkinAnimations::canvasWidth / (float) cell);
    const auto height = (int) std::ceil (SkinAnimations::canvasHeight / (float) cell);
    if (!coverage.isValid())
        coverage = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    else
        coverage.clear (coverage.getBounds());
    {
        juce::Graphics g (coverage);
        g.addTransform (juce::AffineTransform::scale (1.0f / (float) cell));
        SkinAnimations::paint (g, scene.theme, scene.time, 1.0f);
    }

    const auto cellToFrame = juce::AffineTransform::scale ((float) cell).followedBy (layout.canvasToFrame);
    const juce::Image::BitmapData pixels (coverage, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        const auto covered = [&] (int x)
        { return row[x * pixels.pixelStride + juce::PixelARGB::indexA] != 0; };
        for (int x = 0; x < width;)
        {
            if (!covered (x))
            {
                ++x;
                continue;
            }
            const auto start = x;
            while (x < width && covered (x))
                ++x;
            const juce::Rectangle<int> cells (start - 1, y - 1, x - start + 2, 3);
            tiles.mark (
                cells.toFloat().transformedBy (cellToFrame).getSmallestIntegerContainer().expanded (1));
        }
    }
    return tiles;
}

void SkinComposition::release()
{
    picture = {};
    pictureSource = {};
    fieldLayer.release();
    coverage = {};
}

const juce::Image& SkinComposition::veiledPicture (const juce::Image& render, juce::Image::PixelFormat format,
                                                   juce::Colour veil)
{
    // The picture is remade only when the render, the frame's format or the veil changed: the
    // veil's alpha moves a level every few steps, the drift not at all.
    if (picture.isValid() && pictureSource.getPixelData() == render.getPixelData() &&
        picture.getFormat() == format && pictureVeil == veil.getARGB())
        return picture;

    if (!picture.isValid() || picture.getBounds() != render.getBounds() || picture.getFormat() != format)
        picture =
            juce::Image (format, render.getWidth(), render.getHeight(), false, juce::SoftwareImageType());
    pictureSource = render;
    pictureVeil = veil.getARGB();

    const ColourRunBlend veilBlend (veil.getPixelARGB(), format);
    forEachBand (picture,
                 [&] (juce::Range<int> band)
                 {
                     PixelRows::copyOpaque (render, picture, {}, rowsOf (picture, band));
                     if (veil.getAlpha() > 0)
                         veilBlend.blendOver (picture, rowsOf (picture, band));
                 });
    return picture;
}
