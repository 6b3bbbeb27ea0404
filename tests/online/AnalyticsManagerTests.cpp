/*
 * Tests the analytics manager's sending thread end to end: consent gating, the shape of each POST
 * against a local HTTP server, a sender hook that takes the place of requests, dropping of queued
 * events when consent is withdrawn, one client id under concurrent callers, and bounded
 * destruction during a stalled request. Each test that touches settings first points HOME at a
 * temporary folder, so consent and the client id live in a throwaway settings file that
 * RawSettings reads past the manager. Several tests keep the manager in an inner scope, so its
 * thread has stopped before the assertions about what the server or hook received.
 */
#include "ForcedThreadKillDetector.h"
#include "GenerousWait.h"
#include "LocalHttpServer.h"
#include "OnlineServicesConfig.h"
#include "RawSettings.h"
#include "SentAnalyticsLog.h"
#include "TemporaryHome.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "online/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace
{
void setConsent (bool consent)
{
    // Consent goes through the typed writer, so the manager reads it exactly as a stored user
    // choice.
    saveAnalyticsConsent (consent);
}

juce::String storedClientId()
{
    // Yields "<absent>" while the key is missing, which the tests compare against to show that no
    // id was created.
    return RawSettings::read ("analyticsClientId");
}

AnalyticsEvent presetEvent (const juce::String& name)
{
    AnalyticsEvent event {"preset_loaded", {}};
    event.params.set ("name", name);
    return event;
}

juce::var eventOf (const LocalHttpServer::Request& request)
{
    const auto body = juce::JSON::parse (request.bodyText());
    const auto* events = body["events"].getArray();
    // A void var unless the body holds exactly one event, so a request that batched two events
    // fails the later isObject checks.
    return events != nullptr && events->size() == 1 ? events->getReference (0) : juce::var();
}
} // namespace

//==============================================================================
TEST (AnalyticsManagerThreaded, WithoutConsentNothingIsSentAndNoClientIdIsCreated)
{
    TemporaryHome home;
    LocalHttpServer server;
    SentAnalyticsLog hooked;

    {
        AnalyticsManager toServer ({}, server.getBaseUrl());
        AnalyticsManager toHook (hooked.makeSender(), server.getBaseUrl());

        // The same events go through the HTTP path and the hook path, so neither route may bypass
        // the consent check.
        for (auto* manager : {&toServer, &toHook})
        {
            EXPECT_FALSE (manager->hasConsent());
            manager->trackEvent ({"editor_opened", {}});
            manager->trackEvent (presetEvent ("Master"));
        }

        // Gives the analytics thread time to send anything it wrongly queued before the managers
        // are destroyed and stop it.
        juce::Thread::sleep (200);
    }

    // Zero also covers the load event, which a consenting manager would send on construction.
    EXPECT_EQ (server.getNumConnections(), 0);
    EXPECT_TRUE (hooked.names().empty());
    EXPECT_EQ (storedClientId(), "<absent>");
}

TEST (AnalyticsManagerThreaded, ConsentGivenLaterDoesNotBringBackTheLoadEvent)
{
    TemporaryHome home;
    SentAnalyticsLog log;
    // The manager exists before consent is given, so the load event it raises on construction
    // meets no consent.
    AnalyticsManager manager (log.makeSender());

    setConsent (true);
    manager.trackEvent ({"editor_opened", {}});

    ASSERT_TRUE (log.waitFor (1));
    // Leaves time for a late load event to arrive after the first one, which would then show up in
    // the list.
    juce::Thread::sleep (100);
    EXPECT_EQ (log.names(), std::vector<juce::String> {"editor_opened"});
}

