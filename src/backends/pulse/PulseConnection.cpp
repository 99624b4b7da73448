#include "PulseConnection.h"

#include <pulse/rtclock.h>
#include <pulse/timeval.h>

namespace platform::pulse {
namespace {
// A local server answers in well under a millisecond; one that takes this long is hung.
constexpr pa_usec_t AnswerBound = 1000 * PA_USEC_PER_MSEC;
// After a failed connection, requests fail at once for this long: a missing server is
// looked for again at most once a second, not on every request of a level poll.
constexpr std::chrono::seconds RetryPause { 1 };
// A server that did not answer in time is hung, and every attempt on it blocks the caller
// for the whole answer bound: it is tried again less often.
constexpr std::chrono::seconds HungServerPause { 5 };

class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop* loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* m_loop;
};

struct Alarm
{
    pa_threaded_mainloop* loop;
    bool rang = false;
};

void ring(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
{
    auto* alarm = static_cast<Alarm*>(userdata);
    alarm->rang = true;
    pa_threaded_mainloop_signal(alarm->loop, 0);
}

} // namespace

void PulseRequest::finish(bool succeeded)
{
    failed = !succeeded;
    done = true;
    pa_threaded_mainloop_signal(loop, 0);
}

PulseConnection::PulseConnection(ContextWatcher& watcher)
    : m_watcher(watcher)
{
    m_loop = pa_threaded_mainloop_new();
    if (m_loop && pa_threaded_mainloop_start(m_loop) < 0) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

PulseConnection::~PulseConnection()
{
    if (!m_loop)
        return;
    {
        LoopLock lock(m_loop);
        dropContext();
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

void PulseConnection::connectAhead()
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    if (!m_context)
        startConnecting();
}

bool PulseConnection::inspect(const std::function<void()>& look)
{
    if (!m_loop)
        return false;
    LoopLock lock(m_loop);
    if (!ensureCurrent())
        return false;
    look();
    return true;
}

bool PulseConnection::perform(
    PulseRequest& request, const std::function<pa_operation*(pa_context*)>& issue)
{
    if (!m_loop)
        return false;
    LoopLock lock(m_loop);
    if (!ensureCurrent())
        return false;
    request.loop = m_loop;
    pa_operation* operation = issue(m_context);
    if (!operation)
        return false;
    const Outcome outcome = waitUntil([&request] { return request.done; }, false);
    if (outcome != Outcome::Finished)
        pa_operation_cancel(operation); // its callbacks must never see `request` again
    pa_operation_unref(operation);
    if (outcome == Outcome::TimedOut) {
        dropContext();
        pauseRetries(HungServerPause);
    }
    return outcome == Outcome::Finished && !request.failed;
}

bool PulseConnection::ensureCurrent()
{
    if (!ensureConnected())
        return false;
    // Nothing changed since the last call: no wait, and the loop's thread sleeps on.
    if (m_watcher.sync() == ContextWatcher::Sync::Current)
        return true;
    const Outcome outcome
        = waitUntil([this] { return m_watcher.sync() != ContextWatcher::Sync::Waiting; }, false);
    if (outcome == Outcome::Finished && m_watcher.sync() == ContextWatcher::Sync::Current)
        return true;
    dropContext();
    pauseRetries(outcome == Outcome::TimedOut ? HungServerPause : RetryPause);
    return false;
}

bool PulseConnection::ensureConnected()
{
    if (m_context) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY)
            return true;
        // The server went away, or an attempt made ahead failed: try anew.
        if (!PA_CONTEXT_IS_GOOD(state))
            dropContext();
    }
    if (!m_context && !startConnecting())
        return false;
    const Outcome outcome
        = waitUntil([this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; }, true);
    if (outcome == Outcome::Finished)
        return true;
    dropContext();
    pauseRetries(outcome == Outcome::TimedOut ? HungServerPause : RetryPause);
    return false;
}

bool PulseConnection::startConnecting()
{
    if (std::chrono::steady_clock::now() < m_quietUntil)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Ezgivar");
    if (!m_context) {
        pauseRetries(RetryPause);
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseConnection::takeStateChange, this);
    // Never start a server of our own: no server means no devices.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContext();
        pauseRetries(RetryPause);
        return false;
    }
    return true;
}

void PulseConnection::takeStateChange(pa_context* context, void* userdata)
{
    auto& connection = *static_cast<PulseConnection*>(userdata);
    // The watcher starts following the moment the connection is ready, on the loop's thread,
    // whether or not a caller is waiting yet.
    if (pa_context_get_state(context) == PA_CONTEXT_READY)
        connection.m_watcher.follow(context, connection.m_loop);
    pa_threaded_mainloop_signal(connection.m_loop, 0);
}

PulseConnection::Outcome PulseConnection::waitUntil(
    const std::function<bool()>& finished, bool whileConnecting)
{
    Alarm alarm { m_loop };
    pa_time_event* timer
        = pa_context_rttime_new(m_context, pa_rtclock_now() + AnswerBound, &ring, &alarm);
    if (!timer)
        return Outcome::Failed;
    Outcome outcome = Outcome::Failed;
    for (;;) {
        if (finished()) {
            outcome = Outcome::Finished;
            break;
        }
        const pa_context_state_t state = pa_context_get_state(m_context);
        const bool usable = whileConnecting ? PA_CONTEXT_IS_GOOD(state) : state == PA_CONTEXT_READY;
        if (!usable)
            break;
        if (alarm.rang) {
            outcome = Outcome::TimedOut;
            break;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
    pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
    return outcome;
}

void PulseConnection::dropContext()
{
    if (!m_context)
        return;
    // Disconnecting cancels every request still open, so no answer reaches the watcher later.
    m_watcher.forget();
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void PulseConnection::pauseRetries(std::chrono::seconds pause)
{
    m_quietUntil = std::chrono::steady_clock::now() + pause;
}

} // namespace platform::pulse
