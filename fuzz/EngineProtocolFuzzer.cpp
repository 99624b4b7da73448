// libFuzzer target: the engine protocol read by either side from a peer that may be broken or
// hostile. The first byte picks the side, the rest is what the peer sends over the socket.
// - The engine (serveMedia) reads requests: it answers each one as a model of the engine
//   says, from a media layer that records what it is asked, or ends; it never hangs, and
//   what it passes to the media layer encodes back to the request it read.
// - The player reads answers: every frame is read whole or the stream is called broken,
//   within its deadline, and whatever an answer reads as encodes back to that answer.
#include "backends/engine/EngineAnswer.h"
#include "backends/engine/EngineProtocol.h"
#include "backends/engine/EngineServer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace platform;
using namespace platform::engine;

namespace {

// Far longer than any answer takes; a side still waiting then hangs.
constexpr int AnswerBoundMs = 5000;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "engine protocol: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// Whether `body` begins with `encoded`: what was read, written again, is what was sent
// (a request or answer may carry bytes after its parts, which nobody reads).
bool startsWith(const QByteArray& body, const QByteArray& encoded)
{
    return body.startsWith(encoded);
}

// What the engine's media layer was asked, in order.
struct Call
{
    Request what;
    quint32 medium; // the fake's own count of opened media, 0 for Open
    QString path;
    quint64 window;
};
enum : quint8 { Dropped = 0xff }; // a device destroyed, recorded as a call of its own

struct FakeDevice final : MediaDevice
{
    FakeDevice(quint32 count, std::vector<Call>& calls)
        : serial(count)
        , log(calls)
    { }
    ~FakeDevice() override { record(Request(Dropped)); }

    void record(Request what, quint64 window = 0) { log.push_back({ what, serial, {}, window }); }
    qint64 lengthMs() override { return record(Request::Length), 1000 + serial; }
    qint64 positionMs() override { return record(Request::Position), 2000 + serial; }
    MediaMode mode() override { return record(Request::Mode), MediaMode::Playing; }
    bool seekToStart() override { return record(Request::SeekToStart), true; }
    bool play() override { return record(Request::Play), true; }
    bool pause() override { return record(Request::Pause), true; }
    bool resume() override { return record(Request::Resume), true; }
    bool hasVideo() override { return record(Request::HasVideo), true; }
    void setVideoWindow(quintptr window) override { record(Request::SetVideoWindow, window); }
    // Every third medium refuses to close, and so stays open.
    bool close() override { return record(Request::Close), serial % 3 != 0; }

    quint32 serial;
    std::vector<Call>& log;
};

// Opens a path of even length, refuses the others with a text naming it.
struct FakeMedia final : MediaControl
{
    OpenResult open(const QString& path) override
    {
        log.push_back({ Request::Open, 0, path, 0 });
        if (path.size() % 2 != 0)
            return { nullptr, u"yok: "_s + path };
        return { std::make_unique<FakeDevice>(++opened, log), {} };
    }
    std::vector<Call> log;
    quint32 opened = 0;
};

struct SocketPair
{
    SocketPair()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            fail("no socket pair");
    }
    ~SocketPair()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int ends[2];
};

void writeAll(int socket, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::send(socket, data, size, MSG_NOSIGNAL);
        if (written <= 0)
            return; // the other side has gone; what it made of the input is checked next
        data += written;
        size -= std::size_t(written);
    }
}

// One frame of the peer's stream as the length word frames it.
struct PeerFrame
{
    QByteArray head; // the length word, or less of it where the stream ends
    QByteArray body; // what follows of the body
    bool whole; // the length word and the full body, within the bound
};

std::vector<PeerFrame> framesOf(const char* data, std::size_t size)
{
    std::vector<PeerFrame> frames;
    std::size_t at = 0;
    while (at < size) {
        PeerFrame frame;
        const std::size_t headSize = std::min(sizeof(quint32), size - at);
        frame.head = QByteArray(data + at, qsizetype(headSize));
        at += headSize;
        quint32 length = 0;
        if (headSize == sizeof length)
            std::memcpy(&length, frame.head.constData(), sizeof length);
        const std::size_t bodySize
            = length > MaxFrameBytes ? 0 : std::min<std::size_t>(length, size - at);
        frame.body = QByteArray(data + at, qsizetype(bodySize));
        at += bodySize;
        frame.whole = headSize == sizeof length && length <= MaxFrameBytes && bodySize == length;
        frames.push_back(frame);
        if (!frame.whole)
            break; // the receiver stops at a frame it cannot read
    }
    return frames;
}

