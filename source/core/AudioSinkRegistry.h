#pragma once

#include "core/IAudioDataSink.h"
#include "core/IGhostDataSink.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Which version of the main bus a registered sink receives. Any value other
    than monitorTap behaves as analysisTap. */
enum AudioSinkTap : int
{
    /** While the user listens to the reference: the mix as it was before the
        listen crossfade; otherwise the main bus. */
    analysisTap = 0,

    /** The main bus as it leaves the listen crossfade: what the user hears. */
    monitorTap = 1
};

/** One registration of an audio sink. */
struct AudioSinkEntry
{
    IAudioDataSink* sink = nullptr; ///< never null inside the registry
    int tap = analysisTap;          ///< an AudioSinkTap value
};

/** The processor's receivers of audio and of the reference signal.

    The message thread changes the lists under the full lock; the audio thread
    only tries the lock and drops a delivery when it is busy, so it never waits.
    Because sinks are called only while the lock is held, a sink whose removal
    has returned is never called again and may be destroyed at once.

    The registry does not own its sinks.
*/
class AudioSinkRegistry
{
public:
    AudioSinkRegistry();

    /** Appends a sink with the given tap; a sink added twice receives every
        block twice. A null sink is ignored without taking the lock.
        Message thread (waits for the lock). */
    void addSink (IAudioDataSink* sink, int tap);

    /** Removes every entry of the sink, whatever its tap, keeping the order of
        the rest. On return the sink is never called again. Message thread (waits
        for the lock). */
    void removeSink (IAudioDataSink* sink);

    /** Appends a ghost sink; a null sink is ignored without taking the lock.
        Message thread (waits for the lock). */
    void addGhostSink (IGhostDataSink* sink);

    /** Removes every occurrence of the ghost sink. On return it is never called
        again. Message thread (waits for the lock). */
    void removeGhostSink (IGhostDataSink* sink);

    /** Passes the sample rate in Hz, unchanged, to every registered audio sink.
        Thread that prepares the processor (waits for the lock). */
    void setSampleRate (double sampleRate);

    /** Delivers one block: entries of the monitor tap receive monitorBus, all
        others analysisBus. Skipped entirely when the lock is busy. Audio thread. */
    void pushAudio (const juce::AudioBuffer<float>& analysisBus, const juce::AudioBuffer<float>& monitorBus);

    /** Delivers one block to every entry whatever its tap. Skipped when the lock
        is busy. Audio thread. */
    void pushAudio (const juce::AudioBuffer<float>& bus);

    /** Passes the transport after the block to every audio sink (see
        IAudioDataSink::setTransportInfo). Skipped when the lock is busy.
        Audio thread. */
    void setTransportInfo (double ppqPosition, bool isPlaying, double loopLengthPpq, double loopStartPpq);

    /** Delivers the reference signal to every ghost sink when referencePresent
        is true. Skipped when the lock is busy. Audio thread. */
    void pushGhostAudio (const juce::AudioBuffer<float>& reference, bool referencePresent);

    /** Copies of the current lists, for checks that nothing stayed registered. Message
        thread (waits for the lock). */
    std::vector<AudioSinkEntry> getEntries() const;
    std::vector<IGhostDataSink*> getGhostSinks() const;

private:
    // Guards both lists. Writers (message thread) enter it fully; the audio
    // thread only tries it. Growing a list happens only under the full lock,
    // so the audio thread never sees an array in the middle of a reallocation.
    mutable juce::SpinLock lock;
    std::vector<AudioSinkEntry> entries;
    std::vector<IGhostDataSink*> ghostSinks;

    JUCE_DECLARE_NON_COPYABLE (AudioSinkRegistry)
};
