#include "ui/look/SkinBackdrop.h"

#include "ui/look/ColourRunBlend.h"
#include "ui/look/FastPaths.h"
#include "ui/look/PixelRows.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const auto backdropCoverPlacement =
    juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);

const juce::Rectangle<float> backdropCanvas {0.0f, 0.0f, SkinAnimations::canvasWidth,
                                             SkinAnimations::canvasHeight};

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

int tileColumns (int width)
{
    return (width + SkinBackdrop::tileSize - 1) / SkinBackdrop::tileSize;
}

/** Adds the runs of marked tiles in one band of tile rows (`top` to `bottom`, in an image
    `width` pixels wide) to `area`, one rectangle each; runs at most `gapTiles` unmarked tiles
    apart are taken as one. */
template <typename IsMarked>
void addTileRuns (juce::RectangleList<int>& area, IsMarked&& isMarked, int width, int top, int bottom,
                  int gapTiles)
{
    const auto columns = tileColumns (width);
    for (int column = 0; column < columns;)
    {
        if (!isMarked (column))
        {
            ++column;
            continue;
        }
        const auto start = column;
        auto end = column;
        for (auto gap = 0; column < columns && gap <= gapTiles; ++column)
        {
            gap = isMarked (column) ? 0 : gap + 1;
            if (gap == 0)
                end = column + 1;
        }
        column = end;
        area.addWithoutMerging (juce::Rectangle<int>::leftTopRightBottom (
            start * SkinBackdrop::tileSize, top, std::min (width, end * SkinBackdrop::tileSize), bottom));
    }
}

// The frame is made in bands of this many rows: each band's picture, field and veil go through
// the cache once instead of the whole frame going through memory once for each.
constexpr int bandRows = 16;
} // namespace

SkinBackdrop::Look SkinBackdrop::currentLook()
{
    auto& skin = SkinBackground::instance();
    return {skin.getGeneration(), Theme::background, skin.getOpacity(), skin.getLoadedTheme()};
}

const juce::Image* SkinBackdrop::frameFor (juce::Point<int> rootSize, float scale,
                                           juce::Image::PixelFormat format, juce::Component& root)
{
    auto& skin = SkinBackground::instance();
    if (!skin.isAnimating() || rootSize.x <= 0 || rootSize.y <= 0 || !(scale > 0.0f))
        return nullptr;

    if (frame.isValid() && rootSize == frameRootSize && juce::approximatelyEqual (scale, frameScale) &&
        currentLook() == frameLook)
        return &frame;

    // A frame made by a paint may differ everywhere from what the rest of the window shows.
    composeFrame (rootSize, scale, format, skin.animationTime());
    root.repaint();
    return &frame;
}

bool SkinBackdrop::advance (juce::RectangleList<int>& changed)
{
    changed.clear();
    auto& skin = SkinBackground::instance();
    if (!skin.isAnimating())
    {
        release();
        return true;
    }

    // Without a frame there is nothing to go on from: the next paint makes one.
    if (!frame.isValid() || !(currentLook() == frameLook))
    {
        frame = {};
        frameOverlay.clear();
        return false;
    }

    const auto now = skin.animationTime();
    frameTime = now;
    juce::RectangleList<int> area;
    if (!moveSpritesOnly (now, area))
    {
        const auto globals = compose (spareLikeFrame(), now);
        area = globals == frameGlobals ? differingTiles (frame, spare)
                                       : juce::RectangleList<int> (frame.getBounds());
        std::swap (frame, spare);
        frameGlobals = globals;
        noteOverlayOfFrame();
    }
    ++step;
    recordChange (area);
    changed = toRoot (area);
    return true;
}

juce::Image& SkinBackdrop::spareLikeFrame()
{
    if (!spare.isValid() || spare.getBounds() != frame.getBounds() || spare.getFormat() != frame.getFormat())
        spare = juce::Image (frame.getFormat(), frame.getWidth(), frame.getHeight(), false,
                             juce::SoftwareImageType());
    return spare;
}

