#pragma once

#include <QtGlobal>

namespace bench {

// What this process holds right now, as /proc tells it.
struct ProcessCounts
{
    int fileDescriptors = 0;
    int threads = 0;
    qint64 residentKb = 0;

    static ProcessCounts now();
};

} // namespace bench
