#include "analysis/ReassignedSpectrumEngine.h"
#include "analysis/SpectrumEngine.h"

#include <benchmark/benchmark.h>

#if TESSARIN_USE_FFTW
#include <fftw3.h>
#endif

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

// These benchmarks run on the build's transforms: FFTW for the spectrum engine and juce::dsp::FFT
// in builds with FFTW, JUCE's own transform for both without; scripts/bench-fft-backends.sh
// builds them both ways and runs them side by side. The bare FFTW transforms are the yardstick.
namespace
{
#if TESSARIN_USE_FFTW
const char* const backendName = "fftw";
#else
const char* const backendName = "juce-builtin";
#endif

std::vector<float> noiseRing (int length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    std::vector<float> ring (static_cast<size_t> (length));
    for (auto& v : ring)
        v = dist (random);
    return ring;
}

/** An engine as the spectrum view runs it: 1/12-octave smoothing, tilt and ballistics on, on
    its measured plan. */
void configureAsTheViewRunsIt (SpectrumEngine& engine, int order, int channelMode)
{
    SpectrumTransform::prepareFastest (order);
    engine.setFftOrder (order, -90.0f);
    engine.setSampleRate (48000.0);
    engine.setSmoothing (3);
    engine.slopeDbPerOct = 4.5f;
    engine.updateTilt();
    engine.channelMode = channelMode;
}

/** args: order, channel mode. */
void BM_SpectrumEngine_ProcessFrame (benchmark::State& state)
{
    const auto order = static_cast<int> (state.range (0));
    SpectrumEngine engine;
    configureAsTheViewRunsIt (engine, order, static_cast<int> (state.range (1)));

    const auto n = engine.getFftSize();
    const auto left = noiseRing (n, 1), right = noiseRing (n, 2);
    std::vector<float> primary, secondary;
    int start = 0;

    for (auto _ : state)
    {
        engine.processFrame (left, right, start, primary, secondary);
        start = (start + 997) & (n - 1);
        benchmark::DoNotOptimize (primary.data());
        benchmark::DoNotOptimize (secondary.data());
    }
    state.SetItemsProcessed (state.iterations());
    state.SetLabel (backendName);
}
BENCHMARK (BM_SpectrumEngine_ProcessFrame)
    ->ArgNames ({"order", "mode"})
    ->ArgsProduct ({{11, 13, 16}, {0, 1, 2, 3}})
    ->Unit (benchmark::kMicrosecond);

#if TESSARIN_USE_FFTW
/** One FFTW real transform pair of 2^order points on aligned buffers: the yardstick. */
class FftwPair
{
public:
    FftwPair (int order, unsigned flags)
        : n (1 << order)
        , in (fftwf_alloc_real (static_cast<size_t> (n)))
        , out (fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1)))
        , plan (fftwf_plan_dft_r2c_1d (n, in, out, flags))
        , a (noiseRing (n, 5))
        , b (noiseRing (n, 6))
    {
    }
    ~FftwPair()
    {
        fftwf_destroy_plan (plan);
        fftwf_free (in);
        fftwf_free (out);
    }
    void run()
    {
        std::copy (a.begin(), a.end(), in);
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
        std::copy (b.begin(), b.end(), in);
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
    }

private:
    int n;
    float* in;
    fftwf_complex* out;
    fftwf_plan plan;
    std::vector<float> a, b;
};

/** args: order, channel mode. The engine's frame against two bare FFTW real transforms of the
    same order, planned with FFTW_MEASURE and with FFTW_ESTIMATE, timed in alternation within one
    run so that the machine's load affects all three alike. Reports the two ratios. */
void BM_SpectrumEngine_RatioToFftw (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto order = static_cast<int> (state.range (0));
    SpectrumEngine engine;
    configureAsTheViewRunsIt (engine, order, static_cast<int> (state.range (1)));
    const auto n = engine.getFftSize();
    const auto left = noiseRing (n, 1), right = noiseRing (n, 2);
    std::vector<float> primary, secondary;
    FftwPair measured (order, FFTW_MEASURE), estimated (order, FFTW_ESTIMATE);

    std::chrono::duration<double> engineTime {}, measuredTime {}, estimatedTime {};
    int start = 0;

    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        engine.processFrame (left, right, start, primary, secondary);
        benchmark::DoNotOptimize (primary.data());
        const auto t1 = Clock::now();
        measured.run();
        const auto t2 = Clock::now();
        estimated.run();
        const auto t3 = Clock::now();
        engineTime += t1 - t0;
        measuredTime += t2 - t1;
        estimatedTime += t3 - t2;
        start = (start + 997) & (n - 1);
    }
    state.counters["vsMeasuredPair"] = engineTime / measuredTime;
    state.counters["vsEstimatedPair"] = engineTime / estimatedTime;
    state.counters["engineUs"] = 1e6 * engineTime.count() / static_cast<double> (state.iterations());
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_SpectrumEngine_RatioToFftw)
    ->ArgNames ({"order", "mode"})
    ->ArgsProduct ({{13, 16}, {0, 2}})
    ->Unit (benchmark::kMicrosecond);