TEST (AnalyticsManagerThreaded, PostsOneRequestPerEventInOrderWithCredentialsInTheQuery)
{
    TemporaryHome home;
    setConsent (true);
    LocalHttpServer server;
    server.respondWith (204, "");

    // The load event comes first because the manager raises it on construction once consent holds.
    std::vector<juce::String> expectedNames {"plugin_loaded", "editor_opened"};

    {
        AnalyticsManager manager ({}, server.getBaseUrl());
        manager.trackEvent ({"editor_opened", {}});

        for (int i = 0; i < 10; ++i)
        {
            manager.trackEvent (presetEvent ("Preset " + juce::String (i)));
            expectedNames.push_back ("Preset " + juce::String (i));
        }

        // Waited for inside the scope: destroying the manager drops events still queued, as the
        // last test shows.
        ASSERT_TRUE (server.waitForRequests ((int) expectedNames.size(), generousWaitMs));
    }

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), expectedNames.size());

    const auto clientId = storedClientId();
    // The id is 32 lowercase hex characters, e.g. 16 random bytes written as hex.
    EXPECT_EQ (clientId.length(), 32);
    EXPECT_TRUE (clientId.containsOnly ("0123456789abcdef"));

    for (size_t i = 0; i < requests.size(); ++i)
    {
        const auto& request = requests[i];
        SCOPED_TRACE (expectedNames[i]);

        EXPECT_EQ (request.method, "POST");
        EXPECT_EQ (request.path, "/mp/collect");
        const auto query = request.queryParameters();
        // Exactly these two keys, in this order, and nothing else in the query.
        EXPECT_EQ (query.getAllKeys(), juce::StringArray ({"measurement_id", "api_secret"}));
        EXPECT_EQ (query["measurement_id"], TESSARIN_ANALYTICS_MEASUREMENT_ID);
        EXPECT_EQ (query["api_secret"], TESSARIN_ANALYTICS_API_SECRET);
        EXPECT_EQ (request.countHeaders ("Content-Type"), 1);
        EXPECT_EQ (request.header ("Content-Type"), "application/json");

        // The body is the JSON object alone: no form-encoded parameters around it.
        const auto body = juce::JSON::parse (request.bodyText());
        ASSERT_TRUE (body.isObject()) << request.bodyText();
        const auto& members = body.getDynamicObject()->getProperties();
        // The object's members keep insertion order, so client_id must be written before events.
        ASSERT_EQ (members.size(), 2);
        EXPECT_EQ (members.getName (0).toString(), "client_id");
        EXPECT_EQ (members.getName (1).toString(), "events");
        EXPECT_EQ (body["client_id"].toString(), clientId);

        const auto event = eventOf (request);
        ASSERT_TRUE (event.isObject());
        EXPECT_EQ (event.getDynamicObject()->getProperties().size(), 2);
        ASSERT_TRUE (event["params"].isObject());

        // Entries from the third on are presets, listed by their "name" parameter.
        if (i >= 2)
        {
            // Every preset shares one event name; the preset appears only in the params.
            EXPECT_EQ (event["name"].toString(), "preset_loaded");
            EXPECT_EQ (event["params"]["name"].toString(), expectedNames[i]);
        }
        else
        {
            EXPECT_EQ (event["name"].toString(), expectedNames[i]);
        }
    }

    const auto loaded = eventOf (requests[0])["params"];
    // Only the load event carries params: version, os and format.
    EXPECT_EQ (loaded.getDynamicObject()->getProperties().size(), 3);
    EXPECT_EQ (loaded["version"].toString(), "1.3.8");
    EXPECT_EQ (loaded["os"].toString(), "Unknown OS");  // only Windows versions have names
    EXPECT_EQ (loaded["format"].toString(), "Unknown"); // the test binary is no plug-in wrapper

    EXPECT_EQ (eventOf (requests[1])["params"].getDynamicObject()->getProperties().size(), 0);
}

TEST (AnalyticsManagerThreaded, RequestBodyKeepsParameterOrderAndCaseInsensitiveKeys)
{
    AnalyticsEvent event {"channel_mode_changed", {}};
    event.params.set ("mode", "Left/Right");
    event.params.set ("extra", "1");
    event.params.set ("MODE", "Mono (L+R)"); // replaces the first value, keeps its place

    // A static call with no thread, consent or settings involved, so this test needs no temporary
    // home.
    const auto body = juce::JSON::parse (AnalyticsManager::makeRequestBody ("abc", event));
    const auto params = body["events"][0]["params"];
    const auto& members = params.getDynamicObject()->getProperties();

    ASSERT_EQ (members.size(), 2);
    // The key keeps the spelling it was first set with, though the later "MODE" value won.
    EXPECT_EQ (members.getName (0).toString(), "mode");
    EXPECT_EQ (params["mode"].toString(), "Mono (L+R)");
    EXPECT_EQ (members.getName (1).toString(), "extra");
    EXPECT_EQ (body["events"][0]["name"].toString(), "channel_mode_changed");
}

