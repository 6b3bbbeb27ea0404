#include "analysis/SpectrumEngine.h"

#include "analysis/NoSmoothingStrategy.h"
#include "analysis/OctaveSmoothingStrategy.h"
#include "analysis/SpectrumMath.h"
#include "core/Level.h"

#include <cmath>

namespace
{
constexpr float tonalMeanRetention = 0.85f;
constexpr float attackThresholdDb = 0.5f;

/** Writes the windowed primary and secondary signals from `size` samples of a ring of
    `ringLength` starting at `start`, in two runs so that no index needs a modulo. */
template <typename Split>
TESSARIN_INLINE_INTO_PER_BIN_LOOPS inline void
fillInputsFromRing (float* primary, float* secondary, const float* window, const float* left,
                    const float* right, int size, int ringLength, int start, Split split) noexcept
{
    const auto firstRun = std::min (size, ringLength - start);

    for (int i = 0; i < firstRun; ++i)
        split (left[start + i], right[start + i], window[i], primary[i], secondary[i]);

    for (int i = firstRun; i < size; ++i)
        split (left[i - firstRun], right[i - firstRun], window[i], primary[i], secondary[i]);
}

/** The ballistics: a value more than half a decibel above the old one is taken at once,
    otherwise the curve follows it by the decay. Both branches are computed and then selected,
    so that the loops around this vectorise; a NaN left in the old curve takes the fresh value. */
inline float follow (float fresh, float old, float hold, float take) noexcept
{
    const auto blended = take * fresh + hold * old;
    return SpectrumMath::select (fresh - old <= attackThresholdDb, blended, fresh);
}

TESSARIN_PER_BIN_LOOPS void powerToCurve (const float* power, float* curve, int n, float floorDb,
                                          float hold) noexcept
{
    const auto take = 1.0f - hold;
    for (int k = 0; k < n; ++k)
        curve[k] = follow (SpectrumMath::powerToDb (power[k], floorDb), curve[k], hold, take);
}

TESSARIN_PER_BIN_LOOPS void magnitudeToCurve (const float* magnitude, float* curve, int n, float floorDb,
                                              float hold) noexcept
{
    const auto take = 1.0f - hold;
    for (int k = 0; k < n; ++k)
        curve[k] = follow (SpectrumMath::magnitudeToDb (magnitude[k], 1.0f, floorDb), curve[k], hold, take);
}
} // namespace

SpectrumEngine::SpectrumEngine (SpectrumTransform::Backend backend)
    : transform (SpectrumTransform::create (backend)), strategy (std::make_unique<NoSmoothingStrategy>())
{
    setFftOrder (13, -90.0f);
}

void SpectrumEngine::setFftOrder (int order, float newFloorDb)
{
    fftOrder = SpectrumMath::clampFftOrder (order);
    fftSize = 1 << fftOrder;
    numBins = fftSize / 2 + 1;
    if (std::isfinite (newFloorDb))
        floorDb = newFloorDb;

    // Made now, so that no frame ever waits for planning.
    transform->setOrder (fftOrder);

    const auto bins = static_cast<size_t> (numBins);
    window = SpectrumMath::makeBlackmanHarris (fftSize);

    binRanges.resize (bins);
    for (size_t curve = 0; curve < 2; ++curve)
    {
        smoothingScratch[curve].resize (bins);
        prefixSums[curve].resize (bins + 1);
    }
    tonalMean.assign (bins, 0.0f);
    levels.assign (2 * bins, 0.0f);

    updateTilt();
    setSmoothing (smoothingMode);
}

void SpectrumEngine::setFloorDb (float newFloorDb) noexcept
{
    if (std::isfinite (newFloorDb))
        floorDb = newFloorDb;
}

void SpectrumEngine::setSampleRate (double newSampleRate)
{
    // A rate of 0 or a NaN would turn the smoothing ranges into undefined float-to-int casts.
    if (!(std::isfinite (newSampleRate) && newSampleRate > 0.0))
        return;

    sampleRate = newSampleRate;
    strategy->prepare (numBins, sampleRate, fftSize, binRanges);
    updateTilt();
}

void SpectrumEngine::setSmoothing (int mode)
{
    smoothingMode = mode;

    if (mode == 0)
        strategy = std::make_unique<NoSmoothingStrategy>();
    else if (mode >= 1 && mode <= 3)
        strategy = std::make_unique<OctaveSmoothingStrategy> (
            std::pow (2.0f, 1.0f / static_cast<float> (3 << mode)));

    strategy->prepare (numBins, sampleRate, fftSize, binRanges);
}

void SpectrumEngine::updateTilt()
{
    tiltGains.assign (static_cast<size_t> (numBins), 1.0f);
    tiltPowerGains.assign (static_cast<size_t> (numBins), 1.0f);

    if (std::abs (slopeDbPerOct) < 0.001f)
        return;

    const auto binHz = static_cast<float> (sampleRate) / static_cast<float> (fftSize);

    for (int i = 1; i < numBins; ++i)
    {
        const auto f = static_cast<float> (i) * binHz;
        const auto tiltDb = slopeDbPerOct * std::log2 (f / 1000.0f);
        const auto gain = Level::gainFromDb (tiltDb);
        tiltGains[static_cast<size_t> (i)] = gain;
        tiltPowerGains[static_cast<size_t> (i)] = gain * gain;
    }
}

bool SpectrumEngine::tiltIsOn() const noexcept
{
    // Read from the field itself, as written by the owner; the gains follow at updateTilt.
    return std::abs (slopeDbPerOct) > 0.001f;
}

