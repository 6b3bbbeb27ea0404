/*
 * Drives UpdateChecker against a local HTTP server inside a temporary home folder, and checks what
 * it requests, stores and reports. Each threaded test sets the server's reply and creates a
 * checker with the running version and the server's base URL. It then calls checkIfDue and pumps
 * the message loop until the worker thread has ended, so that any result the worker posted
 * arrives. CallbackLog records every callback, its arguments and the thread it ran on, and
 * RawSettings reads the stored keys directly. compareVersions and todayDateString are tested on
 * their own, since the newer-than decision and the once-a-day rule rest on them.
 */
#include "ForcedThreadKillDetector.h"
#include "GenerousWait.h"
#include "LocalHttpServer.h"
#include "MessageLoop.h"
#include "RawSettings.h"
#include "TemporaryHome.h"
#include "core/SettingsStore.h"
#include "online/UpdateChecker.h"

#include <gtest/gtest.h>

namespace
{
// The version the checker is told it runs. Replies are judged against it: "1.4.0" and 1.4 count as
// newer, while "1.3.8" and "1.2" do not.
constexpr const char* runningVersion = "1.3.8";

// The lambda captures this. Each test therefore declares the log before the checker, so the
// checker is destroyed first and cannot call into a log that is already gone.
struct CallbackLog
{
    int calls = 0;
    juce::String version;
    bool updateAvailable = false;
    bool onMessageThread = false;

    UpdateChecker::Callback makeCallback()
    {
        return [this] (juce::String v, bool available)
        {
            ++calls;
            version = v;
            updateAvailable = available;
            // Recorded because the checker must deliver its result on the message thread, not on
            // its worker thread.
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        };
    }
};

// Runs one check against the server and waits until the checker's thread is done
// and any result it posted has been delivered.
void runCheck (UpdateChecker& checker)
{
    checker.checkIfDue();
    // On timeout this ASSERT ends only runCheck, not the calling test, so the checks that follow
    // still run and report what they find.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return !checker.isThreadRunning(); }, generousWaitMs));
    // The worker posts its result to the message loop just before it ends, so the callback can
    // still be queued when the thread is seen finished; this extra pumping delivers it.
    pumpMessagesFor (50);
}
} // namespace

