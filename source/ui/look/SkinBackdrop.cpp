#include "ui/look/SkinBackdrop.h"

#include "ui/look/FastPaths.h"
#include "ui/look/PixelBlend.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <cmath>

namespace
{
// A frame older than this moves on even without the pacer (a window that paints while the
// pacer is held up, a test): two ticks, so that the pacer's own ticks are what steps it.
constexpr double maxFrameAge = 2.0 * SkinBackdrop::stepSeconds;

const auto backdropCoverPlacement =
    juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);

const juce::Rectangle<float> backdropCanvas {0.0f, 0.0f, SkinAnimations::canvasWidth,
                                           SkinAnimations::canvasHeight};

bool isBackdropFormat (juce::Image::PixelFormat format) noexcept
{
    return format == juce::Image::RGB || format == juce::Image::ARGB;
}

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

/** The veil: one colour blended over every pixel of the frame, as the framework's fill of the
    whole image blends it, but a row at a time through the product's blend. */
void blendVeil (juce::Image& frame, juce::Colour veil)
{
    if (!FastPaths::uses (FastPaths::skinVeil))
    {
        juce::Graphics g (frame);
        g.setColour (veil);
        g.fillRect (frame.getBounds());
        return;
    }

    const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readWrite);
    const auto stride = pixels.pixelStride;
    const auto rowBytes = pixels.width * stride;
    const auto premultiplied = veil.getPixelARGB();

    // One row of the colour's bytes in the frame's byte order, each with the colour's alpha.
    std::vector<juce::uint8> sources ((size_t) rowBytes), alphas ((size_t) rowBytes, premultiplied.getAlpha());
    for (int x = 0; x < pixels.width; ++x)
    {
        auto* pixel = sources.data() + x * stride;
        if (pixels.pixelFormat == juce::Image::ARGB)
        {
            pixel[juce::PixelARGB::indexA] = premultiplied.getAlpha();
            pixel[juce::PixelARGB::indexR] = premultiplied.getRed();
            pixel[juce::PixelARGB::indexG] = premultiplied.getGreen();
            pixel[juce::PixelARGB::indexB] = premultiplied.getBlue();
        }
        else
        {
            pixel[juce::PixelRGB::indexR] = premultiplied.getRed();
            pixel[juce::PixelRGB::indexG] = premultiplied.getGreen();
            pixel[juce::PixelRGB::indexB] = premultiplied.getBlue();
        }
    }

    for (int y = 0; y < pixels.height; ++y)
        PixelBlend::overRun (pixels.getLinePointer (y), sources.data(), alphas.data(), rowBytes);
}
} // namespace

SkinBackdrop::Look SkinBackdrop::currentLook()
{
    auto& skin = SkinBackground::instance();
    return {skin.getGeneration(), Theme::background, skin.getOpacity(), skin.getLoadedTheme()};
}

const juce::Image* SkinBackdrop::frameFor (juce::Point<int> rootSize, float scale)
{
    auto& skin = SkinBackground::instance();
    if (!skin.isAnimating() || rootSize.x <= 0 || rootSize.y <= 0 || !(scale > 0.0f))
        return nullptr;

    const auto now = skin.animationTime();
    const auto look = currentLook();
    const auto current = frame.isValid() && !stepOver && now >= frameTime && now - frameTime < maxFrameAge &&
                         rootSize == frameRootSize && juce::approximatelyEqual (scale, frameScale) &&
                         look == frameLook;
    if (current)
        return &frame;

    const auto width = juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt ((float) rootSize.x * scale));
    const auto height =
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt ((float) rootSize.y * scale));
    if (!frame.isValid() || frame.getWidth() != width || frame.getHeight() != height)
        frame = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());

    compose (frame, now, fieldFrame);

    frameRootSize = rootSize;
    frameScale = scale;
    frameTime = now;
    frameLook = look;
    stepOver = false;
    ++step;
    return &frame;
}

void SkinBackdrop::release()
{
    frame = {};
    fieldFrame.release();
    stepOver = true;
}

void SkinBackdrop::compose (juce::Image& target, double time, SkinFrame& fieldFrame)
{
    auto& skin = SkinBackground::instance();
    skin.ensureLoaded();
    if (!target.isValid() || !isBackdropFormat (target.getFormat()))
        return;

    const auto background = juce::Colour (Theme::background);
    const auto area = target.getBounds().toFloat();
    const auto placement = SkinBackground::driftedPlacement (area, time);
    const auto& render = skin.getRender (
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt (placement.getWidth())),
        juce::jlimit (1, SkinBackground::maxRenderSide, juce::roundToInt (placement.getHeight())));

    {
        juce::Graphics g (target);

        // The drift keeps the picture over the whole frame but for the rounding at its far
        // edges: only what the picture's blit leaves uncovered is filled.
        const auto covered = blitArea (placement, {render.getWidth(), render.getHeight()});
        if (!covered.contains (target.getBounds()))
        {
            juce::Graphics::ScopedSaveState state (g);
            g.excludeClipRegion (covered);
            g.fillAll (background);
        }

        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (render, placement, juce::RectanglePlacement::stretchToFit);
    }

    const auto opacity = skin.getOpacity();
    if (skin.hasAnimatedOverlay())
    {
        const auto theme = skin.getLoadedTheme();
        const auto canvasToFrame = backdropCoverPlacement.getTransformToFit (backdropCanvas, placement);

        // The DnB colour field is blended into the frame by the product's own loop; the rest
        // of the overlay is drawn over it through the framework.
        SkinAnimations::PaintOptions options;
        if (FastPaths::uses (FastPaths::skinEnlargement))
        {
            const auto field = SkinAnimations::colourField (theme, time, opacity);
            if (field.image != nullptr)
            {
                SkinFrame::Layers layers;
                layers.field = field.image;
                layers.fieldGeneration = field.generation;
                layers.fieldToRender =
                    juce::AffineTransform::scale (SkinAnimations::canvasWidth / (float) field.image->getWidth(),
                                                  SkinAnimations::canvasHeight / (float) field.image->getHeight())
                        .followedBy (canvasToFrame);
                fieldFrame.blendInto (target, layers);
                options.colourFieldDrawn = true;
            }
        }

        juce::Graphics g (target);
        g.addTransform (canvasToFrame);
        SkinAnimations::paint (g, theme, time, opacity, options);
    }

    // At alpha 0 the blend leaves every pixel as it is.
    if (const auto veil = SkinBackground::veilAlpha (time); veil > 0)
        blendVeil (target, background.withAlpha (veil));
}
