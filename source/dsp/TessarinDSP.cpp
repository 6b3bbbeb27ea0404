/*
 * Runs the processing chain block by block. The audio thread takes any newly published strategy,
 * picks up the atomic targets and meters the input. It then cuts the buffer into pieces no longer
 * than the prepared block size for gain, dry/wet mix, both audition stages and the strategy, and
 * finally feeds the loudness meter. Setters only store atomics, and applyTargets turns them into
 * ramp and mixer changes on the audio thread. Strategies travel from setChannelMode through
 * pendingStrategy into currentStrategy, and each replaced one waits in a retired slot until the
 * message thread frees it.
 */
#include "dsp/TessarinDSP.h"

#include "core/Level.h"
#include "dsp/ChannelMode.h"
#include "dsp/LRStereoStrategy.h"
#include "dsp/MidSideStrategy.h"
#include "dsp/MonoSumStrategy.h"
#include "dsp/TonalTransientStrategy.h"

#include <cmath>

namespace
{
// At 48 kHz these give floor(480) steps for the enable ramps and floor(2400) for the gain ramp.
constexpr double enableRampSeconds = 0.01;
constexpr double gainRampSeconds = 0.05;

float magnitudeToDb (double magnitude) noexcept
{
    return static_cast<float> (Level::dbFromGain (magnitude));
}
} // namespace

TessarinDSP::TessarinDSP()
{
    // Linear rule: a wet proportion of 0.3 outputs 0.7 x dry + 0.3 x wet.
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
}

TessarinDSP::~TessarinDSP()
{
    // currentStrategy is freed by its unique_ptr, but the pending and retired strategies are raw
    // pointers and must be deleted here.
    delete pendingStrategy.exchange (nullptr);
    freeRetiredStrategies();
}

float TessarinDSP::getMidPeakDb() const
{
    return midPeakDb.load (std::memory_order_relaxed);
}

float TessarinDSP::getSidePeakDb() const
{
    return sidePeakDb.load (std::memory_order_relaxed);
}

std::unique_ptr<IChannelModeStrategy> TessarinDSP::makeStrategy (int mode)
{
    // An int matching no enumerator lands in the default branch, so any unknown mode builds a
    // mid/side strategy.
    switch (static_cast<ChannelMode> (mode))
    {
        case ChannelMode::leftRight:
            return std::make_unique<LRStereoStrategy>();
        case ChannelMode::tonalTransient:
            return std::make_unique<TonalTransientStrategy>();
        case ChannelMode::monoSum:
            return std::make_unique<MonoSumStrategy>();
        case ChannelMode::midSide:
        default:
            return std::make_unique<MidSideStrategy>();
    }
}

//==============================================================================
void TessarinDSP::setGainDb (float gainDb)
{
    targetGain.store (Level::gainFromDb (gainDb), std::memory_order_relaxed);
}

void TessarinDSP::setMix (float wetProportion)
{
    mix.store (juce::jlimit (0.0f, 1.0f, wetProportion), std::memory_order_relaxed);
}

void TessarinDSP::setBypassed (bool shouldBypass)
{
    bypassed.store (shouldBypass, std::memory_order_relaxed);
}

void TessarinDSP::setPrimaryOutputEnabled (bool enabled)
{
    primaryEnabled.store (enabled, std::memory_order_relaxed);
}

void TessarinDSP::setSecondaryOutputEnabled (bool enabled)
{
    secondaryEnabled.store (enabled, std::memory_order_relaxed);
}

void TessarinDSP::setTransientLengthMs (float milliseconds)
{
    transientLengthMs.store (milliseconds, std::memory_order_relaxed);
}

void TessarinDSP::setChannelMode (int mode)
{
    // Emptying the slots before publishing gives the audio thread room to retire currentStrategy
    // as soon as the new one appears.
    freeRetiredStrategies();
    channelMode.store (mode, std::memory_order_relaxed);

    auto strategy = makeStrategy (mode);
    // Before the first prepare, spec holds no rate, so preparing is left to prepare, which builds
    // its own strategy from channelMode.
    if (prepared.load (std::memory_order_acquire))
        strategy->prepare (spec);

    // A strategy still pending was never seen by the audio thread, so it can go at once.
    delete pendingStrategy.exchange (strategy.release());

    // The audio thread may have retired a strategy while this one was being made; it only retires
    // into an empty slot, so emptying it here lets the strategy just published through.
    freeRetiredStrategies();
}

