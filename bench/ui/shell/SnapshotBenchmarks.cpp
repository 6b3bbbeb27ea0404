#include "BenchHome.h"
#include "core/TessarinAudioProcessor.h"
#include "ui/shell/SnapshotImage.h"
#include "ui/shell/SnapshotPngEncoder.h"
#include "ui/shell/TessarinAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
/** A 1600 x 900 editor showing the spectrum after a second of tones over noise. */
struct SnapshotScene
{
    SnapshotScene()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 768);
        processor.prepareToPlay (48000.0, 768);
        editor = std::make_unique<TessarinAudioProcessorEditor> (processor);

        juce::AudioBuffer<float> buffer (2, 768);
        juce::MidiBuffer midi;
        juce::Random random (5);
        for (int tick = 0, n = 0; tick < 60; ++tick)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i, ++n)
            {
                const auto tone =
                    0.3f * std::sin (juce::MathConstants<float>::twoPi * 220.0f * (float) n / 48000.0f);
                buffer.setSample (0, i, tone + random.nextFloat() * 0.1f - 0.05f);
                buffer.setSample (1, i, 0.8f * tone + random.nextFloat() * 0.1f - 0.05f);
            }
            processor.processBlock (buffer, midi);
            static_cast<juce::Timer&> (editor->getSpectrum()).timerCallback();
        }
    }

    /** Paints the window as the screen shows it (display scale 1): the views' caches are then at
        scale 1 again, as they are when the user presses the key. */
    void paintWindow()
    {
        juce::Graphics g (window);
        editor->paintEntireComponent (g, false);
    }

    BenchHome home {1600, 900};
    juce::Image window {juce::Image::ARGB, 1600, 900, true};
    TessarinAudioProcessor processor;
    std::unique_ptr<TessarinAudioProcessorEditor> editor;
    const SnapshotInfo info {"1.3.8", "Spectrum", "Mid/Side", "FFT 4096  |  Slope 3.0 dB/oct  |  -90..0 dB"};
};
} // namespace

// What one press of the snapshot key holds the message thread for, before the file is written:
// the 1600 x 900 content captured at scale 2 (its cached layers drawn again at that scale, as the
// window last showed them at scale 1), composed with its band and encoded as PNG.
// Target: below 150 ms. Items are snapshots.
static void BM_SnapshotExport_CaptureComposeEncode (benchmark::State& state)
{
    SnapshotScene scene;
    size_t bytes = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        scene.paintWindow();
        state.ResumeTiming();

        const auto picture = renderSnapshotImage (scene.editor->getContentRoot(), scene.info);
        juce::MemoryOutputStream png;
        SnapshotPngEncoder::write (picture, png);
        bytes = png.getDataSize();
        benchmark::DoNotOptimize (bytes);
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
    state.counters["png_kB"] = (double) bytes / 1024.0;
}
BENCHMARK (BM_SnapshotExport_CaptureComposeEncode)->Unit (benchmark::kMillisecond)->Iterations (10);

// The two halves of the above, to see where the time goes.
static void BM_SnapshotExport_CaptureCompose (benchmark::State& state)
{
    SnapshotScene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.paintWindow();
        state.ResumeTiming();
        benchmark::DoNotOptimize (
            renderSnapshotImage (scene.editor->getContentRoot(), scene.info).getWidth());
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
}
BENCHMARK (BM_SnapshotExport_CaptureCompose)->Unit (benchmark::kMillisecond)->Iterations (10);

// The encoder alone on that picture, beside the framework's PNG encoder. Items are pictures.
template <typename Encode> static void runEncoderBenchmark (benchmark::State& state, Encode encode)
{
    SnapshotScene scene;
    const auto picture = renderSnapshotImage (scene.editor->getContentRoot(), scene.info);
    size_t bytes = 0;
    for (auto _ : state)
    {
        juce::MemoryOutputStream png;
        encode (picture, png);
        bytes = png.getDataSize();
        benchmark::DoNotOptimize (bytes);
    }
    state.SetItemsProcessed ((int64_t) state.iterations());
    state.counters["png_kB"] = (double) bytes / 1024.0;
}

static void BM_SnapshotPngEncoder_Write (benchmark::State& state)
{
    runEncoderBenchmark (state, [] (const juce::Image& picture, juce::OutputStream& png)
                         { SnapshotPngEncoder::write (picture, png); });
}
BENCHMARK (BM_SnapshotPngEncoder_Write)->Unit (benchmark::kMillisecond)->Iterations (10);

static void BM_PNGImageFormat_WriteSnapshot (benchmark::State& state)
{
    runEncoderBenchmark (state, [] (const juce::Image& picture, juce::OutputStream& png)
                         { juce::PNGImageFormat().writeImageToStream (picture, png); });
}
BENCHMARK (BM_PNGImageFormat_WriteSnapshot)->Unit (benchmark::kMillisecond)->Iterations (10);
