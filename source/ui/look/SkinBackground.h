#pragma once

#include "ui/look/SkinScene.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

/** The picture behind the whole editor: the current event theme's built-in artwork, a
    picture file of the user's choice (PNG, JPEG, GIF or SVG), or nothing.

    One process-wide object shared by every editor of every plug-in instance. Components
    that paint an opaque background call `paintBehind` first, each getting the part of
    one continuous picture laid out over the editor's content root; widgets pass their
    fills through `dimAlpha` so the picture shows through. Renders of the picture at
    device-pixel size are kept in a three-slot cache, so a paint is normally one blit. While
    animating, an editor composes the drifting picture, its live overlay and veil (the scene this
    object hands it) once per animation step into a frame of its own (SkinBackdrop), and each
    paint copies its part out of it; a component outside an editor gets the layers drawn over it
    directly through the framework, which is also the drawing the frames are held to.

    Lifetime: the object itself is never destroyed while the process runs, so a paint can
    never reach a dangling one. Its decoded picture and renders are released when the last
    `ScopedUser` goes (each open editor holds one) and at the framework's shut-down.

    Message thread only: the message loop serialises every editor's use of it.
*/
class SkinBackground
{
public:
    /** 0: the theme's own picture (themes 3 to 9), 1: none, 2: an image file. */
    enum Mode
    {
        themeDefault = 0,
        none = 1,
        imageFile = 2
    };

    /** The component ID of the editor's content root, over which the picture is laid out. */
    static constexpr const char* contentRootId = "tessarin.contentRoot";

    /** Larger renders are never made, whatever the window size or pixel scale. */
    static constexpr int maxRenderSide = SkinScene::maxRenderSide;

    /** One cached render: RGB at device-pixel size, and the use count of its last use. */
    struct RenderSlot
    {
        juce::Image image;
        juce::uint32 stamp = 0;
    };

    /** Held by each editor for as long as it is open. When the last one goes, the decoded
        picture and every cached render are released (the settings stay); the next paint
        loads again. Editors of several instances may open and close in any order. */
    class ScopedUser
    {
    public:
        ScopedUser();
        ~ScopedUser();

        JUCE_DECLARE_NON_COPYABLE (ScopedUser)
    };

    /** The process-wide object, made on first use. */
    static SkinBackground& instance();

    /** Stores mode, the file's full path (empty for an empty file) and the opacity
        clamped to 0..1. Loads nothing: the next `ensureLoaded` sees the change. */
    void setBackground (int mode, const juce::File& file, float opacity);

    /** Opacity of the picture over the theme background, clamped to 0..1. */
    void setOpacity (float opacity);

    /** Drift, live overlay and breathing veil on or off. */
    void setAnimate (bool animate);

    /** The animation's clock, in seconds: by default the high-resolution millisecond counter.
        Tests and benchmarks set a clock of their own so that frames are repeatable; an empty
        function restores the default. */
    void setClock (std::function<double()> secondsNow);

    int getMode() const noexcept { return mode; }
    juce::String getPath() const { return path; }
    float getOpacity() const noexcept { return opacity; }
    bool getAnimate() const noexcept { return animate; }

    /** Loads the picture again when the mode, the path (mode 2) or the theme (mode 0)
        changed since the last load. A failed load leaves no picture and is not retried
        until one of them changes. */
    void ensureLoaded();

    /** A picture is loaded (does not load). */
    bool hasPicture() const noexcept;

    /** After `ensureLoaded`: a picture is loaded and the opacity is above 0. */
    bool isShowing();

    /** Animation is on and a picture shows: the editor then repaints at 25 Hz. */
    bool isAnimating();

    /** The built-in artwork of an event theme is loaded (it carries a live overlay). */
    bool hasAnimatedOverlay() const noexcept;

    /** The theme whose built-in artwork was last loaded (or asked for). */
    int getLoadedTheme() const noexcept { return loadedTheme; }

    /** The animation clock now, in seconds within the day. */
    double animationTime() const;

    /** What the animated frames show now (after `ensureLoaded`): this picture's renders, the
        theme whose overlay moves over it, the opacity, the theme background and the clock's time.
        The renders stay this object's; the scene is for the message thread's current call. */
    SkinScene animatedScene();

