#include "ComponentRender.h"
#include "EditorTestSupport.h"
#include "HeadlessWindow.h"
#include "MessageLoop.h"
#include "PixelProbes.h"
#include "RepaintRecorder.h"
#include "ScopedSkinSettings.h"
#include "ScopedThemeState.h"
#include "ui/look/FastPaths.h"
#include "ui/look/SkinAnimations.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/shell/ViewMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace EditorSkinBackdropTests
{
/** The backdrop of an editor's window, as its pacer reaches it. */
SkinBackdrop& backdropOf (TessarinAudioProcessorEditor& editor)
{
    auto* owner = dynamic_cast<SkinBackdrop::Owner*> (&findContentRoot (editor));
    jassert (owner != nullptr);
    return owner->getSkinBackdrop();
}

/** Tones and noise through the processor and every view's display tick, so that the views show
    curves, traces and history. */
void playInto (TessarinAudioProcessor& processor, TessarinAudioProcessorEditor& editor, int ticks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (5);
    for (int tick = 0; tick < ticks; ++tick)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = (double) (tick * 512 + i) / 48000.0;
            const auto tone = (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t));
            buffer.setSample (0, i, tone + 0.1f * (random.nextFloat() - 0.5f));
            buffer.setSample (1, i, 0.8f * tone + 0.1f * (random.nextFloat() - 0.5f));
        }
        processor.processBlock (buffer, midi);
        for (juce::Timer* view : std::initializer_list<juce::Timer*> {
                 &editor.getSpectrum(), &editor.getScope(), &editor.getWaterfall()})
            view->timerCallback();
    }
}

class EditorSkinBackdropTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        skin().setBackground (SkinBackground::themeDefault, {}, 0.35f);
        skin().setAnimate (true);
        skin().setClock ([this] { return now; });
    }

    void TearDown() override
    {
        EditorTest::TearDown();
        skin().setClock ({});
        SkinAnimations::releaseResources();
    }

    static SkinBackground& skin() { return SkinBackground::instance(); }

    double now = 300.0;
    ScopedSkinSettings restoreSkin;
    ScopedThemeState restoreTheme;
};
} // namespace EditorSkinBackdropTests

using namespace EditorSkinBackdropTests;

TEST_F (EditorSkinBackdropTest, EachViewRepaintedWhereTheFrameChangedLooksAsIfPaintedAnew)
{
    // What the pacer reports is all the window repaints; the views keep the frame's part behind
    // their grids, traces and curves in images of their own and must follow it there too.
    auto& opened = openEditor();
    opened.setSize (800, 450);
    playInto (*processor, opened, 40);

    for (const auto themeId : {Theme::halloween, Theme::drumAndBass})
        for (const auto mode : {spectrumView, oscilloscopeView, waterfallView})
            for (const auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE (testing::Message()
                              << Theme::getName (themeId) << ", view " << mode << ", scale " << scale);
                Theme::applyTheme (themeId);
                opened.applyThemeColours();
                opened.setViewMode (mode);
                auto window = ComponentRender::paint (opened, scale);

                for (int step = 0; step < 6; ++step)
                {
                    now += SkinBackdrop::stepSeconds;
                    juce::RectangleList<int> changed;
                    ASSERT_TRUE (
                        backdropOf (opened).advance (SkinBackground::instance().animatedScene(), changed));

                    juce::Graphics g (window);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    g.reduceClipRegion (changed);
                    opened.paintEntireComponent (g, false);

                    // Painted anew: every view's cached images made again from the frame.
                    opened.applyThemeColours();
                    const auto anew = ComponentRender::paint (opened, scale);
                    const auto apart = PixelProbes::difference (window, anew);
                    // The framework resamples an image drawn at a fractional place (the waterfall's
                    // history at scale 2) from where the clip starts, a level apart now and then;
                    // a part left unpainted would be tens of levels off over whole sprites.
                    ASSERT_LE (apart.largest, 2) << "step " << step;
                    ASSERT_LT (apart.mean, 0.001) << "step " << step;
                }
            }
}

