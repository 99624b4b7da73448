#include "ProcessCounts.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace bench {
namespace {
int entries(const QString& folder)
{
    return int(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

qint64 readResidentKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
}
} // namespace

ProcessCounts ProcessCounts::now()
{
    // Listing /proc/self/fd opens one descriptor of its own while it reads.
    const struct mallinfo2 heap = mallinfo2();
    return { entries(u"/proc/self/fd"_s) - 1, entries(u"/proc/self/task"_s), readResidentKb(),
        qint64((heap.uordblks + heap.hblkhd) / 1024) };
}

} // namespace bench
