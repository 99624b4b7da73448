#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>
#include <QtGlobal>

namespace platform::engine {

// The player and its media engine talk over one stream socket, one request and one answer
// at a time, each a frame: its length (a native 32-bit word) and then that many bytes
// written with QDataStream. A request starts with what it asks and, but for Open, the
// medium it asks about; the answer carries only the result.
//
//   Open path                 -> opened (bool), then the medium and its length, or the error text
//   Length, Position medium   -> qint64
//   Mode medium               -> quint8 (platform::MediaMode)
//   SeekToStart, Play, Pause, Resume, HasVideo, Close medium -> bool
//   SetVideoWindow medium window (quint64) -> nothing
//   Discard medium            -> nothing (the medium is gone, closed or not)
enum class Request : quint8 {
    Open = 1,
    Length,
    Position,
    Mode,
    SeekToStart,
    Play,
    Pause,
    Resume,
    HasVideo,
    SetVideoWindow,
    Close,
    Discard,
};

// Where the engine finds its end of the socket.
constexpr int EngineSocket = 3;
// The engine's one argument, given when the player starts it ahead of any open: what it
// does before the first request then yields to the desktop's work.
constexpr const char* StartedAheadOption = "--ahead";
// No request or answer comes near this; a larger length means the stream is broken.
constexpr quint32 MaxFrameBytes = 1u << 20;

enum class Transfer { Done, Ended, TimedOut, Broken };

// Writes one frame, waiting for room at most until `deadline`.
Transfer sendFrame(int socket, const QByteArray& body, QDeadlineTimer deadline);
// Reads one whole frame into `body`, waiting at most until `deadline`. Ended when the other
// side closed its end before a frame began.
Transfer receiveFrame(int socket, QByteArray& body, QDeadlineTimer deadline);

inline void prepare(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_4);
}

// A frame's body holding `parts` in order.
template<class... Parts> QByteArray message(const Parts&... parts)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    prepare(out);
    (out << ... << parts);
    return body;
}

} // namespace platform::engine