//==============================================================================
TEST (CompareVersions, OrdersDottedNumbersPartByPart)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };

    const Case cases[] = {
        {"1.3.10", "1.3.8", 1}, // numeric, not text, order
        {"1.4", "1.3.8", 1},
        {"1.3", "1.3.0", 0}, // a missing part counts as 0
        {"2", "1.9.9", 1},
        {"1.3.8", "1.3.9", -1},
        {"1.3.8-beta", "1.3.8", 0}, // a part reads up to its first non-digit
        {"v1.4", "1.3.8", -1},      // no leading digits: 0
        {"", "1.3.8", -1},
        {"", "", 0},
        {"1..3", "1.0.3", 0},                   // an empty part between dots is a 0
        {" 1.4", "1.3.8", 1},                   // leading blanks are skipped
        {"99999999999999999999.0", "1.3.8", 1}, // too large for an int: still the larger
    };

    for (const auto& c : cases)
    {
        // Each case is also checked with its arguments swapped and the sign flipped, so the
        // ordering must be antisymmetric, and equal pairs must give 0 in both directions.
        EXPECT_EQ (compareVersions (c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ (compareVersions (c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST (UpdateChecker, TodayIsTheLocalCalendarDate)
{
    const auto today = todayDateString();
    // The stored check date is compared with this text to tell today from another day, so both
    // must use the same year-month-day form with zero padding, which gives exactly 10 characters.
    EXPECT_EQ (today, juce::Time::getCurrentTime().formatted ("%Y-%m-%d"));
    EXPECT_EQ (today.length(), 10);
}

//==============================================================================
TEST (UpdateCheckerThreaded, AcceptedDocumentIsStoredAndReportedOnTheMessageThread)
{
    struct Case
    {
        const char* body;
        const char* expectedVersion;
        bool expectedNewer;
    };

    // The extra notes field is ignored, and a version sent as a JSON number is accepted by its
    // text, so 1.4 reads as "1.4".
    const Case cases[] = {
        {R"({"version": "1.4.0", "notes": "ignored"})", "1.4.0", true},
        {R"({"version": "1.3.8"})", "1.3.8", false}, // reported even when not newer
        {R"({"version": "1.2"})", "1.2", false},
        {R"({"version": 1.4})", "1.4", true}, // a number counts by its text
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.body);
        TemporaryHome home;
        LocalHttpServer server;
        ASSERT_TRUE (server.isListening());
        // Every request to the server gets this status and body until it is changed.
        server.respondWith (200, c.body);

        CallbackLog log;
        UpdateChecker checker (runningVersion, server.getBaseUrl());
        checker.setCallback (log.makeCallback());
        runCheck (checker);

        EXPECT_EQ (log.calls, 1);
        EXPECT_EQ (log.version, c.expectedVersion);
        EXPECT_EQ (log.updateAvailable, c.expectedNewer);
        EXPECT_TRUE (log.onMessageThread);

        // A usable reply updates both the stored keys and the checker's own state, so later
        // instances and this one agree.
        EXPECT_EQ (RawSettings::read ("lastUpdateCheckDate"), todayDateString());
        EXPECT_EQ (RawSettings::read ("latestKnownVersion"), c.expectedVersion);
        EXPECT_EQ (checker.getLatestKnownVersion(), c.expectedVersion);
        EXPECT_EQ (checker.isUpdateKnownAvailable(), c.expectedNewer);

        const auto requests = server.getRequests();
        // Exactly one GET, sent to the fixed path under the base URL.
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].method, "GET");
        EXPECT_EQ (requests[0].path, "/plugins/tessarin/version.json");
    }
}

TEST (UpdateCheckerThreaded, ChecksAtMostOncePerInstanceAndPerCalendarDay)
{
    TemporaryHome home;
    LocalHttpServer server;
    server.respondWith (200, R"({"version": "1.4.0"})");

    {
        UpdateChecker checker (runningVersion, server.getBaseUrl());
        runCheck (checker);
        // The instance remembers that it has already checked, so no second thread starts even
        // after the first has ended.
        checker.checkIfDue(); // a second call on the same instance does nothing
        pumpMessagesFor (100);
        EXPECT_FALSE (checker.isThreadRunning());
    }

    // Read only after the first checker has been destroyed, so its thread can no longer add a
    // request.
    ASSERT_EQ (server.getRequests().size(), 1u);

    // A later instance on the same day trusts the stored result and stays offline,
    // yet still knows about the update.
    CallbackLog log;
    UpdateChecker later (runningVersion, server.getBaseUrl());
    later.setCallback (log.makeCallback());
    // The stored date is today, so checkIfDue returns without starting a thread and answers from
    // the stored version.
    later.checkIfDue();
    EXPECT_FALSE (later.isThreadRunning());
    pumpMessagesFor (200);

    // This counts connections, not only parsed requests, so even a connection opened without a
    // full request would make the test fail.
    EXPECT_EQ (server.getNumConnections(), 1);
    // Stored knowledge is not reported through the callback; it is available only through the
    // getters.
    EXPECT_EQ (log.calls, 0);
    EXPECT_TRUE (later.isUpdateKnownAvailable());
    EXPECT_EQ (later.getLatestKnownVersion(), "1.4.0");
}

TEST (UpdateCheckerThreaded, ChecksAgainWhenTheStoredDateIsAnotherDay)
{
    TemporaryHome home;
    // A stored date on any other day makes the check due again.
    RawSettings::write ("lastUpdateCheckDate", "2001-02-03");
    LocalHttpServer server;
    server.respondWith (200, R"({"version": "1.3.9"})");

    UpdateChecker checker (runningVersion, server.getBaseUrl());
    runCheck (checker);

    EXPECT_EQ (server.getRequests().size(), 1u);
    EXPECT_EQ (RawSettings::read ("lastUpdateCheckDate"), todayDateString());
}

TEST (UpdateCheckerThreaded, UnusableRepliesAreSilentAndStoreNothing)
{
    struct Case
    {
        const char* what;
        int status;
        juce::String body;
    };

    // Appending maxBodyBytes spaces to a valid document pushes the body past the size limit, even
    // though its JSON alone would be accepted.
    const auto padding = juce::String::repeatedString (" ", UpdateChecker::maxBodyBytes);

    // Every case reaches the server but yields nothing. The cases cover a body that is empty or
    // not JSON, a version that is missing, empty or of the wrong JSON type, an error status, and a
    // body or version text over its limit.
    const Case cases[] = {
        {"empty body", 200, ""},
        {"empty version", 200, R"({"version": ""})"},
        {"missing version", 200, R"({"name": "Tessarin"})"},
        {"boolean version", 200, R"({"version": true})"},
        {"object version", 200, R"({"version": {"major": 2}})"},
        {"null version", 200, R"({"version": null})"},
        {"array instead of object", 200, R"(["1.4.0"])"},
        {"not JSON", 200, "<html>1.4.0</html>"},
        {"404 page with JSON", 404, R"({"version": "9.9.9"})"},
        {"500 page with JSON", 500, R"({"version": "9.9.9"})"},
        {"body over the limit", 200, R"({"version": "9.9.9"})" + padding},
        {"version text over the limit", 200,
         R"({"version": "9.)" + juce::String::repeatedString ("9", UpdateChecker::maxVersionLength) + "\"}"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        // Preset to another day so that the check runs, and so the assertion below can show the
        // date was left unchanged.
        RawSettings::write ("lastUpdateCheckDate", "2001-02-03");
        LocalHttpServer server;
        server.respondWith (c.status, c.body);

        CallbackLog log;
        UpdateChecker checker (runningVersion, server.getBaseUrl());
        checker.setCallback (log.makeCallback());
        runCheck (checker);

        EXPECT_EQ (server.getRequests().size(), 1u);
        EXPECT_EQ (log.calls, 0);
        EXPECT_EQ (RawSettings::read ("lastUpdateCheckDate"), "2001-02-03");
        // "<absent>" is what RawSettings::read gives here for a key that was never written.
        EXPECT_EQ (RawSettings::read ("latestKnownVersion"), "<absent>");
        EXPECT_FALSE (checker.isUpdateKnownAvailable());
    }
}

TEST (UpdateCheckerThreaded, RefusedConnectionIsSilentAndStoresNothing)
{
    TemporaryHome home;
    // A local port with no listener, so the connection is refused at once.
    const auto port = LocalHttpServer::findClosedPort();
    ASSERT_GT (port, 0);

    CallbackLog log;
    UpdateChecker checker (runningVersion, "http://127.0.0.1:" + juce::String (port));
    checker.setCallback (log.makeCallback());
    runCheck (checker);

    EXPECT_EQ (log.calls, 0);
    // A failed connection must not mark today as checked; otherwise the next instance would skip
    // the check.
    EXPECT_EQ (RawSettings::read ("lastUpdateCheckDate"), "<absent>");
    EXPECT_EQ (checker.getLatestKnownVersion(), "");
}

TEST (UpdateCheckerThreaded, DestructionCancelsAStalledRequestWithinTheStopTimeout)
{
    TemporaryHome home;
    LocalHttpServer server;
    // The server accepts the connection but never replies, which leaves the worker waiting for the
    // reply.
    server.setHanging (true);
    ForcedThreadKillDetector killDetector;

    CallbackLog log;
    auto checker = std::make_unique<UpdateChecker> (runningVersion, server.getBaseUrl());
    checker->setCallback (log.makeCallback());
    checker->checkIfDue();
    // The worker has connected before the checker is destroyed, so destruction really meets a
    // request in flight.
    ASSERT_TRUE (server.waitForConnections (1, generousWaitMs));
    juce::Thread::sleep (100); // let the request reach its wait for the reply
    ASSERT_TRUE (checker->isThreadRunning());

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Destroying the checker must cancel the pending request. The elapsed time shows that its
    // thread ended before the stop timeout.
    checker.reset();
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;

    // The worker left on its own after the cancel instead of being killed at the
    // 2000 ms stop timeout.
    EXPECT_FALSE (killDetector.sawForcedKill());
    EXPECT_LT (elapsedMs, 2000.0);
    pumpMessagesFor (50);
    EXPECT_EQ (log.calls, 0);
    // A cancelled check stores no date, so it will run again next time.
    EXPECT_EQ (RawSettings::read ("lastUpdateCheckDate"), "<absent>");
}
