/*
 * Moves length-prefixed frames over a stream socket, never waiting past the caller's deadline.
 * Both directions try the socket first and sleep in await only when it would block. The deadline
 * is a fixed moment, so a frame's length and body share one bound. After any result but Done the
 * stream may stand in mid-frame.
 */
#include "EngineProtocol.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

namespace platform::engine {
namespace {

// Waits until `socket` is ready for `events` or the deadline passes; false on time-out.
bool await(int socket, short events, QDeadlineTimer deadline)
{
    for (;;) {
        pollfd watched { socket, events, 0 };
        const qint64 left = deadline.remainingTime();
        // A deadline that never expires gives -1, which poll takes as no limit. Longer waits are
        // cut to fit an int: 90 s left means one poll of 60 s, then one of 30 s.
        const int ready = ::poll(&watched, 1, left < 0 ? -1 : int(std::min<qint64>(left, 60'000)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return true; // the call that follows reports what is wrong
        if (deadline.hasExpired())
            return false;
    }
}

Transfer writeAll(int socket, const char* data, qsizetype size, QDeadlineTimer deadline)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into EPIPE here instead of a SIGPIPE that could end the
        // process.
        const ssize_t written = ::send(socket, data, size_t(size), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            data += written;
            size -= written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!await(socket, POLLOUT, deadline))
                return Transfer::TimedOut;
            continue;
        }
        return errno == EPIPE || errno == ECONNRESET ? Transfer::Ended : Transfer::Broken;
    }
    return Transfer::Done;
}

// Reads exactly `size` bytes. Ended when the other side closed before the first byte.
Transfer readAll(int socket, char* data, qsizetype size, QDeadlineTimer deadline)
{
    const qsizetype wanted = size;
    while (size > 0) {
        const ssize_t got = ::recv(socket, data, size_t(size), MSG_DONTWAIT);
        if (got > 0) {
            data += got;
            size -= got;
            continue;
        }
        // A close after 2 of 4 bytes is Broken; before any byte it is Ended.
        if (got == 0)
            return size == wanted ? Transfer::Ended : Transfer::Broken;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!await(socket, POLLIN, deadline))
                return Transfer::TimedOut;
            continue;
        }
        return errno == ECONNRESET ? Transfer::Ended : Transfer::Broken;
    }
    return Transfer::Done;
}

} // namespace

Transfer sendFrame(int socket, const QByteArray& body, QDeadlineTimer deadline)
{
    const quint32 length = quint32(body.size());
    QByteArray frame(reinterpret_cast<const char*>(&length), sizeof length);
    frame += body;
    return writeAll(socket, frame.constData(), frame.size(), deadline);
}

Transfer receiveFrame(int socket, QByteArray& body, QDeadlineTimer deadline)
{
    quint32 length = 0;
    const Transfer head
        = readAll(socket, reinterpret_cast<char*>(&length), sizeof length, deadline);
    if (head != Transfer::Done)
        return head;
    // Checked before the resize, so a garbled length cannot cause a huge allocation.
    if (length > MaxFrameBytes)
        return Transfer::Broken;
    body.resize(qsizetype(length));
    const Transfer rest = readAll(socket, body.data(), body.size(), deadline);
    // The length has already arrived, so even a close before the body's first byte cuts a frame
    // short.
    return rest == Transfer::Ended ? Transfer::Broken : rest;
}

} // namespace platform::engine
