#pragma once

#include "ui/look/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Keeps the area of every repaint a visible component asks for: the framework hands each
    repaint to the component's cached image first, even without a window. Installed with
    `attach`, after which the component owns it. Message thread. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& attach (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back (owner.getLocalBounds());
        ++wholeRepaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    /** The repaints asked for since the last `clear`, in the component's coordinates. */
    std::vector<juce::Rectangle<int>> areas;
    /** How many of them were the component's own `repaint()` of all of it (a child's repaint
        that happens to cover it all does not count). */
    int wholeRepaints = 0;
    void clear()
    {
        areas.clear();
        wholeRepaints = 0;
    }

    /** The rectangle around all of them (empty when none). */
    juce::Rectangle<int> bounds() const
    {
        juce::Rectangle<int> all;
        for (const auto& area : areas)
            all = all.isEmpty() ? area : all.getUnion (area);
        return all;
    }

    /** All of them as one region, to paint through as a window would. */
    juce::RectangleList<int> region() const
    {
        juce::RectangleList<int> all;
        for (const auto& area : areas)
            all.add (area);
        return all;
    }

private:
    explicit RepaintRecorder (juce::Component& component) : owner (component) {}
    juce::Component& owner;
};

/** A window's picture kept from frame to frame: made whole once, then each `update` paints the
    component again only inside the areas it asked to repaint since, as a window does. What the
    component leaves out of those areas stays as the last frames drew it. */
class SimulatedScreen
{
public:
    SimulatedScreen (juce::Component& componentToShow, RepaintRecorder& recorderOfIt, float scale = 1.0f)
        : component (componentToShow), recorder (recorderOfIt), displayScale (scale), image (renderWhole())
    {
        recorder.clear();
    }

    /** Paints the areas repainted since the last update, and forgets them. */
    void update()
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (displayScale));
        for (const auto& area : recorder.areas)
        {
            juce::Graphics::ScopedSaveState state (g);
            if (g.reduceClipRegion (area))
                component.paintEntireComponent (g, false);
        }
        recorder.clear();
    }

    /** The picture on the simulated screen. */
    const juce::Image& getImage() const noexcept { return image; }

    /** The component painted whole, now, at the screen's scale. */
    juce::Image renderWhole() const
    {
        juce::Image whole (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * displayScale),
                           juce::roundToInt ((float) component.getHeight() * displayScale), true);
        juce::Graphics g (whole);
        g.fillAll (juce::Colour (Theme::background));
        g.addTransform (juce::AffineTransform::scale (displayScale));
        component.paintEntireComponent (g, false);
        return whole;
    }

    /** Pixels that differ between the screen and a whole new render. */
    int countDifferencesFromWhole() const
    {
        const auto whole = renderWhole();
        const juce::Image::BitmapData a (image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (whole, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                differing += a.getPixelColour (x, y) != b.getPixelColour (x, y) ? 1 : 0;
        return differing;
    }

private:
    juce::Component& component;
    RepaintRecorder& recorder;
    float displayScale;
    juce::Image image;
};
