#include "ui/look/PixelAlignedCachedImage.h"

#include <gtest/gtest.h>

namespace
{
/** A widget that counts its paints and remembers the area it was asked to draw. */
class CountingWidget : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        ++paints;
        lastClip = g.getClipBounds();
        g.setColour (fill);
        g.fillRect (getLocalBounds().toFloat()); // anti-aliased: shows where the edges land
    }

    int paints = 0;
    juce::Rectangle<int> lastClip;
    juce::Colour fill = juce::Colours::red;
};

/** A window holding one cached widget inside a movable panel, painted at a pixel scale.
    Moving the panel moves the widget on screen without repainting it, as a scroll or a
    re-layout of the window's content does. */
struct CachedWidgetFixture
{
    explicit CachedWidgetFixture (float displayScale)
    {
        window.setSize (400, 200);
        window.addAndMakeVisible (panel);
        panel.setBounds (10, 20, 300, 100);
        panel.addAndMakeVisible (widget);
        widget.setBounds (0, 0, 100, 28);
        setPixelAlignedCaching (widget, true);
        cache().displayScaleOf = [displayScale] (const juce::Component&) { return displayScale; };
    }

    PixelAlignedCachedImage& cache()
    {
        return *dynamic_cast<PixelAlignedCachedImage*> (widget.getCachedComponentImage());
    }

    /** Moves the widget to a fractional logical position in the window. */
    void placeAt (float x, float y)
    {
        panel.setTopLeftPosition ((int) std::floor (x), (int) std::floor (y));
        panel.setTransform (juce::AffineTransform::translation (x - std::floor (x), y - std::floor (y)));
    }

    juce::Image paintWindow (float contextScale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (400 * contextScale),
                           juce::roundToInt (200 * contextScale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (contextScale));
        window.paintEntireComponent (g, false);
        return image;
    }

    juce::Component window, panel;
    CountingWidget widget;
};
} // namespace

TEST (PixelAlignedCaching, PhaseAndImageSizeArithmetic)
{
    struct Case
    {
        float x, y, scale;
        float phaseX, phaseY;
        int width, height; // of a 100 x 28 widget
    };
    const Case cases[] {
        {10.0f, 20.0f, 1.0f, 0.0f, 0.0f, 100, 28},    {10.5f, 20.25f, 1.0f, 0.5f, 0.25f, 101, 29},
        {10.5f, 20.0f, 1.25f, 0.125f, 0.0f, 126, 35}, {10.4f, 3.0f, 1.25f, 0.0f, 0.75f, 125, 36},
        {10.5f, 20.0f, 1.5f, 0.75f, 0.0f, 151, 42},   {7.0f, 7.0f, 1.5f, 0.5f, 0.5f, 151, 43},
        {10.5f, 20.25f, 2.0f, 0.0f, 0.5f, 200, 57},   {10.75f, 0.0f, 2.0f, 0.5f, 0.0f, 201, 56},
    };

    for (const auto& c : cases)
    {
        const auto phase = getPixelPhase ({c.x, c.y}, c.scale);
        EXPECT_NEAR (phase.x, c.phaseX, 1.0e-4f) << c.x << " at " << c.scale;
        EXPECT_NEAR (phase.y, c.phaseY, 1.0e-4f) << c.y << " at " << c.scale;

        const auto size = getBackingImageSize (100.0f, 28.0f, c.scale, phase);
        EXPECT_EQ (size, juce::Point<int> (c.width, c.height)) << c.x << ", " << c.y << " at " << c.scale;
    }

    EXPECT_EQ (getBackingImageSize (0.0f, 0.0f, 2.0f, {}), juce::Point<int> (1, 1));
    EXPECT_EQ (getPixelPhase (juce::Point<float> (-0.25f, -1.5f), 1.0f), juce::Point<float> (0.75f, 0.5f));
}

TEST (PixelAlignedCaching, ComponentHelpersUseScreenPosition)
{
    juce::Component parent, child;
    parent.addAndMakeVisible (child);
    child.setBounds (3, 4, 10, 10);
    child.setTransform (juce::AffineTransform::translation (0.25f, 0.5f));

    // Headless: no display holds the component, so the scale is 1.
    EXPECT_FLOAT_EQ (getDisplayScale (child), 1.0f);
    EXPECT_EQ (getPixelPhase (child), juce::Point<float> (0.25f, 0.5f));
}

