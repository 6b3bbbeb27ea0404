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

/** One game step and the paint that follows it, over a 1600 x 900 editor at display scale 2
    (an opaque window's backing store on Linux is an RGB image). The game restarts whenever
    it ends, so every frame is one of play. */
void BM_SpaceInvadersOverlay_TickAndPaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    SpaceInvadersOverlay overlay (std::make_unique<SweepingInput>());
    overlay.setBounds (0, 0, 1600, 900);
    juce::Image image (juce::Image::RGB, (int) (1600 * scale), (int) (900 * scale), true);

    for (auto _ : state)
    {
        if (overlay.getGame().hasEnded())
            overlay.startLevel();
        overlay.timerCallback();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        overlay.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SpaceInvadersOverlay_TickAndPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

/** The frame of an ended game: the frozen field under the veil and the two lines of text. */
void BM_SpaceInvadersOverlay_PaintEndScreen (benchmark::State& state)
{
    SpaceInvadersOverlay overlay (std::make_unique<SweepingInput>());
    overlay.setBounds (0, 0, 1600, 900);
    overlay.getGame().state = SpaceInvadersGame::lost;
    juce::Image image (juce::Image::RGB, 3200, 1800, true);

    for (auto _ : state)
    {
        overlay.timerCallback();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        overlay.paintEntireComponent (g, false);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SpaceInvadersOverlay_PaintEndScreen)->Unit (benchmark::kMillisecond);
} // namespace
