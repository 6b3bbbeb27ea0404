/*
 * Serves HTTP on the loopback address, one request per connection, on a thread of its own. `run`
 * accepts connections and counts them. In hanging mode it parks each connection open with no
 * reply; otherwise `serve` uses `readRequest` to read the head up to the blank line and then
 * `Content-Length` bytes of body. The request is recorded, a copy of the handler answers it, and
 * the connection is closed. `handler`, `hanging`, `requests` and `parked` are shared with the test
 * thread under `lock`; the connection count is atomic.
 */
#include "LocalHttpServer.h"

namespace
{
// Every socket wait is bounded so that the thread checks `threadShouldExit` at least every 20 ms.
constexpr int pollMs = 20;
// The whole request, head and body, must arrive within this time, counted from the start of
// `readRequest`.
constexpr int requestReadTimeoutMs = 5000;

juce::String reasonPhrase (int status)
{
    switch (status)
    {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            // Any other status gets a generic reason phrase; clients go by the number.
            return "Status";
    }
}

// Reads what is available within the deadline; false on close, error or timeout.
bool readSome (juce::StreamingSocket& socket, juce::MemoryBlock& into, juce::uint32 deadline,
               const juce::Thread& owner)
{
    while (!owner.threadShouldExit() && juce::Time::getMillisecondCounter() < deadline)
    {
        // The result is 1 when data is ready, 0 on timeout (poll again) and negative on error.
        const auto ready = socket.waitUntilReady (true, pollMs);

        if (ready < 0)
            return false;

        if (ready == 0)
            continue;

        char buffer[4096];
        const auto numRead = socket.read (buffer, (int) sizeof (buffer), false);

        if (numRead <= 0)
            return false;

        into.append (buffer, (size_t) numRead);
        // Returns after a single read, so the caller decides whether it has enough, such as a
        // complete head or a complete body.
        return true;
    }

    return false;
}

void writeAll (juce::StreamingSocket& socket, const juce::MemoryBlock& data)
{
    socket.write (data.getData(), (int) data.getSize());
}
} // namespace

//==============================================================================
juce::StringPairArray LocalHttpServer::Request::queryParameters() const
{
    // The keys are case-sensitive. `set` overwrites, so for "a=1&a=2" the result is a=2, and
    // "flag" with no '=' gives flag with an empty value.
    juce::StringPairArray result (false);

    for (const auto& pair : juce::StringArray::fromTokens (rawQuery, "&", ""))
        if (pair.isNotEmpty())
            result.set (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)),
                        juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));

    return result;
}

int LocalHttpServer::Request::countHeaders (const juce::String& name) const
{
    int count = 0;

    // The name is taken from before the first ':' and trimmed. A line without ':' is compared
    // whole.
    for (const auto& line : headerLines)
        if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (name))
            ++count;

    return count;
}

juce::String LocalHttpServer::Request::header (const juce::String& name) const
{
    for (const auto& line : headerLines)
        if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (name))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}

//==============================================================================
LocalHttpServer::LocalHttpServer() : juce::Thread ("LocalHttpServer")
{
    // The default handler is set before the thread starts, so the first request already gets 200
    // with "{}".
    respondWith (200, "{}");

    // Port 0 lets the system choose a free port. If binding fails, the port stays 0, `isListening`
    // is false and no thread starts.
    if (listener.createListener (0, "127.0.0.1"))
    {
        port = listener.getBoundPort();
        startThread();
    }
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread is stopped first so that `run` is no longer using the listener or adding to
    // `parked` while they are closed.
    stopThread (10000);

    const juce::ScopedLock sl (lock);

    for (auto& socket : parked)
        socket->close();

    parked.clear();
    listener.close();
}

juce::String LocalHttpServer::getBaseUrl() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

void LocalHttpServer::setHandler (Handler newHandler)
{
    const juce::ScopedLock sl (lock);
    handler = std::move (newHandler);
}

void LocalHttpServer::respondWith (int status, const juce::String& body, const juce::String& contentType)
{
    setHandler (
        [status, body, contentType] (const Request&) {
            return Response {status, body, contentType};
        });
}

void LocalHttpServer::setHanging (bool shouldHang)
{
    const juce::ScopedLock sl (lock);
    hanging = shouldHang;
}

std::vector<LocalHttpServer::Request> LocalHttpServer::getRequests() const
{
    const juce::ScopedLock sl (lock);
    return requests;
}

