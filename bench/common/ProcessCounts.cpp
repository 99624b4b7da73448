/*
 * Counts the entries of a process's /proc folders for its descriptors and threads, and takes its
 * resident size from the status file.
 */
#include "ProcessCounts.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace bench {
namespace {
int entries(const QString& folder)
{
    // Without System, QDir leaves out links with no existing target, such as the descriptors of
    // sockets and pipes.
    return int(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

qint64 readResidentKb(const QString& process)
{
    QFile status(process + u"/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmRSS:   5120 kB" gives 5120.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}
} // namespace

ProcessCounts ProcessCounts::now()
{
    // Listing /proc/self/fd opens one descriptor of its own while it reads.
    const struct mallinfo2 heap = mallinfo2();
    // uordblks leaves out the blocks malloc maps on their own; hblkhd adds them.
    return { entries(u"/proc/self/fd"_s) - 1, entries(u"/proc/self/task"_s),
        readResidentKb(u"/proc/self"_s), qint64((heap.uordblks + heap.hblkhd) / 1024) };
}

ProcessCounts ProcessCounts::of(qint64 pid)
{
    const QString process = u"/proc/%1"_s.arg(pid);
    return { entries(process + u"/fd"_s), entries(process + u"/task"_s), readResidentKb(process),
        0 };
}

} // namespace bench
