/*
 * Checks BackdropGridLayer, which caches a view's grid drawing over whatever lies behind it in the
 * window. A Window stands in for the editor's content root: it owns a SkinBackdrop and places one
 * child view at (20, 30). prepareFor repeats the transform a real paint would apply, then asks the
 * layer to prepare. The returned Update says whether the image was rebuilt (remade) and which
 * pixels an animation step redrew (laid). The fixture replaces SkinBackground's clock with the
 * member `now`, so animation steps advance only when a test adds to it.
 */
#include "PixelProbes.h"
#include "ScopedSkinSettings.h"
#include "ScopedThemeState.h"
#include "ui/look/PixelAlignedCachedImage.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/views/BackdropGridLayer.h"

#include <gtest/gtest.h>

namespace BackdropGridLayerTests
{
/** A grid of two crossing strokes, so that the flat background's two ways differ where they cross. */
void paintCross (juce::Graphics& g)
{
    // Half-alpha strokes overlap at (40, 20), inside the 160 x 90 view, while (100, 60) lies clear
    // of both. The tests probe that point as pure background.
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawLine (10.0f, 20.0f, 150.0f, 20.0f, 3.0f);
    g.drawLine (40.0f, 5.0f, 40.0f, 80.0f, 3.0f);
}

/** A content root owning the window's animated frame, as the editor's does, with one view in it. */
struct Window : public juce::Component, public SkinBackdrop::Owner
{
    Window()
    {
        // The root takes SkinBackground's content-root id, so it is the component the background
        // code looks for.
        setComponentID (SkinBackground::contentRootId);
        addAndMakeVisible (view);
        setSize (320, 180);
        // The view's origin (20, 30) must match the translation in prepareFor.
        view.setBounds (20, 30, 160, 90);
    }

    void paint (juce::Graphics& g) override { SkinBackground::paintBehind (g, *this); }
    SkinBackdrop& getSkinBackdrop() noexcept override { return backdrop; }

    SkinBackdrop backdrop;
    juce::Component view;
};

/** Prepares the layer for a paint of the window's view at a scale, as the view's paint would. */
BackdropGridLayer::Update prepareFor (BackdropGridLayer& layer, Window& window, float scale,
                                      juce::Point<float> phase = {})
{
    // The target is twice the window size, so a paint at scale 2 still fits.
    juce::Image target (juce::Image::ARGB, 320 * 2, 180 * 2, true);
    juce::Graphics g (target);
    // Scaling first and then translating by the view's origin times the scale reproduces the
    // context the view's own paint would receive. The sub-pixel phase is passed separately.
    g.addTransform (juce::AffineTransform::scale (scale).translated (20.0f * scale, 30.0f * scale));
    return layer.prepare (g, window.view, scale, phase);
}

class BackdropGridLayerTest : public ::testing::Test
{
protected:
    BackdropGridLayerTest()
    {
        // A fixed clock makes each animation step depend only on how far a test moves `now`.
        SkinBackground::instance().setClock ([this] { return now; });
    }

    ~BackdropGridLayerTest() override
    {
        // The default clock is restored and the animation resources are released, so nothing
        // carries over into the next test.
        SkinBackground::instance().setClock ({});
        SkinAnimations::releaseResources();
    }

    double now = 3.3;
    // These members restore the skin and theme settings that the tests change.
    ScopedSkinSettings restoreSkin;
    ScopedThemeState restoreTheme;
};
} // namespace BackdropGridLayerTests

using namespace BackdropGridLayerTests;

