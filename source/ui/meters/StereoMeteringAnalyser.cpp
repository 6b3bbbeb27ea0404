/*
 * Computes three stereo measures from a view's history rings: a polar histogram of the mid/side
 * angle, the broadband left/right correlation, and the correlation per octave band from an FFT of
 * the newest windowed samples. Each update reads a `History`, forms a raw value and moves a
 * one-pole smoother toward it. The time-based smoothers use keep = exp(-dt / time constant), and
 * the broadband one uses a fixed weight per call. Samples that are not finite are treated as zero,
 * and all buffers are sized in the constructor.
 */
#include "ui/meters/StereoMeteringAnalyser.h"

#include <cmath>

namespace
{
constexpr float bandTimeConstant (float centreHz)
{
    // For example, 31.5 Hz gives 0.19 s and 63 Hz gives 0.095 s, while 125 Hz gives 0.048 s, which
    // is clamped to 0.05 s. Every band from 125 Hz up therefore gets 0.05 s, and none of the
    // listed bands reaches the 0.3 s ceiling.
    const float t = 6.0f / centreHz;
    return t < 0.05f ? 0.05f : (t > 0.3f ? 0.3f : t);
}

// A NaN or an infinity in one sample would otherwise poison every sum, every FFT bin and,
// through the recursive smoothing, every later value.
inline float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

/** Moves a one-pole smoother toward a target; a target that is not finite leaves it alone. */
inline void smoothToward (float& value, double target, float keep) noexcept
{
    // `keep` is the share of the old value that is kept: with 0.85, the value moves 15 % of the
    // way toward the target.
    if (std::isfinite (target))
        value += (1.0f - keep) * (static_cast<float> (target) - value);
}
} // namespace

StereoMeteringAnalyser::StereoMeteringAnalyser()
    : window (static_cast<size_t> (fftSize))
    , fftLeft (static_cast<size_t> (2 * fftSize))
    , fftRight (static_cast<size_t> (2 * fftSize))
{
    // Normalised Hann: the values sum to fftSize.
    juce::dsp::WindowingFunction<float>::fillWindowingTables (
        window.data(), window.size(), juce::dsp::WindowingFunction<float>::hann, true);
    // The window's energy is stored once and later normalises the band powers in
    // `updateOctaveCorrelation`.
    for (auto w : window)
        windowEnergy += static_cast<double> (w) * static_cast<double> (w);
}

const std::array<StereoMeteringAnalyser::OctaveBand, StereoMeteringAnalyser::numOctaveBands>&
StereoMeteringAnalyser::getOctaveBands() noexcept
{
    // The table is a static constexpr, so the time constants are computed at compile time and one
    // table is shared by every analyser.
    static constexpr std::array<OctaveBand, numOctaveBands> bands {{
        {31.5f, "31", bandTimeConstant (31.5f)},
        {63.0f, "63", bandTimeConstant (63.0f)},
        {125.0f, "125", bandTimeConstant (125.0f)},
        {250.0f, "250", bandTimeConstant (250.0f)},
        {500.0f, "500", bandTimeConstant (500.0f)},
        {1000.0f, "1k", bandTimeConstant (1000.0f)},
        {2000.0f, "2k", bandTimeConstant (2000.0f)},
        {4000.0f, "4k", bandTimeConstant (4000.0f)},
        {8000.0f, "8k", bandTimeConstant (8000.0f)},
        {16000.0f, "16k", bandTimeConstant (16000.0f)},
    }};
    return bands;
}

//==============================================================================
void StereoMeteringAnalyser::updatePolarHistogram (const History& history, float dt) noexcept
{
    if (history.size <= 0)
        return;

    const int n = std::min (history.size, recentSamples);
    const int start = history.startOfNewest (n);

    // Double sums: a run of huge (but finite) samples must not overflow into inf / inf.
    std::array<double, numPolarBins> scratch {};
    double largest = 0.0;

    for (int i = 0; i < n; ++i)
    {
        const int j = (start + i) % history.size;
        const double left = history.left[j];
        const double right = history.right[j];
        double mid = (left + right) * 0.5;
        double side = (left - right) * 0.5;
        // The weight is the squared length of the point in the mid/side plane, which equals (L² +
        // R²) / 2.
        const double weight = mid * mid + side * side;

        if (weight == 0.0 || !std::isfinite (weight))
            continue;

        // Fold into the half-plane mid >= 0: a point and its mirror through the origin are
        // the same stereo direction.
        if (mid < 0.0)
        {
            mid = -mid;
            side = -side;
        }

        // After folding, the angle lies in -π/2..π/2, and the bin is round((angle + π/2) / π *
        // 120). Mono (side 0) gives bin 60. Left only (side = mid) gives π/4, which is bin 90, and
        // right only gives -π/4, which is bin 30.
        const double angle = std::atan2 (side, mid);
        const auto bin = juce::jlimit (
            0, numPolarBins - 1,
            static_cast<int> (std::lround ((angle + juce::MathConstants<double>::halfPi) /
                                           juce::MathConstants<double>::pi * (numPolarBins - 1))));
        scratch[(size_t) bin] += weight;
        largest = std::max (largest, scratch[(size_t) bin]);
    }

    // Dividing by the fullest bin scales it to 1, and the square root lifts the weaker bins: a bin
    // with a quarter of the largest weight reads 0.5. A silent analysis leaves all bins at 0, so
    // the smoother decays toward 0.
    if (largest > 0.0)
        for (auto& value : scratch)
            value = std::sqrt (value / largest);

    // For example, 1024 samples at 48 kHz give dt ≈ 0.0213 s and keep ≈ exp(-0.178) ≈ 0.84. A
    // negative dt is treated as 0, which gives keep 1 and no change.
    const auto keep =
        static_cast<float> (std::exp (-std::max (static_cast<double> (dt), 0.0) / polarTimeConstant));
    for (size_t b = 0; b < scratch.size(); ++b)
        smoothToward (polarHistogram[b], scratch[b], keep);
}

