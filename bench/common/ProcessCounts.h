#pragma once

#include <QtGlobal>

namespace bench {

// What a process holds right now, as /proc tells it.
struct ProcessCounts
{
    int fileDescriptors = 0;
    int threads = 0;
    qint64 residentKb = 0;
    // What the program holds on the C heap, all arenas and large blocks together: unlike
    // the resident size, it does not grow with the heap's fragmentation. This process only.
    qint64 heapInUseKb = 0;

    static ProcessCounts now();
    // Another process of the same user, the media engine's; its heap is not known here.
    // All zero once it has gone.
    static ProcessCounts of(qint64 pid);
};

} // namespace bench
