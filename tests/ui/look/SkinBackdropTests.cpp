#include "ComponentRender.h"
#include "PixelProbes.h"
#include "ScopedSkinSettings.h"
#include "ScopedThemeState.h"
#include "ui/look/FastPaths.h"
#include "ui/look/FrameTiles.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"

#include <gtest/gtest.h>

#include <memory>

namespace SkinBackdropTests
{
/** A component that paints its background as every opaque view of the editor does. */
struct BehindPanel : public juce::Component
{
    void paint (juce::Graphics& g) override { SkinBackground::paintBehind (g, *this); }
};

/** A content root that owns the window's animated frame, as the editor's does. */
struct OwningRoot : public BehindPanel, public SkinBackdrop::Owner
{
    SkinBackdrop& getSkinBackdrop() noexcept override { return backdrop; }
    SkinBackdrop backdrop;
};

/** An editor-like tree: a content root painting behind itself (as the editor paints the gaps
    between its children), a bar across the top and a view below it. With a plain root every
    component paints the layers itself; with an owning root they copy them out of one frame. */
struct SkinnedTree
{
    explicit SkinnedTree (bool shared, int width = 480, int height = 270)
        : root (shared ? std::unique_ptr<BehindPanel> (std::make_unique<OwningRoot>())
                       : std::make_unique<BehindPanel>())
    {
        root->setComponentID (SkinBackground::contentRootId);
        root->addAndMakeVisible (bar);
        root->addAndMakeVisible (view);
        root->setSize (width, height);
        bar.setBounds (0, 0, width, 36);
        view.setBounds (24, 44, width - 48, height - 70);
    }

    SkinBackdrop* backdrop()
    {
        auto* owner = dynamic_cast<OwningRoot*> (root.get());
        return owner != nullptr ? &owner->backdrop : nullptr;
    }

    std::unique_ptr<BehindPanel> root;
    BehindPanel bar, view;
};

/** The event themes at a moment when their events show and the veil is up. */
struct Scene
{
    int themeId;
    double time;
};
const Scene scenes[] {{Theme::halloween, 3.3},   {Theme::merryChristmas, 2.5}, {Theme::techno, 8.02},
                      {Theme::drumAndBass, 5.6}, {Theme::drumAndBass, 45.5},   {Theme::hipHop, 6.6},
                      {Theme::synthWave, 10.3},  {Theme::corvalune, 0.9}};

class SkinBackdropTest : public ::testing::Test
{
protected:
    SkinBackdropTest()
    {
        skin().setBackground (SkinBackground::themeDefault, {}, 0.35f);
        skin().setAnimate (true);
        skin().setClock ([this] { return now; });
    }

    ~SkinBackdropTest() override
    {
        skin().setClock ({});
        SkinAnimations::releaseResources();
    }

    static SkinBackground& skin() { return SkinBackground::instance(); }

    double now = 100.0;
    ScopedSkinSettings restoreSkin;
    ScopedThemeState restoreTheme;
};
} // namespace SkinBackdropTests

using namespace SkinBackdropTests;

TEST_F (SkinBackdropTest, TheSharedFrameShowsWhatEachComponentPaintingTheLayersShows)
{
    // The frame is made once at the window's scale and copied out; a direct paint draws the
    // picture, overlay and veil over each component. The veil under the overlay mixes each
    // colour a level apart now and then; the DnB field's steps may fall a device pixel apart.
    // Besides all paths and none: the veiled frame with the DnB field drawn by the overlay.
    struct PathsOff
    {
        const char* name;
        unsigned mask;
    };
    const PathsOff pathsOff[] {{"", 0u},
                               {", framework", FastPaths::all},
                               {", field through the framework", FastPaths::skinEnlargement}};
    for (const auto& scene : scenes)
        for (const auto& off : pathsOff)
            for (const auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE (testing::Message() << Theme::getName (scene.themeId) << " at " << scene.time
                                                 << " s, scale " << scale << off.name);
                const FastPaths::ScopedSetting allOn (FastPaths::all, true);
                const FastPaths::ScopedSetting paths (off.mask, false);
                const auto fast = off.mask == 0u;
                Theme::applyTheme (scene.themeId);
                now = scene.time;
                skin().releaseResources();
                SkinAnimations::releaseResources();

                SkinnedTree shared (true), direct (false);
                const auto ours = ComponentRender::paint (*shared.root, scale);
                // The direct paint makes its own DnB layer rather than take the one the frame made.
                SkinAnimations::releaseResources();
                const auto theirs = ComponentRender::paint (*direct.root, scale);
                ASSERT_NE (shared.backdrop()->getStep(), 0u) << "the frame was made";

                const auto apart = PixelProbes::difference (ours, theirs);
                EXPECT_LT (apart.mean, 0.5);
                EXPECT_LE (apart.largest, 6);

                // The picture is there: far from the plain theme background.
                juce::Image plain (juce::Image::ARGB, ours.getWidth(), ours.getHeight(), false);
                plain.clear (plain.getBounds(), juce::Colour (Theme::background));
                EXPECT_GT (PixelProbes::difference (ours, plain).mean, 3.0);

                if (fast && scale == 1.0f)
                    ComponentRender::writePng (ours, "skin-backdrop-" + Theme::getName (scene.themeId) + "-" +
                                                         juce::String (scene.time, 1));
            }
}

