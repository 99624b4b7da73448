#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace test {

// The processes named `name` (as /proc shows a command's name) whose parent is `parent`,
// zombies included.
QList<qint64> childProcesses(qint64 parent, const QString& name);
// Whether `pid` is still a process, if only a zombie that no one has reaped.
bool processExists(qint64 pid);
// Whether `pid` is a process that has not ended (a zombie has).
bool processRuns(qint64 pid);
// Whether the child `pid` of this process has ended with all its threads, so that it can be
// reaped; it is left to be reaped by its owner.
bool childEnded(qint64 pid);
// Whether `pid` is a process stopped by a signal.
bool processStopped(qint64 pid);
// The threads of this process.
int ownThreads();

} // namespace test