// The medium a request names, read as the engine's requests are written.
quint32 mediumOf(const QByteArray& body)
{
    QDataStream in(body);
    prepare(in);
    quint8 op = 0;
    quint32 medium = 0;
    in >> op >> medium;
    return medium;
}

// The least a request must hold to be one: an engine that refuses more is checked by the
// model below, one that accepts less by the round trip.
qsizetype leastSizeOf(quint8 op)
{
    switch (Request(op)) {
    case Request::Open:
        return 1 + 4; // the path may still not read, which the engine then refuses
    case Request::SetVideoWindow:
        return 1 + 4 + 8;
    case Request::Length:
    case Request::Position:
    case Request::Mode:
    case Request::SeekToStart:
    case Request::Play:
    case Request::Pause:
    case Request::Resume:
    case Request::HasVideo:
    case Request::Close:
    case Request::Discard:
        return 1 + 4;
    }
    return -1; // not a request
}

// The engine's side: each whole frame is a request, answered as the model says or refused,
// which ends the engine's service.
void fuzzEngineSide(const char* data, std::size_t size)
{
    SocketPair socket;
    const int player = socket.ends[0];
    const int engine = socket.ends[1];
    FakeMedia media;
    std::thread server([&] {
        serveMedia(engine, media);
        ::shutdown(engine, SHUT_RDWR); // the player sees the end at once
    });

    std::set<quint32> open; // the media the engine holds, by the fake's count
    bool served = true;
    std::size_t servedUpTo = 0; // the calls made for the requests the engine took
    bool lastAnswered = true; // so the engine waits for the next request, and does nothing
    for (const PeerFrame& frame : framesOf(data, size)) {
        const std::size_t callsBefore = media.log.size();
        servedUpTo = callsBefore;
        lastAnswered = false;
        writeAll(player, frame.head.constData(), std::size_t(frame.head.size()));
        writeAll(player, frame.body.constData(), std::size_t(frame.body.size()));
        if (!frame.whole)
            break;
        QByteArray answer;
        const Transfer got = receiveFrame(player, answer, QDeadlineTimer(AnswerBoundMs));
        check(got != Transfer::TimedOut, "the engine neither answered a request nor ended");
        const quint8 op = frame.body.isEmpty() ? 0 : quint8(frame.body.front());
        if (got != Transfer::Done) {
            check(got == Transfer::Ended, "the engine broke off an answer");
            // Refused, the request did nothing: what the engine did on its way out, after
            // the last request it took, is checked below.
            server.join();
            served = false;
            const qsizetype least = leastSizeOf(op);
            check(least < 0 || frame.body.size() < least || Request(op) == Request::Open,
                "the engine refused a whole request");
            break;
        }
        check(leastSizeOf(op) >= 0 && frame.body.size() >= leastSizeOf(op),
            "the engine answered what is no request");
        const std::vector<Call> calls(media.log.begin() + qsizetype(callsBefore), media.log.end());
        lastAnswered = true;

        if (Request(op) == Request::Open) {
            check(!calls.empty() && calls[0].what == Request::Open, "open not passed on");
            const QString& path = calls[0].path;
            check(startsWith(frame.body, message(quint8(Request::Open), path)),
                "the path opened is not the path asked for");
            if (path.size() % 2 != 0) {
                check(calls.size() == 1, "a refused open did more");
                check(answer == message(false, u"yok: "_s + path), "a refused open answered wrong");
            } else {
                const quint32 serial = media.opened;
                check(answer == message(true, serial, qint64(1000 + serial)),
                    "an open answered wrong");
                open.insert(serial);
            }
            continue;
        }

        const quint32 medium = mediumOf(frame.body);
        const bool held = open.count(medium) != 0;
        for (const Call& call : calls)
            check(held && call.medium == medium, "a request reached another medium");
        const auto onlyCall = [&](Request what) {
            check(held ? calls.size() == 1 && calls[0].what == what : calls.empty(),
                "a request made other calls");
        };
        check(startsWith(frame.body, message(op, medium)), "the medium read is not the one sent");
        switch (Request(op)) {
        case Request::Length:
            onlyCall(Request::Length);
            check(answer == message(held ? qint64(1000 + medium) : qint64(0)), "length wrong");
            break;
        case Request::Position:
            onlyCall(Request::Position);
            check(answer == message(held ? qint64(2000 + medium) : qint64(0)), "position wrong");
            break;
        case Request::Mode:
            onlyCall(Request::Mode);
            check(answer == message(quint8(held ? MediaMode::Playing : MediaMode::NotReady)),
                "mode wrong");
            break;
        case Request::SeekToStart:
        case Request::Play:
        case Request::Pause:
        case Request::Resume:
        case Request::HasVideo:
            onlyCall(Request(op));
            check(answer == message(held), "agreement wrong");
            break;
        case Request::SetVideoWindow:
            onlyCall(Request::SetVideoWindow);
            check(answer.isEmpty(), "a window answered");
            if (held)
                check(startsWith(frame.body, message(op, medium, calls[0].window)),
                    "the window set is not the window sent");
            break;
        case Request::Close: {
            const bool closes = !held || medium % 3 != 0;
            check(answer == message(closes), "close wrong");
            if (held && closes) {
                check(calls.size() == 2 && calls[0].what == Request::Close
                        && calls[1].what == Request(Dropped),
                    "a closed medium was kept");
                open.erase(medium);
            } else {
                onlyCall(Request::Close);
            }
            break;
        }
        case Request::Discard:
            check(answer.isEmpty(), "a discard answered");
            onlyCall(Request(Dropped));
            open.erase(medium);
            break;
        case Request::Open:
            break;
        }
    }
    if (lastAnswered)
        servedUpTo = media.log.size();
    if (served) {
        ::shutdown(player, SHUT_WR);
        server.join(); // the engine ends with its stream (a hang is the fuzzer's time-out)
    }
    // The media still open when the service ends are dropped, and nothing else is done.
    std::set<quint32> dropped;
    for (auto call = media.log.begin() + qsizetype(servedUpTo); call != media.log.end(); ++call) {
        check(call->what == Request(Dropped),
            "the engine acted on a request it refused or after its stream");
        dropped.insert(call->medium);
    }
    check(dropped == open, "the media open at the end were not dropped");
}