//==============================================================================
void TessarinDSP::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // A block size of at least 1 keeps the piece loop in process advancing; with 0, start would
    // never move.
    spec.maximumBlockSize = std::max (spec.maximumBlockSize, static_cast<juce::uint32> (1));
    const double fs = spec.sampleRate;

    // Every ramp starts at the value being applied: a first change after a prepare must sweep
    // from where the audio is, not from unity or from a stale mix.
    appliedGain = targetGain.load (std::memory_order_relaxed);
    appliedMix = mix.load (std::memory_order_relaxed);

    gain.prepare (spec);
    gain.setGainLinear (appliedGain);

    mixer.setWetMixProportion (appliedMix);
    mixer.prepare (spec);

    const auto enableSteps = static_cast<int> (std::floor (fs * enableRampSeconds));
    primaryRamp.reset (enableSteps);
    primaryRamp.setCurrentAndTargetValue (primaryEnabled.load (std::memory_order_relaxed) ? 1.0f : 0.0f);
    secondaryRamp.reset (enableSteps);
    secondaryRamp.setCurrentAndTargetValue (secondaryEnabled.load (std::memory_order_relaxed) ? 1.0f : 0.0f);

    gainRamp.reset (static_cast<int> (std::floor (fs * gainRampSeconds)));
    gainRamp.setCurrentAndTargetValue (appliedGain);

    auditionStage1.prepare (spec);
    auditionStage2.prepare (spec);

    // Strategies made for the old spec are all dropped, and a fresh one is built from the last
    // mode given.
    delete pendingStrategy.exchange (nullptr);
    freeRetiredStrategies();
    currentStrategy = makeStrategy (channelMode.load (std::memory_order_relaxed));
    currentStrategy->prepare (spec);

    loudness.prepare (fs);

    // One-second time constant: at 48 kHz the coefficient is 1 - exp(-1/48000), about 2.08e-5. A
    // rate of zero gives 0, which freezes the DC states.
    dcCoefficient = fs > 0.0 ? 1.0 - std::exp (-1.0 / fs) : 0.0;
    for (auto& channel : dcState)
        channel[0] = channel[1] = 0.0;
    dcLevelDb.store (Level::silenceDb, std::memory_order_relaxed);

    // A length never given (-1) yields no positive sample count, so fastCoefficient keeps its
    // previous value.
    appliedTransientLengthMs = transientLengthMs.load (std::memory_order_relaxed);
    updateFastCoefficient (appliedTransientLengthMs);

    // Stored last with release ordering, so a thread that sees prepared also sees spec, the ramps
    // and currentStrategy.
    prepared.store (true, std::memory_order_release);
}

void TessarinDSP::reset()
{
    // Before the first prepare, currentStrategy is still null.
    if (!prepared.load (std::memory_order_acquire))
        return;

    fastEnvelope = 0.0f;
    slowEnvelope = 0.0f;
    for (auto& channel : dcState)
        channel[0] = channel[1] = 0.0;
    gain.reset();
    mixer.reset();
    auditionStage1.reset();
    auditionStage2.reset();
    currentStrategy->reset();
}

void TessarinDSP::updateFastCoefficient (float milliseconds) noexcept
{
    // For example, 48 kHz and 1 ms give 48 samples and a coefficient of 1 - exp(-1/48), about
    // 0.0206. A zero, negative or non-finite sample count keeps the old coefficient.
    const double samples = spec.sampleRate * static_cast<double> (milliseconds) * 0.001;
    if (samples > 0.0 && std::isfinite (samples))
        fastCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / samples));
}

//==============================================================================
void TessarinDSP::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // Returning here before the meters run is what holds them while bypassed.
    if (!prepared.load (std::memory_order_acquire) || bypassed.load (std::memory_order_relaxed))
        return;

    // The strategy swap and targets are taken once per buffer, so every piece of a long buffer
    // uses the same settings.
    takePendingStrategy();
    applyTargets();
    const bool primaryOn = primaryEnabled.load (std::memory_order_relaxed);
    const bool secondaryOn = secondaryEnabled.load (std::memory_order_relaxed);

    // Both meters read the input, before gain, mix or filtering.
    measurePeaks (buffer);
    measureDc (buffer);

    // The mixer's dry store and the filters exist for the prepared size only, so longer blocks
    // and extra channels must never reach them.
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const auto chainChannels =
        std::min (static_cast<size_t> (buffer.getNumChannels()), static_cast<size_t> (spec.numChannels));
    const Block whole (buffer.getArrayOfWritePointers(), chainChannels, static_cast<size_t> (numSamples));
    // With a prepared size of 512, a 1200-sample buffer runs as pieces of 512, 512 and 176. With
    // no chain channels the loop never runs.
    const auto pieceLength = static_cast<size_t> (spec.maximumBlockSize);

    for (size_t start = 0; chainChannels > 0 && start < static_cast<size_t> (numSamples);
         start += pieceLength)
        processPiece (
            whole.getSubBlock (start, std::min (pieceLength, static_cast<size_t> (numSamples) - start)),
            primaryOn, secondaryOn);

    // The loudness meter reads the first two channels of the whole output buffer; a missing
    // channel is passed as null.
    loudness.process (numChannels > 0 ? buffer.getReadPointer (0) : nullptr,
                      numChannels > 1 ? buffer.getReadPointer (1) : nullptr, numSamples);
}

