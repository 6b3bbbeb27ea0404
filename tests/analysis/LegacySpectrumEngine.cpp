/*
 * Reference spectrum analysis for two channels at once, built on juce::dsp::FFT. setFftOrder sizes
 * every buffer, the window, the tilt gains and the smoothing ranges for 2^order points, and
 * setSampleRate re-prepares the ranges and gains for a new rate. Each processFrame call first
 * checks the output curves, then packs both windowed channels from the history ring into one
 * complex buffer and runs a single forward transform. It then separates the two magnitude spectra,
 * optionally splits them into tonal and transient parts, and blends them into the caller's dB
 * curves with the ballistics. Last comes the plain prefix-sum smoothing. The running tonal means
 * and the caller's output vectors carry state from one frame to the next.
 */
#include "LegacySpectrumEngine.h"

#include "analysis/NoSmoothingStrategy.h"
#include "analysis/OctaveSmoothingStrategy.h"
#include "analysis/SpectrumMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Share of the running tonal mean kept each frame; the new magnitude gets 0.15, so a steady bin
// reaches 1 - 0.85^n of its level after n frames, about 80% after 10.
constexpr float tonalMeanRetention = 0.85f;
// A rise of more than 0.5 dB over the previous value is shown at once; smaller rises and all falls
// go through the decay.
constexpr float attackThresholdDb = 0.5f;

/** Writes the windowed primary and secondary signals as one interleaved complex sequence,
    reading the ring from `start` in two runs so that no index needs a modulo. */
template <typename Split>
void fillPacked (float* packed, const float* window, const float* left, const float* right, int size,
                 int start, Split split) noexcept
{
    // Example: size 8, start 5 reads ring slots 5..7 into positions 0..2, then slots 0..4 into
    // 3..7. The window index follows the output position, so it runs over the samples oldest
    // first; start must lie in 0..size-1.
    const auto firstRun = size - start;

    for (int i = 0; i < firstRun; ++i)
        split (left[start + i], right[start + i], window[i], packed + 2 * i);

    for (int i = firstRun; i < size; ++i)
        split (left[i - firstRun], right[i - firstRun], window[i], packed + 2 * i);
}

/** The fractional-octave mean as first written: one running prefix sum, one division per bin. */
void smoothPlainly (std::vector<float>& values, const std::vector<BinRange>& ranges,
                    std::vector<float>& prefix, std::vector<float>& scratch)
{
    const auto n = values.size();
    // prefix[k + 1] is the sum of values 0..k, so any inclusive range sums with one subtraction.
    prefix[0] = 0.0f;
    for (size_t k = 0; k < n; ++k)
        prefix[k + 1] = prefix[k] + values[k];

    const auto last = static_cast<int> (n) - 1;
    // Bin 0 (DC) is copied unsmoothed.
    scratch[0] = values[0];
    for (size_t i = 1; i < n; ++i)
    {
        const auto lo = std::clamp (ranges[i].lo, 0, last);
        // hi is clamped to at least lo, so the divisor is never below 1. Example: values 1,2,3,4
        // with lo 1 and hi 3 give (10 - 1) / 3 = 3.
        const auto hi = std::clamp (ranges[i].hi, lo, last);
        scratch[i] = (prefix[static_cast<size_t> (hi) + 1] - prefix[static_cast<size_t> (lo)]) /
                     static_cast<float> (hi - lo + 1);
    }
    // The swap leaves the result in values. Both vectors hold numBins entries, so scratch stays
    // the right size for the next call.
    values.swap (scratch);
}
} // namespace

LegacySpectrumEngine::LegacySpectrumEngine() : strategy (std::make_unique<NoSmoothingStrategy>())
{
    setFftOrder (13, -90.0f);
}

void LegacySpectrumEngine::setFftOrder (int order, float newFloorDb)
{
    // Order 13 gives 8192 points and 4097 bins, DC to Nyquist inclusive.
    fftOrder = SpectrumMath::clampFftOrder (order);
    fftSize = 1 << fftOrder;
    numBins = fftSize / 2 + 1;
    // A non-finite floor keeps the previous one.
    if (std::isfinite (newFloorDb))
        floorDb = newFloorDb;

    fft = std::make_unique<juce::dsp::FFT> (fftOrder);
    window = SpectrumMath::makeBlackmanHarris (fftSize);
    // 2 * fftSize floats hold fftSize interleaved complex values.
    primaryWork.assign (static_cast<size_t> (2 * fftSize), 0.0f);
    secondaryWork.assign (static_cast<size_t> (2 * fftSize), 0.0f);

    const auto bins = static_cast<size_t> (numBins);
    binRanges.resize (bins);
    smoothingScratch.resize (bins);
    prefixSums.resize (bins + 1);
    // The running means start again from zero, so the tonal curve ramps up anew after a size
    // change.
    tonalMean.assign (bins, 0.0f);
    magnitudes.assign (2 * bins, 0.0f);

    updateTilt();
    // Re-applying the mode re-prepares the bin ranges for the new bin count.
    setSmoothing (smoothingMode);
}

