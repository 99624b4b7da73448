/*
 * Writes a start-up script once and runs pulseaudio on it as a child process, again whenever
 * start() follows a kill(). The script, the socket and the stored volumes stay in one temporary
 * folder, so a restarted server has the same address and devices. stop() clears both m_daemon and
 * m_pid, and an m_pid above zero is what counts as running.
 */
#include "PrivatePulse.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace test {
PrivatePulse::PrivatePulse()
{
    if (!m_dir.isValid()) {
        m_failure = u"no temporary folder"_s;
        return;
    }
    QDir(m_dir.path()).mkpath(u"runtime"_s);
    QDir(m_dir.path()).mkpath(u"state"_s);
    QFile script(m_dir.filePath(u"default.pa"_s));
    if (!script.open(QIODevice::WriteOnly)) {
        m_failure = u"cannot write the server's start-up script"_s;
        return;
    }
    const QString socket = m_dir.filePath(u"native"_s);
    // arg() fills %2 and %3 wherever they occur, so the default lines name the very devices loaded
    // above them.
    script.write(
        QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                       "load-module module-null-sink sink_name=%2 norewinds=1\n"
                       "load-module module-null-source source_name=%3\n"
                       "load-module module-stream-restore\n"
                       "set-default-sink %2\n"
                       "set-default-source %3\n")
            .arg(socket, sinkName(), sourceName())
            .toUtf8());
    script.close();
    qputenv("PULSE_SERVER", serverAddress().toUtf8());
    start();
}

PrivatePulse::~PrivatePulse()
{
    stop(SIGTERM);
}

QString PrivatePulse::serverAddress() const
{
    return u"unix:"_s + m_dir.filePath(u"native"_s);
}

bool PrivatePulse::start()
{
    if (isRunning())
        return true;
    // A killed server leaves its socket file, which the loop below would take for the new
    // server's.
    QFile::remove(m_dir.filePath(u"native"_s));
    m_daemon = std::make_unique<QProcess>();
    QProcess& daemon = *m_daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_dir.path());
    env.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"runtime"_s));
    env.insert(u"PULSE_RUNTIME_PATH"_s, m_dir.filePath(u"runtime"_s));
    env.insert(u"PULSE_STATE_PATH"_s, m_dir.filePath(u"state"_s));
    // Keeps the server off the session bus of the test's own environment.
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    daemon.setProcessEnvironment(env);
    daemon.setWorkingDirectory(m_dir.path());
    daemon.setStandardOutputFile(QProcess::nullDevice());
    daemon.setStandardErrorFile(QProcess::nullDevice());
    // The server is our child, not a daemon, and ends with us: a test killed from outside
    // (a time-out) leaves no sound server behind.
    daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -n leaves out the installed start-up script and -F names ours. The idle time of -1 keeps the
    // server up with no client connected, and --disallow-exit refuses clients that ask it to end.
    daemon.start(u"pulseaudio"_s,
        { u"-n"_s, u"-F"_s, m_dir.filePath(u"default.pa"_s), u"--daemonize=no"_s,
            u"--exit-idle-time=-1"_s, u"--use-pid-file=no"_s, u"--disallow-exit"_s,
            u"--log-target=file:"_s + m_dir.filePath(u"server.log"_s) });
    if (!daemon.waitForStarted(10000)) {
        m_failure = u"pulseaudio did not start: "_s + daemon.errorString();
        m_daemon.reset();
        return false;
    }
    m_pid = daemon.processId();
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && daemon.state() == QProcess::Running) {
        if (QFileInfo::exists(m_dir.filePath(u"native"_s))) {
            m_failure.clear();
            return true;
        }
        daemon.waitForFinished(10);
    }
    // Chosen before stop(), which destroys the process that `daemon` refers to and with it the
    // state asked here.
    m_failure = daemon.state() == QProcess::Running
        ? u"pulseaudio started but its socket never appeared"_s
        : u"pulseaudio ended at start-up; see its server.log"_s;
    stop(SIGKILL);
    return false;
}

void PrivatePulse::kill()
{
    stop(SIGKILL);
}

void PrivatePulse::stop(int signal)
{
    if (!m_daemon)
        return;
    // Signals go out only while the child has not been reaped, since its pid may belong to another
    // process afterwards.
    if (m_daemon->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_pid), signal);
        if (!m_daemon->waitForFinished(5000)) {
            ::kill(static_cast<pid_t>(m_pid), SIGKILL);
            m_daemon->waitForFinished(5000);
        }
    }
    m_daemon.reset();
    m_pid = 0;
}

bool PrivatePulse::forgetStoredStreamVolumes()
{
    // The module keeps its table in a database file of the state folder, read as it loads.
    pactl({ u"unload-module"_s, u"module-stream-restore"_s });
    QDir state(m_dir.filePath(u"state"_s));
    // Deleted between unload and load, so that the module neither writes its old table back nor
    // reads it again.
    for (const QString& database : state.entryList({ u"*stream-volumes*"_s }, QDir::Files))
        state.remove(database);
    return !pactl({ u"load-module"_s, u"module-stream-restore"_s }).isEmpty();
}

} // namespace test
