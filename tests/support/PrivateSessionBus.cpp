/*
 * Starts a dbus-daemon that forks away from this process, and keeps only the address and pid it
 * printed. Both are set after all checks have passed, so a pid of zero means no bus, and the
 * destructor then does nothing.
 */
#include "PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

using namespace Qt::StringLiterals;

namespace test {
namespace {

bool processExists(qint64 pid)
{
    // Signal 0 is not delivered; it only tests whether the pid can be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    QProcess daemon;
    // The forked daemon prints its address and then its pid, one a line, and the starting
    // process ends.
    daemon.start(u"dbus-daemon"_s,
        { u"--session"_s, u"--fork"_s, u"--nopidfile"_s, u"--print-address=1"_s,
            u"--print-pid=1"_s });
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) {
        m_failure = u"dbus-daemon did not start: "_s + daemon.errorString() + u' '
            + QString::fromLocal8Bit(daemon.readAllStandardError());
        return;
    }
    const QStringList lines
        = QString::fromLocal8Bit(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    bool isNumber = false;
    const qint64 pid = lines.size() == 2 ? lines.at(1).trimmed().toLongLong(&isNumber) : 0;
    // A pid of 0 or below would make kill() address process groups.
    if (!isNumber || pid <= 0) {
        m_failure = u"dbus-daemon printed no address and pid: "_s + lines.join(u'|');
        return;
    }
    m_address = lines.at(0).trimmed();
    m_pid = pid;
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (!isRunning())
        return;
    ::kill(static_cast<pid_t>(m_pid), SIGTERM);
    const QDeadlineTimer deadline(5000);
    // The forked daemon is not the process QProcess started, so its end is found by polling.
    while (processExists(m_pid) && !deadline.hasExpired())
        QThread::msleep(5);
    if (processExists(m_pid))
        ::kill(static_cast<pid_t>(m_pid), SIGKILL);
}

} // namespace test