bool SpectrumEngine::processFrame (const std::vector<float>& leftHistory,
                                   const std::vector<float>& rightHistory, int ringStart,
                                   std::vector<float>& primaryDb, std::vector<float>& secondaryDb)
{
    const auto length = static_cast<int> (std::min (
        {leftHistory.size(), rightHistory.size(), static_cast<size_t> (std::numeric_limits<int>::max())}));
    return processFrame (leftHistory.data(), rightHistory.data(), length, ringStart, primaryDb, secondaryDb);
}

bool SpectrumEngine::processFrame (const float* leftHistory, const float* rightHistory, int historyLength,
                                   int ringStart, std::vector<float>& primaryDb,
                                   std::vector<float>& secondaryDb)
{
    resetOutput (primaryDb);
    resetOutput (secondaryDb);

    if (leftHistory == nullptr || rightHistory == nullptr || historyLength < fftSize)
        return false;

    fillInputs (leftHistory, rightHistory, historyLength,
                SpectrumMath::wrapRingStart (ringStart, historyLength));

    transform->perform (needsSecondTransform() ? 2 : 1);

    auto* primary = levels.data();
    auto* secondary = primary + numBins;
    scaledPower (transform->getSpectrum (0), primary);

    if (channelMode == 2)
    {
        SpectrumMath::sqrtInPlace (primary, numBins);
        splitTonalTransient (primary, secondary);
        magnitudeToCurve (primary, primaryDb.data(), numBins, floorDb, decay);
        magnitudeToCurve (secondary, secondaryDb.data(), numBins, floorDb, decay);
    }
    else
    {
        if (needsSecondTransform())
            scaledPower (transform->getSpectrum (1), secondary);
        else
            secondary = primary; // Mono: both curves show the one signal

        powerToCurve (primary, primaryDb.data(), numBins, floorDb, decay);
        powerToCurve (secondary, secondaryDb.data(), numBins, floorDb, decay);
    }

    strategy->applyToPair (primaryDb, secondaryDb, binRanges, prefixSums, smoothingScratch);
    return true;
}

void SpectrumEngine::resetOutput (std::vector<float>& outDb) const
{
    // Values kept for another bin count mean nothing for this one: start again from the floor.
    if (outDb.size() != static_cast<size_t> (numBins))
        outDb.assign (static_cast<size_t> (numBins), floorDb);
}

TESSARIN_PER_BIN_LOOPS void SpectrumEngine::fillInputs (const float* left, const float* right, int ringLength,
                                                        int start) noexcept
{
    auto* primary = transform->getInput (0);
    auto* secondary = transform->getInput (1);
    const auto* w = window.data();

    switch (channelMode)
    {
        case 1: // left and right
            fillInputsFromRing (primary, secondary, w, left, right, fftSize, ringLength, start,
                                [] (float l, float r, float wi, float& p, float& s)
                                {
                                    p = l * wi;
                                    s = r * wi;
                                });
            break;

        case 2: // both curves derive from the mid signal
        case 3:
            fillInputsFromRing (primary, secondary, w, left, right, fftSize, ringLength, start,
                                [] (float l, float r, float wi, float& p, float&)
                                { p = (l + r) * 0.5f * wi; });
            break;

        default: // mid and side
            fillInputsFromRing (primary, secondary, w, left, right, fftSize, ringLength, start,
                                [] (float l, float r, float wi, float& p, float& s)
                                {
                                    p = (l + r) * 0.5f * wi;
                                    s = (l - r) * 0.5f * wi;
                                });
            break;
    }
}

TESSARIN_PER_BIN_LOOPS void SpectrumEngine::scaledPower (const float* spectrum, float* power) const noexcept
{
    // Scaled before squaring, so that the power of a full-scale bin stays near 1 and far from
    // overflow; the result is the squared level in dBFS terms, tilt included. The tilt leaves
    // bin 0 (DC) at gain 1, so one pass over all bins applies it.
    const auto scale = SpectrumMath::magnitudeScale / static_cast<float> (fftSize);
    const auto squaredLevel = [spectrum, scale] (int k)
    {
        const auto re = spectrum[2 * k] * scale;
        const auto im = spectrum[2 * k + 1] * scale;
        return re * re + im * im;
    };

    if (tiltIsOn())
    {
        const auto* gains = tiltPowerGains.data();
        for (int k = 0; k < numBins; ++k)
            power[k] = squaredLevel (k) * gains[k];
    }
    else
    {
        for (int k = 0; k < numBins; ++k)
            power[k] = squaredLevel (k);
    }
}

TESSARIN_PER_BIN_LOOPS void SpectrumEngine::splitTonalTransient (float* transient, float* tonal) noexcept
{
    auto* mean = tonalMean.data();
    constexpr auto newWeight = 1.0f - tonalMeanRetention;

    for (int k = 0; k < numBins; ++k)
    {
        const auto m = transient[k];
        const auto updated = mean[k] * tonalMeanRetention + m * newWeight;
        // A NaN or infinity in the input would otherwise stay in the running mean for good.
        const auto kept = SpectrumMath::select (updated <= 3.4e38f, updated, 0.0f);
        mean[k] = kept;
        const auto rise = m - kept;
        transient[k] = SpectrumMath::select (rise < 0.0f, 0.0f, rise); // a NaN stays NaN, read as the floor
        tonal[k] = kept;
    }
}