void SkinBackdrop::composeFrame (juce::Point<int> rootSize, float scale, juce::Image::PixelFormat format,
                                 double time)
{
    const auto width =
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt ((float) rootSize.x * scale));
    const auto height =
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt ((float) rootSize.y * scale));
    if (format != juce::Image::ARGB)
        format = juce::Image::RGB;
    if (!frame.isValid() || frame.getWidth() != width || frame.getHeight() != height ||
        frame.getFormat() != format)
        frame = juce::Image (format, width, height, false, juce::SoftwareImageType());
    spare = {};

    frameGlobals = compose (frame, time);
    frameRootSize = rootSize;
    frameScale = scale;
    frameTime = time;
    frameLook = currentLook();
    noteOverlayOfFrame();
    ++step;
    recordChange (frame.getBounds());
}

void SkinBackdrop::recordChange (juce::RectangleList<int> area)
{
    const auto slot = step % changeHistory;
    changeAreas[slot] = std::move (area);
    changeSteps[slot] = step;
}

juce::RectangleList<int> SkinBackdrop::changesSince (juce::uint32 since) const
{
    return toRoot (framePixelsChangedSince (since));
}

juce::RectangleList<int> SkinBackdrop::framePixelsChangedSince (juce::uint32 since) const
{
    if (!frame.isValid())
        return {};

    // Each step since then must still be known, else everything may have changed.
    if (since == 0 || since > step || step - since > changeHistory)
        return juce::RectangleList<int> (frame.getBounds());

    juce::RectangleList<int> area;
    for (auto s = since + 1; s <= step; ++s)
    {
        const auto slot = s % changeHistory;
        if (changeSteps[slot] != s)
            return juce::RectangleList<int> (frame.getBounds());
        area.add (changeAreas[slot]);
    }
    return area;
}

juce::RectangleList<int> SkinBackdrop::toRoot (const juce::RectangleList<int>& framePixels) const
{
    juce::RectangleList<int> area;
    if (!(frameScale > 0.0f))
        return area;

    // A frame pixel may touch a root pixel on either side of its edge at a fractional scale.
    for (const auto& r : framePixels)
        area.add ((r.toFloat() / frameScale)
                      .getSmallestIntegerContainer()
                      .expanded (1)
                      .getIntersection ({frameRootSize.x, frameRootSize.y}));
    return area;
}

void SkinBackdrop::release()
{
    frame = {};
    spare = {};
    picture = {};
    pictureSource = {};
    fieldFrame.release();
    coverage = {};
    frameOverlay.clear();
    frameScale = 0.0f;
    for (auto& area : changeAreas)
        area.clear();
    changeSteps.fill (0);
}

juce::RectangleList<int> SkinBackdrop::differingTiles (const juce::Image& a, const juce::Image& b,
                                                       const juce::RectangleList<int>* within)
{
    juce::RectangleList<int> area;
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return juce::RectangleList<int> (a.getBounds().getUnion (b.getBounds()));

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
    const auto width = first.width, height = first.height;
    const auto columns = tileColumns (width);

    // Runs of differing tiles along each band of tile rows, each run one rectangle.
    std::vector<bool> differs ((size_t) columns);
    for (int top = 0; top < height; top += tileSize)
    {
        const auto bottom = std::min (height, top + tileSize);
        for (int column = 0; column < columns; ++column)
        {
            const auto left = column * tileSize;
            const auto bytes = (size_t) ((std::min (width, left + tileSize) - left) * first.pixelStride);
            if (within != nullptr && !within->intersectsRectangle ({left, top, tileSize, bottom - top}))
            {
                differs[(size_t) column] = false;
                continue;
            }
            auto found = false;
            for (int y = top; y < bottom && !found; ++y)
                found = std::memcmp (first.getPixelPointer (left, y), second.getPixelPointer (left, y),
                                     bytes) != 0;
            differs[(size_t) column] = found;
        }

        // Runs closer than a few tiles are taken together: every rectangle costs each component
        // that paints a clip of its own, more than the few pixels between two runs.
        constexpr int gapTiles = 4;
        addTileRuns (
            area, [&] (int column) { return differs[(size_t) column]; }, width, top, bottom, gapTiles);
    }
    area.consolidate();
    return area;
}

