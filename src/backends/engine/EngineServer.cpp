#include "EngineServer.h"

#include "EngineProtocol.h"

#include <map>
#include <memory>
#include <optional>

#include <malloc.h>
#include <poll.h>

namespace platform::engine {
namespace {

class Server
{
public:
    explicit Server(MediaControl& media)
        : m_media(media)
    { }

    // The answer to `request`; empty when the request is not one of ours.
    std::optional<QByteArray> answer(const QByteArray& request)
    {
        QDataStream in(request);
        prepare(in);
        quint8 op = 0;
        in >> op;
        if (Request(op) == Request::Open) {
            QString path;
            in >> path;
            if (in.status() != QDataStream::Ok)
                return std::nullopt;
            return open(path);
        }
        quint32 id = 0;
        in >> id;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        const auto found = m_devices.find(id);
        // A medium this engine does not hold is refused as a closed one would be.
        MediaDevice* device = found == m_devices.end() ? nullptr : found->second.get();
        switch (Request(op)) {
        case Request::Length:
            return message(device ? device->lengthMs() : qint64(0));
        case Request::Position:
            return message(device ? device->positionMs() : qint64(0));
        case Request::Mode:
            return message(quint8(device ? device->mode() : MediaMode::NotReady));
        case Request::SeekToStart:
            return message(device && device->seekToStart());
        case Request::Play:
            return message(device && device->play());
        case Request::Pause:
            return message(device && device->pause());
        case Request::Resume:
            return message(device && device->resume());
        case Request::HasVideo:
            return message(device && device->hasVideo());
        case Request::SetVideoWindow: {
            quint64 window = 0;
            in >> window;
            if (in.status() != QDataStream::Ok)
                return std::nullopt;
            if (device)
                device->setVideoWindow(quintptr(window));
            return QByteArray();
        }
        case Request::Close: {
            const bool closed = device == nullptr || device->close();
            if (closed && device)
                m_devices.erase(found);
            return message(closed);
        }
        case Request::Discard:
            if (device)
                m_devices.erase(found);
            return QByteArray();
        case Request::Open:
            break;
        }
        return std::nullopt;
    }

private:
    QByteArray open(const QString& path)
    {
        MediaControl::OpenResult opened = m_media.open(path);
        if (!opened.device)
            return message(false, opened.error);
        const quint32 id = ++m_lastId;
        const qint64 lengthMs = opened.device->lengthMs();
        m_devices.emplace(id, std::move(opened.device));
        return message(true, id, lengthMs);
    }

    MediaControl& m_media;
    std::map<quint32, std::unique_ptr<MediaDevice>> m_devices;
    quint32 m_lastId = 0;
};

// How long the player must have asked nothing before the engine gives back its free heap.
constexpr int quietBeforeTrimMs = 2000;

// Whether a request (or the player's end closing) comes within `boundMs`.
bool requestWithin(int socket, int boundMs)
{
    pollfd watched { socket, POLLIN, 0 };
    return ::poll(&watched, 1, boundMs) != 0;
}

} // namespace

void serveMedia(int socket, MediaControl& media)
{
    Server server(media);
    bool servedSinceTrim = false;
    for (;;) {
        // What the media freed stays resident in the heap, which gives back only its top:
        // after a flood of opens, megabytes for good. Once the player has gone quiet (after
        // Stop, as nothing polls a stopped medium), the free pages go back to the system,
        // once each quiet spell.
        if (servedSinceTrim && !requestWithin(socket, quietBeforeTrimMs)) {
            ::malloc_trim(0);
            servedSinceTrim = false;
        }
        QByteArray request;
        if (receiveFrame(socket, request, QDeadlineTimer::Forever) != Transfer::Done)
            return;
        const std::optional<QByteArray> answer = server.answer(request);
        if (!answer || sendFrame(socket, *answer, QDeadlineTimer::Forever) != Transfer::Done)
            return;
        servedSinceTrim = true;
    }
}

} // namespace platform::engine
