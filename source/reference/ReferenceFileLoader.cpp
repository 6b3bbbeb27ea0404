/*
 * Runs one worker thread that takes the single waiting request, either analyses a file or cuts a
 * loop from it, and publishes the outcome under `lock` for the panel to poll. Each post overwrites
 * the waiting request and increments `generation`. The worker checks the request's generation
 * through `mustStop` between chunks and again under the lock before publishing. A loop is cut only
 * for the path that the last successful analysis stored in `current`, so `loadFile` has to come
 * before `requestLoop`. Buffers pushed out under the lock are moved into locals and destroyed
 * after it is released.
 */
#include "reference/ReferenceFileLoader.h"

#include "reference/ReferenceFileWork.h"

ReferenceFileLoader::ReferenceFileLoader() : juce::Thread ("Tessarin Reference Loader")
{
    formatManager.registerBasicFormats();
    startThread (juce::Thread::Priority::low);
}

ReferenceFileLoader::~ReferenceFileLoader()
{
    signalThreadShouldExit();
    // Wakes a worker parked in `wait (-1)`; otherwise it would not see the exit flag before the
    // timeout.
    notify();
    stopThread (stopTimeoutMs);
}

void ReferenceFileLoader::loadFile (const juce::String& path)
{
    std::unique_ptr<LoopBuffer> untaken; // freed after the lock is left
    {
        const juce::ScopedLock sl (lock);
        // With `current` emptied, a loop requested before the new analysis finishes carries an
        // empty path, and `loadLoop` drops it.
        current = {};
        resultReady = false;
        untaken = std::move (loopBuffer);
    }
    post ({ReferenceLoadRequest::analyse, path, 0.0, 0.0, 0.0, 0});
}

void ReferenceFileLoader::requestLoop (double startSeconds, double endSeconds, double targetSampleRate)
{
    juce::String path;
    {
        const juce::ScopedLock sl (lock);
        path = current.path;
    }
    post ({ReferenceLoadRequest::cutLoop, path, startSeconds, endSeconds, targetSampleRate, 0});
}

void ReferenceFileLoader::clear()
{
    std::unique_ptr<LoopBuffer> untaken;
    {
        const juce::ScopedLock sl (lock);
        // Incrementing without posting makes any running request stale, so it stops and publishes
        // nothing.
        ++generation;
        pending = {};
        current = {};
        result = {};
        resultReady = false;
        untaken = std::move (loopBuffer);
    }
}

bool ReferenceFileLoader::takeAnalysis (ReferenceTrackInfo& destination)
{
    const juce::ScopedLock sl (lock);
    if (!resultReady)
        return false;

    destination = result;
    resultReady = false;
    return true;
}

std::unique_ptr<LoopBuffer> ReferenceFileLoader::takeLoopBuffer()
{
    const juce::ScopedLock sl (lock);
    return std::move (loopBuffer);
}

void ReferenceFileLoader::post (ReferenceLoadRequest request)
{
    {
        const juce::ScopedLock sl (lock);
        request.generation = ++generation;
        // Only the newest request survives: an unstarted earlier one is overwritten, and a running
        // one is now stale.
        pending = std::move (request);
    }
    notify();
}

bool ReferenceFileLoader::isStale (const ReferenceLoadRequest& request) const
{
    const juce::ScopedLock sl (lock);
    return request.generation != generation;
}

bool ReferenceFileLoader::mustStop (const ReferenceLoadRequest& request) const
{
    return threadShouldExit() || isStale (request);
}

//==============================================================================
void ReferenceFileLoader::run()
{
    while (!threadShouldExit())
    {
        ReferenceLoadRequest request;
        {
            const juce::ScopedLock sl (lock);
            request = pending;
            // Marking the slot empty under the lock means each request runs once.
            pending.type = ReferenceLoadRequest::none;
        }

        if (request.type == ReferenceLoadRequest::none)
            wait (-1);
        else if (request.type == ReferenceLoadRequest::analyse)
            analyseFile (request);
        else
            loadLoop (request);
    }
}

void ReferenceFileLoader::analyseFile (const ReferenceLoadRequest& request)
{
    auto outcome =
        ReferenceFileWork::analyse (formatManager, request.path, [&] { return mustStop (request); });
    // No value means the work was stopped or superseded, and nothing is published.
    if (!outcome.has_value())
        return;

    const juce::ScopedLock sl (lock);
    // A post may have arrived after the analysis returned.
    if (request.generation != generation)
        return;

    result = *outcome;
    resultReady = true;
    // A failure is published in `result` but leaves `current` empty, so later loop requests are
    // ignored.
    if (outcome->ok)
        current = std::move (*outcome);
}

void ReferenceFileLoader::loadLoop (const ReferenceLoadRequest& request)
{
    ReferenceTrackInfo file;
    {
        const juce::ScopedLock sl (lock);
        file = current;
    }
    if (!file.ok || file.path != request.path)
        return;

    auto loop = ReferenceFileWork::cutLoop (formatManager, file, request.loopStart, request.loopEnd,
                                            request.targetSampleRate, [&] { return mustStop (request); });
    if (loop == nullptr)
        return;

    std::unique_ptr<LoopBuffer> replaced; // freed after the lock is left, as is a stale loop
    const juce::ScopedLock sl (lock);
    if (request.generation != generation)
        return;
    // An untaken earlier loop is replaced, so only the latest can be taken.
    replaced = std::move (loopBuffer);
    loopBuffer = std::move (loop);
}
