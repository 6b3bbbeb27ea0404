#include "analysis/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// BS.1770 expresses loudness as 10 log10 (power) - 0.691 so that a 997 Hz sine at 0 dBFS on
// both channels reads 0 LUFS after the K-weighting's +0.691 dB at that frequency.
constexpr double loudnessOffset = -0.691;
constexpr double smallestPower = 1.0e-12;

// -70 LUFS, the absolute gate of both the integrated loudness and the loudness range.
const double absoluteGatePower = std::pow (10.0, -6.9309);

// Blocks whose unweighted mean square is below -70 dBFS are left out of the integrated RMS.
constexpr double integratedRmsFloor = 1.0e-7;

float loudnessFromPower (double power) noexcept
{
    if (!(power > smallestPower))
        return LoudnessMeter::silenceDb;
    return static_cast<float> (10.0 * std::log10 (power) + loudnessOffset);
}

float levelFromMeanSquare (double meanSquare) noexcept
{
    if (!(meanSquare > smallestPower))
        return LoudnessMeter::silenceDb;
    return static_cast<float> (10.0 * std::log10 (meanSquare));
}

float levelFromMagnitude (double magnitude) noexcept
{
    if (!(magnitude > smallestPower))
        return LoudnessMeter::silenceDb;
    return static_cast<float> (std::max (-100.0, 20.0 * std::log10 (magnitude)));
}

double powerOfLoudness (double lufs) noexcept
{
    return std::pow (10.0, (lufs - loudnessOffset) / 10.0);
}

/** A block power or mean square enters the rings as a float. Values that are not finite, are
    negative, or would overflow a float count as 0: one absurd block must not leave an infinity in
    a window sum or a gating history, where it would outlive the block by up to an hour. */
float storablePower (double power) noexcept
{
    if (power >= 0.0 && power <= static_cast<double> (std::numeric_limits<float>::max()))
        return static_cast<float> (power);
    return 0.0f;
}

/** Only finite magnitudes count towards a sample peak; NaN and infinity are not levels. */
void raisePeak (float& peak, float sample) noexcept
{
    const float magnitude = std::abs (sample);
    if (magnitude > peak && magnitude <= std::numeric_limits<float>::max())
        peak = magnitude;
}

struct Coefficients
{
    double b0, b1, b2, a1, a2;

    bool isFinite() const noexcept
    {
        return std::isfinite (b0) && std::isfinite (b1) && std::isfinite (b2) && std::isfinite (a1) &&
               std::isfinite (a2);
    }
};