TEST_F (BackdropGridLayerTest, MakesTheImageAnewExactlyWhenWhatItShowsChanges)
{
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    Window window;
    BackdropGridLayer layer (paintCross, BackdropGridLayer::FlatGrid::blended);
    layer.setBackground (juce::Colours::darkblue);

    struct Step
    {
        const char* what;
        std::function<void()> change;
        float scale;
        juce::Point<float> phase;
        bool remade;
    };
    // Each step applies its change and then prepares again; remade says whether that change alone
    // must rebuild the image. A scale of 2.005 rounds to the cached 2 and is kept, and setting the
    // same background again rebuilds nothing.
    const Step steps[] {
        {"the first paint", [] {}, 1.0f, {}, true},
        {"the same paint again", [] {}, 1.0f, {}, false},
        {"the grid marked stale", [&] { layer.invalidate(); }, 1.0f, {}, true},
        {"another scale", [] {}, 2.0f, {}, true},
        {"a scale within rounding of it", [] {}, 2.005f, {}, false},
        {"another pixel phase", [] {}, 2.0f, {0.5f, 0.0f}, true},
        {"the same background",
         [&] { layer.setBackground (juce::Colours::darkblue); },
         2.0f,
         {0.5f, 0.0f},
         false},
        {"another background", [&] { layer.setBackground (juce::Colours::black); }, 2.0f, {0.5f, 0.0f}, true},
        {"the view resized", [&] { window.view.setSize (170, 90); }, 2.0f, {0.5f, 0.0f}, true},
        {"a translucent background",
         [&] { layer.setBackground (juce::Colours::black.withAlpha (0.5f)); },
         2.0f,
         {0.5f, 0.0f},
         true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change();
        const auto update = prepareFor (layer, window, step.scale, step.phase);
        EXPECT_EQ (update.remade, step.remade);
        EXPECT_FALSE (update.laid.has_value()) << "no frame to lay";
        // The image always takes the backing size for the view's current size, the layer's scale
        // and the step's phase, so a resize or a new phase resizes it.
        EXPECT_EQ (layer.getImage().getBounds().getBottomRight(),
                   getBackingImageSize ((float) window.view.getWidth(), (float) window.view.getHeight(),
                                        layer.getScale(), step.phase));
    }
    // After the translucent background the layer is not opaque, and the backdrop must show
    // through.
    EXPECT_EQ (layer.getBehind(), BackdropGridLayer::Behind::seeThrough);
    EXPECT_FALSE (layer.isOpaque());
}

TEST_F (BackdropGridLayerTest, OverAFlatBackgroundTheGridIsBlendedOrDrawnOnAsTheViewAsks)
{
    SkinBackground::instance().setBackground (SkinBackground::none, {}, 0.35f);
    Window window;
    for (const auto flatGrid : {BackdropGridLayer::FlatGrid::blended, BackdropGridLayer::FlatGrid::drawnOn})
    {
        SCOPED_TRACE ((int) flatGrid);
        BackdropGridLayer layer (paintCross, flatGrid);
        layer.setBackground (juce::Colours::darkblue);
        prepareFor (layer, window, 1.0f);
        // Over a flat colour the layer keeps an RGB image with no alpha.
        ASSERT_EQ (layer.getBehind(), BackdropGridLayer::Behind::flat);
        EXPECT_EQ (layer.getImage().getFormat(), juce::Image::RGB);

        // The framework's drawing of each way, for the pixels to hold to.
        juce::Image expected (juce::Image::RGB, layer.getImage().getWidth(), layer.getImage().getHeight(),
                              false);
        expected.clear (expected.getBounds(), juce::Colours::darkblue);
        // The drawnOn way strokes straight onto the colour. The blended way strokes into a
        // transparent image first and composites it once, so the two differ only where the strokes
        // cross.
        if (flatGrid == BackdropGridLayer::FlatGrid::drawnOn)
        {
            juce::Graphics g (expected);
            paintCross (g);
        }
        else
        {
            juce::Image grid (juce::Image::ARGB, expected.getWidth(), expected.getHeight(), true);
            {
                juce::Graphics g (grid);
                paintCross (g);
            }
            juce::Graphics (expected).drawImageAt (grid, 0, 0);
        }
        EXPECT_TRUE (PixelProbes::sameImages (layer.getImage(), expected));
        // A pixel away from both strokes must hold the bare background colour.
        EXPECT_EQ (layer.getImage().getPixelAt (100, 60), juce::Colours::darkblue) << "away from the grid";
    }
}

TEST_F (BackdropGridLayerTest, OverTheAnimatedFrameEachStepIsLaidWhereItChangedAsIfMadeAnew)
{
    // The layer laid step by step must hold what a layer made at that step holds, and tell the
    // pixels it laid; without animation a still picture shows through the grid alone.
    Theme::applyTheme (Theme::halloween);
    auto& skin = SkinBackground::instance();
    skin.setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin.setAnimate (true);
    for (const auto scale : {1.0f, 2.0f})
    {
        SCOPED_TRACE (scale);
        Window window;
        BackdropGridLayer layer (paintCross, BackdropGridLayer::FlatGrid::drawnOn);
        layer.setBackground (juce::Colour (Theme::background));
        // While the backdrop animates, the first prepare builds the image over the frame and the
        // layer counts as opaque.
        EXPECT_TRUE (prepareFor (layer, window, scale).remade);
        ASSERT_EQ (layer.getBehind(), BackdropGridLayer::Behind::frame);
        EXPECT_TRUE (layer.isOpaque());

        auto laidSteps = 0;
        for (int step = 0; step < 8; ++step)
        {
            // Moving the clock by exactly one step lets advance produce a new frame, and the
            // ASSERT requires that it does.
            now += SkinBackdrop::stepSeconds;
            juce::RectangleList<int> changed;
            ASSERT_TRUE (window.backdrop.advance (skin.animatedScene(), changed));
            const auto update = prepareFor (layer, window, scale);
            // A new frame is laid into the existing image instead of rebuilding it; laid holds the
            // changed pixels, which may be empty.
            EXPECT_FALSE (update.remade);
            ASSERT_TRUE (update.laid.has_value()) << "step " << step;
            laidSteps += update.laid->isEmpty() ? 0 : 1;

            // A layer built from scratch at the same step is the reference that the incrementally
            // laid image must equal pixel for pixel.
            BackdropGridLayer anew (paintCross, BackdropGridLayer::FlatGrid::drawnOn);
            anew.setBackground (juce::Colour (Theme::background));
            prepareFor (anew, window, scale);
            ASSERT_TRUE (PixelProbes::sameImages (layer.getImage(), anew.getImage())) << "step " << step;
        }
        EXPECT_GT (laidSteps, 0) << "the bats fly behind the view";
        // Preparing again without advancing has no new frame, so nothing is laid.
        EXPECT_FALSE (prepareFor (layer, window, scale).laid.has_value()) << "the same step again";
    }

    skin.setAnimate (false);
    Window window;
    BackdropGridLayer layer (paintCross, BackdropGridLayer::FlatGrid::drawnOn);
    layer.setBackground (juce::Colour (Theme::background));
    prepareFor (layer, window, 1.0f);
    // With animation off the layer is see-through and its image holds only the grid, so (100, 60)
    // stays transparent.
    EXPECT_EQ (layer.getBehind(), BackdropGridLayer::Behind::seeThrough);
    EXPECT_EQ (layer.getImage().getPixelAt (100, 60).getAlpha(), 0) << "the grid alone";
}