TEST_F (SkinBackdropTest, OneFrameServesEveryPaintOfAStepAndTheNextStepIsComposedByThePacer)
{
    Theme::applyTheme (Theme::halloween);
    SkinnedTree tree (true);
    auto& backdrop = *tree.backdrop();
    const auto renders = skin().getRenderCount();

    ComponentRender::paint (*tree.root, 1.0f);
    const auto first = backdrop.getStep();
    EXPECT_NE (first, 0u);
    ComponentRender::paint (tree.view, 1.0f);
    now += 1.0; // without the pacer the frame stays as it is
    ComponentRender::paint (*tree.root, 1.0f);
    EXPECT_EQ (backdrop.getStep(), first) << "one frame for every paint until the next step";
    EXPECT_EQ (skin().getRenderCount(), renders + 1) << "the picture is rendered once";

    // The pacer's tick: the next frame at once, at the clock's time.
    juce::RectangleList<int> changed;
    EXPECT_TRUE (backdrop.advance (skin().animatedScene(), changed));
    EXPECT_EQ (backdrop.getStep(), first + 1);
    EXPECT_DOUBLE_EQ (backdrop.getFrameTime(), now);
    EXPECT_FALSE (changed.isEmpty());
    EXPECT_TRUE (backdrop.advance (skin().animatedScene(), changed));
    EXPECT_TRUE (changed.isEmpty()) << "the same moment again changes no pixel";

    // Another scale is composed for at once, and the pacer's next step asks the whole window to
    // follow (not the paint, whose repaint requests a framework may drop).
    ComponentRender::paint (*tree.root, 2.0f);
    EXPECT_EQ (backdrop.getStep(), first + 3);
    EXPECT_FLOAT_EQ (backdrop.getScale(), 2.0f);
    EXPECT_TRUE (backdrop.advance (skin().animatedScene(), changed));
    EXPECT_EQ (changed.getBounds(), tree.root->getLocalBounds());
    EXPECT_TRUE (backdrop.advance (skin().animatedScene(), changed));
    EXPECT_TRUE (changed.isEmpty()) << "then only what the steps change";

    // Animation off: the pacer drops the frames, and no paint makes one; the picture is painted
    // as the still, cached one.
    skin().setAnimate (false);
    backdrop.release();
    juce::Image image (juce::Image::ARGB, 480, 270, true);
    juce::Graphics g (image);
    EXPECT_EQ (SkinBackground::backdropFor (g, tree.view).step, 0u);
    const auto stillRenders = skin().getRenderCount();
    ComponentRender::paint (*tree.root, 1.0f);
    ComponentRender::paint (*tree.root, 1.0f);
    EXPECT_EQ (skin().getRenderCount(), stillRenders + 1) << "one still render, then the cache";
    EXPECT_EQ (backdrop.getScale(), 0.0f) << "no frame without animation";
}

TEST_F (SkinBackdropTest, AStepThatMovesTheVeilOrThePictureRepaintsTheWholeWindow)
{
    // The veil's level and the picture's whole-pixel place change every pixel: such a step
    // reports the whole window without comparing frames; the others only the overlay's changes.
    Theme::applyTheme (Theme::halloween);
    now = 200.0;
    SkinnedTree tree (true);
    auto& backdrop = *tree.backdrop();
    ComponentRender::paint (*tree.root, 1.0f);

    const auto whole = tree.root->getLocalBounds();
    const auto placeAt = [&] (double time)
    { return SkinScene::driftedPlacement (whole.toFloat(), time).getPosition().roundToInt(); };
    auto moved = 0, still = 0;
    for (int step = 0; step < 100; ++step)
    {
        const auto before = now;
        now += SkinBackdrop::stepSeconds;
        juce::RectangleList<int> changed;
        ASSERT_TRUE (backdrop.advance (skin().animatedScene(), changed));
        if (SkinScene::veilAlpha (now) != SkinScene::veilAlpha (before) || placeAt (now) != placeAt (before))
        {
            ++moved;
            EXPECT_EQ (changed.getBounds(), whole) << "step " << step;
        }
        else
        {
            still += changed.getBounds() != whole ? 1 : 0;
        }
    }
    EXPECT_GT (moved, 0);
    EXPECT_GT (still, 0);
}

