#include "reference/ReferenceFileWork.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
/** A file written once per run into the temporary folder and deleted at exit. */
class BenchFile
{
public:
    BenchFile (const juce::String& name, double seconds, double sampleRate)
        : file (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("tessarin-bench-" + juce::Uuid().toString() + "-" + name))
    {
        const auto frames = (int) (seconds * sampleRate);
        juce::AudioBuffer<float> block (2, 65536);
        juce::Random random (5);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            file.createOutputStream().release(), sampleRate, 2, 16, {}, 0));

        // Music-like content: a tone under noise with a slow envelope.
        for (int done = 0; done < frames; done += block.getNumSamples())
        {
            const auto n = std::min (block.getNumSamples(), frames - done);
            for (int i = 0; i < n; ++i)
            {
                const auto t = (done + i) / sampleRate;
                const auto v =
                    (float) (0.3 * (1.0 + std::sin (t * 0.2)) * std::sin (t * 2.0 * 3.14159265 * 220.0)) +
                    0.05f * (random.nextFloat() - 0.5f);
                block.setSample (0, i, v);
                block.setSample (1, i, v * 0.8f);
            }
            writer->writeFromAudioSampleBuffer (block, 0, n);
        }
    }

    ~BenchFile() { file.deleteFile(); }

    juce::File file;
};

const auto neverStop = [] { return false; };
} // namespace

// The whole analysis of a five-minute stereo 48 kHz WAV on the calling thread: decode,
// K-weighted loudness, overview. Target: at least 200 x real time ("realtime" counter).
static void BM_ReferenceFileWork_AnalyseFiveMinuteWav (benchmark::State& state)
{
    static BenchFile wav ("five-minutes.wav", 300.0, 48000.0);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (auto _ : state)
    {
        auto outcome = ReferenceFileWork::analyse (formats, wav.file.getFullPathName(), neverStop);
        benchmark::DoNotOptimize (outcome);
        if (!outcome.has_value() || !outcome->ok)
            state.SkipWithError ("analysis failed");
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) (300.0 * 48000.0));
    state.counters["realtime"] =
        benchmark::Counter (300.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ReferenceFileWork_AnalyseFiveMinuteWav)->Unit (benchmark::kMillisecond)->UseRealTime();

// Cutting the longest loop (60 s) out of a 44.1 kHz file and resampling it to 48 kHz.
static void BM_ReferenceFileWork_CutSixtySecondLoop44k1To48k (benchmark::State& state)
{
    static BenchFile wav ("ninety-seconds.wav", 90.0, 44100.0);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto track = ReferenceFileWork::analyse (formats, wav.file.getFullPathName(), neverStop);
    if (!track.has_value() || !track->ok)
    {
        state.SkipWithError ("analysis failed");
        return;
    }

    for (auto _ : state)
    {
        auto loop = ReferenceFileWork::cutLoop (formats, *track, 15.0, 75.0, 48000.0, neverStop);
        benchmark::DoNotOptimize (loop);
    }

    state.SetItemsProcessed (state.iterations() * (int64_t) (60.0 * 48000.0));
    state.counters["realtime"] =
        benchmark::Counter (60.0 * (double) state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ReferenceFileWork_CutSixtySecondLoop44k1To48k)->Unit (benchmark::kMillisecond)->UseRealTime();
