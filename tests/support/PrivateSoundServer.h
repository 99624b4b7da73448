#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace test {

// A sound server of the test's own on a private socket, with one null sink (and its monitor)
// and one source of its own, both the defaults, and stored stream volumes. Started by the
// constructor of a kind below, as children that die with this process, stopped by their
// pids in the destructor; the process environment points libpulse at it (PULSE_SERVER).
class PrivateSoundServer
{
public:
    enum class Kind { PulseAudio, PipeWire };

    virtual ~PrivateSoundServer() = default;
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    virtual Kind kind() const = 0;
    virtual bool isRunning() const = 0;
    // Why the server could not be started; empty when it runs.
    virtual QString failure() const = 0;
    // The value for PULSE_SERVER.
    virtual QString serverAddress() const = 0;
    static QString sinkName() { return QStringLiteral("ezgivar_test_sink"); }
    static QString sourceName() { return QStringLiteral("ezgivar_test_source"); }
    // The process that answers PULSE_SERVER: pulseaudio, or pipewire-pulse.
    virtual qint64 pid() const = 0;

    // Ends that process (as if it crashed, SIGKILL) and waits until it is gone.
    virtual void kill() = 0;
    // Starts it again on the same socket after kill(), with the sink and source of the start.
    virtual bool start() = 0;
    // Forgets every stream volume the server stored; false when that failed.
    virtual bool forgetStoredStreamVolumes() = 0;

    // Runs pactl against this server; returns its standard output, or an empty text on
    // failure.
    QString pactl(const QStringList& arguments) const;
    // Whether a stream of the program `binary` (of any program when empty) plays into the
    // server.
    bool hasStreamOf(const QString& binary = {}) const;

protected:
    PrivateSoundServer() = default;
};

// The server named by EZGIVAR_TEST_SOUND_SERVER: "pipewire" for PipeWire with WirePlumber
// and pipewire-pulse, PulseAudio when unset or anything else.
std::unique_ptr<PrivateSoundServer> startPrivateSoundServer();

// The name of a server's kind, for messages.
QString nameOf(PrivateSoundServer::Kind kind);

} // namespace test