TEST_F (SkinBackdropTest, RepaintingWhatEachStepChangedLeavesTheWindowAsAWholeNewPaint)
{
    // A window that repaints only what the pacer reports must look as if it were painted anew at
    // every step: through drift, veil and overlay changes alike, at both scales.
    struct Case
    {
        int themeId;
        double start;
    };
    const Case cases[] {{Theme::halloween, 200.0}, {Theme::drumAndBass, 5.4}, {Theme::corvalune, 31.0}};
    for (const auto& c : cases)
        for (const auto scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE (testing::Message() << Theme::getName (c.themeId) << ", scale " << scale);
            Theme::applyTheme (c.themeId);
            now = c.start;
            SkinnedTree tree (true);
            auto& backdrop = *tree.backdrop();
            auto window = ComponentRender::paint (*tree.root, scale);

            auto partial = 0;
            for (int step = 0; step < 12; ++step)
            {
                now += SkinBackdrop::stepSeconds;
                juce::RectangleList<int> changed;
                ASSERT_TRUE (backdrop.advance (skin().animatedScene(), changed));
                partial += changed.getBounds() != tree.root->getLocalBounds() ? 1 : 0;

                juce::Graphics g (window);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (changed);
                tree.root->paintEntireComponent (g, false);

                ASSERT_TRUE (PixelProbes::sameImages (window, ComponentRender::paint (*tree.root, scale)))
                    << "step " << step;
            }
            if (c.themeId == Theme::halloween)
            {
                EXPECT_GT (partial, 0) << "bats and moon alone: some steps repaint a part of the window";
            }
        }
}

TEST_F (SkinBackdropTest, AFrameMendedWhereOnlyTheSpritesMovedIsTheFrameComposedAnew)
{
    // Between two moves of the picture or the veil only the overlay's sprites are drawn again,
    // where they were and where they are: the frame must be the one a whole composition of the
    // same moment makes, faint sprites (dust, fading windows) included, and the steps must
    // report every tile that changed.
    for (const auto themeId : {Theme::halloween, Theme::merryChristmas, Theme::techno, Theme::drumAndBass,
                               Theme::hipHop, Theme::synthWave, Theme::corvalune})
        for (const auto scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE (testing::Message() << Theme::getName (themeId) << ", scale " << scale);
            Theme::applyTheme (themeId);
            now = 7.1;
            SkinnedTree tree (true);
            auto& backdrop = *tree.backdrop();
            ComponentRender::paint (*tree.root, scale);
            const auto rootSize = tree.root->getLocalBounds().getBottomRight();
            const auto* frame =
                backdrop.frameFor (skin().animatedScene(), rootSize, scale, juce::Image::ARGB);
            ASSERT_NE (frame, nullptr);
            auto shown = frame->createCopy();

            for (int step = 0; step < 30; ++step)
            {
                now += SkinBackdrop::stepSeconds;
                juce::RectangleList<int> changed;
                ASSERT_TRUE (backdrop.advance (skin().animatedScene(), changed));
                frame = backdrop.frameFor (skin().animatedScene(), rootSize, scale, juce::Image::ARGB);

                juce::Image anew (frame->getFormat(), frame->getWidth(), frame->getHeight(), false);
                backdrop.composeInto (skin().animatedScene(), anew);
                ASSERT_TRUE (PixelProbes::sameImages (*frame, anew)) << "step " << step;

                // What the step reported, copied over what showed, gives the new frame.
                juce::RectangleList<int> pixels;
                for (const auto& r : changed)
                    pixels.add ((r.toFloat() * scale).getSmallestIntegerContainer());
                for (const auto& r : pixels)
                {
                    juce::Graphics g (shown);
                    g.reduceClipRegion (r);
                    g.drawImageAt (*frame, 0, 0);
                }
                ASSERT_TRUE (PixelProbes::sameImages (shown, *frame)) << "step " << step;
            }
        }
}

TEST (FrameTiles, DifferingTilesCoverEveryDifferenceAndNothingElse)
{
    const auto a = PixelProbes::noise (juce::Image::ARGB, 200, 100, 7, true);
    auto b = a.createCopy();
    EXPECT_TRUE (FrameTiles::differing (a, b).isEmpty());

    const juce::Point<int> changes[] {{0, 0}, {70, 40}, {199, 99}, {33, 64}};
    for (const auto p : changes)
        b.setPixelAt (p.x, p.y, a.getPixelAt (p.x, p.y).contrasting());

    const auto tiles = FrameTiles::differing (a, b);
    for (const auto p : changes)
        EXPECT_TRUE (tiles.containsPoint (p)) << p.toString();

    // Every tile holding no change is left out (the runs merge tiles a few apart on one band).
    const auto size = FrameTiles::size;
    for (int y = 0; y < 100; y += size)
        for (int x = 0; x < 200; x += size)
        {
            const auto tile = juce::Rectangle<int> (x, y, size, size).getIntersection (a.getBounds());
            auto holds = false;
            for (const auto p : changes)
                holds = holds || tile.contains (p);
            if (!holds && tiles.containsRectangle (tile))
            {
                const auto band = juce::Rectangle<int> (0, y, 200, size);
                auto bandChanged = false;
                for (const auto p : changes)
                    bandChanged = bandChanged || band.contains (p);
                EXPECT_TRUE (bandChanged) << "a tile of an unchanged band: " << tile.toString();
            }
        }
}
