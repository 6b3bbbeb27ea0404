#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Scale factor of the display holding the component's screen bounds; 1 when none does
    (headless). Message thread. */
float getDisplayScale (const juce::Component& component);

/** Fractional parts (0..1) of the component's top-left corner in physical pixels of its
    display. Message thread. */
juce::Point<float> getPixelPhase (const juce::Component& component);

/** The same for a top-left corner in logical screen coordinates and a display scale. */
juce::Point<float> getPixelPhase (juce::Point<float> screenTopLeft, float displayScale);

/** Pixel size of an image that holds `width` × `height` logical pixels rendered at `scale`
    with the given phase built in: ceil (size × scale + phase), each at least 1. */
juce::Point<int> getBackingImageSize (float width, float height, float scale, juce::Point<float> phase);

/** True when the image's graphics-device copy was lost and its content must be drawn
    again. The framework used here keeps every image in main memory, so this never
    happens; callers keep the re-render path for renderers that can lose it. */
bool isImageBackingLost (const juce::Image& image);

/** Installs (true) or removes (false) a `PixelAlignedCachedImage` as the component's
    cached image; each change repaints the component. Message thread. */
void setPixelAlignedCaching (juce::Component& component, bool enable);

/** A component cache that renders at the physical pixel scale with the component's
    sub-pixel position on screen built in, and composites back so each image pixel lands
    on one physical pixel: cached widgets stay sharp at fractional UI and display scales.
    Re-renders only what was invalidated, or everything when the size, the scale or the
    phase changed. Owned by its component. Message thread.
*/
class PixelAlignedCachedImage : public juce::CachedComponentImage
{
public:
    explicit PixelAlignedCachedImage (juce::Component& owner);
    ~PixelAlignedCachedImage() override;

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** Where the display scale for the phase comes from; `getDisplayScale` unless a test
        puts the component on a display of its own choosing. */
    std::function<float (const juce::Component&)> displayScaleOf = getDisplayScale;

    /** The rendered content, at physical resolution (null before the first paint). */
    const juce::Image& getImage() const noexcept { return image; }

private:
    bool canReuseImage (juce::Point<int> size, float scale, juce::Point<float> phase) const;
    void render (float scale, juce::Point<float> phase);

    juce::Component& owner;
    juce::Image image;
    juce::RectangleList<int> validArea;
    float renderScale = 0.0f;
    juce::Point<float> renderPhase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelAlignedCachedImage)
};
