#include "PreparedProcessor.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/look/SkinBackdrop.h"
#include "ui/look/SkinBackground.h"
#include "ui/look/Theme.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{
/** A mix-like stereo block: tones over a noise bed, the right channel a little different. */
void fillMix (juce::AudioBuffer<float>& buffer, juce::Random& random, juce::int64& n)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++n)
    {
        const auto t = (double) n / 48000.0;
        const auto tones = 0.3 * std::sin (juce::MathConstants<double>::twoPi * 55.0 * t) +
                           0.1 * std::sin (juce::MathConstants<double>::twoPi * 1760.0 * t);
        const auto noise = random.nextFloat() * 0.2f - 0.1f;
        buffer.setSample (0, i, (float) tones + noise);
        buffer.setSample (1, i, (float) (tones * 0.9) - noise * 0.5f);
    }
}
} // namespace

// Opening the window as a host does: the editor built on a running processor, then its first
// paint at the default 1100 x 600. Closing is not timed. Target: below 150 ms.
static void BM_TessarinAudioProcessorEditor_OpenToFirstPaint (benchmark::State& state)
{
    PreparedProcessor prepared (1100, 600);
    auto& processor = prepared.processor;
    juce::Image image (juce::Image::ARGB, 1100, 600, true);

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto editor = std::make_unique<TessarinAudioProcessorEditor> (processor);
        paintInto (image, *editor, 1.0f);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        editor.reset();
    }
}
BENCHMARK (BM_TessarinAudioProcessorEditor_OpenToFirstPaint)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (20);

// A full repaint of a 1600 x 900 window showing the spectrum with the loudness column, at
// display scale 1 and 2, after the views took a few seconds of a mix. Targets: below 8 ms at
// scale 1, below 16 ms at scale 2. Items are frames.
static void BM_TessarinAudioProcessorEditor_FullRepaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    PreparedProcessor prepared (1600, 900, 768);
    auto& processor = prepared.processor;
    TessarinAudioProcessorEditor editor (processor);
    editor.getDisplayState().setLufsPanelShown (true);

    juce::AudioBuffer<float> buffer (2, 768);
    juce::MidiBuffer midi;
    juce::Random random (3);
    juce::int64 n = 0;
    for (int tick = 0; tick < 200; ++tick)
    {
        fillMix (buffer, random, n);
        processor.processBlock (buffer, midi);
        for (juce::Timer* view :
             std::initializer_list<juce::Timer*> {&editor.getSpectrum(), &editor.getLufsPanel()})
            view->timerCallback();
    }

    juce::Image image (juce::Image::ARGB, juce::roundToInt (1600 * scale), juce::roundToInt (900 * scale),
                       true);
    paintInto (image, editor, scale); // the caches fill at this scale first

    for (auto _ : state)
    {
        paintInto (image, editor, scale);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
}
BENCHMARK (BM_TessarinAudioProcessorEditor_FullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The same window with fresh audio every frame: the views' display tick (analysis, curve
// paths) and the repaint, as a 60 Hz display runs them. Items are frames.
static void BM_TessarinAudioProcessorEditor_TickAndRepaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    PreparedProcessor prepared (1600, 900, 768);
    auto& processor = prepared.processor;
    TessarinAudioProcessorEditor editor (processor);

    juce::AudioBuffer<float> buffer (2, 768);
    juce::MidiBuffer midi;
    juce::Random random (3);
    juce::int64 n = 0;
    juce::Image image (juce::Image::ARGB, juce::roundToInt (1600 * scale), juce::roundToInt (900 * scale),
                       true);
    paintInto (image, editor, scale); // the caches fill at this scale first

    for (auto _ : state)
    {
        state.PauseTiming();
        fillMix (buffer, random, n);
        processor.processBlock (buffer, midi);
        state.ResumeTiming();

        static_cast<juce::Timer&> (editor.getSpectrum()).timerCallback();
        paintInto (image, editor, scale);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
}
BENCHMARK (BM_TessarinAudioProcessorEditor_TickAndRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// One step of an animated theme as the open window makes it 25 times a second: the whole
// 1600 x 900 window repainted (the spectrum with a mix), its background frame composed once for
// the step, on an animation clock moved a step on for each frame. Theme 2 (no picture) has no
// background to move: its pacer repaints nothing. Items are steps.
static void BM_TessarinAudioProcessorEditor_AnimatedStep (benchmark::State& state)
{
    const auto themeId = (int) state.range (0);
    const auto scale = (float) state.range (1);
    PreparedProcessor prepared (1600, 900, 768);
    auto& processor = prepared.processor;
    const auto previousTheme = Theme::currentThemeId;
    TessarinAudioProcessorEditor editor (processor);
    Theme::applyTheme (themeId);
    editor.applyThemeColours();
    auto& skin = SkinBackground::instance();
    skin.setBackground (SkinBackground::themeDefault, {}, 0.35f);
    skin.setAnimate (true);
    double now = 1000.0;
    skin.setClock ([&now] { return now; });

    juce::AudioBuffer<float> buffer (2, 768);
    juce::MidiBuffer midi;
    juce::Random random (3);
    juce::int64 n = 0;
    for (int tick = 0; tick < 100; ++tick)
    {
        fillMix (buffer, random, n);
        processor.processBlock (buffer, midi);
        static_cast<juce::Timer&> (editor.getSpectrum()).timerCallback();
    }

    juce::Image image (juce::Image::ARGB, juce::roundToInt (1600 * scale), juce::roundToInt (900 * scale),
                       true);
    paintInto (image, editor, scale); // the caches fill at this scale first

    // As the editor's pacer does: each tick composes the next frame and repaints what changed.
    auto& root = findContentRoot (editor);
    auto* owner = dynamic_cast<SkinBackdrop::Owner*> (&root);
    double area = 0.0;
    for (auto _ : state)
    {
        now += SkinBackdrop::stepSeconds;
        juce::RectangleList<int> changed;
        if (owner == nullptr)
            changed = editor.getLocalBounds();
        else if (!skin.isAnimating())
            owner->getSkinBackdrop().release(); // nothing moves: the pacer repaints nothing
        else if (!owner->getSkinBackdrop().advance (skin.animatedScene(), changed))
            changed = editor.getLocalBounds();
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (changed);
        editor.paintEntireComponent (g, false);
        area += (double) changed.getBounds().getWidth() * changed.getBounds().getHeight();
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    state.counters["repainted"] =
        area / ((double) state.iterations() * editor.getWidth() * editor.getHeight());
    state.SetItemsProcessed ((int64_t) state.iterations());
    state.SetLabel (Theme::getName (themeId).toStdString());
    skin.setClock ({});
    Theme::applyTheme (previousTheme);
}
BENCHMARK (BM_TessarinAudioProcessorEditor_AnimatedStep)
    ->ArgNames ({"theme", "scale"})
    ->ArgsProduct ({benchmark::CreateDenseRange (2, 9, 1), {1, 2}})
    ->Unit (benchmark::kMillisecond);
