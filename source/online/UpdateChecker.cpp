#include "online/UpdateChecker.h"

#include "OnlineServicesConfig.h"
#include "core/SettingsKeys.h"

#include <climits>
#include <cstdlib>

namespace
{
constexpr int updateCheckerConnectTimeoutMs = 5000;
constexpr int updateCheckerStopTimeoutMs = 2000;
constexpr const char* versionDocumentPath = "/plugins/tessarin/version.json";

// Reads like atoi (leading blanks, a sign, digits up to the first non-digit) but
// saturates instead of overflowing, so an absurdly long part from the network
// still counts as a huge number rather than whatever the overflow happens to give.
int leadingInteger (const juce::String& part)
{
    const auto value = std::strtol (part.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long) INT_MIN, (long) INT_MAX, value);
}

bool isSuccessStatus (int status)
{
    return status >= 200 && status < 300;
}

// The whole body, or "" when it is longer than the limit, the transfer broke
// off or the owner asked the thread to stop.
juce::String readLimitedBody (juce::WebInputStream& stream, const juce::Thread& worker)
{
    juce::MemoryOutputStream body;
    char buffer[4096];

    while (!worker.threadShouldExit())
    {
        const auto numRead = stream.read (buffer, (int) sizeof (buffer));

        if (numRead <= 0)
            break;

        if (body.getDataSize() + (size_t) numRead > (size_t) UpdateChecker::maxBodyBytes)
            return {};

        body.write (buffer, (size_t) numRead);
    }

    if (worker.threadShouldExit() || stream.isError())
        return {};

    return body.toUTF8();
}
} // namespace

//==============================================================================
int compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = juce::StringArray::fromTokens (a, ".", "");
    const auto partsB = juce::StringArray::fromTokens (b, ".", "");
    const auto numParts = juce::jmax (partsA.size(), partsB.size());

    for (int i = 0; i < numParts; ++i)
    {
        const auto x = i < partsA.size() ? leadingInteger (partsA[i]) : 0;
        const auto y = i < partsB.size() ? leadingInteger (partsB[i]) : 0;

        if (x != y)
            return x < y ? -1 : 1;
    }

    return 0;
}

juce::String todayDateString()
{
    return juce::Time::getCurrentTime().formatted ("%Y-%m-%d");
}

//==============================================================================
UpdateChecker::UpdateChecker (juce::String version, juce::String baseUrl)
    : juce::Thread ("Tessarin UpdateChecker")
    , currentVersion (std::move (version))
    , serviceBaseUrl (baseUrl.isNotEmpty() ? baseUrl : juce::String ("https://") + TESSARIN_UPDATE_HOST)
{
}

UpdateChecker::~UpdateChecker()
{
    setCallback ({});
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (streamLock);

        if (activeStream != nullptr)
            activeStream->cancel();
    }

    stopThread (updateCheckerStopTimeoutMs);
    cancelPendingUpdate();
}

void UpdateChecker::checkIfDue()
{
    int expected = 0;

    if (!started.compare_exchange_strong (expected, 1))
        return;

    if (loadLastUpdateCheckDate() != todayDateString())
        startThread (juce::Thread::Priority::normal);
}

void UpdateChecker::setCallback (Callback newCallback)
{
    const juce::ScopedLock sl (callbackLock);
    callback = std::move (newCallback);
}

bool UpdateChecker::isUpdateKnownAvailable() const
{
    const auto known = getLatestKnownVersion();
    return known.isNotEmpty() && compareVersions (known, currentVersion) > 0;
}

juce::String UpdateChecker::getLatestKnownVersion() const
{
    return loadLatestKnownVersion();
}

juce::URL UpdateChecker::getVersionDocumentUrl() const
{
    return juce::URL (serviceBaseUrl + versionDocumentPath);
}

//==============================================================================
void UpdateChecker::run()
{
    const auto body = fetchBody();

    if (threadShouldExit() || body.isEmpty())
        return;

    const auto version = readVersion (body);

    if (version.isEmpty())
        return;

    saveUpdateCheckResult (todayDateString(), version);

    {
        const juce::ScopedLock sl (resultLock);
        latestVersion = version;
        updateAvailable = compareVersions (version, currentVersion) > 0;
    }

    triggerAsyncUpdate();
}

juce::String UpdateChecker::fetchBody()
{
    auto stream = std::make_unique<juce::WebInputStream> (getVersionDocumentUrl(), false);
    stream->withConnectionTimeout (updateCheckerConnectTimeoutMs);

    {
        // Published under the lock after checking the exit flag, so the destructor
        // either sees this stream and cancels it or we see its exit request first.
        const juce::ScopedLock sl (streamLock);

        if (threadShouldExit())
            return {};

        activeStream = stream.get();
    }

    juce::String body;

    // An error page can carry JSON too; only a 2xx reply is a version document.
    if (stream->connect (nullptr) && !threadShouldExit() && isSuccessStatus (stream->getStatusCode()))
        body = readLimitedBody (*stream, *this);

    const juce::ScopedLock sl (streamLock);
    activeStream = nullptr;
    return body;
}

juce::String UpdateChecker::readVersion (const juce::String& body)
{
    const auto document = juce::JSON::parse (body);

    if (!document.isObject())
        return {};

    const auto value = document.getProperty ("version", {});

    // A number counts by its text; true, null, arrays and objects have no
    // meaningful version text and would otherwise be stored as garbage.
    if (!(value.isString() || value.isInt() || value.isInt64() || value.isDouble()))
        return {};

    const auto version = value.toString();
    return version.length() <= maxVersionLength ? version : juce::String();
}

void UpdateChecker::handleAsyncUpdate()
{
    juce::String version;
    bool newer = false;

    {
        const juce::ScopedLock sl (resultLock);
        version = latestVersion;
        newer = updateAvailable;
    }

    Callback toCall;

    {
        const juce::ScopedLock sl (callbackLock);
        toCall = callback;
    }

    if (toCall != nullptr)
        toCall (version, newer);
}
