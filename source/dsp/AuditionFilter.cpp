/*
 * Band-pass or notch audition filter: a cascade of two identical biquads whose coefficients come
 * from a bilinear transform of a cutoff and Q. setTargets stores those targets in atomics, and
 * process reads them on the audio thread. Coefficients are rebuilt in place only when a clamped
 * target moves, and disabling clears the filter state once. In band-pass mode with
 * levelCompensation set, the block's power after filtering is compared with its power before, and
 * a smoothed make-up gain, capped by a short peak tracker, restores the level the narrow band
 * removed. Notch mode and idling drop that compensation state so that it re-primes later.
 */
#include "dsp/AuditionFilter.h"

#include <cmath>

namespace
{
// Cutoff is clamped to 10 Hz up to 0.49 of the rate. At 48 kHz a 30 kHz target becomes 23520 Hz
// and a 5 Hz one becomes 10 Hz, which keeps the tangent in updateCoefficients finite.
constexpr float minimumCutoffHz = 10.0f;
constexpr float maximumCutoffRatio = 0.49f;
constexpr float minimumQ = 0.1f;
constexpr float maximumQ = 30.0f;
// Coefficients are rebuilt only when a target moved further than this.
constexpr float rebuildThreshold = 0.01f;
// Below this mean square the input counts as silent and is never boosted.
constexpr double silentPower = 1.0e-8;
// The compensated 30 ms peak power may reach this multiple of the input's smoothed power.
constexpr double peakHeadroom = 3.0;
// The powers smooth over 0.35 s and the peak tracker releases over 30 ms. The applied gain drops
// within about 0.5 ms but climbs over about 20 ms, so a burst is pulled down faster than the gain
// recovers.
constexpr double powerSmoothingSeconds = 0.35;
constexpr double peakReleaseSeconds = 0.03;
constexpr double gainFallSeconds = 5.0e-4;
constexpr double gainRiseSeconds = 0.02;
// The gain limit is re-evaluated on pieces of this many samples, so the peak tracker follows level
// changes within a block.
constexpr size_t pieceLength = 32;

// Averages the squared samples over every channel and sample in double precision; an empty block
// gives 0.
double meanSquare (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto channels = block.getNumChannels();
    const auto samples = block.getNumSamples();
    if (channels == 0 || samples == 0)
        return 0.0;

    double sum = 0.0;
    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < samples; ++i)
            sum += static_cast<double> (data[i]) * static_cast<double> (data[i]);
    }
    return sum / static_cast<double> (channels * samples);
}
} // namespace

AuditionFilter::AuditionFilter()
{
    // One coefficient set drives both biquads, so the cascade is always a matched fourth-order pair.
    stageB.state = stageA.state;
}

// The channel count is kept because process never filters more channels than the biquads were
// prepared for.
void AuditionFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    preparedChannels = static_cast<int> (spec.numChannels);
    stageA.prepare (spec);
    stageB.prepare (spec);

    // One-pole per-sample coefficients. At 48 kHz the fall span is 24 samples, so exp(-1/24) is
    // about 0.959, a 4.1% step per sample. The rise span is 960 samples, about 0.1% per sample. A
    // rate of 0 yields 0, which makes every step a full one.
    fallCoefficient = sampleRate > 0.0 ? std::exp (-1.0 / (sampleRate * gainFallSeconds)) : 0.0;
    riseCoefficient = sampleRate > 0.0 ? std::exp (-1.0 / (sampleRate * gainRiseSeconds)) : 0.0;
    reset();
}

void AuditionFilter::reset() noexcept
{
    stageA.reset();
    stageB.reset();
    // These negative markers never match a clamped target, so the next enabled block always
    // rebuilds the coefficients.
    lastCutoff = -1.0f;
    lastQ = -1.0f;
    clearCompensation();
}