TEST_F (EditorSkinBackdropTest, APacerStepLeavesTheViewsToTheirNextFrameAndRepaintsTheRestAtOnce)
{
    // The views repaint at their own ticks: the pacer must not paint them once more between two
    // of their frames, and a view must not miss a step when nothing else moves in it.
    HeadlessWindow window;
    auto& opened = openEditor();
    window.open (opened);
    opened.setSize (1400, 800);
    Theme::applyTheme (Theme::drumAndBass); // its colour field changes almost every tile at each step
    opened.applyThemeColours();

    opened.getDisplayState().setStereoPanelShown (true);
    std::vector<AudioVisualizerBase*> views {&opened.getSpectrum(), &opened.getStereoPanel()};
    for (auto* view :
         {static_cast<juce::Timer*> (&opened.getSpectrum()), static_cast<juce::Timer*> (&opened.getScope()),
          static_cast<juce::Timer*> (&opened.getWaterfall()),
          static_cast<juce::Timer*> (&opened.getStereoPanel()),
          static_cast<juce::Timer*> (&opened.getLufsPanel())})
        view->stopTimer(); // their ticks are driven below
    for (auto* view : views)
        ASSERT_TRUE (view->isVisible());

    auto& root = findContentRoot (opened);
    const auto areaOf = [&] (juce::Component& view)
    { return root.getLocalArea (view.getParentComponent(), view.getBounds()); };
    for (auto* view : views)
        view->timerCallback(); // the first tick takes the sample rate
    pumpMessagesFor (300);     // what the opening and the layout's change repaint settles
    auto shown = ComponentRender::paint (opened, 1.0f); // and the first frame with it

    for (int step = 0; step < 3; ++step)
    {
        SCOPED_TRACE (step);
        auto& rootRepaints = RepaintRecorder::attach (root);
        std::vector<RepaintRecorder*> viewRepaints;
        for (auto* view : views)
            viewRepaints.push_back (&RepaintRecorder::attach (*view));
        // Attaching repaints what it is attached to.
        rootRepaints.clear();
        for (auto* recorder : viewRepaints)
            recorder->clear();

        now += SkinBackdrop::stepSeconds;
        const auto stepBefore = backdropOf (opened).getStep();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return backdropOf (opened).getStep() != stepBefore; }, 2000))
            << "the pacer's tick";
        juce::RectangleList<int> repainted;
        for (const auto& area : rootRepaints.areas)
            repainted.add (area);
        for (size_t i = 0; i < views.size(); ++i)
        {
            EXPECT_FALSE (repainted.intersectsRectangle (areaOf (*views[i]))) << "view " << i;
            EXPECT_EQ (viewRepaints[i]->wholeRepaints, 0) << "view " << i;
        }
        // What the step changed outside the views is repainted at once. The field leaves a tile
        // at the window's edge as it was now and then (with some framework releases' drawing of
        // it), so a step need not cover the whole window; behind the header it always moves.
        auto outsideViews = backdropOf (opened).changesSince (stepBefore);
        for (auto* view : views)
            outsideViews.subtract (areaOf (*view));
        for (const auto& area : outsideViews)
            EXPECT_TRUE (repainted.containsRectangle (area)) << area.toString();
        EXPECT_TRUE (repainted.intersectsRectangle (areaOf (*opened.getHeader())));

        // No audio plays, so no frame of their own comes: they take the step at their second
        // tick, once.
        for (const auto expected : {0, 1, 1})
            for (size_t i = 0; i < views.size(); ++i)
            {
                views[i]->timerCallback();
                EXPECT_EQ (viewRepaints[i]->wholeRepaints, expected) << "view " << i;
            }
        for (const auto& area : rootRepaints.areas)
            repainted.add (area);

        // What the pacer and the ticks repainted leaves the window as a paint anew would.
        root.setCachedComponentImage (nullptr);
        for (auto* view : views)
            view->setCachedComponentImage (nullptr);
        {
            juce::Graphics g (shown);
            g.reduceClipRegion (repainted);
            opened.paintEntireComponent (g, false);
        }
        const auto apart = PixelProbes::difference (shown, ComponentRender::paint (opened, 1.0f));
        EXPECT_LE (apart.largest, 2);
        EXPECT_LT (apart.mean, 0.001);
    }
}

