#pragma once

#include "reference/LoopBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

/** Plays the reference loop on the audio thread.

    The message thread hands loops over through single-pointer atomic slots; the
    audio thread never allocates or frees: buffers it has finished with are parked
    (one shared slot plus a few audio-side overflow places) until the message
    thread frees them. When every parking place is taken the audio thread holds
    back instead of dropping a buffer: a new loop waits in its slot, a finished
    fade waits in silence and a clear stays pending until a place is free again.

    Changing loops never clicks: the old loop fades out over 10 ms before the new
    one fades in, level changes ramp over 50 ms, and the loop seam is an
    equal-power crossfade of min (5 ms, a quarter of the loop).
*/
class ReferencePlayer
{
public:
    ReferencePlayer() = default;

    /** Frees every buffer still held. Processing must have ended. */
    ~ReferencePlayer();

    //==============================================================================
    // Message thread

    /** Hands a loop over to the audio thread (null hands over nothing and unloads).
        Frees a parked buffer and a loop the audio thread never took. Message thread. */
    void setBuffer (std::unique_ptr<LoopBuffer> buffer);

    /** Unloads the loop: the processor stops rendering from its next block, and the
        audio side drops its buffers on the next render call. Message thread. */
    void clear();

    /** Frees the buffer the audio thread parked, if any. Message thread, on every
        timer tick that hands nothing over. */
    void freeRetired();

    /** Play position within the file in seconds (loop start plus the position in
        the loop). May lag the audio by one block. Message thread. */
    double getPositionSeconds() const noexcept;

    //==============================================================================
    // Processor

    /** Sets the rate (44100 Hz when not above 0) and the ramps: a 10 ms fade that
        restarts from 0, and a 50 ms level ramp that jumps to the current level.
        Step counts come from the rate passed in, so a rate of 0 means no ramps.
        The loop and its position are kept. Called from prepareToPlay. */
    void prepare (double newSampleRate) noexcept;

    /** Writes numSamples of the loop into channels 0 and 1 of out and returns true,
        or returns false and writes nothing (bad arguments, no playable loop, or a
        clear still waiting for a free parking place). Audio thread only. */
    bool render (juce::AudioBuffer<float>& out, int numSamples) noexcept;

    /** Deletes every buffer the player holds, in any slot. Only once processing has
        ended (the processor's destructor). */
    void freeBuffers();

    /** True while a loop is loaded: what the processor checks before rendering. Any thread. */
    bool hasLoop() const noexcept { return hasBuffer.load (std::memory_order_relaxed) > 0; }

    //==============================================================================
    // Values shared across threads. Each is read and written whole; relaxed order
    // suffices because none of them guards other memory.

    /** Output level in dB; at or below -100 the output is silent.
        Written by the message thread, read by the audio thread. */
    std::atomic<float> levelDb {0.0f};

    /** 1 after a loop was handed over, 0 after null or a clear.
        Written by the message thread, read by the audio thread. */
    std::atomic<int> hasBuffer {0};

    /** Length in samples of the loop last handed over (0 without one).
        Written by the message thread, read by any thread. */
    std::atomic<int> bufferLength {0};

    /** Integrated loudness in LUFS of the loop last handed over; -100 without one.
        Written by the message thread, read by any thread. */
    std::atomic<float> bufferLufs {-100.0f};

    /** Read position within the playing loop, in samples.
        Written by the audio thread, read by the message thread. */
    std::atomic<int> playPosition {0};

    /** Loop start in the file (seconds) of the playing loop.
        Written by the audio thread, read by the message thread. */
    std::atomic<double> playLoopStart {0.0};

    /** Parking places besides the shared retire slot. */
    static constexpr int numOverflowSlots = 4;

private:
    friend struct ReferencePlayerTestAccess;

    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static float levelToGain (float db) noexcept;
    static bool isPlayable (const LoopBuffer* buffer) noexcept;

    int freeParkingPlaces() const noexcept;
    void retire (LoopBuffer* buffer) noexcept;
    void recycleOverflow() noexcept;
    bool carryOutClear() noexcept;
    void takeIncoming() noexcept;
    bool fadeHasFinished() const noexcept;
    void renderLoop (juce::AudioBuffer<float>& out, int numSamples) noexcept;
    void renderPlain (float* left, float* right, const LoopBuffer& loop, int count) noexcept;
    void renderSeam (float* left, float* right, const LoopBuffer& loop, int crossfade, int count) noexcept;

    // Ownership slots. incoming: message thread exchanges in, audio thread exchanges
    // out. retired: audio thread fills by compare-and-swap from null, message thread
    // empties by exchange. clearRequested: message thread sets, audio thread takes.
    std::atomic<LoopBuffer*> incoming {nullptr};
    std::atomic<bool> clearRequested {false};
    std::atomic<LoopBuffer*> retired {nullptr};

    // Audio thread only (prepare and freeBuffers run while processing is stopped).
    LoopBuffer* active = nullptr;
    LoopBuffer* next = nullptr;
    std::array<LoopBuffer*, numOverflowSlots> overflow {};
    int readPos = 0;
    bool fadingOut = false;

    // Written by prepare, read by the audio thread and by getPositionSeconds on the
    // message thread (some hosts prepare off the message thread).
    std::atomic<double> sampleRate {44100.0};

    Smoother fadeGain;
    Smoother levelGain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReferencePlayer)
};