// The player's side: the engine's stream read frame by frame, as EngineProcess reads
// answers, and each answer read as every kind of answer there is.
void fuzzPlayerSide(const char* data, std::size_t size)
{
    SocketPair socket;
    const int player = socket.ends[0];
    const int engine = socket.ends[1];
    // The whole stream fits in the socket's buffer: the engine has said all it says and gone.
    writeAll(engine, data, size);
    ::shutdown(engine, SHUT_WR);

    for (const PeerFrame& frame : framesOf(data, size)) {
        QByteArray answer;
        const Transfer got = receiveFrame(player, answer, QDeadlineTimer(AnswerBoundMs));
        check(got != Transfer::TimedOut, "the player waited on an engine that had gone");
        if (!frame.whole) {
            check(got == Transfer::Broken, "a cut or oversized frame was taken as an answer");
            return;
        }
        check(got == Transfer::Done && answer == frame.body, "a whole frame was not read as sent");

        if (const auto open = readOpenAnswer(answer)) {
            const QByteArray again = open->opened ? message(true, open->medium, open->lengthMs)
                                                  : message(false, open->error);
            check(startsWith(answer, again), "an open answer reads as another");
        }
        if (const auto length = readAnswer<qint64>(answer))
            check(startsWith(answer, message(*length)), "a length reads as another");
        if (const auto mode = readAnswer<quint8>(answer))
            check(startsWith(answer, message(*mode)), "a mode reads as another");
        if (const auto agreed = readAnswer<bool>(answer))
            check(startsWith(answer, message(*agreed)), "an agreement reads as another");
    }
    QByteArray after;
    check(receiveFrame(player, after, QDeadlineTimer(AnswerBoundMs)) == Transfer::Ended,
        "the end of the engine's stream was not seen");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* stream = reinterpret_cast<const char*>(data) + 1;
    if (data[0] % 2 == 0)
        fuzzEngineSide(stream, size - 1);
    else
        fuzzPlayerSide(stream, size - 1);
    return 0;
}