// The two K-weighting stages come from BS.1770's analog prototypes, mapped to the running rate by
// the bilinear transform with pre-warping, so that every rate gets the same response.
Coefficients makeShelf (double sampleRate) noexcept
{
    constexpr double piF0 = 5284.078578647628; // pi x 1681.974450955533 Hz
    constexpr double gainDb = 3.999843853973;
    constexpr double q = 0.7071752369554196;

    const double k = std::tan (piF0 / sampleRate);
    const double vh = std::pow (10.0, gainDb / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Coefficients makeHighPass (double sampleRate) noexcept
{
    constexpr double piF0 = 119.8061151453059; // pi x 38.13547087602444 Hz
    constexpr double q = 0.5003270373238773;

    // The numerator is normalised as well, which keeps the stage at exactly unity gain at high
    // frequencies instead of the +0.04 dB that the plain 1, -2, 1 numerator gives at 48 kHz.
    const double k = std::tan (piF0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

constexpr Coefficients passThrough {1.0, 0.0, 0.0, 0.0, 0.0};

template <typename Filter> void setCoefficients (Filter& filter, const Coefficients& c) noexcept
{
    filter.b0 = c.b0;
    filter.b1 = c.b1;
    filter.b2 = c.b2;
    filter.a1 = c.a1;
    filter.a2 = c.a2;
    filter.s1 = 0.0;
    filter.s2 = 0.0;
}

int blockSizeForRate (double sampleRate) noexcept
{
    // Guards the conversion: a rate that is not finite, or absurdly high, has no meaningful block.
    const double samplesPer100ms = std::min (sampleRate / 10.0, 1.0e9);
    if (!std::isfinite (samplesPer100ms))
        return 1;
    const auto rounded = std::lround (samplesPer100ms);
    return rounded < 2 ? 1 : static_cast<int> (rounded);
}
} // namespace

//==============================================================================
void LoudnessMeter::Biquad::clearIfNotFinite() noexcept
{
    if (!std::isfinite (s1) || !std::isfinite (s2))
        s1 = s2 = 0.0;
}

void LoudnessMeter::BlockRing::clear() noexcept
{
    values.fill (0.0f);
    writeIndex = 0;
    count = 0;
}

void LoudnessMeter::BlockRing::push (float value) noexcept
{
    values[static_cast<size_t> (writeIndex)] = value;
    writeIndex = (writeIndex + 1) % ringBlocks;
    count = std::min (count + 1, ringBlocks);
}

double LoudnessMeter::BlockRing::sumOfNewest (int n) const noexcept
{
    double sum = 0.0;
    for (int i = 1; i <= n; ++i)
        sum += values[static_cast<size_t> ((writeIndex - i + ringBlocks) % ringBlocks)];
    return sum;
}

float LoudnessMeter::BlockRing::largest() const noexcept
{
    return *std::max_element (values.begin(), values.begin() + std::max (count, 1));
}

//==============================================================================
LoudnessMeter::LoudnessMeter() = default;

void LoudnessMeter::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    blockSize = blockSizeForRate (newSampleRate);

    auto shelf = makeShelf (newSampleRate);
    auto highPass = makeHighPass (newSampleRate);
    // Without a usable rate there is no K-weighting to apply; the filters then pass the signal
    // rather than turning every sample into NaN.
    if (!(newSampleRate > 0.0) || !shelf.isFinite() || !highPass.isFinite())
        shelf = highPass = passThrough;

    for (auto* stage : {&shelfLeft, &shelfRight})
        setCoefficients (*stage, shelf);
    for (auto* stage : {&highPassLeft, &highPassRight})
        setCoefficients (*stage, highPass);

    blockSampleCount = 0;
    blockKPowerSum = 0.0;
    blockMeanSquareSum = 0.0;
    blockPeak = 0.0f;

    kPowerRing.clear();
    peakRing.clear();
    meanSquareRing.clear();
    momentarySum = 0.0;
    shortTermSum = 0.0;

    // The sizes never change, so only the first prepare allocates; a later one clears in place,
    // which keeps a concurrent copyShortTermHistory on valid memory.
    if (!momentaryPowers.isAllocated())
    {
        momentaryPowers.allocate (gatingCapacity);
        shortTermPowers.allocate (rangeCapacity);
        shortTermHistory = std::vector<std::atomic<float>> (static_cast<size_t> (historyCapacity));
    }

    clearLongTermResults();
    resetRequested.store (false);

    write (momentaryLufs, silenceDb);
    write (shortTermLufs, silenceDb);
    write (peakDb, silenceDb);
    write (rmsDb, silenceDb);
    write (dynamicsLu, 0.0f);
    write (crestDb, 0.0f);
}

void LoudnessMeter::requestReset() noexcept
{
    resetRequested.store (true);
}

void LoudnessMeter::process (const float* left, const float* right, int numSamples) noexcept
{
    takeResetRequest();

    // Before the first prepare there are no gating histories to write into: measure nothing
    // rather than write out of bounds.
    if (left == nullptr || numSamples <= 0 || !momentaryPowers.isAllocated())
        return;

    clearFilters();
    if (!std::isfinite (blockKPowerSum))
        blockKPowerSum = 0.0;
    if (!std::isfinite (blockMeanSquareSum))
        blockMeanSquareSum = 0.0;

    if (right != nullptr)
        measure<true> (left, right, numSamples);
    else
        measure<false> (left, left, numSamples);
}

int LoudnessMeter::copyShortTermHistory (float* destination, int maxCount) const noexcept
{
    if (destination == nullptr || maxCount <= 0 || shortTermHistory.empty())
        return 0;

    const int written = historyWritten.load (std::memory_order_acquire);
    const int n = std::min ({maxCount, written, historyCapacity});
    for (int i = 0; i < n; ++i)
        destination[i] = shortTermHistory[static_cast<size_t> ((written - n + i) % historyCapacity)].load (
            std::memory_order_relaxed);
    return n;
}

//==============================================================================
template <bool hasRight>
void LoudnessMeter::measure (const float* left, const float* right, int numSamples) noexcept
{
    int done = 0;
    while (done < numSamples)
    {
        const int count = std::min (numSamples - done, blockSize - blockSampleCount);

        // Local copies keep the hot loop in registers.
        auto sl = shelfLeft, sr = shelfRight, hl = highPassLeft, hr = highPassRight;
        double kPower = blockKPowerSum, meanSquare = blockMeanSquareSum;
        float peak = blockPeak;

        for (int i = done; i < done + count; ++i)
        {
            const float l = left[i];
            const float r = right[i];
            const float kl = hl.process (sl.process (l));
            const float kr = hr.process (sr.process (r));
            kPower += static_cast<double> (kl) * kl + static_cast<double> (kr) * kr;
            meanSquare += (static_cast<double> (l) * l + static_cast<double> (r) * r) * 0.5;
            raisePeak (peak, l);
            if constexpr (hasRight)
                raisePeak (peak, r);
        }

        shelfLeft = sl;
        shelfRight = sr;
        highPassLeft = hl;
        highPassRight = hr;
        blockKPowerSum = kPower;
        blockMeanSquareSum = meanSquare;
        blockPeak = peak;

        done += count;
        blockSampleCount += count;

        // The sorting for the next refresh of each gated measure, in step with the audio.
        const double periodShare =
            static_cast<double> (count) / (static_cast<double> (blockSize) * blocksPerUpdate);
        momentaryPowers.advance (periodShare);
        shortTermPowers.advance (periodShare);

        if (blockSampleCount >= blockSize)
            completeBlock();
    }
}

void LoudnessMeter::completeBlock() noexcept
{
    // Loudness windows.
    kPowerRing.push (storablePower (blockKPowerSum / blockSize));
    const int momentaryCount = std::min (kPowerRing.count, momentaryBlocks);
    // Summed afresh each block rather than kept by adding and subtracting: a running sum never
    // recovers the precision lost to one very loud block, and 34 additions per 100 ms cost nothing.
    momentarySum = kPowerRing.sumOfNewest (momentaryCount);
    shortTermSum = kPowerRing.sumOfNewest (kPowerRing.count);
    const double momentaryPower = momentarySum / momentaryCount;
    const double shortTermPower = shortTermSum / kPowerRing.count;

    const float momentary = loudnessFromPower (momentaryPower);
    const float shortTerm = loudnessFromPower (shortTermPower);
    write (momentaryLufs, momentary);
    write (shortTermLufs, shortTerm);
    raiseMaximum (momentaryMaxLufs, momentary);
    raiseMaximum (shortTermMaxLufs, shortTerm);
    if (shortTerm > silenceDb)
    {
        const int written = historyWritten.load (std::memory_order_relaxed);
        shortTermHistory[static_cast<size_t> (written % historyCapacity)].store (shortTerm,
                                                                                 std::memory_order_relaxed);
        historyWritten.store (written + 1, std::memory_order_release);
    }

    // Sample peak.
    peakRing.push (blockPeak);
    const float peak = levelFromMagnitude (peakRing.largest());
    write (peakDb, peak);
    if (blockPeak > smallestPower)
        raiseMaximum (peakMaxDb, levelFromMagnitude (blockPeak));
    write (dynamicsLu, peak > silenceDb && shortTerm > silenceDb ? peak - shortTerm : 0.0f);

    // Unweighted RMS.
    const float meanSquare = storablePower (blockMeanSquareSum / blockSize);
    meanSquareRing.push (meanSquare);
    const float rms =
        levelFromMeanSquare (meanSquareRing.sumOfNewest (meanSquareRing.count) / meanSquareRing.count);
    write (rmsDb, rms);
    write (crestDb, peak > silenceDb && rms > silenceDb ? peak - rms : 0.0f);
    const int rmsMomentaryCount = std::min (meanSquareRing.count, momentaryBlocks);
    raiseMaximum (rmsMomentaryMaxDb,
                  levelFromMeanSquare (meanSquareRing.sumOfNewest (rmsMomentaryCount) / rmsMomentaryCount));
    raiseMaximum (rmsMaxDb, rms);

    if (meanSquare >= integratedRmsFloor)
    {
        integratedRmsTotal += meanSquare;
        ++integratedRmsBlocks;
        write (integratedRmsDb,
               levelFromMeanSquare (integratedRmsTotal / static_cast<double> (integratedRmsBlocks)));
    }

    // Gating histories take only full windows.
    if (kPowerRing.count >= momentaryBlocks)
    {
        if (momentaryPowers.push (static_cast<float> (momentaryPower)))
        {
            updateIntegrated();
            const float peakMax = read (peakMaxDb);
            const float integrated = read (integratedLufs);
            write (averageDynamicsLu,
                   peakMax > silenceDb && integrated > silenceDb ? peakMax - integrated : 0.0f);
        }
    }

    if (kPowerRing.count >= ringBlocks && shortTermPowers.push (static_cast<float> (shortTermPower)))
        updateRange();

    blockSampleCount = 0;
    blockKPowerSum = 0.0;
    blockMeanSquareSum = 0.0;
    blockPeak = 0.0f;

    // A non-finite sample leaves NaN in the filters; clearing them here as well as at the start of
    // a call limits the damage to the block that held it, however long the call is.
    clearFilters();
}

void LoudnessMeter::updateIntegrated() noexcept
{
    const auto absolute = momentaryPowers.atOrAbove (absoluteGatePower);
    if (absolute.count == 0)
    {
        write (integratedLufs, silenceDb);
        return;
    }

    const double ungatedLoudness = 10.0 * std::log10 (absolute.sum / absolute.count) + loudnessOffset;
    const double relativeGate = std::max (powerOfLoudness (ungatedLoudness - 10.0), absoluteGatePower);
    const auto relative = momentaryPowers.atOrAbove (relativeGate);
    write (integratedLufs,
           relative.count > 0
               ? static_cast<float> (10.0 * std::log10 (relative.sum / relative.count) + loudnessOffset)
               : static_cast<float> (ungatedLoudness));
}

void LoudnessMeter::updateRange() noexcept
{
    if (shortTermPowers.size() < ringBlocks)
    {
        write (loudnessRangeLu, silenceDb);
        return;
    }

    const auto absolute = shortTermPowers.atOrAbove (absoluteGatePower);
    if (absolute.count == 0)
    {
        write (loudnessRangeLu, silenceDb);
        return;
    }

    const double gatedLoudness = 10.0 * std::log10 (absolute.sum / absolute.count) + loudnessOffset;
    const double relativeGate = std::max (powerOfLoudness (gatedLoudness - 20.0), absoluteGatePower);
    const int k = shortTermPowers.atOrAbove (relativeGate).count;
    if (k < 2)
    {
        write (loudnessRangeLu, 0.0f);
        return;
    }

    // The 10th and 95th percentiles of the gated short-term powers, read at fixed indices of their
    // ascending order.
    const int last = k - 1;
    const int lowIndex = std::clamp (static_cast<int> (std::floor (last * 0.1)), 0, last);
    const int highIndex = std::clamp (static_cast<int> (std::floor (last * 0.95)), 0, last);
    const double low = shortTermPowers.rankedAtOrAbove (relativeGate, lowIndex);
    const double high = shortTermPowers.rankedAtOrAbove (relativeGate, highIndex);

    write (loudnessRangeLu, low > 0.0 && low < high
                                ? static_cast<float> (std::max (0.0, 10.0 * std::log10 (high / low)))
                                : 0.0f);
}

//==============================================================================
void LoudnessMeter::raiseMaximum (Result& maximum, float value) noexcept
{
    if (!(value > silenceDb))
        return;
    const float current = read (maximum);
    if (current <= silenceDb || value > current)
        write (maximum, value);
}

void LoudnessMeter::takeResetRequest() noexcept
{
    if (resetRequested.exchange (false))
        clearLongTermResults();
}

void LoudnessMeter::clearLongTermResults() noexcept
{
    momentaryPowers.clear();
    shortTermPowers.clear();
    write (integratedLufs, silenceDb);
    write (loudnessRangeLu, silenceDb);

    for (auto& value : shortTermHistory)
        value.store (silenceDb, std::memory_order_relaxed);
    historyWritten.store (0, std::memory_order_release);

    write (momentaryMaxLufs, silenceDb);
    write (shortTermMaxLufs, silenceDb);
    write (peakMaxDb, silenceDb);
    write (averageDynamicsLu, 0.0f);

    integratedRmsTotal = 0.0;
    integratedRmsBlocks = 0;
    write (integratedRmsDb, silenceDb);
    write (rmsMomentaryMaxDb, silenceDb);
    write (rmsMaxDb, silenceDb);
}

void LoudnessMeter::clearFilters() noexcept
{
    shelfLeft.clearIfNotFinite();
    shelfRight.clearIfNotFinite();
    highPassLeft.clearIfNotFinite();
    highPassRight.clearIfNotFinite();
}
