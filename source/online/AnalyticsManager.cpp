/*
 * Queues usage events and posts them as JSON to a measurement service from a background thread of
 * its own. trackEvent appends under queueLock and signals a manual-reset wake event. run then
 * takes the whole queue at once and hands each event to the injected Sender or to sendEvent,
 * checking the stop flags and consent before each one. sendEvent publishes its stream in
 * activeStream under streamLock. This lets the destructor, which raises stopping, wakes the thread
 * and cancels that stream, end a request in flight before stopThread waits.
 */
#include "online/AnalyticsManager.h"

#include "OnlineServicesConfig.h"
#include "TessarinVersion.h"
#include "core/SettingsKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
constexpr int connectTimeoutMs = 5000;
constexpr int stopTimeoutMs = 2000;
constexpr const char* collectPath = "/mp/collect";

juce::String operatingSystemName()
{
    // Only the Windows versions listed here get a name; every other system reports "Unknown OS".
    static const std::pair<juce::SystemStats::OperatingSystemType, const char*> names[] = {
        {juce::SystemStats::Windows11, "Windows 11"},   {juce::SystemStats::Windows10, "Windows 10"},
        {juce::SystemStats::Windows8_1, "Windows 8.1"}, {juce::SystemStats::Windows8_0, "Windows 8.0"},
        {juce::SystemStats::Windows7, "Windows 7"},     {juce::SystemStats::WinVista, "Windows Vista"},
        {juce::SystemStats::WinXP, "Windows XP"},       {juce::SystemStats::Win2000, "Windows 2000"},
    };

    const auto type = juce::SystemStats::getOperatingSystemType();

    for (const auto& [candidate, name] : names)
        if (candidate == type)
            return name;

    return "Unknown OS";
}

juce::String pluginFormatName()
{
    static const std::pair<juce::AudioProcessor::WrapperType, const char*> names[] = {
        {juce::AudioProcessor::wrapperType_VST3, "VST3"},
        {juce::AudioProcessor::wrapperType_AudioUnit, "AU"},
        {juce::AudioProcessor::wrapperType_AAX, "AAX"},
        {juce::AudioProcessor::wrapperType_Standalone, "Standalone"},
    };

    // Wrapper types not listed here report "Unknown".
    for (const auto& [candidate, name] : names)
        if (candidate == juce::PluginHostType::jucePlugInClientCurrentWrapperType)
            return name;

    return "Unknown";
}

juce::String makeClientId()
{
    // A new random UUID text on each call.
    return juce::Uuid().toString();
}
} // namespace

//==============================================================================
AnalyticsManager::AnalyticsManager (Sender senderToUse, juce::String baseUrl)
    : juce::Thread ("AnalyticsManager")
    , serviceBaseUrl (baseUrl.isNotEmpty() ? baseUrl : juce::String ("https://") + TESSARIN_ANALYTICS_HOST)
    , sender (std::move (senderToUse))
{
    // The thread starts before the first event is queued; because the wake event is manual-reset,
    // a signal given before run reaches its wait is still seen.
    startThread (juce::Thread::Priority::low);
    trackEvent (makePluginLoadedEvent());
}

AnalyticsManager::~AnalyticsManager()
{
    // stopping is raised before the wake-up, so run returns once woken instead of taking the
    // queue.
    stopping = true;
    signalThreadShouldExit();
    wakeEvent.signal();

    {
        const juce::ScopedLock sl (streamLock);

        // A stream found here is still alive, because sendEvent clears the pointer under this lock
        // before its stream is destroyed.
        if (activeStream != nullptr)
            activeStream->cancel();
    }

    // Events that were never taken from the queue are destroyed with the manager.
    stopThread (stopTimeoutMs);
}

void AnalyticsManager::trackEvent (const AnalyticsEvent& event)
{
    if (!hasConsent())
        return;

    {
        const juce::ScopedLock sl (queueLock);
        // Copied in under the lock and signalled outside it. The event stays set until run resets
        // it, so several offers before the thread wakes lead to one pass over all of them.
        queue.push_back (event);
    }

    wakeEvent.signal();
}

bool AnalyticsManager::hasConsent() const
{
    return loadAnalyticsConsent();
}

