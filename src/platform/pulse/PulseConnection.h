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

// A connection to the sound server on a threaded main loop, used synchronously from one
// thread at a time. Connects on first use and again on the next use after the server went
// away. Every wait is bounded (one second). After a connection attempt failed, requests fail
// at once for a second; after a server that did not answer in time, for five seconds, so that
// a hung server blocks the caller once per pause and not on every request.
class PulseConnection
{
public:
    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Sends the request that `issue` starts on a ready context and waits for its answer.
    // True when the request finished and succeeded.
    bool perform(PulseRequest& request, const std::function<pa_operation*(pa_context*)>& issue);

private:
    enum class Outcome { Finished, Failed, TimedOut };

    bool ensureConnected();
    Outcome waitUntil(const std::function<bool()>& finished, bool whileConnecting);
    void dropContext();
    void pauseRetries(std::chrono::seconds pause);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    std::chrono::steady_clock::time_point m_quietUntil {};
};

} // namespace platform::pulse
