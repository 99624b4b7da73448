/*
 * Brings up four child processes in order of dependence, the bus, pipewire, wireplumber and
 * pipewire-pulse, and waits for a sign of readiness from each before going on. The constructor
 * prepares the folders and the environment they share, then leaves the last step to start(), which
 * also serves as the restart after kill(). A step that fails records its reason in m_failure and
 * ends the sequence. Readiness is judged by socket files, by pw-metadata and by what pactl
 * reports, not by the process having started.
 */
#include "PrivatePipeWire.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/prctl.h>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace test {
namespace {
constexpr int StartBoundMs = 10000;

// Ends `process` by its pid, SIGKILL when `signal` does not end it in time.
void end(std::unique_ptr<QProcess>& process, int signal)
{
    // Null means never launched or already ended, so the destructor and kill() may call this in
    // either case.
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        const auto pid = static_cast<pid_t>(process->processId());
        ::kill(pid, signal);
        if (!process->waitForFinished(5000)) {
            ::kill(pid, SIGKILL);
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

bool runs(const std::unique_ptr<QProcess>& process)
{
    return process && process->state() == QProcess::Running;
}

// Waits, within the start bound, until `ready` holds while `process` runs.
bool waitUntil(QProcess& process, const std::function<bool()>& ready)
{
    const QDeadlineTimer deadline(StartBoundMs);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        if (ready())
            return true;
        // Serves as the pause between two tries, and returns early when the process ends, which
        // the loop condition then sees.
        process.waitForFinished(10);
    }
    return false;
}
} // namespace

PrivatePipeWire::PrivatePipeWire()
{
    if (!m_dir.isValid()) {
        m_failure = u"no temporary folder"_s;
        return;
    }
    const QDir dir(m_dir.path());
    for (const QString& folder : { u"runtime"_s, u"home"_s, u"config"_s, u"state"_s })
        dir.mkpath(folder);
    // As a session's runtime folder is.
    QFile::setPermissions(
        m_dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_environment = QProcessEnvironment::systemEnvironment();
    // Takes out what would lead the children to the desktop's own sound servers and displays.
    for (const QString& desktops : { u"PULSE_SERVER"_s, u"PULSE_RUNTIME_PATH"_s,
             u"PIPEWIRE_REMOTE"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s })
        m_environment.remove(desktops);
    m_environment.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
    m_environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"runtime"_s));
    m_environment.insert(u"PIPEWIRE_RUNTIME_DIR"_s, m_dir.filePath(u"runtime"_s));
    m_environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
    m_environment.insert(u"XDG_STATE_HOME"_s, m_dir.filePath(u"state"_s));
    m_environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + m_dir.filePath(u"bus"_s));
    // Set in this process for libpulse clients in the test; m_environment was copied before and
    // stays without PULSE_SERVER.
    qputenv("PULSE_SERVER", serverAddress().toUtf8());

    m_bus = launch(u"dbus-daemon"_s,
        { u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--nosyslog"_s,
            u"--address=unix:path="_s + m_dir.filePath(u"bus"_s) });
    if (!m_bus
        || !waitUntil(*m_bus, [this] { return QFileInfo::exists(m_dir.filePath(u"bus"_s)); })) {
        fail(u"dbus-daemon did not start"_s);
        return;
    }
    m_pipewire = launch(u"pipewire"_s, {});
    if (!m_pipewire || !waitUntil(*m_pipewire, [this] {
            return QFileInfo::exists(m_dir.filePath(u"runtime/pipewire-0"_s));
        })) {
        fail(u"pipewire did not start; see its pipewire.log"_s);
        return;
    }
    if (!startSessionManager())
        return;
    start();
}

PrivatePipeWire::~PrivatePipeWire()
{
    // The reverse of the start order, so that each process ends before those it depends on.
    end(m_pulse, SIGTERM);
    end(m_sessionManager, SIGTERM);
    end(m_pipewire, SIGTERM);
    end(m_bus, SIGTERM);
}

bool PrivatePipeWire::isRunning() const
{
    return runs(m_pulse);
}

QString PrivatePipeWire::serverAddress() const
{
    return u"unix:"_s + m_dir.filePath(u"runtime/pulse/native"_s);
}

qint64 PrivatePipeWire::pid() const
{
    return isRunning() ? m_pulse->processId() : 0;
}

void PrivatePipeWire::kill()
{
    end(m_pulse, SIGKILL);
}