void AuditionFilter::setTargets (bool shouldBeEnabled, float frequency, float quality, bool isNotch) noexcept
{
    frequencyHz.store (frequency, std::memory_order_relaxed);
    q.store (quality, std::memory_order_relaxed);
    notch.store (isNotch, std::memory_order_relaxed);
    enabled.store (shouldBeEnabled, std::memory_order_release);
}

void AuditionFilter::goIdle() noexcept
{
    // lastCutoff is positive only after coefficients were built, so a disabled filter clears its
    // state once rather than every block, and starts from silence when it is enabled again.
    if (lastCutoff > 0.0f)
        reset();
}

void AuditionFilter::clearCompensation() noexcept
{
    inputPower = 0.0;
    outputPower = 0.0;
    peakPower = 0.0;
    // Unprimed, the next compensated block seeds the smoothed powers from its own measurement
    // instead of easing up from zero.
    primed = false;
    appliedGain = 1.0f;
    targetGain = 1.0f;
}

void AuditionFilter::process (const Context& context) noexcept
{
    // Audio thread: the acquire pairs with the release in setTargets, so the targets read below are
    // at least as new as the enable they came with.
    if (!enabled.load (std::memory_order_acquire))
    {
        goIdle();
        return;
    }

    const float frequency = frequencyHz.load (std::memory_order_relaxed);
    const float quality = q.load (std::memory_order_relaxed);
    const bool isNotch = notch.load (std::memory_order_relaxed);

    const float nyquistLimit = static_cast<float> (sampleRate) * maximumCutoffRatio;
    const float cutoff = frequency < minimumCutoffHz ? minimumCutoffHz : std::min (frequency, nyquistLimit);
    const float limitedQ = juce::jlimit (minimumQ, maximumQ, quality);

    // Moves of 0.01 or less in cutoff or Q keep the current coefficients, so a target that only
    // jitters costs no rebuild.
    if (std::abs (cutoff - lastCutoff) > rebuildThreshold || std::abs (limitedQ - lastQ) > rebuildThreshold ||
        isNotch != lastNotch)
        updateCoefficients (cutoff, limitedQ, isNotch);

    // Output channels beyond the prepared count pass through unfiltered.
    const auto channels =
        std::min (context.getOutputBlock().getNumChannels(), static_cast<size_t> (preparedChannels));
    auto block = context.getOutputBlock().getSubsetChannelBlock (0, channels);
    const Context filtered (block);

    if (!isNotch && levelCompensation)
    {
        // Measuring the same block before and after filtering gives how much power the band
        // removed.
        const double before = meanSquare (block);
        stageA.process (filtered);
        stageB.process (filtered);
        applyLevelCompensation (block, before, meanSquare (block));
        return;
    }

    stageA.process (filtered);
    stageB.process (filtered);
    // Leaving band-pass compensation clears its state, so returning to it re-seeds the powers
    // instead of reusing stale ones.
    if (primed)
        clearCompensation();
}

void AuditionFilter::updateCoefficients (float cutoff, float quality, bool isNotch) noexcept
{
    // With n = cot(π·fc/fs) and c as the normaliser: at 48 kHz and a 12 kHz cutoff, n = 1. With Q
    // 1 that gives c = 1/3, a1 = 0 and a2 = 1/3. The band-pass then has b0 = 1/3 and b2 = -1/3,
    // and the notch has b0 = b2 = 2/3.
    const double n = 1.0 / std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate);
    const double invQ = 1.0 / quality;
    const double c = 1.0 / (1.0 + invQ * n + n * n);
    const double a0 = 1.0;
    const double a1 = 2.0 * c * (1.0 - n * n);
    const double a2 = c * (1.0 - invQ * n + n * n);
    const double b0 = isNotch ? c * (1.0 + n * n) : c * n * invQ;
    const double b1 = isNotch ? a1 : 0.0;
    const double b2 = isNotch ? b0 : -c * n * invQ;

    // A rate of 0 or a NaN target would load NaNs into the filters and silence every later block.
    for (const double value : {a0, a1, a2, b0, b1, b2})
        if (!std::isfinite (value))
            return;
    if (std::abs (a0) <= 1.0e-12)
        return;

    // Written in place: building a new coefficient object would allocate on the audio thread.
    auto* raw = stageA.state->getRawCoefficients();
    // The raw array is ordered b0, b1, b2, a1, a2, with a0 divided out; stageB shares this state,
    // so both stages change together.
    raw[0] = static_cast<float> (b0 / a0);
    raw[1] = static_cast<float> (b1 / a0);
    raw[2] = static_cast<float> (b2 / a0);
    raw[3] = static_cast<float> (a1 / a0);
    raw[4] = static_cast<float> (a2 / a0);

    // These are recorded only after a successful write, so a rejected non-finite set is tried
    // again on the next block.
    lastCutoff = cutoff;
    lastQ = quality;
    lastNotch = isNotch;
}

