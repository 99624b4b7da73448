/*
 * Plays media in a separate engine process: calls become request messages, and the answers are
 * read back as values. Opening starts or reuses one engine and returns a medium that carries the
 * id the engine gave it. The control and its media share ownership of that engine, so after a
 * failure the control can let go of it and start another while older media still hold the ended
 * one. Media send their requests through ask(), and where it yields nothing they fall back to a
 * result that needs no engine.
 */
#include "MediaEngineClient.h"

#include "EngineAnswer.h"
#include "EngineProcess.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {
namespace {
using engine::EngineProcess;
using engine::Request;

// An answer read back: the value, or nothing when there is no answer or it holds none.
template<class Value> std::optional<Value> decode(const std::optional<QByteArray>& answer)
{
    return answer ? engine::readAnswer<Value>(*answer) : std::nullopt;
}

// One medium held by one engine. Once that engine has ended, nothing here asks it again.
class EngineMedium final : public MediaDevice
{
public:
    EngineMedium(std::shared_ptr<EngineProcess> engine, quint32 id, qint64 lengthMs,
        std::chrono::milliseconds bound)
        : m_engine(std::move(engine))
        , m_id(id)
        , m_bound(bound)
        , m_lastLengthMs(lengthMs)
    { }

    ~EngineMedium() override
    {
        // A close() the engine refused leaves m_closed false, so the medium is still discarded
        // here; after a successful one the engine has already erased it.
        if (!m_closed)
            ask(Request::Discard);
    }

    qint64 lengthMs() override
    {
        // Without an answer the last length stands, at first the one that came with the open.
        if (const auto length = decode<qint64>(ask(Request::Length)))
            m_lastLengthMs = *length;
        return m_lastLengthMs;
    }
    qint64 positionMs() override
    {
        if (const auto position = decode<qint64>(ask(Request::Position)))
            m_lastPositionMs = *position;
        return m_lastPositionMs;
    }
    MediaMode mode() override
    {
        const auto mode = decode<quint8>(ask(Request::Mode));
        // The byte comes from another process, so it is checked before the cast: a value above
        // Open becomes NotReady, as a missing answer does.
        return mode && *mode <= quint8(MediaMode::Open) ? MediaMode(*mode) : MediaMode::NotReady;
    }
    bool seekToStart() override { return agrees(Request::SeekToStart); }
    bool play() override { return agrees(Request::Play); }
    bool pause() override { return agrees(Request::Pause); }
    bool resume() override { return agrees(Request::Resume); }
    bool hasVideo() override { return agrees(Request::HasVideo); }
    // The cast fixes the width on the wire at the 64 bits that the server reads.
    void setVideoWindow(quintptr window) override { ask(Request::SetVideoWindow, quint64(window)); }
    bool close() override
    {
        if (m_closed)
            return true;
        // A false answer means the engine still holds the medium, so m_closed stays false and a
        // later close() asks again.
        const auto closed = decode<bool>(ask(Request::Close));
        // A medium whose engine has gone is closed with it.
        m_closed = !closed || *closed;
        return m_closed;
    }

private:
    template<class... Arguments>
    std::optional<QByteArray> ask(Request request, const Arguments&... arguments)
    {
        if (m_closed || m_engine->fault() != EngineProcess::Fault::None)
            return std::nullopt;
        // Operation, id, then arguments: the order in which the server reads them.
        return m_engine->call(engine::message(quint8(request), m_id, arguments...), m_bound);
    }
    bool agrees(Request request) { return decode<bool>(ask(request)).value_or(false); }

    std::shared_ptr<EngineProcess> m_engine;
    quint32 m_id;
    std::chrono::milliseconds m_bound;
    qint64 m_lastLengthMs;
    qint64 m_lastPositionMs = 0;
    bool m_closed = false;
};

class EngineMediaControl final : public MediaEngineClient
{
public:
    explicit EngineMediaControl(const MediaEngineBounds& bounds)
        : m_bounds(bounds)
    { }

    OpenResult open(const QString& path) override
    {
        if (m_engine && !m_engine->serving())
            m_engine.reset();
        if (!m_engine && !start())
            return { nullptr, m_startFailure };

        const std::optional<QByteArray> answer
            = m_engine->call(engine::message(quint8(Request::Open), path), m_bounds.open);
        if (!answer) {
            // The fault is read before reset(), which may destroy the engine object that holds it.
            const bool silent = m_engine->fault() == EngineProcess::Fault::NoAnswer;
            m_engine.reset();
            return { nullptr, silent ? engineSilentText() : engineEndedText() };
        }
        const std::optional<engine::OpenAnswer> read = engine::readOpenAnswer(*answer);
        if (!read) {
            // Whatever the engine holds now, the player cannot name it: ended like an engine
            // that stopped in the middle of its answer.
            m_engine.reset();
            return { nullptr, engineEndedText() };
        }
        // A refused file is no engine fault: the engine stays for the next open.
        if (!read->opened)
            return { nullptr, read->error };
        return { std::make_unique<EngineMedium>(
                     m_engine, read->medium, read->lengthMs, m_bounds.call),
            {} };
    }

    void startAhead() override
    {
        if (m_engine)
            return;
        QStringList failures;
        m_engine = EngineProcess::start(failures, EngineProcess::Start::Ahead);
    }

private:
    bool start()
    {
        QStringList failures;
        m_engine = EngineProcess::start(failures);
        if (m_engine)
            return true;
        // The failure text is renewed at every failed start, while m_warned limits the log to the
        // first.
        const QString tried = failures.join(u"; "_s);
        m_startFailure = engineNotStartedText(tried);
        if (!m_warned)
            qWarning("Media engine not started. %s", qUtf8Printable(tried));
        m_warned = true;
        return false;
    }

    MediaEngineBounds m_bounds;
    std::shared_ptr<EngineProcess> m_engine;
    QString m_startFailure;
    bool m_warned = false;
};

} // namespace

QString engineProgramName()
{
    return EngineProcess::programName();
}

QString engineEndedText()
{
    return u"Ortam motoru beklenmedik biçimde kapandı"_s;
}

QString engineSilentText()
{
    return u"Ortam motoru yanıt vermedi"_s;
}

QString engineNotStartedText(const QString& tried)
{
    return u"Ortam motoru başlatılamadı: "_s + tried;
}

std::unique_ptr<MediaEngineClient> createMediaEngineClient(const MediaEngineBounds& bounds)
{
    return std::make_unique<EngineMediaControl>(bounds);
}

} // namespace platform