const juce::Image& SkinBackdrop::veiledPicture (const juce::Image& render, juce::Image::PixelFormat format,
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

    const ColourRunBlend veilRows (veil.getPixelARGB(), format);
    for (int top = 0; top < picture.getHeight(); top += bandRows)
    {
        const juce::Range<int> band (top, std::min (picture.getHeight(), top + bandRows));
        PixelRows::copyOpaque (render, picture, {}, rowsOf (picture, band));
        if (veil.getAlpha() > 0)
            veilRows.blendOver (picture, rowsOf (picture, band));
    }
    return picture;
}

void SkinBackdrop::composeInto (juce::Image& target, double time)
{
    compose (target, time);
}

SkinBackdrop::Layout SkinBackdrop::layoutAt (const juce::Image& target, double time)
{
    auto& skin = SkinBackground::instance();
    Layout layout;
    layout.placement = SkinBackground::driftedPlacement (target.getBounds().toFloat(), time);
    layout.render = &skin.getRender (
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt (layout.placement.getWidth())),
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt (layout.placement.getHeight())));
    layout.canvasToFrame = backdropCoverPlacement.getTransformToFit (backdropCanvas, layout.placement);
    layout.veil = juce::Colour (Theme::background).withAlpha (SkinBackground::veilAlpha (time));
    layout.covered = blitArea (layout.placement, {layout.render->getWidth(), layout.render->getHeight()});
    layout.underlaid = FastPaths::uses (FastPaths::skinVeil);
    layout.copied = layout.underlaid && !layout.covered.isEmpty();
    return layout;
}

SkinBackdrop::Globals SkinBackdrop::Layout::globals() const noexcept
{
    return {covered.getPosition(), veil.getAlpha()};
}

