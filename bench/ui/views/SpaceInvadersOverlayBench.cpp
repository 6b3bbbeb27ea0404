#include "../../../tests/helpers/RepaintRecorder.h"
#include "ui/views/SpaceInvadersOverlay.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
/** Holds Right and fire for a while, then Left: the cannon sweeps and keeps shooting. */
class SweepingInput final : public IGameInput
{
public:
    GameKeys poll() override
    {
        ++ticks;
        const auto right = (ticks / 90) % 2 == 0;
        return {!right, right, true};
    }

private:
    int ticks = 0;
};

/** One game step and the paint of what it asked to repaint, over a 1600 x 900 editor at the
    display scale (an opaque window's backing store on Linux is an RGB image): what a frame of
    play costs. The game restarts whenever it ends, so every frame is one of play. */
void BM_SpaceInvadersOverlay_TickAndPaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    juce::Component window;
    window.setBounds (0, 0, 1600, 900);
    window.setVisible (true);
    auto& asked = RepaintRecorder::attach (window);
    SpaceInvadersOverlay overlay (std::make_unique<SweepingInput>());
    overlay.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (overlay);
    juce::Image image (juce::Image::RGB, (int) (1600 * scale), (int) (900 * scale), true);

    for (auto _ : state)
    {
        if (overlay.getGame().hasEnded())
            overlay.startLevel();
        asked.clear();
        overlay.timerCallback();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (asked.region());
        overlay.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SpaceInvadersOverlay_TickAndPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

/** Paints the whole 1600 x 900 overlay at scale 2 on every iteration. */
void paintWholeAtScale2 (benchmark::State& state, SpaceInvadersOverlay& overlay)
{
    juce::Image image (juce::Image::RGB, 3200, 1800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        overlay.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}

/** The whole picture of a game under way (the first frame, a resize, a restart). */
void BM_SpaceInvadersOverlay_PaintWhole (benchmark::State& state)
{
    SpaceInvadersOverlay overlay (std::make_unique<SweepingInput>());
    overlay.setBounds (0, 0, 1600, 900);
    for (int i = 0; i < 100; ++i)
        overlay.timerCallback();
    paintWholeAtScale2 (state, overlay);
}
BENCHMARK (BM_SpaceInvadersOverlay_PaintWhole)->Unit (benchmark::kMillisecond);

/** The frame that shows the end: the frozen field under the veil and the two lines of text
    (drawn once; an ended game repaints nothing more). */
void BM_SpaceInvadersOverlay_PaintEndScreen (benchmark::State& state)
{
    SpaceInvadersOverlay overlay (std::make_unique<SweepingInput>());
    overlay.setBounds (0, 0, 1600, 900);
    overlay.getGame().state = SpaceInvadersGame::lost;
    paintWholeAtScale2 (state, overlay);
}
BENCHMARK (BM_SpaceInvadersOverlay_PaintEndScreen)->Unit (benchmark::kMillisecond);
} // namespace
