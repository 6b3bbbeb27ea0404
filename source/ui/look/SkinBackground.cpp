#include "ui/look/SkinBackground.h"

#include "BinaryData.h"
#include "ui/look/OpaqueImageBlit.h"
#include "ui/look/PictureDecoder.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/Theme.h"

#include <cmath>

namespace
{
constexpr double secondsPerDay = 86400.0;

// Renders within this many pixels of the wanted size are stretched instead of redone.
constexpr int sizeTolerance = 2;

const auto coverPlacement =
    juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::fillDestination);

const juce::Rectangle<float> designCanvas {0.0f, 0.0f, SkinAnimations::canvasWidth,
                                           SkinAnimations::canvasHeight};

std::unique_ptr<juce::Drawable> loadSvg (const juce::File& file)
{
    if (auto xml = juce::parseXMLIfTagMatches (file, "svg"))
        return juce::Drawable::createFromSVG (*xml);

    return nullptr;
}

bool hasSvgExtension (const juce::File& file)
{
    return file.hasFileExtension ("svg");
}

/** Releases what the picture holds when the framework shuts down (a plug-in module's last
    instance going), before the framework's own objects are torn down. A host that starts
    the framework again later gets a new one. */
struct ReleaseAtShutdown : public juce::DeletedAtShutdown
{
    ~ReleaseAtShutdown() override
    {
        SkinBackground::instance().releaseResources();
        SkinAnimations::releaseResources();
        registered = false;
    }

    static void ensureRegistered()
    {
        if (!registered)
        {
            registered = true;
            new ReleaseAtShutdown();
        }
    }

    static inline bool registered = false;
};
} // namespace

//==============================================================================
SkinBackground::ScopedUser::ScopedUser()
{
    instance().addUser();
}

SkinBackground::ScopedUser::~ScopedUser()
{
    instance().removeUser();
}

SkinBackground& SkinBackground::instance()
{
    static SkinBackground object;
    ReleaseAtShutdown::ensureRegistered();
    return object;
}

void SkinBackground::addUser()
{
    ++users;
}

void SkinBackground::removeUser()
{
    jassert (users > 0);

    if (--users <= 0)
    {
        users = 0;
        releaseResources();
        SkinAnimations::releaseResources();
    }
}

//==============================================================================
void SkinBackground::setBackground (int newMode, const juce::File& file, float newOpacity)
{
    mode = newMode;
    path = file.getFullPathName();
    setOpacity (newOpacity);
}

void SkinBackground::setOpacity (float newOpacity)
{
    opacity = juce::jlimit (0.0f, 1.0f, newOpacity);
}

void SkinBackground::setAnimate (bool shouldAnimate)
{
    animate = shouldAnimate;
}

void SkinBackground::setClock (std::function<double()> secondsNow)
{
    clock = std::move (secondsNow);
}

bool SkinBackground::hasPicture() const noexcept
{
    return image.isValid() || drawable != nullptr;
}

bool SkinBackground::isShowing()
{
    ensureLoaded();
    return hasPicture() && opacity > 0.0f;
}

bool SkinBackground::isAnimating()
{
    return animate && isShowing();
}

bool SkinBackground::hasAnimatedOverlay() const noexcept
{
    return loadedMode == themeDefault && drawable != nullptr && SkinAnimations::isAnimatedTheme (loadedTheme);
}

juce::Colour SkinBackground::dimAlpha (juce::Colour colour)
{
    if (!instance().isShowing())
        return colour;

    return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.55f)));
}

juce::String SkinBackground::getImageFileFilter()
{
    return "*.png;*.jpg;*.jpeg;*.gif;*.svg";
}

//==============================================================================
void SkinBackground::ensureLoaded()
{
    const auto theme = Theme::currentThemeId;

    if (loaded && mode == loadedMode && (mode != imageFile || path == loadedPath) &&
        (mode != themeDefault || theme == loadedTheme))
        return;

    clearPicture();
    loadPicture (theme);

    loaded = true;
    loadedMode = mode;
    loadedPath = path;
    loadedTheme = theme;
}

void SkinBackground::loadPicture (int theme)
{
    if (mode == imageFile && path.isNotEmpty())
        loadImageFile (juce::File (path));
    else if (mode == themeDefault)
        loadBuiltInPicture (theme);
}

void SkinBackground::loadImageFile (const juce::File& file)
{
    if (!file.existsAsFile())
        return;

    if (hasSvgExtension (file))
        drawable = loadSvg (file);
    else
        image = PictureDecoder::decode (file);
}

void SkinBackground::loadBuiltInPicture (int theme)
{
    const auto resourceName = Theme::getSkinBackgroundName (theme);

    if (resourceName.isEmpty())
        return;

    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
        data != nullptr && size > 0)
        drawable = juce::Drawable::createFromImageData (data, (size_t) size);
}

