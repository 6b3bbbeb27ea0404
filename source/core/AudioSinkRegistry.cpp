/*
 * Keeps the lists of audio sinks and reference (ghost) sinks behind one spin lock. The message
 * thread adds, removes and reads them holding the lock fully, while the audio-thread deliveries
 * only try it and drop the call when it is busy, so they never wait. Sinks are called only while
 * the lock is held, which is why a returned removal means no further call.
 */
#include "core/AudioSinkRegistry.h"

#include <algorithm>

AudioSinkRegistry::AudioSinkRegistry()
{
    // Room for the editor's usual set of views, so registering them rarely grows the lists.
    entries.reserve (8);
    ghostSinks.reserve (4);
}

void AudioSinkRegistry::addSink (IAudioDataSink* sink, int tap)
{
    // Rejected before locking; this keeps the rule that no entry holds a null sink, which
    // pushAudio relies on when it calls each sink unchecked.
    if (sink == nullptr)
        return;

    const juce::SpinLock::ScopedLockType scoped (lock);
    entries.push_back ({sink, tap});
}

void AudioSinkRegistry::removeSink (IAudioDataSink* sink)
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    // erase/remove_if compacts in place and never reallocates.
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [sink] (const AudioSinkEntry& e) { return e.sink == sink; }),
                   entries.end());
}

void AudioSinkRegistry::addGhostSink (IGhostDataSink* sink)
{
    if (sink == nullptr)
        return;

    const juce::SpinLock::ScopedLockType scoped (lock);
    ghostSinks.push_back (sink);
}

void AudioSinkRegistry::removeGhostSink (IGhostDataSink* sink)
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    ghostSinks.erase (std::remove (ghostSinks.begin(), ghostSinks.end(), sink), ghostSinks.end());
}

std::vector<AudioSinkEntry> AudioSinkRegistry::getEntries() const
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    return entries;
}

std::vector<IGhostDataSink*> AudioSinkRegistry::getGhostSinks() const
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    return ghostSinks;
}

void AudioSinkRegistry::setSampleRate (double sampleRate)
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    // Runs under the full lock, so any delivery attempted meanwhile fails its try and is dropped.
    for (const auto& entry : entries)
        entry.sink->setSampleRate (sampleRate);
}

void AudioSinkRegistry::pushAudio (const juce::AudioBuffer<float>& analysisBus,
                                   const juce::AudioBuffer<float>& monitorBus)
{
    // Try only: a busy lock means the message thread is editing the lists, and this block is
    // dropped for every sink rather than waited for.
    const juce::SpinLock::ScopedTryLockType scoped (lock);
    if (!scoped.isLocked())
        return;

    for (const auto& entry : entries)
        entry.sink->pushAudio (entry.tap == monitorTap ? monitorBus : analysisBus);
}

void AudioSinkRegistry::pushAudio (const juce::AudioBuffer<float>& bus)
{
    // Both buses are the same, so every entry gets this bus whatever its tap.
    pushAudio (bus, bus);
}

void AudioSinkRegistry::setTransportInfo (double ppqPosition, bool isPlaying, double loopLengthPpq,
                                          double loopStartPpq)
{
    const juce::SpinLock::ScopedTryLockType scoped (lock);
    if (!scoped.isLocked())
        return;

    for (const auto& entry : entries)
        entry.sink->setTransportInfo (ppqPosition, isPlaying, loopLengthPpq, loopStartPpq);
}

void AudioSinkRegistry::pushGhostAudio (const juce::AudioBuffer<float>& reference, bool referencePresent)
{
    // Checked before the lock, so an absent reference costs no lock attempt.
    if (!referencePresent)
        return;

    const juce::SpinLock::ScopedTryLockType scoped (lock);
    if (!scoped.isLocked())
        return;

    for (auto* sink : ghostSinks)
        sink->pushGhostAudio (reference);
}
