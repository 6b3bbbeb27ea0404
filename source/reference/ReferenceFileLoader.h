#pragma once

#include "reference/LoopBuffer.h"
#include "reference/ReferenceLoadRequest.h"
#include "reference/ReferenceTrackInfo.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** The reference panel's file worker: a thread of its own that analyses a reference file
    (length, rate, channels, integrated loudness, a 2048-bin overview, in one streaming pass)
    and cuts the selected loop window, resampled to the host rate, into a `LoopBuffer`.

    The panel posts requests and collects results by polling; the loader never calls back.
    Every post and every clear increments a generation number, and only a request whose
    generation is still current publishes its outcome: a superseded analysis stops at its
    next chunk, a superseded loop is thrown away before it is published.

    Public operations: message thread; each takes the lock only for copies and pointer
    swaps, never while the worker reads a file. The worker holds the lock only to take a
    request, compare generations and publish.
*/
class ReferenceFileLoader : public juce::Thread
{
public:
    /** How long the destructor waits for the worker, ms. */
    static constexpr int stopTimeoutMs = 4000;

    /** Registers the formats and starts the worker at low priority. */
    ReferenceFileLoader();

    /** Tells the worker to stop, wakes it and waits at most `stopTimeoutMs`; a loop that was
        never taken is deleted. */
    ~ReferenceFileLoader() override;

    /** Forgets the analysed file and any untaken outcome, then asks for the file's analysis. */
    void loadFile (const juce::String& path);

    /** Asks for the loop window [start, end) (seconds) of the analysed file, resampled to
        the target rate (0 or less: the file's own). Ignored by the worker unless the file
        analysed successfully. */
    void requestLoop (double startSeconds, double endSeconds, double targetSampleRate);

    /** Invalidates all work, empties the waiting request and drops every untaken outcome. */
    void clear();

    /** Moves a published analysis outcome (success or failure) into `destination` and
        returns true; false, leaving it alone, when there is none. */
    bool takeAnalysis (ReferenceTrackInfo& destination);

    /** The last finished loop, or null; leaves nothing behind. */
    std::unique_ptr<LoopBuffer> takeLoopBuffer();

private:
    void run() override;

    void post (ReferenceLoadRequest request);
    bool isStale (const ReferenceLoadRequest& request) const;
    bool mustStop (const ReferenceLoadRequest& request) const;

    void analyseFile (const ReferenceLoadRequest& request);
    void loadLoop (const ReferenceLoadRequest& request);

    juce::AudioFormatManager formatManager;

    // Everything below is guarded by `lock`; the worker never holds it while it reads.
    juce::CriticalSection lock;
    ReferenceLoadRequest pending;
    int generation = 0;
    ReferenceTrackInfo current;
    ReferenceTrackInfo result;
    bool resultReady = false;
    std::unique_ptr<LoopBuffer> loopBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReferenceFileLoader)
};