    /** The picture rendered at a pixel size, from the cache (within 2 pixels of it) or made
        and cached. The reference stays valid until the next call or until the cache is emptied;
        a copy of the image keeps its pixels for as long as it is held. */
    const juce::Image& getRender (int width, int height);

    /** The window's shared animated frame as a component sees it (SkinBackdrop). */
    struct Backdrop
    {
        /** The frame's step: changes whenever its pixels may have; 0 without a frame. */
        juce::uint32 step = 0;
        /** The frame's pixel format (RGB or ARGB). */
        juce::Image::PixelFormat format = juce::Image::UnknownFormat;
    };

    /** The shared frame that `paintBehind` copies the component's part from in this context
        (composed first when there is none for it yet); step 0 when `paintBehind` paints the
        layers itself (no animation, or no editor's content root with a backdrop above the
        component). A component that keeps what lies behind it in an image of its own makes
        that image again, where `backdropChangesFor` says, when the step changes. */
    static Backdrop backdropFor (juce::Graphics& g, juce::Component& component);

    /** The part of the component (its own coordinates) behind which the shared frame's pixels
        may differ from those of step `since`: all of it when that step is too old to know, none
        of it without a frame. */
    static juce::RectangleList<int> backdropChangesFor (juce::Component& component, juce::uint32 since);

    /** While a picture shows, the colour with its alpha multiplied by 0.55 (rounded, so
        255 becomes 140); otherwise the colour unchanged. */
    static juce::Colour dimAlpha (juce::Colour colour);

    /** True for an existing file that the preferences may offer as a picture: an SVG whose
        document element is "svg" and that gives a drawable, or a PNG, JPEG or GIF (by
        extension) within the decode size limits that decodes to a valid image. */
    static bool isValidImageFile (const juce::File& file);

    /** The pattern of the background picture chooser. */
    static juce::String getImageFileFilter();

    /** Fills the component with the theme background and paints its part of the picture
        (laid out over the content root), with drift, overlay and veil while animating. */
    static void paintBehind (juce::Graphics& g, juce::Component& component);

    /** `paintBehind` into the pixels `pixels` of an image of the component's own (a view's
        layer), which `componentToLayer` places on the image: one rectangle at a time, as a clip
        of many rectangles would cost each copy more than it copies. */
    static void paintBehindWithin (juce::Image& layer, const juce::RectangleList<int>& pixels,
                                   const juce::AffineTransform& componentToLayer, juce::Component& component);

    /** Drops the picture and the renders; the next paint loads again. */
    void releaseResources();

    /** Drops the picture and empties the render cache; a new generation begins. */
    void clearPicture();

    /** The render cache, for inspection. */
    const std::array<RenderSlot, 3>& getRenderSlots() const noexcept { return slots; }

    /** Incremented each time the picture is dropped (before every reload). */
    int getGeneration() const noexcept { return generation; }

    /** How many renders were made since the process started (one per cache miss). */
    int getRenderCount() const noexcept { return renderCount; }

private:
    SkinBackground() = default;

    void loadPicture (int theme);
    void loadImageFile (const juce::File& file);
    void loadBuiltInPicture (int theme);
    void clearRenderCache();
    juce::Image renderImage (int width, int height) const;
    void paintPicture (juce::Graphics& g, juce::Component& component);
    void paintLayers (juce::Graphics& g, juce::Rectangle<float> rootArea,
                      juce::Rectangle<float> componentArea);
    static void drawPicture (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<float> placement);
    void addUser();
    void removeUser();

    int mode = themeDefault;
    juce::String path;
    float opacity = 0.35f;
    bool animate = true;
    std::function<double()> clock;

    juce::Image image;
    std::unique_ptr<juce::Drawable> drawable;

    bool loaded = false;
    int loadedMode = none;
    juce::String loadedPath;
    int loadedTheme = 2;
    int generation = 0;

    std::array<RenderSlot, 3> slots;
    juce::uint32 useCounter = 0;
    int cacheGeneration = -1;
    juce::uint32 cacheColour = 0;
    float cacheOpacity = -1.0f;
    bool cacheAnimate = false;

    int users = 0;
    int renderCount = 0;

    JUCE_DECLARE_NON_COPYABLE (SkinBackground)
};

/** The editor's content root for a component: the nearest ancestor with the content
    root's ID, else a direct child with it (the editor's case), else the component. */
juce::Component& findContentRoot (juce::Component& component);