void LegacySpectrumEngine::setSampleRate (double newSampleRate)
{
    // A rate of 0 or a NaN would turn the smoothing ranges into undefined float-to-int casts.
    if (!(std::isfinite (newSampleRate) && newSampleRate > 0.0))
        return;

    sampleRate = newSampleRate;
    strategy->prepare (numBins, sampleRate, fftSize, binRanges);
    updateTilt();
}

void LegacySpectrumEngine::setSmoothing (int mode)
{
    smoothingMode = mode;

    // Mode 1 uses the factor 2^(1/6), about 1.122; mode 2 uses 2^(1/12) and mode 3 uses 2^(1/24).
    if (mode == 0)
        strategy = std::make_unique<NoSmoothingStrategy>();
    else if (mode >= 1 && mode <= 3)
        strategy = std::make_unique<OctaveSmoothingStrategy> (
            std::pow (2.0f, 1.0f / static_cast<float> (3 << mode)));

    // Out-of-range modes keep the present strategy, but it is still re-prepared.
    strategy->prepare (numBins, sampleRate, fftSize, binRanges);
}

void LegacySpectrumEngine::updateTilt()
{
    tiltGains.assign (static_cast<size_t> (numBins), 1.0f);

    if (std::abs (slopeDbPerOct) < 0.001f)
        return;

    const auto binHz = static_cast<float> (sampleRate) / static_cast<float> (fftSize);

    // Bin 0 keeps gain 1, since log2 of 0 Hz has no value. Example: at 3 dB per octave, 2 kHz gets
    // +3 dB (gain about 1.413) and 500 Hz gets -3 dB (about 0.708).
    for (int i = 1; i < numBins; ++i)
    {
        const auto f = static_cast<float> (i) * binHz;
        const auto tiltDb = slopeDbPerOct * std::log2 (f / 1000.0f);
        tiltGains[static_cast<size_t> (i)] = tiltDb > -100.0f ? std::pow (10.0f, tiltDb / 20.0f) : 0.0f;
    }
}

bool LegacySpectrumEngine::processFrame (const std::vector<float>& leftHistory,
                                         const std::vector<float>& rightHistory, int ringStart,
                                         std::vector<float>& primaryDb, std::vector<float>& secondaryDb)
{
    // Uses the shorter history, capped to the int range.
    const auto length = static_cast<int> (std::min (
        {leftHistory.size(), rightHistory.size(), static_cast<size_t> (std::numeric_limits<int>::max())}));
    return processFrame (leftHistory.data(), rightHistory.data(), length, ringStart, primaryDb, secondaryDb);
}

bool LegacySpectrumEngine::processFrame (const float* leftHistory, const float* rightHistory,
                                         int historyLength, int ringStart, std::vector<float>& primaryDb,
                                         std::vector<float>& secondaryDb)
{
    resetOutput (primaryDb);
    resetOutput (secondaryDb);

    // On failure the outputs keep their size-checked contents.
    if (leftHistory == nullptr || rightHistory == nullptr || historyLength < fftSize)
        return false;

    fillWorkBuffer (leftHistory, rightHistory, SpectrumMath::wrapRingStart (ringStart, fftSize));
    // The packed input goes into secondaryWork as the spectrum, and primaryWork is left as it was.
    fft->perform (reinterpret_cast<const juce::dsp::Complex<float>*> (primaryWork.data()),
                  reinterpret_cast<juce::dsp::Complex<float>*> (secondaryWork.data()), false);
    computeMagnitudes();

    // The split works on linear magnitudes, before the ballistics turn them into dB.
    if (channelMode == 2)
        splitTonalTransient();

    applyBallistics (magnitudes.data(), primaryDb);
    applyBallistics (magnitudes.data() + numBins, secondaryDb);

    if (smoothingMode >= 1 && smoothingMode <= 3)
    {
        smoothPlainly (primaryDb, binRanges, prefixSums, smoothingScratch);
        smoothPlainly (secondaryDb, binRanges, prefixSums, smoothingScratch);
    }
    return true;
}

void LegacySpectrumEngine::resetOutput (std::vector<float>& outDb) const
{
    // Values kept for another bin count mean nothing for this one: start again from the floor.
    if (outDb.size() != static_cast<size_t> (numBins))
        outDb.assign (static_cast<size_t> (numBins), floorDb);
}