bool SkinBackground::isValidImageFile (const juce::File& file)
{
    if (!file.existsAsFile())
        return false;

    if (hasSvgExtension (file))
        return loadSvg (file) != nullptr;

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    juce::GIFImageFormat gif;

    juce::ImageFileFormat* const formats[] {&png, &jpeg, &gif};

    for (auto* format : formats)
        if (format->usesFileExtension (file))
            return PictureDecoder::decode (file).isValid();

    return false;
}

void SkinBackground::releaseResources()
{
    clearPicture();
    loaded = false;
}

void SkinBackground::clearPicture()
{
    image = {};
    drawable.reset();
    clearRenderCache();
    ++generation;
}

void SkinBackground::clearRenderCache()
{
    for (auto& slot : slots)
        slot = {};
}

//==============================================================================
juce::Component& findContentRoot (juce::Component& component)
{
    for (auto* parent = component.getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (parent->getComponentID() == SkinBackground::contentRootId)
            return *parent;

    for (auto* child : component.getChildren())
        if (child->getComponentID() == SkinBackground::contentRootId)
            return *child;

    return component;
}

void SkinBackground::paintBehind (juce::Graphics& g, juce::Component& component)
{
    auto& skin = instance();

    if (skin.isShowing())
        skin.paintPicture (g, component);
    else
        g.fillAll (juce::Colour (Theme::background));
}

void SkinBackground::paintBehindWithin (juce::Image& layer, const juce::RectangleList<int>& pixels,
                                        const juce::AffineTransform& componentToLayer,
                                        juce::Component& component)
{
    for (const auto& r : pixels)
    {
        juce::Graphics g (layer);
        g.reduceClipRegion (r);
        g.addTransform (componentToLayer);
        paintBehind (g, component);
    }
}

double SkinBackground::animationTime() const
{
    return std::fmod (clock ? clock() : juce::Time::getMillisecondCounterHiRes() * 0.001, secondsPerDay);
}

SkinScene SkinBackground::animatedScene()
{
    ensureLoaded();
    SkinScene scene;
    scene.render = [this] (int width, int height) -> const juce::Image& { return getRender (width, height); };
    scene.theme = loadedTheme;
    scene.overlay = hasAnimatedOverlay();
    scene.opacity = opacity;
    scene.generation = generation;
    scene.background = juce::Colour (Theme::background);
    scene.time = animationTime();
    return scene;
}

namespace
{
/** The root's area in the component's coordinates, as floats. */
juce::Rectangle<float> rootAreaOf (juce::Component& component, juce::Component& root)
{
    return &root == &component ? component.getLocalBounds().toFloat()
                               : component.getLocalArea (&root, root.getLocalBounds().toFloat());
}

/** The backdrop of the editor whose content root is `root`; null when the root has none. */
SkinBackdrop* backdropOf (juce::Component& root)
{
    auto* owner = dynamic_cast<SkinBackdrop::Owner*> (&root);
    return owner != nullptr && root.getWidth() > 0 && root.getHeight() > 0 ? &owner->getSkinBackdrop()
                                                                           : nullptr;
}

/** The shared frame for a paint through `g` of a component where the root lies at `rootArea`;
    null without a backdrop or animation. */
const juce::Image* backdropFrame (juce::Graphics& g, juce::Component& root, juce::Rectangle<float> rootArea)
{
    auto* backdrop = backdropOf (root);
    if (backdrop == nullptr || rootArea.isEmpty())
        return nullptr;

    // Device pixels per root pixel: the context's scale times the root's scale in the component.
    const auto scale =
        g.getInternalContext().getPhysicalPixelScaleFactor() * rootArea.getWidth() / (float) root.getWidth();
    return backdrop->frameFor (SkinBackground::instance().animatedScene(),
                               {root.getWidth(), root.getHeight()}, scale,
                               OpaqueImageBlit::copyTargetFormat (g));
}
} // namespace

SkinBackground::Backdrop SkinBackground::backdropFor (juce::Graphics& g, juce::Component& component)
{
    auto& skin = instance();
    if (!skin.isAnimating())
        return {};

    auto& root = findContentRoot (component);
    const auto* frame = backdropFrame (g, root, rootAreaOf (component, root));
    if (frame == nullptr)
        return {};
    return {backdropOf (root)->getStep(), frame->getFormat()};
}

juce::RectangleList<int> SkinBackground::backdropChangesFor (juce::Component& component, juce::uint32 since)
{
    juce::RectangleList<int> area;
    auto& root = findContentRoot (component);
    const auto* backdrop = backdropOf (root);
    if (backdrop == nullptr)
        return area;

    const auto bounds = component.getLocalBounds();
    for (const auto& inRoot : backdrop->changesSince (since))
    {
        const auto inComponent = &root == &component ? inRoot : component.getLocalArea (&root, inRoot);
        area.add (inComponent.getIntersection (bounds));
    }
    return area;
}

void SkinBackground::paintPicture (juce::Graphics& g, juce::Component& component)
{
    auto& root = findContentRoot (component);
    const auto rootArea = rootAreaOf (component, root);

    if (rootArea.getWidth() <= 0.0f || rootArea.getHeight() <= 0.0f)
    {
        g.fillAll (juce::Colour (Theme::background));
        return;
    }

    const auto* frame = animate ? backdropFrame (g, root, rootArea) : nullptr;
    if (frame == nullptr)
    {
        paintLayers (g, rootArea, component.getLocalBounds().toFloat());
        return;
    }

    // The window's frame of this step holds every layer: the component's part is copied out.
    if (!rootArea.contains (component.getLocalBounds().toFloat()))
        g.fillAll (juce::Colour (Theme::background));

    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    OpaqueImageBlit::drawTransformed (g, *frame,
                                      juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                          .getTransformToFit (frame->getBounds().toFloat(), rootArea));
}

void SkinBackground::paintLayers (juce::Graphics& g, juce::Rectangle<float> rootArea,
                                  juce::Rectangle<float> componentArea)
{
    auto placement = rootArea;
    double time = 0.0;

    if (animate)
    {
        time = animationTime();
        placement = SkinScene::driftedPlacement (rootArea, time);
    }

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The opaque render hides the background fill wherever it lies; only where it may not
    // reach (within a device pixel of the component's edge) is the fill needed.
    if (!placement.contains (componentArea.expanded (1.0f / scale)))
        g.fillAll (juce::Colour (Theme::background));

    const auto& render =
        getRender (juce::jlimit (1, maxRenderSide, juce::roundToInt (placement.getWidth() * scale)),
                   juce::jlimit (1, maxRenderSide, juce::roundToInt (placement.getHeight() * scale)));

    drawPicture (g, render, placement);
    if (!animate)
        return;

    // The layers as the framework draws them over the component: what every frame of the
    // window's backdrop is held to.
    if (hasAnimatedOverlay())
    {
        juce::Graphics::ScopedSaveState overlayState (g);
        g.addTransform (coverPlacement.getTransformToFit (designCanvas, placement));
        SkinAnimations::paint (g, loadedTheme, time, opacity);
    }

    // At alpha 0 the blend leaves every pixel as it is: the full-window pass is skipped.
    const auto veil = SkinScene::veilAlpha (time);
    if (veil == 0)
        return;

    juce::Graphics::ScopedSaveState veilState (g);
    g.setColour (juce::Colour (Theme::background).withAlpha (veil));
    g.fillRect (rootArea);
}

void SkinBackground::drawPicture (juce::Graphics& g, const juce::Image& picture,
                                  juce::Rectangle<float> placement)
{
    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (picture, placement, juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
const juce::Image& SkinBackground::getRender (int width, int height)
{
    if (generation != cacheGeneration || Theme::background != cacheColour || opacity != cacheOpacity ||
        animate != cacheAnimate)
    {
        clearRenderCache();
        cacheGeneration = generation;
        cacheColour = Theme::background;
        cacheOpacity = opacity;
        cacheAnimate = animate;
    }

    ++useCounter;

    for (auto& slot : slots)
    {
        if (slot.image.isValid() && std::abs (slot.image.getWidth() - width) <= sizeTolerance &&
            std::abs (slot.image.getHeight() - height) <= sizeTolerance)
        {
            slot.stamp = useCounter;
            return slot.image;
        }
    }

    // Empty slots are filled first (the last empty one), then the least recently used
    // (the earliest on a tie) is replaced.
    auto* victim = &slots[0];
    for (auto& slot : slots)
    {
        if (!slot.image.isValid())
            victim = &slot;
        else if (victim->image.isValid() && slot.stamp < victim->stamp)
            victim = &slot;
    }

    victim->image = renderImage (width, height);
    victim->stamp = useCounter;
    ++renderCount;
    return victim->image;
}

juce::Image SkinBackground::renderImage (int width, int height) const
{
    // Read through BitmapData when the animated frame is made from it: an image in main memory.
    juce::Image render (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    juce::Graphics g (render);
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);

    g.fillAll (juce::Colour (Theme::background));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (image.isValid())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOpacity (opacity);
        g.drawImage (image, area, coverPlacement);
    }
    else if (drawable != nullptr)
    {
        // The built-in artwork is placed by its design canvas, exactly as its overlay is
        // (the extent of its shapes may differ from the canvas); a user's by its shapes.
        const auto placement = loadedMode == themeDefault
                                   ? coverPlacement.getTransformToFit (designCanvas, area)
                                   : coverPlacement.getTransformToFit (drawable->getDrawableBounds(), area);

        // Drawn whole, then the background laid over it at the remaining opacity: the same
        // blend as drawing it at that opacity, without a full-size transparency layer.
        drawable->draw (g, 1.0f, placement);
        g.setColour (juce::Colour (Theme::background).withMultipliedAlpha (1.0f - opacity));
        g.fillAll();
    }

    // Without animation the event themes' overlay is frozen at its first frame.
    if (!animate && hasAnimatedOverlay())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (coverPlacement.getTransformToFit (designCanvas, area));
        SkinAnimations::paint (g, loadedTheme, 0.0, opacity);
    }

    return render;
}
