#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** Compares two dotted version texts part by part as integers.

    Parts are split at every "." (an empty part between two dots counts, an
    empty text has none); each part reads like C's atoi, a missing part is 0.
    @returns -1 when a is older than b, 0 when equal, +1 when newer. Any thread.
*/
int compareVersions (const juce::String& a, const juce::String& b);

/** Today's local date as "YYYY-MM-DD". Any thread. */
juce::String todayDateString();

/** Looks for a newer release at most once per calendar day.

    One check runs on a thread of its own: a GET of a small JSON document whose
    "version" property names the newest release. A successful check stores the
    date and the version in the user's settings and reports both to the
    installed callback on the message thread. Failures are silent, store
    nothing and are not retried within this instance.
*/
class UpdateChecker : public juce::Thread, public juce::AsyncUpdater
{
public:
    /** Receives the fetched version and whether it is newer than the running one. */
    using Callback = std::function<void (juce::String latestVersion, bool updateAvailable)>;

    /** The largest response body accepted; a version document is a few dozen bytes. */
    static constexpr int maxBodyBytes = 64 * 1024;
    /** The longest "version" text accepted. */
    static constexpr int maxVersionLength = 64;

    /** @param currentVersion  the running version, dotted numbers.
        @param baseUrl         scheme and host that serve the version document; empty
                               means the update host configured in the build.
        Does not start the thread. */
    explicit UpdateChecker (juce::String currentVersion, juce::String baseUrl = {});

    /** Cancels a request in flight and waits at most 2000 ms for the thread. */
    ~UpdateChecker() override;

    /** Starts the check unless this instance already started one or the settings
        say a check succeeded today. Only the first call does anything. Any thread. */
    void checkIfDue();

    /** Installs the result callback; an empty one removes it. Any thread; the
        callback itself is called on the message thread. */
    void setCallback (Callback newCallback);

    /** True when the remembered version is newer than the running one. Reads the
        settings, no network. Any thread. */
    bool isUpdateKnownAvailable() const;

    /** The version remembered from the last successful check, or "". Any thread. */
    juce::String getLatestKnownVersion() const;

    /** The full address of the version document. */
    juce::URL getVersionDocumentUrl() const;

private:
    void run() override;
    void handleAsyncUpdate() override;

    juce::String fetchBody();
    static juce::String readVersion (const juce::String& body);

    const juce::String currentVersion;
    const juce::String serviceBaseUrl;

    // Written by the first checkIfDue caller (compare-and-swap), read by later callers.
    std::atomic<int> started {0};

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    // Written by the update thread, read by handleAsyncUpdate on the message thread.
    juce::CriticalSection resultLock;
    juce::String latestVersion;
    bool updateAvailable = false;

    juce::CriticalSection callbackLock;
    Callback callback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};
