#include "reference/ReferencePlayer.h"

#include "core/Level.h"

#include <cmath>

namespace
{
constexpr float silenceDb = -100.0f;
constexpr double fadeSeconds = 0.01;
constexpr double levelRampSeconds = 0.05;
constexpr double seamSeconds = 0.005;
constexpr float quarterPeriod = 1.5707964f;

int rampSteps (double rate, double seconds) noexcept
{
    return juce::jmax (0, static_cast<int> (std::floor (rate * seconds)));
}
} // namespace

ReferencePlayer::~ReferencePlayer()
{
    freeBuffers();
}

//==============================================================================
void ReferencePlayer::setBuffer (std::unique_ptr<LoopBuffer> buffer)
{
    freeRetired();

    // The flags go first: the audio thread may see hasBuffer one block before the
    // loop itself, and render simply reports no audio for that block.
    bufferLufs.store (buffer != nullptr ? buffer->integratedLufs : silenceDb, std::memory_order_relaxed);
    hasBuffer.store (buffer != nullptr ? 1 : 0, std::memory_order_relaxed);
    bufferLength.store (buffer != nullptr ? buffer->audio.getNumSamples() : 0, std::memory_order_relaxed);

    // Whatever comes back out was never taken by the audio thread and is ours to free.
    std::unique_ptr<LoopBuffer> untaken (incoming.exchange (buffer.release()));
}

void ReferencePlayer::clear()
{
    freeRetired();
    hasBuffer.store (0, std::memory_order_relaxed);
    bufferLength.store (0, std::memory_order_relaxed);
    bufferLufs.store (silenceDb, std::memory_order_relaxed);
    std::unique_ptr<LoopBuffer> untaken (incoming.exchange (nullptr));
    clearRequested.store (true);
}

void ReferencePlayer::freeRetired()
{
    std::unique_ptr<LoopBuffer> parked (retired.exchange (nullptr));
}

double ReferencePlayer::getPositionSeconds() const noexcept
{
    const auto rate = sampleRate.load (std::memory_order_relaxed);
    const auto loopStart = playLoopStart.load (std::memory_order_relaxed);
    if (rate <= 0.0)
        return loopStart;
    return playPosition.load (std::memory_order_relaxed) / rate + loopStart;
}

//==============================================================================
void ReferencePlayer::prepare (double newSampleRate) noexcept
{
    sampleRate.store (newSampleRate > 0.0 ? newSampleRate : 44100.0, std::memory_order_relaxed);

    fadeGain.reset (rampSteps (newSampleRate, fadeSeconds));
    fadeGain.setCurrentAndTargetValue (0.0f);

    levelGain.reset (rampSteps (newSampleRate, levelRampSeconds));
    levelGain.setCurrentAndTargetValue (levelToGain (levelDb.load (std::memory_order_relaxed)));
}

bool ReferencePlayer::render (juce::AudioBuffer<float>& out, int numSamples) noexcept
{
    if (numSamples <= 0 || out.getNumChannels() < 2 || out.getNumSamples() < numSamples)
        return false;

    recycleOverflow();

    if (!carryOutClear())
        return false;

    takeIncoming();

    if (!isPlayable (active))
        return false;

    if (readPos >= active->audio.getNumSamples())
        readPos = 0;

    fadeGain.setTargetValue (fadingOut ? 0.0f : 1.0f);
    levelGain.setTargetValue (levelToGain (levelDb.load (std::memory_order_relaxed)));

    if (fadingOut && fadeHasFinished())
    {
        // Held in silence: the switch below found no parking place last time.
        out.clear (0, 0, numSamples);
        out.clear (1, 0, numSamples);
        levelGain.skip (numSamples);
    }
    else
    {
        renderLoop (out, numSamples);
    }

    if (fadingOut && fadeHasFinished() && freeParkingPlaces() > 0)
    {
        retire (active);
        active = next;
        next = nullptr;
        readPos = 0;
        fadingOut = false;
    }

    playPosition.store (readPos, std::memory_order_relaxed);
    if (active != nullptr)
        playLoopStart.store (active->loopStartSeconds, std::memory_order_relaxed);
    return true;
}

void ReferencePlayer::freeBuffers()
{
    delete incoming.exchange (nullptr);
    delete retired.exchange (nullptr);

    for (auto** slot : {&active, &next})
    {
        delete *slot;
        *slot = nullptr;
    }

    for (auto& slot : overflow)
    {
        delete slot;
        slot = nullptr;
    }

    fadingOut = false;
}

//==============================================================================
float ReferencePlayer::levelToGain (float db) noexcept
{
    return Level::gainFromDb (db);
}

bool ReferencePlayer::isPlayable (const LoopBuffer* buffer) noexcept
{
    return buffer != nullptr && buffer->audio.getNumChannels() >= 2 && buffer->audio.getNumSamples() >= 1;
}

int ReferencePlayer::freeParkingPlaces() const noexcept
{
    // Only this (audio) thread fills parking places; the message thread can only
    // empty the retire slot. So a place counted free here is still free when
    // retire runs later in the same render call.
    int places = retired.load() == nullptr ? 1 : 0;
    for (auto* slot : overflow)
        places += slot == nullptr ? 1 : 0;
    return places;
}

