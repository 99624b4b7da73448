/*
 * Talks to the sound server through a private PulseAudio main loop that turns only while a method
 * of the probe is waiting. The constructor steps the loop until the context is ready, fails or
 * runs out of time. Each request then hands a callback a stack-held answer, and wait() steps the
 * loop until the operation ends. Callbacks run inside step(), on the calling thread, so the
 * answers need no locking.
 */
#include "StreamRestoreProbe.h"

#include <QDeadlineTimer>

#include <pulse/context.h>
#include <pulse/ext-stream-restore.h>
#include <pulse/mainloop.h>
#include <pulse/timeval.h>

namespace test {
namespace {
constexpr int AnswerBoundMs = 5000;

struct Answer
{
    bool done = false;
    bool succeeded = false;
};

struct ReadAnswer : Answer
{
    QByteArray id;
    // Stays unset unless collect meets an entry of this name, which keeps a missing entry apart
    // from one with an empty volume.
    std::optional<QList<quint32>> volume;
};

void succeeded(pa_context*, int success, void* userdata)
{
    auto* answer = static_cast<Answer*>(userdata);
    answer->succeeded = success != 0;
    answer->done = true;
}

void collect(pa_context*, const pa_ext_stream_restore_info* info, int eol, void* userdata)
{
    auto* answer = static_cast<ReadAnswer*>(userdata);
    // A positive eol ends the list and a negative one reports failure; info carries no entry in
    // either case, so this must come before info is read.
    if (eol != 0) {
        answer->succeeded = eol > 0;
        answer->done = true;
        return;
    }
    if (answer->id != info->name)
        return;
    QList<quint32> values;
    for (unsigned channel = 0; channel < info->volume.channels; ++channel)
        values.append(info->volume.values[channel]);
    answer->volume = values;
}
} // namespace

StreamRestoreProbe::StreamRestoreProbe()
{
    m_loop = pa_mainloop_new();
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "ezgivar-test-probe");
    // A failed connect still leaves a usable object: isConnected() is false and each request gives
    // up before sending.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    const QDeadlineTimer deadline(AnswerBoundMs);
    while (PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) && !isConnected()
        && !deadline.hasExpired())
        step();
}

StreamRestoreProbe::~StreamRestoreProbe()
{
    // The context works through the loop's API, so it has to go before the loop is freed.
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    pa_mainloop_free(m_loop);
}

bool StreamRestoreProbe::isConnected() const
{
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

std::optional<QList<quint32>> StreamRestoreProbe::volume(const QString& id)
{
    ReadAnswer answer;
    answer.id = id.toUtf8();
    if (!isConnected() || !wait(pa_ext_stream_restore_read(m_context, &collect, &answer)))
        return std::nullopt;
    return answer.done && answer.succeeded ? answer.volume : std::nullopt;
}

bool StreamRestoreProbe::store(const QString& id, quint32 left, quint32 right)
{
    const QByteArray name = id.toUtf8();
    pa_ext_stream_restore_info info {};
    info.name = name.constData();
    pa_channel_map_init_stereo(&info.channel_map);
    info.volume.channels = 2;
    info.volume.values[0] = left;
    info.volume.values[1] = right;
    Answer answer;
    // PA_UPDATE_REPLACE overwrites this entry and keeps the others, where PA_UPDATE_SET would
    // clear the table first. The 1 after the count applies the volume to running streams at once.
    return isConnected()
        && wait(pa_ext_stream_restore_write(
            m_context, PA_UPDATE_REPLACE, &info, 1, 1, &succeeded, &answer))
        && answer.succeeded;
}

bool StreamRestoreProbe::remove(const QString& id)
{
    const QByteArray name = id.toUtf8();
    const char* const names[] = { name.constData(), nullptr };
    Answer answer;
    return isConnected()
        && wait(pa_ext_stream_restore_delete(m_context, names, &succeeded, &answer))
        && answer.succeeded;
}

bool StreamRestoreProbe::wait(pa_operation* operation)
{
    if (!operation)
        return false;
    const QDeadlineTimer deadline(AnswerBoundMs);
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !deadline.hasExpired())
        step();
    const bool finished = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    // Cancelling keeps a late reply from calling back into an answer whose stack frame is gone.
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return finished;
}

void StreamRestoreProbe::step()
{
    // A short poll keeps the deadline checks above frequent without spinning.
    constexpr pa_usec_t PollBound = 10 * PA_USEC_PER_MSEC;
    if (pa_mainloop_prepare(m_loop, PollBound) < 0)
        return;
    if (pa_mainloop_poll(m_loop) >= 0)
        pa_mainloop_dispatch(m_loop);
}

} // namespace test
