#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/views/OscilloscopeView.h"

#include "../../../tests/helpers/TemporaryHome.h"
#include "../../../tests/ui/views/OscilloscopeViewTestAccess.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr int ticksPerSecond = 1000 / AudioVisualizerBase::timerIntervalMs;

/** A visible 1600 x 900 view with the longest window, the reference trace on and the host
    playing: free-running 10 s, or host sync over 8 bars at 90 bpm (21.3 s). Both are capped to
    the history where it holds less (192 kHz); in host sync the play position then cycles
    through the captured part, so every tick writes new columns. */
struct ScopeBenchRig
{
    ScopeBenchRig (double rate, int syncMode, bool spectral)
        : sampleRate (rate), blockSize ((int) std::lround (rate / ticksPerSecond)), block (2, blockSize)
    {
        view = std::make_unique<OscilloscopeView>();
        view->stopTimer();
        view->setVisible (true);
        view->setBounds (0, 0, 1600, 900);
        view->setSampleRate (rate);
        view->setSyncMode (syncMode);
        view->setFreeWindow (5);
        view->setTempo (tempo);
        view->setTimeDivision (7);
        view->setGhostVisible (true);
        view->setGhostActive (true);
        view->setSpectralColouring (spectral);
        view->timerCallback();

        juce::Random random (7);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto x = 0.4f * (float) std::sin (0.013 * i) + 0.1f * (random.nextFloat() - 0.5f);
            block.setSample (0, i, x);
            block.setSample (1, i, 0.8f * x);
        }

        // Fill the window once, and paint so the trace image exists at scale 2.
        for (int i = 0; i < 40; ++i)
            tick();
        paint (2.0f);
    }

    void tick()
    {
        view->pushAudio (block);
        view->pushGhostAudio (block);
        samples += blockSize;
        const auto capturedBeats = view->getWindowMs() / 60000.0 * tempo;
        view->setTransportInfo (std::fmod (samples / sampleRate * tempo / 60.0, capturedBeats), true, 0.0,
                                0.0);
        view->timerCallback();
    }

    void paint (float scale)
    {
        // An opaque window's backing store on Linux is an RGB image.
        if (!image.isValid())
            image = juce::Image (juce::Image::RGB, (int) (1600 * scale), (int) (900 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        view->paintEntireComponent (g, false);
    }

    static constexpr double tempo = 90.0;
    TemporaryHome home;
    double sampleRate;
    int blockSize;
    juce::AudioBuffer<float> block;
    std::unique_ptr<OscilloscopeView> view;
    juce::Image image;
    double samples = 0.0;
};

/** One 16 ms display tick with a tick's worth of new audio. args: rate, sync mode, spectral colour. */
void BM_OscilloscopeView_Tick (benchmark::State& state)
{
    ScopeBenchRig rig ((double) state.range (0), (int) state.range (1), state.range (2) != 0);
    for (auto _ : state)
        rig.tick();
    state.SetItemsProcessed (state.iterations() * rig.blockSize);
    state.counters["window"] = OscilloscopeViewTestAccess::capture (*rig.view).getCaptureLength();
}
BENCHMARK (BM_OscilloscopeView_Tick)
    ->ArgNames ({"rate", "sync", "spectral"})
    ->ArgsProduct ({{48000, 192000}, {0, 1}, {0, 1}})
    ->Unit (benchmark::kMicrosecond);

/** The paint of every frame: grid and trace images blitted, cursor, band, label. */
void BM_OscilloscopeView_Paint (benchmark::State& state)
{
    ScopeBenchRig rig (48000.0, 1, state.range (0) != 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        rig.tick(); // new columns, a moved cursor: what a frame has to show
        state.ResumeTiming();
        rig.paint (2.0f);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_OscilloscopeView_Paint)
    ->ArgNames ({"spectral"})
    ->Arg (0)
    ->Arg (1)
    ->Unit (benchmark::kMillisecond);

/** The same over the event theme's picture: the layers stay transparent and are blended. */
void BM_OscilloscopeView_PaintOverSkin (benchmark::State& state)
{
    const auto previousTheme = Theme::currentThemeId;
    Theme::applyTheme (Theme::synthWave);
    SkinBackground::instance().setAnimate (false);
    {
        ScopeBenchRig rig (48000.0, 1, false);
        rig.view->applyThemeColours();
        rig.paint (2.0f);
        for (auto _ : state)
        {
            state.PauseTiming();
            rig.tick();
            state.ResumeTiming();
            rig.paint (2.0f);
        }
    }
    SkinBackground::instance().setAnimate (true);
    Theme::applyTheme (previousTheme);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_OscilloscopeView_PaintOverSkin)->Unit (benchmark::kMillisecond);

/** A paint that rebuilds the whole trace image (after a setting, zoom or scroll change). */
void BM_OscilloscopeView_PaintRebuild (benchmark::State& state)
{
    ScopeBenchRig rig (48000.0, 1, state.range (0) != 0);
    for (auto _ : state)
    {
        rig.view->needsRender = true;
        rig.paint (2.0f);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_OscilloscopeView_PaintRebuild)
    ->ArgNames ({"spectral"})
    ->Arg (0)
    ->Arg (1)
    ->Unit (benchmark::kMillisecond);
} // namespace
