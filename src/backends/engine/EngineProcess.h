#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace platform::engine {

// One running media engine, seen from the player: its pid and the player's end of its
// socket. Calls are synchronous and bounded; the UI thread waits in poll(), so no event of
// its own runs meanwhile. An engine that ends, breaks the stream or misses a bound is ended
// for good at that call: killed by its pid and reaped, after which every call fails at once.
class EngineProcess
{
public:
    // The engine program's file name, looked for where our plugins are (pluginFolders()).
    static QString programName();
    // Why the engine is started: for an open that waits for it, or ahead of any open, once
    // the player's window is up (the engine's preparation then runs at a lower priority).
    enum class Start { ForOpen, Ahead };
    // Starts the engine; null when it could not be started, with what was tried and why it
    // failed added to `failures`.
    static std::shared_ptr<EngineProcess> start(QStringList& failures, Start why = Start::ForOpen);
    // Closes the socket, which ends the engine; one that has not gone within `exitBound`
    // is killed.
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    enum class Fault { None, NoAnswer, Ended };

    // Sends `request` and returns the answer, waiting for it at most `bound`; nothing when the
    // engine is ended, or ends now (fault() then says why).
    std::optional<QByteArray> call(const QByteArray& request, std::chrono::milliseconds bound);
    // Whether the engine still serves: not ended, and not gone on its own since the last call
    // (an engine that went while nothing asked is ended now, and reported as such).
    bool serving();
    Fault fault() const { return m_fault; }
    pid_t pid() const { return m_pid; }

    static constexpr std::chrono::milliseconds exitBound { 1000 };
    // How long a killed engine is waited for before it is left to be reaped later.
    static constexpr std::chrono::milliseconds reapBound { 500 };

private:
    EngineProcess(pid_t pid, int socket);
    // Kills and reaps the engine; `why` goes into the one warning.
    void end(Fault fault, const char* why);

    pid_t m_pid = -1;
    int m_socket = -1;
    Fault m_fault = Fault::None;
    bool m_reaped = false;
};

} // namespace platform::engine