void AuditionFilter::applyLevelCompensation (juce::dsp::AudioBlock<float> block, double before,
                                             double after) noexcept
{
    const auto numSamples = block.getNumSamples();
    if (numSamples == 0 || !std::isfinite (before) || !std::isfinite (after))
        return;

    if (primed)
    {
        // The smoothing scales with block size. At 48 kHz a 512-sample block gives k =
        // exp(-512/16800), about 0.970, so each power moves 3% toward its new value and the 0.35 s
        // constant holds at any block size.
        const double k = std::exp (-static_cast<double> (numSamples) / (sampleRate * powerSmoothingSeconds));
        outputPower += (after - outputPower) * (1.0 - k);
        inputPower += (before - inputPower) * (1.0 - k);
    }
    else
    {
        inputPower = before;
        outputPower = after;
        primed = true;
    }

    const bool inputAudible = inputPower > silentPower;
    if (inputAudible)
    {
        // Make-up gain restores the input's power. Input 0.01 and output 0.0001 ask for sqrt(100)
        // = 10 before clamping between 1 and maximumGain, and zero output power asks for
        // maximumGain. While the input is silent, the target keeps its last value.
        const double gain = outputPower > 0.0 ? std::sqrt (inputPower / outputPower) : maximumGain;
        targetGain = static_cast<float> (juce::jlimit (1.0, static_cast<double> (maximumGain), gain));
    }

    const auto fall = static_cast<float> (1.0 - fallCoefficient);
    const auto rise = static_cast<float> (1.0 - riseCoefficient);
    const auto channels = block.getNumChannels();

    for (size_t start = 0; start < numSamples; start += pieceLength)
    {
        const auto length = std::min (pieceLength, numSamples - start);
        auto piece = block.getSubBlock (start, length);

        const double release = std::exp (-static_cast<double> (length) / (sampleRate * peakReleaseSeconds));
        // The peak decays once per piece and then jumps to the piece's own power, measured after
        // filtering but before gain.
        peakPower = std::max (peakPower * release, meanSquare (piece));

        float limit = targetGain;
        if (inputAudible && peakPower > 0.0)
        {
            // This caps the gain so that gain² × peak stays within three times the input power:
            // input 0.01 and peak 0.003 give sqrt(10), about 3.16. It never goes below 1, so the
            // cap never attenuates.
            const auto peakLimit =
                static_cast<float> (std::max (1.0, std::sqrt (inputPower * peakHeadroom / peakPower)));
            limit = std::min (limit, peakLimit);
        }

        for (size_t i = 0; i < length; ++i)
        {
            // A per-sample one-pole moves the gain toward the limit, taking the fast step when
            // falling and the slow one when rising; every channel gets the same gain.
            appliedGain += (limit - appliedGain) * (limit < appliedGain ? fall : rise);
            for (size_t ch = 0; ch < channels; ++ch)
                piece.getChannelPointer (ch)[i] *= appliedGain;
        }
    }
}