bool LocalHttpServer::waitForRequests (int n, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // Each check copies the recorded requests under the lock, polling every 5 ms.
    while ((int) getRequests().size() < n)
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

bool LocalHttpServer::waitForConnections (int n, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (numConnections.load() < n)
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

int LocalHttpServer::findClosedPort()
{
    juce::StreamingSocket probe;

    // Returns 0 when no probe could be bound.
    if (!probe.createListener (0, "127.0.0.1"))
        return 0;

    const auto freePort = probe.getBoundPort();
    probe.close();
    return freePort;
}

LocalHttpServer::Handler LocalHttpServer::currentHandler() const
{
    const juce::ScopedLock sl (lock);
    // Returning a copy lets `serve` run the handler without holding the lock.
    return handler;
}

//==============================================================================
void LocalHttpServer::run()
{
    while (!threadShouldExit())
    {
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection == nullptr)
            continue;

        // Counted before the hanging check, so parked connections are counted too.
        ++numConnections;

        {
            const juce::ScopedLock sl (lock);

            if (hanging)
            {
                // A parked socket stays open until the destructor closes it; `continue` leaves the
                // scope and releases the lock.
                parked.push_back (std::move (connection));
                continue;
            }
        }

        serve (*connection);
        connection->close();
    }
}

void LocalHttpServer::serve (juce::StreamingSocket& connection)
{
    Request request;

    if (!readRequest (connection, request))
        return;

    {
        const juce::ScopedLock sl (lock);
        requests.push_back (request);
    }

    const auto handle = currentHandler();
    // With no handler, the default `Response` is sent: 200, an empty body, JSON type.
    const auto response = handle != nullptr ? handle (request) : Response {};
    // `Content-Length` counts UTF-8 bytes, not characters: "é" counts as 2.
    const auto bodyBytes = response.body.toStdString();

    juce::MemoryOutputStream out;
    out << "HTTP/1.1 " << response.status << " " << reasonPhrase (response.status) << "\r\n"
        << "Content-Type: " << response.contentType << "\r\n"
        << "Content-Length: " << (int) bodyBytes.size() << "\r\n"
        << "Connection: close\r\n\r\n";
    out.write (bodyBytes.data(), bodyBytes.size());

    writeAll (connection, out.getMemoryBlock());
}

bool LocalHttpServer::readRequest (juce::StreamingSocket& connection, Request& request)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) requestReadTimeoutMs;
    juce::MemoryBlock received;
    int headerEnd = -1;

    while (headerEnd < 0)
    {
        if (!readSome (connection, received, deadline, *this))
            return false;

        const std::string text (static_cast<const char*> (received.getData()), received.getSize());
        const auto found = text.find ("\r\n\r\n");

        if (found != std::string::npos)
            headerEnd = (int) found;
    }

    const auto head = juce::String::fromUTF8 (static_cast<const char*> (received.getData()), headerEnd);
    auto lines = juce::StringArray::fromLines (head);
    // For "GET /a?b=1 HTTP/1.1", the method is "GET", the path is "/a" and the raw query is "b=1";
    // a line with fewer than two tokens is rejected.
    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");

    if (requestLine.size() < 2)
        return false;

    request.method = requestLine[0];
    request.path = requestLine[1].upToFirstOccurrenceOf ("?", false, false);
    request.rawQuery = requestLine[1].fromFirstOccurrenceOf ("?", false, false);
    lines.remove (0);
    lines.removeEmptyStrings();
    request.headerLines = lines;

    // The +4 skips "\r\n\r\n". With the head ending at 100 and a `Content-Length` of 10, the body
    // starts at byte 104 and the loop below waits for 114 bytes.
    const auto bodyStart = (size_t) headerEnd + 4;
    // A missing, non-numeric or negative length counts as 0.
    const auto contentLength = (size_t) juce::jmax (0, request.header ("Content-Length").getIntValue());

    // Clients that send this header wait for the interim reply before sending the body; 25 is the
    // byte length of the reply text.
    if (request.header ("Expect").equalsIgnoreCase ("100-continue"))
        writeAll (connection, juce::MemoryBlock ("HTTP/1.1 100 Continue\r\n\r\n", 25));

    while (received.getSize() < bodyStart + contentLength)
        if (!readSome (connection, received, deadline, *this))
            return false;

    // Bytes received beyond the declared length are dropped.
    request.body =
        juce::MemoryBlock (static_cast<const char*> (received.getData()) + bodyStart, contentLength);
    return true;
}