float StereoMeteringAnalyser::updateCorrelation (const History& history) noexcept
{
    double sumLR = 0.0, sumLL = 0.0, sumRR = 0.0;

    // The broadband correlation uses the whole history, not only the newest `recentSamples`.
    for (int i = 0; i < history.size; ++i)
    {
        const double left = finiteOrZero (history.left[i]);
        const double right = finiteOrZero (history.right[i]);
        sumLR += left * right;
        sumLL += left * left;
        sumRR += right * right;
    }

    const double denominator = std::sqrt (sumLL * sumRR);
    // With a denominator this small (silence, or one silent channel), the result is 0 instead of a
    // division by almost zero. The clamp absorbs rounding just beyond ±1.
    const double r = denominator < 1.0e-10 ? 0.0 : juce::jlimit (-1.0, 1.0, sumLR / denominator);

    smoothToward (correlation, r, 1.0f - correlationTickWeight);
    return correlation;
}

void StereoMeteringAnalyser::fillWindowedBlocks (const History& history) noexcept
{
    // The newest fftSize samples, oldest first; a shorter history leaves the oldest part silent.
    const int available = std::min (history.size, fftSize);
    // For example, a history of 3000 samples leaves 5192 leading zeros, and its samples take
    // window positions 5192 to 8191.
    const int silent = fftSize - available;
    std::fill (fftLeft.begin(), fftLeft.end(), 0.0f);
    std::fill (fftRight.begin(), fftRight.end(), 0.0f);

    if (available <= 0)
        return;

    const int start = history.startOfNewest (available);
    for (int i = 0; i < available; ++i)
    {
        const int j = (start + i) % history.size;
        const auto w = window[(size_t) (silent + i)];
        fftLeft[(size_t) (silent + i)] = w * finiteOrZero (history.left[j]);
        fftRight[(size_t) (silent + i)] = w * finiteOrZero (history.right[j]);
    }
}

std::pair<int, int> StereoMeteringAnalyser::binRangeOf (int band, float binHz) noexcept
{
    const auto centre = getOctaveBands()[(size_t) band].centreHz;
    // The band edges lie half an octave either side of the centre (centre / √2 to centre · √2).
    // For example, 1 kHz at 48 kHz, with bins of about 5.86 Hz, covers bins 121 to 241. `lo` skips
    // the DC bin, and `hi` stops at the Nyquist bin 4096.
    const int lo = std::max (1, static_cast<int> (std::lround (centre * 0.70710677f / binHz)));
    const int hi = std::min (fftSize / 2, static_cast<int> (std::lround (centre * 1.4142135f / binHz)));
    return {lo, hi};
}

void StereoMeteringAnalyser::updateOctaveCorrelation (const History& history, double sampleRate,
                                                      float dt) noexcept
{
    fillWindowedBlocks (history);
    // With only non-negative frequencies requested, JUCE writes interleaved real and imaginary
    // pairs for bins 0 to N/2, which is why each buffer holds 2 · `fftSize` floats.
    fft.performRealOnlyForwardTransform (fftLeft.data(), true);
    fft.performRealOnlyForwardTransform (fftRight.data(), true);

    // Taking the maximum with 1 keeps a zero sample rate from dividing by zero.
    const auto binHz = static_cast<float> (std::max (sampleRate, 1.0) / fftSize);
    // `norm` scales the raw band power by the window's energy and the FFT size, so the 1e-9
    // silence threshold does not depend on the window.
    const double norm = 2.0 / (windowEnergy * fftSize);
    const double elapsed = std::max (static_cast<double> (dt), 0.0);

    for (int b = 0; b < numOctaveBands; ++b)
    {
        const auto [lo, hi] = binRangeOf (b, binHz);
        double cross = 0.0, powerL = 0.0, powerR = 0.0;

        for (int k = lo; k <= hi; ++k)
        {
            const double reL = fftLeft[(size_t) (2 * k)], imL = fftLeft[(size_t) (2 * k + 1)];
            const double reR = fftRight[(size_t) (2 * k)], imR = fftRight[(size_t) (2 * k + 1)];
            // This sums the real part of L · conj(R). Dividing by the square root of both powers
            // gives a correlation in -1..1 that is 1 for identical channels and -1 for inverted
            // ones.
            cross += reL * reR + imL * imR;
            powerL += reL * reL + imL * imL;
            powerR += reR * reR + imR * imR;
        }

        double c = 0.0;
        // A band without bins (lo > hi) leaves all three sums at 0, so its correlation stays 0.
        if (powerL * norm > 1.0e-9 && powerR * norm > 1.0e-9)
            c = juce::jlimit (-1.0, 1.0, cross / std::sqrt (powerL * powerR));

        // Samples near the float limit can still overflow inside the transform.
        if (!std::isfinite (c))
            c = 0.0;

        const auto keep =
            static_cast<float> (std::exp (-elapsed / getOctaveBands()[(size_t) b].timeConstant));
        smoothToward (octaveCorrelation[(size_t) b], c, keep);
    }
}

void StereoMeteringAnalyser::clearPolarHistogram() noexcept
{
    // The histogram is cleared without smoothing, so the next update starts from an empty
    // histogram.
    polarHistogram.fill (0.0f);
}