TEST (AnalyticsManagerThreaded, SenderHookSeesEveryEventInOrderInsteadOfARequest)
{
    TemporaryHome home;
    setConsent (true);
    LocalHttpServer server;
    SentAnalyticsLog log;

    std::vector<juce::String> expected {"plugin_loaded"};

    {
        // A server is given as well, yet the hook replaces every request, which the zero
        // connections below confirm.
        AnalyticsManager manager (log.makeSender(), server.getBaseUrl());

        for (int i = 0; i < 10; ++i)
        {
            manager.trackEvent ({"event_" + juce::String (i), {}});
            expected.push_back ("event_" + juce::String (i));
        }

        ASSERT_TRUE (log.waitFor (expected.size()));
    }

    EXPECT_EQ (log.names(), expected);
    EXPECT_EQ (server.getNumConnections(), 0);
}

TEST (AnalyticsManagerThreaded, WithdrawnConsentDropsEventsStillWaiting)
{
    TemporaryHome home;
    setConsent (true);

    juce::WaitableEvent firstSendEntered, releaseFirstSend;
    SentAnalyticsLog log;
    auto record = log.makeSender();

    AnalyticsManager manager (
        [&] (const AnalyticsEvent& e)
        {
            record (e);

            // Holding the thread inside the first send lets the five preset events pile up behind
            // it.
            if (e.name == "plugin_loaded")
            {
                firstSendEntered.signal();
                releaseFirstSend.wait (generousWaitMs);
            }
        });

    ASSERT_TRUE (firstSendEntered.wait (generousWaitMs));

    for (int i = 0; i < 5; ++i)
        manager.trackEvent (presetEvent ("Queued " + juce::String (i)));

    // Consent is withdrawn while those events still wait, so the thread must drop them once it
    // resumes.
    setConsent (false);
    releaseFirstSend.signal();
    juce::Thread::sleep (300);

    // A fresh event after consent returns shows the thread still works and that only later events
    // go out.
    setConsent (true);
    manager.trackEvent ({"editor_opened", {}});
    ASSERT_TRUE (log.waitFor (2));
    juce::Thread::sleep (100);

    EXPECT_EQ (log.names(), (std::vector<juce::String> {"plugin_loaded", "editor_opened"}));
}

TEST (AnalyticsManagerThreaded, ConcurrentCallersShareOneClientId)
{
    TemporaryHome home;
    setConsent (true);
    AnalyticsManager manager ([] (const AnalyticsEvent&) {});

    constexpr int numThreads = 8;
    // Manual reset, so one signal releases all eight threads together and they race for the first
    // creation.
    juce::WaitableEvent go (true);
    std::mutex mutex;
    juce::StringArray ids;
    std::vector<std::unique_ptr<std::thread>> threads;

    for (int i = 0; i < numThreads; ++i)
        threads.push_back (std::make_unique<std::thread> (
            [&]
            {
                go.wait();
                const auto id = manager.getOrCreateClientId();
                const std::lock_guard<std::mutex> lock (mutex);
                ids.add (id);
            }));

    go.signal();

    for (auto& t : threads)
        t->join();

    // Case-sensitive, so ids that differ only in case would still count as two.
    ids.removeDuplicates (false);
    ASSERT_EQ (ids.size(), 1);
    EXPECT_EQ (ids[0], storedClientId());
    EXPECT_EQ (manager.getOrCreateClientId(), ids[0]);
}

TEST (AnalyticsManagerThreaded, DestructionDuringAStalledRequestReturnsWithinTheStopTimeout)
{
    TemporaryHome home;
    setConsent (true);
    LocalHttpServer server;
    // The server accepts connections but never replies, so the first request blocks in its wait
    // for the reply.
    server.setHanging (true);
    ForcedThreadKillDetector killDetector;

    auto manager = std::make_unique<AnalyticsManager> (AnalyticsManager::Sender {}, server.getBaseUrl());
    // The one connection is the load event's request, now stalled.
    ASSERT_TRUE (server.waitForConnections (1, generousWaitMs));

    for (int i = 0; i < 3; ++i)
        manager->trackEvent (presetEvent ("Never sent " + juce::String (i)));

    juce::Thread::sleep (100); // let the request reach its wait for the reply

    const auto start = juce::Time::getMillisecondCounterHiRes();
    manager.reset();
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

    // The thread must end by itself within the stop timeout rather than be killed.
    EXPECT_FALSE (killDetector.sawForcedKill());
    EXPECT_LT (elapsedMs, 2000.0);
    // Still one connection: the three queued events were never sent after the stalled one.
    EXPECT_EQ (server.getNumConnections(), 1); // queued events were dropped, not sent
}
