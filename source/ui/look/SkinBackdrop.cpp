#include "ui/look/SkinBackdrop.h"

#include "ui/look/PixelRows.h"

SkinBackdrop::Look SkinBackdrop::Look::of (const SkinScene& scene) noexcept
{
    return {scene.generation, scene.background.getARGB(), scene.opacity, scene.theme};
}

bool SkinBackdrop::Look::operator== (const Look& other) const noexcept
{
    return generation == other.generation && background == other.background && opacity == other.opacity &&
           theme == other.theme;
}

const juce::Image* SkinBackdrop::frameFor (const SkinScene& scene, juce::Point<int> rootSize, float scale,
                                           juce::Image::PixelFormat format)
{
    if (rootSize.x <= 0 || rootSize.y <= 0 || !(scale > 0.0f))
        return nullptr;

    if (!frame.isValid() || rootSize != frameRootSize || !juce::approximatelyEqual (scale, frameScale) ||
        !(Look::of (scene) == frameLook))
        composeFrame (scene, rootSize, scale, format);
    return &frame;
}

bool SkinBackdrop::advance (const SkinScene& scene, juce::RectangleList<int>& changed)
{
    changed.clear();

    // Without a frame there is nothing to go on from: the next paint makes one.
    if (!frame.isValid() || !(Look::of (scene) == frameLook))
    {
        frame = {};
        frameOverlay = {};
        return false;
    }

    frameTime = scene.time;
    juce::RectangleList<int> area;
    if (!moveSpritesOnly (scene, area))
    {
        const auto globals = composition.compose (scene, spareLikeFrame());
        area = globals == frameGlobals ? FrameTiles::differing (frame, spare)
                                       : juce::RectangleList<int> (frame.getBounds());
        std::swap (frame, spare);
        frameGlobals = globals;
        noteOverlayOfFrame (scene);
    }
    endStep (std::move (area));

    // A frame composed by a paint since the last step may differ everywhere from what the rest of
    // the window shows: the window follows now, not from within that paint.
    changed = toRoot (framePixelsChangedSince (pacedStep));
    pacedStep = step;
    return true;
}

juce::Image& SkinBackdrop::spareLikeFrame()
{
    if (!spare.isValid() || spare.getBounds() != frame.getBounds() || spare.getFormat() != frame.getFormat())
        spare = juce::Image (frame.getFormat(), frame.getWidth(), frame.getHeight(), false,
                             juce::SoftwareImageType());
    return spare;
}

void SkinBackdrop::composeFrame (const SkinScene& scene, juce::Point<int> rootSize, float scale,
                                 juce::Image::PixelFormat format)
{
    const auto width =
        juce::jlimit (1, SkinScene::maxRenderSide, juce::roundToInt ((float) rootSize.x * scale));
    const auto height =
        juce::jlimit (1, SkinScene::maxRenderSide, juce::roundToInt ((float) rootSize.y * scale));
    if (format != juce::Image::ARGB)
        format = juce::Image::RGB;
    if (!frame.isValid() || frame.getWidth() != width || frame.getHeight() != height ||
        frame.getFormat() != format)
        frame = juce::Image (format, width, height, false, juce::SoftwareImageType());
    spare = {};

    frameGlobals = composition.compose (scene, frame);
    frameRootSize = rootSize;
    frameScale = scale;
    frameTime = scene.time;
    frameLook = Look::of (scene);
    noteOverlayOfFrame (scene);
    endStep (frame.getBounds());
}

void SkinBackdrop::noteOverlayOfFrame (const SkinScene& scene)
{
    const auto layout = SkinComposition::layoutAt (scene, frame.getBounds());
    frameOverlay = SkinComposition::isMendable (scene, layout)
                       ? composition.overlayTiles (scene, layout, frame.getBounds())
                       : FrameTiles();
}

bool SkinBackdrop::moveSpritesOnly (const SkinScene& scene, juce::RectangleList<int>& changed)
{
    if (frameOverlay.isEmpty())
        return false;

    // When neither the picture's place nor the veil moved, a pixel changes only where the
    // overlay drew before or draws now: only there is the frame made again.
    const auto layout = SkinComposition::layoutAt (scene, frame.getBounds());
    if (!layout.copied || !(layout.globals() == frameGlobals))
        return false;

    auto next = composition.overlayTiles (scene, layout, frame.getBounds());
    auto both = next;
    both.add (frameOverlay);
    const auto area = both.area();
    frameOverlay = std::move (next);
    changed.clear();
    if (area.isEmpty())
        return true;

    // What the area showed is kept aside, so that only the tiles whose pixels changed repaint.
    auto& kept = spareLikeFrame();
    for (const auto& r : area)
        PixelRows::copyOpaque (frame, kept, {}, r);
    composition.recomposeWithin (scene, layout, frame, area);
    changed = FrameTiles::differing (kept, frame, &area);
    return true;
}

void SkinBackdrop::endStep (juce::RectangleList<int> framePixels)
{
    ++step;
    changes.record (step, std::move (framePixels));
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
    const auto known = changes.since (since, step);
    return known ? *known : juce::RectangleList<int> (frame.getBounds());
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
    composition.release();
    frameOverlay = {};
    frameScale = 0.0f;
    changes.clear();
}

void SkinBackdrop::composeInto (const SkinScene& scene, juce::Image& target)
{
    composition.compose (scene, target);
}
