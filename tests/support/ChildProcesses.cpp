/*
 * Answers questions about processes by reading /proc afresh on each call, except for childEnded,
 * which asks the kernel through waitid. Since a process can vanish between two steps, a stat file
 * that won't open counts as no process rather than as an error.
 */
#include "ChildProcesses.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>

using namespace Qt::StringLiterals;

namespace test {

QList<qint64> childProcesses(qint64 parent, const QString& name)
{
    QList<qint64> found;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may itself hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // Two past the last parenthesis skips ") ", so in "7 (a b) S 1 ..." index 0 is the state S
        // and index 1 is the parent, 1.
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == parent
            && QString::fromUtf8(line.mid(open + 1, close - open - 1)) == name)
            found << pid;
    }
    return found;
}

bool processExists(qint64 pid)
{
    return QFile::exists(u"/proc/%1/stat"_s.arg(pid));
}

namespace {

// The state letter /proc gives the process `pid` (R, S, T, Z…); empty when there is none.
QByteArray processState(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 ? line.mid(close + 2, 1) : QByteArray();
}

} // namespace

bool processRuns(qint64 pid)
{
    const QByteArray state = processState(pid);
    return !state.isEmpty() && state != "Z";
}

bool childEnded(qint64 pid)
{
    // With WNOHANG, waitid also returns 0 while the child still runs; info starts zeroed, so
    // si_pid tells the two cases apart. WNOWAIT leaves the zombie for a later wait.
    siginfo_t info {};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == pid;
}

bool processStopped(qint64 pid)
{
    return processState(pid) == "T";
}

int ownThreads()
{
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace test