TEST (PixelAlignedCaching, RendersAtPhysicalScaleWithThePhaseBuiltIn)
{
    CachedWidgetFixture f (1.5f);
    f.placeAt (10.5f, 20.0f);
    const auto window = f.paintWindow (1.5f);

    const auto& image = f.cache().getImage();
    EXPECT_EQ (image.getWidth(), 151);
    EXPECT_EQ (image.getHeight(), 42);
    EXPECT_EQ (f.widget.paints, 1);

    // The phase lies in the image: its first column is only a quarter covered...
    EXPECT_NEAR (image.getPixelAt (0, 10).getAlpha(), 64, 2);
    EXPECT_EQ (image.getPixelAt (1, 10).getAlpha(), 255);
    // ...and composited back, every pixel of the widget lands whole on the window's pixels.
    EXPECT_EQ (window.getPixelAt (16, 40), juce::Colour (juce::Colours::red));
    EXPECT_NEAR (window.getPixelAt (15, 40).getAlpha(), 64, 2);
    EXPECT_EQ (window.getPixelAt (164, 40), juce::Colour (juce::Colours::red));
    EXPECT_NEAR (window.getPixelAt (165, 40).getAlpha(), 191, 2);
}

TEST (PixelAlignedCaching, ZeroSizedComponentGetsOnePixel)
{
    CachedWidgetFixture f (1.0f);
    f.widget.setSize (0, 0);
    juce::Image target (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    f.cache().paint (g);
    EXPECT_EQ (f.cache().getImage().getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST (PixelAlignedCaching, WholePixelMovesReuseTheImageFractionalMovesRenderAnew)
{
    CachedWidgetFixture f (2.0f);
    f.paintWindow (2.0f);
    ASSERT_EQ (f.widget.paints, 1);

    f.paintWindow (2.0f); // nothing invalidated: only the blit
    EXPECT_EQ (f.widget.paints, 1);

    f.placeAt (12.5f, 21.0f); // 5 and 2 physical pixels
    f.paintWindow (2.0f);
    EXPECT_EQ (f.widget.paints, 1);

    f.placeAt (12.75f, 21.0f); // half a physical pixel
    f.paintWindow (2.0f);
    EXPECT_EQ (f.widget.paints, 2);
    EXPECT_EQ (f.cache().getImage().getWidth(), 201);

    f.placeAt (12.752f, 21.0f); // within the 0.01 pixel tolerance
    f.paintWindow (2.0f);
    EXPECT_EQ (f.widget.paints, 2);

    f.paintWindow (1.0f); // another context scale
    EXPECT_EQ (f.widget.paints, 3);

    f.cache().releaseResources();
    f.paintWindow (1.0f);
    EXPECT_EQ (f.widget.paints, 4);
}

TEST (PixelAlignedCaching, PartialInvalidationRedrawsOnlyThatPartClearedFirst)
{
    CachedWidgetFixture f (1.0f);
    ASSERT_FALSE (f.widget.isOpaque());
    f.paintWindow (1.0f);

    // The widget now draws nothing; only the invalidated strip may lose its old red.
    f.widget.fill = juce::Colours::transparentBlack;
    f.widget.repaint (40, 0, 20, 28);
    f.paintWindow (1.0f);

    EXPECT_EQ (f.widget.paints, 2);
    EXPECT_TRUE (juce::Rectangle<int> (40, 0, 20, 28).contains (f.widget.lastClip))
        << f.widget.lastClip.toString();

    const auto& image = f.cache().getImage();
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colour (juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (50, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (80, 10), juce::Colour (juce::Colours::red));

    f.widget.repaint();
    f.paintWindow (1.0f);
    EXPECT_EQ (f.cache().getImage().getPixelAt (20, 10).getAlpha(), 0);
}

TEST (PixelAlignedCaching, InstallReplaceAndRemove)
{
    juce::Component widget;
    setPixelAlignedCaching (widget, false); // nothing installed: nothing happens
    EXPECT_EQ (widget.getCachedComponentImage(), nullptr);

    setPixelAlignedCaching (widget, true);
    const auto* first = widget.getCachedComponentImage();
    EXPECT_NE (dynamic_cast<const PixelAlignedCachedImage*> (first), nullptr);

    setPixelAlignedCaching (widget, true);
    EXPECT_NE (widget.getCachedComponentImage(), nullptr);

    setPixelAlignedCaching (widget, false);
    EXPECT_EQ (widget.getCachedComponentImage(), nullptr);

    EXPECT_FALSE (isImageBackingLost (juce::Image (juce::Image::ARGB, 4, 4, true)));
    EXPECT_FALSE (isImageBackingLost (juce::Image()));
}
