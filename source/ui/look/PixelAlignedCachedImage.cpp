/*
 * Implements a component cache that renders at physical resolution with the component's sub-pixel
 * screen offset built in. paint takes the context's scale and the phase, and on a change of size,
 * scale or phase it reallocates and marks everything invalid. It re-renders through render when
 * validArea no longer covers the component, then draws back through the inverse transform.
 * invalidate and invalidateAll only shrink validArea, leaving the drawing to the next paint.
 */
#include "ui/look/PixelAlignedCachedImage.h"

#include <cmath>

namespace
{
// A phase closer than this to the rendered one would not move any pixel visibly.
constexpr float phaseTolerance = 0.01f;

juce::Point<float> screenTopLeft (const juce::Component& component)
{
    return component.localPointToGlobal (juce::Point<float>());
}

// Scale first, then shift by the phase in image pixels: at scale 1.5 and phase (0.25, 0), logical
// x 2 maps to image x 3.25.
juce::AffineTransform imageFromLogical (float scale, juce::Point<float> phase)
{
    return juce::AffineTransform::scale (scale).translated (phase);
}
} // namespace

float getDisplayScale (const juce::Component& component)
{
    const auto screenArea = component.localAreaToGlobal (component.getLocalBounds());

    // When no display holds the screen area, the lookup yields null and the scale falls back to 1.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenArea))
        return (float) display->scale;

    return 1.0f;
}

juce::Point<float> getPixelPhase (juce::Point<float> topLeft, float displayScale)
{
    const auto x = displayScale * topLeft.x;
    const auto y = displayScale * topLeft.y;
    // A top-left at x 10.3 on a 1.25 display sits at 12.875 physical pixels, giving phase x 0.875.
    return {x - std::floor (x), y - std::floor (y)};
}

juce::Point<float> getPixelPhase (const juce::Component& component)
{
    return getPixelPhase (screenTopLeft (component), getDisplayScale (component));
}

juce::Point<int> getBackingImageSize (float width, float height, float scale, juce::Point<float> phase)
{
    // The phase widens the image to hold the shifted content: 100 logical pixels at scale 1.5 with
    // phase 0.5 need ceil (150.5) = 151. jmax keeps a zero-size component at 1.
    return {juce::jmax (1, (int) std::ceil (width * scale + phase.x)),
            juce::jmax (1, (int) std::ceil (height * scale + phase.y))};
}

bool isImageBackingLost (const juce::Image&)
{
    // JUCE 7's renderers keep every image in main memory: no device can take it away.
    return false;
}

void setPixelAlignedCaching (juce::Component& component, bool enable)
{
    // setCachedComponentImage takes ownership of the new cache; removal happens only when some
    // cache is set.
    if (enable)
        component.setCachedComponentImage (new PixelAlignedCachedImage (component));
    else if (component.getCachedComponentImage() != nullptr)
        component.setCachedComponentImage (nullptr);
}

//==============================================================================
PixelAlignedCachedImage::PixelAlignedCachedImage (juce::Component& ownerToCache) : owner (ownerToCache) {}

PixelAlignedCachedImage::~PixelAlignedCachedImage() = default;

bool PixelAlignedCachedImage::canReuseImage (juce::Point<int> size, float scale,
                                             juce::Point<float> phase) const
{
    // The scale must match within float tolerance and the phase within phaseTolerance, so a move
    // by whole physical pixels keeps the phase and reuses the image.
    return image.isValid() && image.getWidth() == size.x && image.getHeight() == size.y &&
           juce::approximatelyEqual (scale, renderScale) &&
           phase.getDistanceFrom (renderPhase) <= phaseTolerance;
}

void PixelAlignedCachedImage::paint (juce::Graphics& g)
{
    // The phase follows the display the component sits on, the size the context's scale.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto phase = getPixelPhase (screenTopLeft (owner), displayScaleOf (owner));
    const auto size = getBackingImageSize ((float) owner.getWidth(), (float) owner.getHeight(), scale, phase);

    if (!canReuseImage (size, scale, phase))
    {
        // The new image is cleared, and validArea is emptied so render redraws everything.
        image = juce::Image (juce::Image::ARGB, size.x, size.y, true, juce::NativeImageType());
        renderScale = scale;
        renderPhase = phase;
        validArea.clear();
    }

    if (isImageBackingLost (image))
        validArea.clear();

    // render gets the scale and phase stored with the image. After a reallocation these equal the
    // current ones; otherwise they lie within tolerance of them.
    if (!validArea.containsRectangle (owner.getLocalBounds()))
        render (renderScale, renderPhase);

    // After render the whole component is valid; when render was skipped, validArea already
    // covered it.
    validArea = owner.getLocalBounds();

    // Image drawing takes its opacity from the fill colour, so black at the owner's alpha
    // composites the cache with the component's alpha.
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));

    // The inverse maps image pixels back to logical units, so at the matching scale and phase each
    // image pixel lands on one physical pixel.
    if (image.isValid() && !g.getInternalContext().isClipEmpty())
        g.drawImageTransformed (image, imageFromLogical (renderScale, renderPhase).inverted(), false);
}

void PixelAlignedCachedImage::render (float scale, juce::Point<float> phase)
{
    // When nothing is valid the whole image is redrawn, so it is wiped whole here rather than
    // region by region.
    const auto wasEmpty = validArea.isEmpty();

    if (wasEmpty)
        image.clear (image.getBounds());

    juce::Graphics imageGraphics (image);
    auto& context = imageGraphics.getInternalContext();
    context.addTransform (imageFromLogical (scale, phase));

    // The phase margin lies outside the component: keep its paint from spilling into it.
    context.clipToRectangle (owner.getLocalBounds());

    // Excluding the still-valid regions keeps painting to the invalidated areas.
    for (const auto& valid : validArea)
        context.excludeClipRectangle (valid);

    // A non-opaque owner would blend over its old pixels, so the invalid region is cleared first.
    // An opaque owner covers it anyway, and a fully invalid image was already cleared above.
    if (!owner.isOpaque() && !wasEmpty)
    {
        context.setFill (juce::Colours::transparentBlack);
        context.fillRect (owner.getLocalBounds(), true);
        context.setFill (juce::Colours::black);
    }

    // Alpha is ignored here because paint applies the owner's alpha when compositing.
    owner.paintEntireComponent (imageGraphics, true);
}

bool PixelAlignedCachedImage::invalidateAll()
{
    validArea.clear();
    return true;
}

bool PixelAlignedCachedImage::invalidate (const juce::Rectangle<int>& area)
{
    // Only the given area is dropped, so the rest of the cache is reused on the next paint.
    validArea.subtract (area);
    return true;
}

void PixelAlignedCachedImage::releaseResources()
{
    // The next paint finds no valid image, reallocates, clears validArea and renders everything
    // anew.
    image = juce::Image();
}
