#pragma once

#include "online/AnalyticsEvent.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** Sends anonymous usage events, and only while the user consents.

    Events are queued from any thread and posted one request each, in order,
    from a low-priority thread of its own that lives as long as the manager.
    Consent ("analyticsConsent") is asked when an event is offered and again
    right before it is sent, so withdrawing consent also drops what is still
    waiting. Failures are silent and nothing is retried.
*/
class AnalyticsManager : public juce::Thread
{
public:
    /** Called for each event instead of the built-in request (tests, other transports). */
    using Sender = std::function<void (const AnalyticsEvent&)>;

    /** Starts the thread and offers "plugin_loaded".
        @param sender   may be empty; then events go to the measurement service.
        @param baseUrl  scheme and host of the measurement service; empty means the
                        analytics host configured in the build. */
    explicit AnalyticsManager (Sender sender, juce::String baseUrl = {});

    /** Cancels a request in flight, waits at most 2000 ms for the thread and drops
        the events still queued. */
    ~AnalyticsManager() override;

    /** Queues a copy of the event when the user consents; otherwise does nothing.
        Never waits on the network. Any thread except the audio thread. */
    void trackEvent (const AnalyticsEvent& event);

    /** The user's stored analytics consent. Any thread except the audio thread. */
    bool hasConsent() const;

    /** The installation's anonymous id, created and stored on first use. Any thread
        except the audio thread. */
    juce::String getOrCreateClientId();

    /** Posts one event and returns when the attempt is over. Analytics thread. */
    void sendEvent (const AnalyticsEvent& event);

    /** The request body for one event: {"client_id", "events": [{"name", "params"}]}. */
    static juce::String makeRequestBody (const juce::String& clientId, const AnalyticsEvent& event);

    /** "plugin_loaded" with the running version, operating system and plug-in format. */
    static AnalyticsEvent makePluginLoadedEvent();

    /** The collection address with its two query parameters. */
    juce::URL getCollectUrl() const;

private:
    void run() override;
    bool mustStop() const;
    std::vector<AnalyticsEvent> takeQueue();

    const juce::String serviceBaseUrl;

    juce::CriticalSection queueLock;
    std::vector<AnalyticsEvent> queue; // appended by any thread, moved out by the analytics thread

    juce::WaitableEvent wakeEvent {true};

    // Written by the destructor's thread, read by the analytics thread.
    std::atomic<bool> stopping {false};

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    Sender sender;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsManager)
};

/** A manager for the processor: built-in requests, configured host. */
std::unique_ptr<AnalyticsManager> makeAnalyticsManager();