SkinBackdrop::Globals SkinBackdrop::compose (juce::Image& target, double time)
{
    auto& skin = SkinBackground::instance();
    skin.ensureLoaded();
    if (!target.isValid() || !PixelRows::isSupported (target.getFormat()))
        return {};

    const auto background = juce::Colour (Theme::background);
    const auto layout = layoutAt (target, time);
    const auto& render = *layout.render;
    const auto opacity = skin.getOpacity();
    const auto overlay = skin.hasAnimatedOverlay();
    const auto theme = skin.getLoadedTheme();
    const auto& veil = layout.veil;

    // With the product's veil, the veil is laid over the picture once for each of its levels,
    // and the overlay (the DnB field included) is drawn over that with its colours mixed as the
    // veil over them would mix them. Through the framework the veil is filled over everything at
    // the end, as on a direct paint.
    const auto underlaid = layout.underlaid;
    const auto noVeil = juce::Colour (background).withAlpha ((juce::uint8) 0);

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
    SkinFrame::Layers layers;
    if (overlay && FastPaths::uses (FastPaths::skinEnlargement))
    {
        layers = SkinFrame::Layers::ofColourField (
            SkinAnimations::colourField (theme, time, opacity, underlaid ? veil : noVeil),
            layout.canvasToFrame);
        options.colourFieldDrawn = layers.field != nullptr;
    }

    const auto& source = copied ? veiledPicture (render, target.getFormat(), veil) : render;
    for (int top = 0; top < target.getHeight(); top += bandRows)
    {
        const juce::Range<int> band (top, std::min (target.getHeight(), top + bandRows));
        if (copied)
            PixelRows::copyOpaque (source, target, covered.getPosition(), rowsOf (target, band));
        if (layers.field != nullptr)
            fieldFrame.blendInto (target, layers, band);
    }

    if (overlay)
    {
        if (underlaid)
        {
            options.veilColour = background;
            options.veilAlpha = veil.getAlpha();
        }
        juce::Graphics g (target);
        g.addTransform (layout.canvasToFrame);
        SkinAnimations::paint (g, theme, time, opacity, options);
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

void SkinBackdrop::noteOverlayOfFrame()
{
    // Only a frame made of the picture's copy with the veil under the overlay can be mended in
    // place: the picture's pixels are at hand to put back under the sprites.
    auto& skin = SkinBackground::instance();
    const auto layout = layoutAt (frame, frameTime);
    const auto mendable = layout.copied && !SkinAnimations::coversWholeCanvas (skin.getLoadedTheme());
    frameOverlay = mendable ? overlayTiles (frameTime, layout) : std::vector<bool>();
}

bool SkinBackdrop::moveSpritesOnly (double time, juce::RectangleList<int>& changed)
{
    if (frameOverlay.empty())
        return false;

    // When neither the picture's place nor the veil moved, a pixel changes only where the
    // overlay drew before or draws now: only there is the frame made again.
    const auto layout = layoutAt (frame, time);
    if (!layout.copied || !(layout.globals() == frameGlobals))
        return false;

    auto next = overlayTiles (time, layout);
    auto both = next;
    for (size_t i = 0; i < both.size() && i < frameOverlay.size(); ++i)
        both[i] = both[i] || frameOverlay[i];
    const auto area = areaOfTiles (both);
    frameOverlay = std::move (next);
    changed.clear();
    if (area.isEmpty())
        return true;

    // What the area showed is kept aside, so that only the tiles whose pixels changed repaint.
    auto& kept = spareLikeFrame();
    for (const auto& r : area)
        PixelRows::copyOpaque (frame, kept, {}, r);
    recomposeWithin (area, layout, time);
    changed = differingTiles (kept, frame, &area);
    return true;
}

void SkinBackdrop::recomposeWithin (const juce::RectangleList<int>& area, const Layout& layout, double time)
{
    auto& skin = SkinBackground::instance();
    const auto background = juce::Colour (Theme::background);
    const auto& source = veiledPicture (*layout.render, frame.getFormat(), layout.veil);
    for (const auto& r : area)
        PixelRows::copyOpaque (source, frame, layout.covered.getPosition(), r);

    juce::Graphics g (frame);
    if (!layout.covered.contains (frame.getBounds()))
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        g.excludeClipRegion (layout.covered);
        g.fillAll (background.overlaidWith (layout.veil));
    }
    if (!skin.hasAnimatedOverlay())
        return;

    // Unclipped: outside the area the overlay draws nothing, now as before, so the frame there
    // stays the picture; a clip of many rectangles would cost each sprite more than it draws.

    SkinAnimations::PaintOptions options;
    options.veilColour = background;
    options.veilAlpha = layout.veil.getAlpha();
    g.addTransform (layout.canvasToFrame);
    SkinAnimations::paint (g, skin.getLoadedTheme(), time, skin.getOpacity(), options);
}

std::vector<bool> SkinBackdrop::overlayTiles (double time, const Layout& layout)
{
    const auto columns = tileColumns (frame.getWidth());
    const auto rows = (frame.getHeight() + tileSize - 1) / tileSize;
    std::vector<bool> tiles ((size_t) (columns * rows), false);
    auto& skin = SkinBackground::instance();
    if (!skin.hasAnimatedOverlay())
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
        SkinAnimations::paint (g, skin.getLoadedTheme(), time, 1.0f);
    }

    const auto cellToFrame = juce::AffineTransform::scale ((float) cell).followedBy (layout.canvasToFrame);
    const auto markTiles = [&] (juce::Rectangle<int> cells)
    {
        const auto pixels =
            cells.toFloat().transformedBy (cellToFrame).getSmallestIntegerContainer().expanded (1);
        const auto area = pixels.getIntersection (frame.getBounds());
        if (area.isEmpty())
            return;
        for (auto row = area.getY() / tileSize; row <= (area.getBottom() - 1) / tileSize; ++row)
            for (auto column = area.getX() / tileSize; column <= (area.getRight() - 1) / tileSize; ++column)
                tiles[(size_t) (row * columns + column)] = true;
    };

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
            markTiles ({start - 1, y - 1, x - start + 2, 3});
        }
    }
    return tiles;
}

juce::RectangleList<int> SkinBackdrop::areaOfTiles (const std::vector<bool>& tiles) const
{
    const auto width = frame.getWidth(), height = frame.getHeight();
    const auto columns = tileColumns (width);
    juce::RectangleList<int> area;
    if (columns == 0)
        return area;
    const auto rows = (int) tiles.size() / columns;
    for (int row = 0; row < rows; ++row)
    {
        const auto first = (size_t) (row * columns);
        addTileRuns (
            area, [&] (int column) { return (bool) tiles[first + (size_t) column]; }, width, row * tileSize,
            std::min (height, (row + 1) * tileSize), 0);
    }
    area.consolidate();
    return area;
}