TEST_F (EditorSkinBackdropTest, TheViewsOverTheFrameLookAsTheFrameworkDrawsThem)
{
    // The product's loops (the frame's copies and veil, the grids' visible runs, the traces laid
    // over the frame in a layer of their own) against the framework drawing all of it.
    auto& opened = openEditor();
    opened.setSize (800, 450);
    playInto (*processor, opened, 40);

    const auto paintWith = [&] (bool fast, float scale)
    {
        const FastPaths::ScopedSetting paths (FastPaths::all, fast);
        SkinAnimations::releaseResources();
        backdropOf (opened).release();
        opened.applyThemeColours();
        return ComponentRender::paint (opened, scale);
    };

    for (const auto themeId : {Theme::halloween, Theme::drumAndBass})
        for (const auto mode : {spectrumView, oscilloscopeView, waterfallView})
            for (const auto scale : {1.0f, 2.0f})
            {
                SCOPED_TRACE (testing::Message()
                              << Theme::getName (themeId) << ", view " << mode << ", scale " << scale);
                Theme::applyTheme (themeId);
                opened.setViewMode (mode);
                const auto apart =
                    PixelProbes::difference (paintWith (true, scale), paintWith (false, scale));
                // Blends rounded a level apart now and then (the veil under the overlay).
                EXPECT_LT (apart.mean, 0.3);
                EXPECT_LE (apart.largest, 4);
            }
}

TEST_F (EditorSkinBackdropTest, EditorsOfSeveralInstancesOpenCloseResizeAndRescaleInAnyOrder)
{
    // Each window owns its frame; the picture's renders are shared. Whatever the order, every
    // paint draws a whole picture, and when the last window closes nothing of it is kept.
    constexpr int instances = 3;
    std::vector<std::unique_ptr<TessarinAudioProcessor>> processors;
    std::vector<std::unique_ptr<TessarinAudioProcessorEditor>> editors (instances);
    for (int i = 0; i < instances; ++i)
    {
        processors.push_back (std::make_unique<TessarinAudioProcessor>());
        processors.back()->setRateAndBufferSizeDetails (48000.0, 512);
        processors.back()->prepareToPlay (48000.0, 512);
    }

    Theme::applyTheme (Theme::drumAndBass);
    juce::Random random (45);
    for (int action = 0; action < 120; ++action)
    {
        const auto i = random.nextInt (instances);
        auto& slot = editors[(size_t) i];
        switch (random.nextInt (6))
        {
            case 0:
                slot = slot == nullptr
                           ? std::make_unique<TessarinAudioProcessorEditor> (*processors[(size_t) i])
                           : nullptr;
                break;
            case 1:
                if (slot != nullptr)
                    slot->setSize (400 + random.nextInt (900), 300 + random.nextInt (500));
                break;
            case 2:
                if (slot != nullptr)
                    slot->setUiScale (random.nextBool() ? 1.0f : 1.5f);
                break;
            case 3:
                Theme::applyTheme (random.nextBool() ? Theme::halloween : Theme::drumAndBass);
                break;
            default:
                // A pacer tick of every open window, and a paint of one at some scale.
                now += SkinBackdrop::stepSeconds;
                for (auto& open : editors)
                    if (open != nullptr)
                    {
                        juce::RectangleList<int> changed;
                        backdropOf (*open).advance (SkinBackground::instance().animatedScene(), changed);
                    }
                if (slot != nullptr)
                {
                    const auto picture = ComponentRender::paint (*slot, random.nextBool() ? 1.0f : 2.0f);
                    ASSERT_TRUE (picture.isValid());
                }
                break;
        }
    }

    editors.clear();
    for (const auto& slot : skin().getRenderSlots())
        EXPECT_FALSE (slot.image.isValid()) << "the last window took the picture's renders with it";
}