void ReferencePlayer::retire (LoopBuffer* buffer) noexcept
{
    if (buffer == nullptr)
        return;

    LoopBuffer* expected = nullptr;
    if (retired.compare_exchange_strong (expected, buffer))
        return;

    for (auto& slot : overflow)
    {
        if (slot == nullptr)
        {
            slot = buffer;
            return;
        }
    }

    // Every caller checks freeParkingPlaces first; reaching here would lose the buffer.
    jassertfalse;
}

void ReferencePlayer::recycleOverflow() noexcept
{
    for (auto& slot : overflow)
    {
        if (slot == nullptr)
            continue;

        LoopBuffer* expected = nullptr;
        if (retired.compare_exchange_strong (expected, slot))
            slot = nullptr;
        return;
    }
}

bool ReferencePlayer::carryOutClear() noexcept
{
    if (!clearRequested.exchange (false))
        return true;

    if (next != nullptr && freeParkingPlaces() > 0)
    {
        retire (next);
        next = nullptr;
        fadingOut = false;
    }

    if (next == nullptr && active != nullptr && freeParkingPlaces() > 0)
    {
        retire (active);
        active = nullptr;
    }

    readPos = 0;
    fadeGain.setCurrentAndTargetValue (0.0f);

    if (active == nullptr && next == nullptr)
        return true;

    // Not everything could be parked: stay silent and finish the clear on a later
    // block, once the message thread has freed a place. The loop must not play on.
    clearRequested.store (true);
    return false;
}

void ReferencePlayer::takeIncoming() noexcept
{
    if (incoming.load() == nullptr)
        return;

    // An unplayable active loop would never finish a fade-out, so a new loop
    // replaces it at once instead of waiting behind it.
    const bool replacesActive = active != nullptr && !isPlayable (active);
    const int placesNeeded = (next != nullptr ? 1 : 0) + (replacesActive ? 1 : 0);

    // Without room for what the new loop displaces, leave it in its slot: the
    // message thread still owns a way to free it, and it is taken once a place frees.
    if (placesNeeded > freeParkingPlaces())
        return;

    auto* arrived = incoming.exchange (nullptr);
    if (arrived == nullptr)
        return;

    retire (next);
    next = nullptr;

    if (active == nullptr || replacesActive)
    {
        retire (active);
        active = arrived;
        readPos = 0;
        fadingOut = false;
    }
    else
    {
        next = arrived;
        fadingOut = true;
    }
}

bool ReferencePlayer::fadeHasFinished() const noexcept
{
    return !fadeGain.isSmoothing() && fadeGain.getCurrentValue() <= 0.0f;
}

void ReferencePlayer::renderLoop (juce::AudioBuffer<float>& out, int numSamples) noexcept
{
    const auto& loop = *active;
    const int length = loop.audio.getNumSamples();
    // 5 ms, but never more than a quarter of the loop.
    const auto seamAtRate = static_cast<int> (sampleRate.load (std::memory_order_relaxed) * seamSeconds);
    const int crossfade = juce::jmin (juce::jmax (0, seamAtRate), length / 4);
    const int seamStart = length - crossfade;

    auto* left = out.getWritePointer (0);
    auto* right = out.getWritePointer (1);

    for (int done = 0; done < numSamples;)
    {
        const bool inSeam = readPos >= seamStart;
        const int count = juce::jmin (numSamples - done, (inSeam ? length : seamStart) - readPos);

        if (inSeam)
            renderSeam (left + done, right + done, loop, crossfade, count);
        else
            renderPlain (left + done, right + done, loop, count);

        done += count;
        readPos += count;

        // The first samples after the seam were already heard inside the crossfade.
        if (readPos >= length)
            readPos = crossfade;
    }
}

void ReferencePlayer::renderPlain (float* left, float* right, const LoopBuffer& loop, int count) noexcept
{
    const auto* sourceLeft = loop.audio.getReadPointer (0, readPos);
    const auto* sourceRight = loop.audio.getReadPointer (1, readPos);

    if (!fadeGain.isSmoothing() && !levelGain.isSmoothing())
    {
        const float gain = fadeGain.getCurrentValue() * levelGain.getCurrentValue();
        juce::FloatVectorOperations::copyWithMultiply (left, sourceLeft, gain, count);
        juce::FloatVectorOperations::copyWithMultiply (right, sourceRight, gain, count);
        return;
    }

    for (int i = 0; i < count; ++i)
    {
        const float level = levelGain.getNextValue();
        const float gain = fadeGain.getNextValue() * level;
        left[i] = gain * sourceLeft[i];
        right[i] = gain * sourceRight[i];
    }
}

void ReferencePlayer::renderSeam (float* left, float* right, const LoopBuffer& loop, int crossfade,
                                  int count) noexcept
{
    const int seamStart = loop.audio.getNumSamples() - crossfade;
    const auto* sourceLeft = loop.audio.getReadPointer (0);
    const auto* sourceRight = loop.audio.getReadPointer (1);

    for (int i = 0; i < count; ++i)
    {
        // Equal power: the tail leaves along the cosine while the head enters along the sine.
        const int p = readPos + i;
        const int head = p - seamStart;
        const float theta = static_cast<float> (head) / static_cast<float> (crossfade) * quarterPeriod;
        const float tailGain = std::cos (theta);
        const float headGain = std::sin (theta);

        const float level = levelGain.getNextValue();
        const float gain = fadeGain.getNextValue() * level;
        left[i] = gain * (tailGain * sourceLeft[p] + headGain * sourceLeft[head]);
        right[i] = gain * (tailGain * sourceRight[p] + headGain * sourceRight[head]);
    }
}