bool PrivatePipeWire::start()
{
    if (isRunning())
        return true;
    // Without the session manager nothing would take up the defaults makeDevices() sets, and its
    // wait could only time out.
    if (!runs(m_sessionManager))
        return fail(u"PipeWire or WirePlumber is not running"_s);
    const QString socket = m_dir.filePath(u"runtime/pulse/native"_s);
    // A socket file left by a killed server would satisfy the wait below at once, before the new
    // server listens.
    QFile::remove(socket);
    m_pulse = launch(u"pipewire-pulse"_s, {});
    if (!m_pulse || !waitUntil(*m_pulse, [&socket] { return QFileInfo::exists(socket); }))
        return fail(u"pipewire-pulse did not start; see its pipewire-pulse.log"_s);
    if (!makeDevices())
        return false;
    m_failure.clear();
    return true;
}

bool PrivatePipeWire::forgetStoredStreamVolumes()
{
    end(m_sessionManager, SIGTERM);
    // Removed only once WirePlumber has ended, since a running one holds the volumes in memory and
    // could write them again.
    QFile::remove(m_dir.filePath(u"state/wireplumber/restore-stream"_s));
    if (!startSessionManager())
        return false;
    // The defaults it kept are set again by its successor; nothing else needs to change.
    return waitUntil(*m_sessionManager, [this] {
        return pactl({ u"get-default-sink"_s }).trimmed() == sinkName()
            && pactl({ u"get-default-source"_s }).trimmed() == sourceName();
    }) || fail(u"WirePlumber started anew did not take the defaults again"_s);
}

std::unique_ptr<QProcess> PrivatePipeWire::launch(
    const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setWorkingDirectory(m_dir.path());
    process->setStandardOutputFile(QProcess::nullDevice());
    // Appended, so the output of an earlier run is still there after a restart.
    process->setStandardErrorFile(m_dir.filePath(program + u".log"_s), QIODevice::Append);
    // Our children, not daemons: a test killed from outside (a time-out) leaves nothing behind.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, arguments);
    // An empty pointer tells the caller that the program could not be started; the caller then
    // records the failure.
    if (!process->waitForStarted(StartBoundMs))
        return {};
    return process;
}

bool PrivatePipeWire::startSessionManager()
{
    m_sessionManager = launch(u"wireplumber"_s, {});
    if (!m_sessionManager)
        return fail(u"wireplumber did not start"_s);
    // Stream volumes reach pipewire-pulse through the metadata WirePlumber makes for them.
    QProcess probe;
    probe.setProcessEnvironment(m_environment);
    // Runs pw-metadata anew each round until the metadata object is there; a started WirePlumber
    // process alone does not show that.
    if (!waitUntil(*m_sessionManager, [&probe] {
            probe.start(u"pw-metadata"_s, { u"-n"_s, u"route-settings"_s });
            return probe.waitForFinished(StartBoundMs)
                && probe.readAllStandardOutput().contains("Found");
        }))
        return fail(u"WirePlumber did not offer its stored stream volumes; see wireplumber.log"_s);
    return true;
}

bool PrivatePipeWire::makeDevices()
{
    const QStringList sink { u"load-module"_s, u"module-null-sink"_s,
        u"sink_name="_s + sinkName() };
    const QStringList source { u"load-module"_s, u"module-null-sink"_s,
        u"media.class=Audio/Source/Virtual"_s, u"sink_name="_s + sourceName(),
        u"channel_map=front-left,front-right"_s };
    // pactl answers a load with the module's index, so an empty text means refused; the source is
    // not tried once the sink has failed.
    if (pactl(sink).isEmpty() || pactl(source).isEmpty())
        return fail(u"pipewire-pulse did not make the null sink and source"_s);
    // WirePlumber takes the defaults pipewire-pulse is told of; its own null sink
    // (module-always-sink's, while there was none) is gone once ours is there.
    pactl({ u"set-default-sink"_s, sinkName() });
    pactl({ u"set-default-source"_s, sourceName() });
    // The short list has one line per sink, so a count of 1 means only the test's own is left.
    // While WirePlumber's null sink is still listed beside it the count is 2 and the wait goes on.
    const bool ready = waitUntil(*m_pulse, [this] {
        return pactl({ u"get-default-sink"_s }).trimmed() == sinkName()
            && pactl({ u"get-default-source"_s }).trimmed() == sourceName()
            && pactl({ u"list"_s, u"short"_s, u"sinks"_s }).count(u'\n') == 1;
    });
    return ready || fail(u"WirePlumber did not take the test's sink and source as defaults"_s);
}

// Gives false so that a caller can record the reason and return in one statement, also at the end
// of an || chain.
bool PrivatePipeWire::fail(const QString& why)
{
    m_failure = why;
    return false;
}

} // namespace test
