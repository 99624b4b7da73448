#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace test {

// A sound server of the test's own: a PulseAudio server on a private socket with one null
// sink, its monitor, one null source and stream-restore. Started by the constructor as a
// child that dies with this process, stopped by its pid in the destructor; the process
// environment points libpulse at it.
class PrivatePulse
{
public:
    PrivatePulse();
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    bool isRunning() const { return m_pid > 0; }
    // Why the daemon could not be started; empty when it runs.
    QString failure() const { return m_failure; }
    // The value for PULSE_SERVER.
    QString serverAddress() const;
    static QString sinkName() { return QStringLiteral("ezgivar_test_sink"); }
    static QString sourceName() { return QStringLiteral("ezgivar_test_source"); }
    qint64 pid() const { return m_pid; }

    // Ends the daemon (as if it crashed, SIGKILL) and waits until it is gone.
    void kill();
    // Starts the daemon again on the same socket after kill().
    bool start();

    // Runs pactl against this server; returns its standard output, or an empty text on
    // failure.
    QString pactl(const QStringList& arguments) const;
    // Whether a stream of the program `binary` (of any program when empty) plays into the
    // server.
    bool hasStreamOf(const QString& binary = {}) const;

private:
    void stop(int signal);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
    qint64 m_pid = 0;
    QString m_failure;
};

} // namespace test