#endif

/** args: order; 1500 columns on a 20 Hz .. 20 kHz logarithmic axis. */
void BM_ReassignedSpectrumEngine_AnalyseFrame (benchmark::State& state)
{
    ReassignedSpectrumEngine engine;
    engine.setFftOrder (static_cast<int> (state.range (0)), 48000.0, -100.0f);
    const auto n = engine.getFftSize();
    const auto left = noiseRing (n, 3), right = noiseRing (n, 4);
    FrequencyAxis axis;
    std::vector<float> columns;
    int start = 0;

    for (auto _ : state)
    {
        engine.analyseFrame (left, right, start, 0, 1500, axis, columns);
        start = (start + 997) & (n - 1);
        benchmark::DoNotOptimize (columns.data());
    }
    state.SetItemsProcessed (state.iterations());
    state.SetLabel (backendName);
}
BENCHMARK (BM_ReassignedSpectrumEngine_AnalyseFrame)
    ->ArgName ("order")
    ->Arg (11)
    ->Arg (13)
    ->Unit (benchmark::kMicrosecond);

#if TESSARIN_USE_FFTW
/** The yardstick: two real-to-complex FFTW transforms on aligned buffers, planned with
    FFTW_ESTIMATE (arg 1 = 0, as JUCE plans) or FFTW_MEASURE (arg 1 = 1). */
void BM_Fftw_TwoRealTransforms (benchmark::State& state)
{
    const auto n = 1 << state.range (0);
    const auto flags = state.range (1) != 0 ? FFTW_MEASURE : FFTW_ESTIMATE;
    auto* in = fftwf_alloc_real (static_cast<size_t> (n));
    auto* out = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
    auto plan = fftwf_plan_dft_r2c_1d (n, in, out, flags);
    const auto a = noiseRing (n, 5), b = noiseRing (n, 6);

    for (auto _ : state)
    {
        std::copy (a.begin(), a.end(), in);
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
        std::copy (b.begin(), b.end(), in);
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
    }
    state.SetItemsProcessed (state.iterations());
    fftwf_destroy_plan (plan);
    fftwf_free (in);
    fftwf_free (out);
}
BENCHMARK (BM_Fftw_TwoRealTransforms)
    ->ArgNames ({"order", "measure"})
    ->ArgsProduct ({{11, 13, 16}, {0, 1}})
    ->Unit (benchmark::kMicrosecond);
#endif

/** juce::dsp::FFT on this binary's backend: two real transforms, or one complex transform. */
void BM_JuceFft_Transforms (benchmark::State& state)
{
    const auto order = static_cast<int> (state.range (0));
    const bool complex = state.range (1) != 0;
    const auto n = 1 << order;
    juce::dsp::FFT fft (order);
    const auto a = noiseRing (2 * n, 7);
    std::vector<float> work (static_cast<size_t> (2 * n)), output (static_cast<size_t> (2 * n));

    for (auto _ : state)
    {
        if (complex)
        {
            fft.perform (reinterpret_cast<const juce::dsp::Complex<float>*> (a.data()),
                         reinterpret_cast<juce::dsp::Complex<float>*> (output.data()), false);
        }
        else
        {
            std::copy (a.begin(), a.begin() + n, work.begin());
            fft.performRealOnlyForwardTransform (work.data(), true);
            std::copy (a.begin() + n, a.end(), work.begin());
            fft.performRealOnlyForwardTransform (work.data(), true);
        }
        benchmark::DoNotOptimize (output.data());
        benchmark::DoNotOptimize (work.data());
    }
    state.SetItemsProcessed (state.iterations());
    state.SetLabel (backendName);
}
BENCHMARK (BM_JuceFft_Transforms)
    ->ArgNames ({"order", "complex"})
    ->ArgsProduct ({{11, 13, 16}, {0, 1}})
    ->Unit (benchmark::kMicrosecond);
} // namespace