void TessarinDSP::takePendingStrategy() noexcept
{
    // Only into an empty retired slot: overwriting a strategy the message thread has not freed yet
    // would leak it.
    for (auto& slot : retiredStrategies)
    {
        // When both slots are occupied the loop ends without taking anything, and the pending
        // strategy waits for a later block.
        if (slot.load() != nullptr)
            continue;

        // With nothing pending, the scan still stops at the first free slot and changes nothing.
        if (auto* next = pendingStrategy.exchange (nullptr))
        {
            // The old strategy is only parked here, never deleted on the audio thread;
            // freeRetiredStrategies deletes it on the message thread.
            slot.store (currentStrategy.release());
            currentStrategy.reset (next);
        }
        return;
    }
}

void TessarinDSP::freeRetiredStrategies()
{
    for (auto& slot : retiredStrategies)
        delete slot.exchange (nullptr);
}

void TessarinDSP::applyTargets() noexcept
{
    const float newGain = targetGain.load (std::memory_order_relaxed);
    // Only a changed value retargets the ramp, so an unchanged gain never restarts a sweep.
    if (newGain != appliedGain)
    {
        appliedGain = newGain;
        gainRamp.setTargetValue (newGain);
        gain.setGainLinear (newGain);
    }

    const float newMix = mix.load (std::memory_order_relaxed);
    if (newMix != appliedMix)
    {
        appliedMix = newMix;
        mixer.setWetMixProportion (newMix);
    }

    // Recomputing only on change keeps the exp call out of most blocks.
    const float newLength = transientLengthMs.load (std::memory_order_relaxed);
    if (newLength != appliedTransientLengthMs)
    {
        appliedTransientLengthMs = newLength;
        updateFastCoefficient (newLength);
    }
}

void TessarinDSP::measurePeaks (const juce::AudioBuffer<float>& buffer) noexcept
{
    // A mono buffer leaves both meters at their previous values.
    if (buffer.getNumChannels() < 2)
        return;

    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (1);
    float mid = 0.0f;
    float side = 0.0f;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // For example, L = 0.8 and R = -0.2 give mid 0.3 and side 0.5.
        mid = std::max (mid, std::abs (left[i] + right[i]) * 0.5f);
        side = std::max (side, std::abs (left[i] - right[i]) * 0.5f);
    }
    midPeakDb.store (magnitudeToDb (mid), std::memory_order_relaxed);
    sidePeakDb.store (magnitudeToDb (side), std::memory_order_relaxed);
}

void TessarinDSP::measureDc (const juce::AudioBuffer<float>& buffer) noexcept
{
    // Two cascaded one-pole low-passes with a one-second time constant leave only the DC part.
    const int channels = std::min (buffer.getNumChannels(), 2);
    double largest = 0.0;
    // dcState covers two channels, so at most L and R are measured, and the meter shows the larger
    // of their DC magnitudes.
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* data = buffer.getReadPointer (ch);
        double s1 = dcState[ch][0];
        double s2 = dcState[ch][1];
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            s1 += (static_cast<double> (data[i]) - s1) * dcCoefficient;
            s2 += (s1 - s2) * dcCoefficient;
        }
        // A NaN or infinite sample would poison the states for good; clearing them lets the meter
        // recover on the next block.
        if (!std::isfinite (s1) || !std::isfinite (s2))
            s1 = s2 = 0.0;
        dcState[ch][0] = s1;
        dcState[ch][1] = s2;
        largest = std::max (largest, std::abs (s2));
    }
    dcLevelDb.store (magnitudeToDb (largest), std::memory_order_relaxed);
}

void TessarinDSP::processPiece (Block piece, bool primaryOn, bool secondaryOn) noexcept
{
    const IChannelModeStrategy::Context context (piece);

    // The dry copy is taken before gain, so a mix of 0 outputs the ungained input.
    mixer.pushDrySamples (piece);
    applyGain (piece);
    mixer.mixWetSamples (piece);

    // The audition stages filter the mixed signal; a disabled stage leaves it bit for bit.
    auditionStage1.process (context);
    auditionStage2.process (context);

    // The strategy runs last, so the output enables also silence the audition result.
    currentStrategy->process (context, primaryOn, secondaryOn, primaryRamp, secondaryRamp, fastCoefficient,
                              slowCoefficient, fastEnvelope, slowEnvelope);
}

void TessarinDSP::applyGain (Block piece) noexcept
{
    // A gain change is heard as the 50 ms ramp; once it has ended the block gain holds the same
    // target, so the hand-back to the plain gain is seamless.
    if (!gainRamp.isSmoothing())
    {
        gain.process (juce::dsp::ProcessContextReplacing<float> (piece));
        return;
    }

    // While ramping, each sample gets one ramp value shared by all channels, so the channels move
    // together.
    for (size_t i = 0; i < piece.getNumSamples(); ++i)
    {
        const float g = gainRamp.getNextValue();
        for (size_t ch = 0; ch < piece.getNumChannels(); ++ch)
            piece.getChannelPointer (ch)[i] *= g;
    }
}
