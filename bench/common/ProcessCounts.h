#pragma once

#include <QtGlobal>

namespace bench {

// What this process holds right now, as /proc tells it.
struct ProcessCounts
{
    int fileDescriptors = 0;
    int threads = 0;
    qint64 residentKb = 0;
    // What the program holds on the C heap, all arenas and large blocks together: unlike
    // the resident size, it does not grow with the heap's fragmentation.
    qint64 heapInUseKb = 0;

    static ProcessCounts now();
};

} // namespace bench