void LegacySpectrumEngine::fillWorkBuffer (const float* left, const float* right, int start) noexcept
{
    auto* packed = primaryWork.data();
    const auto* w = window.data();

    switch (channelMode)
    {
        case 1: // left and right
            fillPacked (packed, w, left, right, fftSize, start,
                        [] (float l, float r, float wi, float* out)
                        {
                            out[0] = l * wi;
                            out[1] = r * wi;
                        });
            break;

        case 2: // both curves derive from the mid signal, which needs only the real part
        case 3:
            fillPacked (packed, w, left, right, fftSize, start,
                        [] (float l, float r, float wi, float* out)
                        {
                            out[0] = (l + r) * 0.5f * wi;
                            out[1] = 0.0f;
                        });
            break;

        default: // mid and side
            fillPacked (packed, w, left, right, fftSize, start,
                        [] (float l, float r, float wi, float* out)
                        {
                            out[0] = (l + r) * 0.5f * wi;
                            out[1] = (l - r) * 0.5f * wi;
                        });
            break;
    }
}

void LegacySpectrumEngine::computeMagnitudes() noexcept
{
    const auto* z = secondaryWork.data();
    auto* primary = magnitudes.data();
    auto* secondary = primary + numBins;
    const auto mask = fftSize - 1;

    // With a zero imaginary part the input is real, so |Z[k]| is the spectrum directly.
    if (curvesAreIdentical())
    {
        for (int k = 0; k < numBins; ++k)
            primary[k] = z[2 * k] * z[2 * k] + z[2 * k + 1] * z[2 * k + 1];
        SpectrumMath::sqrtInPlace (primary, numBins);
    }
    else
    {
        // For z = p + i s with p and s real: P[k] = (Z[k] + conj Z[N-k]) / 2 and
        // S[k] = (Z[k] - conj Z[N-k]) / 2i; only their magnitudes are needed.
        for (int k = 0; k < numBins; ++k)
        {
            // j = (N - k) mod N through the power-of-two mask, so k = 0 pairs with itself.
            // Example: N = 8, k = 3 gives j = 5.
            const auto j = (fftSize - k) & mask;
            const auto ar = z[2 * k], ai = z[2 * k + 1];
            const auto br = z[2 * j], bi = -z[2 * j + 1];
            const auto pr = ar + br, pi = ai + bi;
            const auto sr = ar - br, si = ai - bi;
            // 0.25 is the square of the 1/2 in the separation formulas.
            primary[k] = 0.25f * (pr * pr + pi * pi);
            secondary[k] = 0.25f * (sr * sr + si * si);
        }
        // The secondary magnitudes follow the primary ones in the same buffer, so one call covers
        // both.
        SpectrumMath::sqrtInPlace (primary, 2 * numBins);
    }

    if (std::abs (slopeDbPerOct) > 0.001f)
        for (int k = 1; k < numBins; ++k)
            primary[k] *= tiltGains[static_cast<size_t> (k)];

    // Copying after the tilt applies the gains once to both identical curves.
    if (curvesAreIdentical())
        std::copy (primary, primary + numBins, secondary);
    else if (std::abs (slopeDbPerOct) > 0.001f)
        for (int k = 1; k < numBins; ++k)
            secondary[k] *= tiltGains[static_cast<size_t> (k)];
}

void LegacySpectrumEngine::splitTonalTransient() noexcept
{
    // In mode 2 both halves hold the same mid magnitudes; the second half is overwritten with the
    // tonal mean.
    auto* transient = magnitudes.data();
    auto* tonal = transient + numBins;
    auto* mean = tonalMean.data();
    constexpr auto newWeight = 1.0f - tonalMeanRetention;

    for (int k = 0; k < numBins; ++k)
    {
        const auto m = transient[k];
        const auto updated = mean[k] * tonalMeanRetention + m * newWeight;
        // A NaN or infinity in the input would otherwise stay in the running mean for good.
        mean[k] = updated <= 3.4e38f ? updated : 0.0f;
        // The transient is only the excess over the running mean, never negative.
        transient[k] = std::max (m - mean[k], 0.0f);
        tonal[k] = mean[k];
    }
}

void LegacySpectrumEngine::applyBallistics (const float* mags, std::vector<float>& outDb) const noexcept
{
    // Dividing by fftSize makes the level independent of the transform length.
    const auto scale = SpectrumMath::magnitudeScale / static_cast<float> (fftSize);
    const auto floor = floorDb;
    const auto hold = decay;
    const auto follow = 1.0f - decay;
    auto* out = outDb.data();

    for (int k = 0; k < numBins; ++k)
    {
        const auto fresh = SpectrumMath::magnitudeToDb (mags[k], scale, floor);
        const auto old = out[k];
        // Written as "not at most" so that a NaN left in the caller's curve is replaced at once.
        out[k] = !(fresh - old <= attackThresholdDb) ? fresh : follow * fresh + hold * old;
    }
}
