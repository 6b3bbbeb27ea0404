#include "ui/views/BackdropGridLayer.h"

#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/SkinBackground.h"

namespace
{
/** The layer's pixels for a view at a scale and pixel phase: at least one each way. */
juce::Point<int> sizeFor (const juce::Component& view, float scale, juce::Point<float> phase)
{
    const auto size = getBackingImageSize ((float) view.getWidth(), (float) view.getHeight(), scale, phase);
    return {std::max (1, size.x), std::max (1, size.y)};
}

juce::Image transparentLayer (juce::Point<int> size)
{
    // Written through BitmapData as well as drawn into: it lives in main memory, whatever kind of
    // image the window's renderer would make.
    return juce::Image (juce::Image::ARGB, size.x, size.y, true, juce::SoftwareImageType());
}
} // namespace

BackdropGridLayer::BackdropGridLayer (std::function<void (juce::Graphics&)> gridPainter, FlatGrid howOnFlat)
    : paintGrid (std::move (gridPainter)), flatGrid (howOnFlat)
{
}

void BackdropGridLayer::setBackground (juce::Colour colour)
{
    if (colour != background)
        stale = true;
    background = colour;
}

BackdropGridLayer::Update BackdropGridLayer::prepare (juce::Graphics& g, juce::Component& view,
                                                      float paintScale, juce::Point<float> paintPhase)
{
    // Over the window's animated frame the layer carries this step's part of the frame, laid under
    // it once a step; over a still picture the picture shows through the grid.
    auto& skin = SkinBackground::instance();
    const auto skinShowing = skin.isShowing();
    const auto backdrop = skinShowing ? SkinBackground::backdropFor (g, view) : SkinBackground::Backdrop();
    const auto newBehind = !background.isOpaque() || (skinShowing && backdrop.step == 0) ? Behind::seeThrough
                           : skinShowing                                                 ? Behind::frame
                                                                                         : Behind::flat;
    // Over the frame the layer takes the frame's pixel format, so that copying one into the
    // other (and the frame into the window) is a plain copy.
    const auto format = newBehind == Behind::seeThrough ? juce::Image::ARGB
                        : newBehind == Behind::frame && backdrop.format == juce::Image::ARGB
                            ? juce::Image::ARGB
                            : juce::Image::RGB;

    Update update;
    if (stale || !image.isValid() || isImageBackingLost (image) || std::abs (paintScale - scale) > 0.01f ||
        paintPhase != phase || newBehind != behind || format != image.getFormat() ||
        image.getBounds().getBottomRight() != sizeFor (view, scale, phase))
    {
        scale = paintScale;
        phase = paintPhase;
        remake (view, newBehind, format);
        update.remade = true;
        // The views repaint what their ticks changed: a grid made anew must reach the rest too.
        if (!g.getClipBounds().contains (view.getLocalBounds()))
            view.repaint();
    }

    if (behind == Behind::frame && backdrop.step != laidStep)
    {
        // A new step of the window's frame, laid under the grid where it changed (which the
        // editor's pacer repaints); a grid made anew takes all of it.
        const auto area = laidStep == 0 ? juce::RectangleList<int> (view.getLocalBounds())
                                        : SkinBackground::backdropChangesFor (view, laidStep);
        laidStep = backdrop.step;
        const auto laid = layOverFrame (view, area);
        if (!update.remade)
            update.laid = laid;
    }
    return update;
}

void BackdropGridLayer::remake (juce::Component& view, Behind newBehind, juce::Image::PixelFormat format)
{
    behind = newBehind;
    stale = false;
    laidStep = 0;
    gridRuns.clear();

    const auto size = sizeFor (view, scale, phase);
    const auto drawGridInto = [this] (juce::Image& target)
    {
        juce::Graphics g (target);
        g.addTransform (toPixels());
        paintGrid (g);
    };

    if (behind == Behind::seeThrough)
    {
        image = transparentLayer (size);
        drawGridInto (image);
        return;
    }

    image = juce::Image (format, size.x, size.y, false, juce::SoftwareImageType());
    if (behind == Behind::flat && flatGrid == FlatGrid::drawnOn)
    {
        juce::Graphics (image).fillAll (background);
        drawGridInto (image);
        return;
    }

    // The grid's visible pixels as runs, blended over the background or laid over each frame step.
    auto gridAlone = transparentLayer (size);
    drawGridInto (gridAlone);
    gridRuns.take (gridAlone, format);
    if (behind == Behind::flat)
    {
        juce::Graphics (image).fillAll (background);
        gridRuns.blendOver (image, image.getBounds());
    }
    // Over the frame the grid is laid by the paint, which knows the frame it paints.
}

juce::RectangleList<int> BackdropGridLayer::layOverFrame (juce::Component& view,
                                                          const juce::RectangleList<int>& area)
{
    juce::RectangleList<int> pixels;
    for (const auto& r : area)
        pixels.add (r.toFloat()
                        .transformedBy (toPixels())
                        .getSmallestIntegerContainer()
                        .getIntersection (image.getBounds()));
    if (pixels.isEmpty())
        return pixels;

    // This step's part of the window's frame, on the layer's pixels, and the grid over it.
    SkinBackground::paintBehindWithin (image, pixels, toPixels(), view);
    for (const auto& r : pixels)
        gridRuns.blendOver (image, r);
    return pixels;
}

juce::AffineTransform BackdropGridLayer::toPixels() const noexcept
{
    return juce::AffineTransform::scale (scale).translated (phase.x, phase.y);
}

void BackdropGridLayer::release()
{
    image = {};
    gridRuns.clear();
    laidStep = 0;
    stale = true;
}