juce::String AnalyticsManager::getOrCreateClientId()
{
    // Looked up and created in one store access: two instances starting together
    // must not each store an id of their own and report as two installations.
    return loadOrCreateAnalyticsClientId (makeClientId);
}

void AnalyticsManager::sendEvent (const AnalyticsEvent& event)
{
    const auto url = getCollectUrl().withPOSTData (makeRequestBody (getOrCreateClientId(), event));

    // Not opened in "post parameters" mode: that would move the credentials out of
    // the query into the body. The POST data alone makes this a POST whose body is
    // the JSON object.
    auto stream = std::make_unique<juce::WebInputStream> (url, false);
    stream->withConnectionTimeout (connectTimeoutMs).withExtraHeaders ("Content-Type: application/json");

    {
        // Re-checked under the lock the destructor cancels under, so a request can
        // never start after the destructor looked for one to cancel.
        const juce::ScopedLock sl (streamLock);

        if (mustStop())
            return;

        activeStream = stream.get();
    }

    // The outcome of the request is not inspected, so any failure ends silently.
    stream->connect (nullptr);

    // Cleared before the local unique_ptr destroys the stream, so the destructor never cancels a
    // freed stream.
    const juce::ScopedLock sl (streamLock);
    activeStream = nullptr;
}

juce::String AnalyticsManager::makeRequestBody (const juce::String& clientId, const AnalyticsEvent& event)
{
    auto params = std::make_unique<juce::DynamicObject>();

    for (int i = 0; i < event.params.size(); ++i)
        params->setProperty (event.params.getAllKeys()[i], event.params.getAllValues()[i]);

    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty ("name", event.name);
    // release hands each object to a reference-counted var, which then owns it.
    entry->setProperty ("params", juce::var (params.release()));

    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("client_id", clientId);
    root->setProperty ("events", juce::Array<juce::var> {juce::var (entry.release())});

    return juce::JSON::toString (juce::var (root.release()));
}

AnalyticsEvent AnalyticsManager::makePluginLoadedEvent()
{
    AnalyticsEvent event {"plugin_loaded", {}};
    event.params.set ("version", TESSARIN_VERSION_STRING);
    event.params.set ("os", operatingSystemName());
    event.params.set ("format", pluginFormatName());
    return event;
}

juce::URL AnalyticsManager::getCollectUrl() const
{
    return juce::URL (serviceBaseUrl + collectPath)
        .withParameter ("measurement_id", TESSARIN_ANALYTICS_MEASUREMENT_ID)
        .withParameter ("api_secret", TESSARIN_ANALYTICS_API_SECRET);
}

//==============================================================================
void AnalyticsManager::run()
{
    while (!mustStop())
    {
        // No timeout: the thread sleeps until trackEvent or the destructor signals.
        wakeEvent.wait (-1);
        // Reset before the queue is taken, so an event queued after this point sets the event
        // again and is picked up on the next pass.
        wakeEvent.reset();

        if (mustStop())
            return;

        for (const auto& event : takeQueue())
        {
            if (mustStop())
                return;

            // Consent withdrawn while events waited: they must not go out after all.
            if (!hasConsent())
            {
                // Also drops what arrived meanwhile; the break then discards the rest of the taken
                // batch.
                takeQueue();
                break;
            }

            if (sender != nullptr)
                sender (event);
            else
                sendEvent (event);
        }
    }
}

bool AnalyticsManager::mustStop() const
{
    // The destructor raises stopping before it signals the thread to exit, so checking both
    // catches the stop request as early as possible.
    return threadShouldExit() || stopping.load();
}

std::vector<AnalyticsEvent> AnalyticsManager::takeQueue()
{
    const juce::ScopedLock sl (queueLock);
    // Hands the old queue to the caller and leaves an empty one in a single step under the lock.
    return std::exchange (queue, {});
}

//==============================================================================
std::unique_ptr<AnalyticsManager> makeAnalyticsManager()
{
    // An empty Sender makes run use sendEvent, and the default base URL selects the configured
    // analytics host.
    return std::make_unique<AnalyticsManager> (AnalyticsManager::Sender {});
}
