#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

/** A small HTTP/1.1 server on 127.0.0.1 for tests of network code.

    It listens on a free port from construction to destruction, serves one
    request per connection on its own thread and records every request it
    read, so a test can check on the server side what a client really sent.
    In hanging mode it accepts connections and never answers them, which
    stands in for a stalled remote host.
*/
class LocalHttpServer : private juce::Thread
{
public:
    struct Request
    {
        juce::String method;
        juce::String path;             ///< Without the query.
        juce::String rawQuery;         ///< Text after '?', still escaped.
        juce::StringArray headerLines; ///< "Name: value", as received.
        juce::MemoryBlock body;

        /** Query parameters in order, decoded. */
        juce::StringPairArray queryParameters() const;
        /** Number of header lines with this name (case-insensitive). */
        int countHeaders (const juce::String& name) const;
        /** Value of the first header with this name, or "". */
        juce::String header (const juce::String& name) const;
        juce::String bodyText() const { return body.toString(); }
    };

    struct Response
    {
        int status = 200;
        juce::String body;
        juce::String contentType = "application/json";
    };

    using Handler = std::function<Response (const Request&)>;

    /** Starts listening; check isListening() before use. */
    LocalHttpServer();
    /** Closes every connection, parked ones included, and stops the thread. */
    ~LocalHttpServer() override;

    bool isListening() const { return port > 0; }
    int getPort() const { return port; }
    /** "http://127.0.0.1:<port>" */
    juce::String getBaseUrl() const;

    /** Replaces the reply for later requests (default: 200 with an empty JSON object). */
    void setHandler (Handler newHandler);
    /** Shortcut for a handler that always gives the same reply. */
    void respondWith (int status, const juce::String& body,
                      const juce::String& contentType = "application/json");
    /** In hanging mode connections are accepted and kept open without a reply. */
    void setHanging (bool shouldHang);

    std::vector<Request> getRequests() const;
    int getNumConnections() const { return numConnections.load(); }

    /** Blocks until at least n requests were read or the timeout passed. */
    bool waitForRequests (int n, int timeoutMs) const;
    /** Blocks until at least n connections were accepted or the timeout passed. */
    bool waitForConnections (int n, int timeoutMs) const;

    /** A port on 127.0.0.1 that nothing listens on at the moment of the call. */
    static int findClosedPort();

private:
    void run() override;
    void serve (juce::StreamingSocket& connection);
    bool readRequest (juce::StreamingSocket& connection, Request& request);
    Handler currentHandler() const;

    juce::StreamingSocket listener;
    int port = 0;

    mutable juce::CriticalSection lock; // guards handler, hanging, requests and parked
    Handler handler;
    bool hanging = false;
    std::vector<Request> requests;
    std::vector<std::unique_ptr<juce::StreamingSocket>> parked;
    std::atomic<int> numConnections {0};
};
