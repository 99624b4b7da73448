#pragma once

#include <chrono>
#include <functional>

#include <pulse/context.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

namespace platform::pulse {

// One request to the sound server. Its callbacks, which run on the main loop's thread with
// the loop locked, call finish() once when the answer is complete.
struct PulseRequest
{
    void finish(bool succeeded);

    pa_threaded_mainloop* loop = nullptr;
    bool done = false;
    bool failed = false;
};

// Keeps a copy of what it needs of the server for as long as one connection lasts. Every
// call is made with the loop locked.
class ContextWatcher
{
public:
    enum class Sync {
        Waiting, // answers are still to come
        Current, // the copy is as new as the last notice the server sent
        Failed // the copy cannot be trusted; the connection is dropped
    };

    virtual ~ContextWatcher() = default;
    // A new connection is ready: ask for everything and follow the server's change notices
    // on it. Signals `loop` whenever an answer came in.
    virtual void follow(pa_context* context, pa_threaded_mainloop* loop) = 0;
    // The connection is dropped: forget everything learned through it.
    virtual void forget() = 0;
    virtual Sync sync() const = 0;
};

// A connection to the sound server on a threaded main loop, used synchronously from one
// thread at a time, with a watcher that follows the server over it. Connects ahead of use or
// on first use, and again on the next use after the server went away. Every wait is bounded
// (one second), and there is a wait only when an answer is due: connecting, the watcher's
// answers, a request. After a connection attempt failed, calls fail at once for a second;
// after a server that did not answer in time, for five seconds, so that a hung server blocks
// the caller once per pause and not on every call.
class PulseConnection
{
public:
    explicit PulseConnection(ContextWatcher& watcher);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Starts connecting without waiting for the server, so that the first use finds the
    // connection ready, or waits only for what is left of the exchange.
    void connectAhead();
    // Runs `look` with the loop locked once the watcher is current on a ready connection.
    // False, without running it, when there is none.
    bool inspect(const std::function<void()>& look);
    // Sends the request that `issue` starts on a ready connection whose watcher is current,
    // and waits for its answer. True when the request finished and succeeded.
    bool perform(PulseRequest& request, const std::function<pa_operation*(pa_context*)>& issue);

private:
    enum class Outcome { Finished, Failed, TimedOut };

    bool ensureCurrent();
    bool ensureConnected();
    // False when the attempt failed at once or retries are paused.
    bool startConnecting();
    static void takeStateChange(pa_context* context, void* connection);
    Outcome waitUntil(const std::function<bool()>& finished, bool whileConnecting);
    void dropContext();
    void pauseRetries(std::chrono::seconds pause);

    ContextWatcher& m_watcher;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    std::chrono::steady_clock::time_point m_quietUntil {};
};

} // namespace platform::pulse
