// libFuzzer target: any bytes as a file, scanned for its length as a medium without one is
// (LengthScan: GStreamer's parsers picked for the file, kept to it by the media guard).
// The scan ends within its bound and leaves no job behind; a file GStreamer types as a
// reference to sound elsewhere or as a still picture never gets a length, as the guard
// refuses it before any data reaches its parser.
#include "backends/gst/JobThread.h"
#include "backends/gst/LengthScan.h"
#include "backends/gst/MediumGuard.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <gst/base/gsttypefindhelper.h>
#include <gst/gst.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Short, as most scans take a few milliseconds: a file that keeps the parsers busy to the
// bound (a reference refused inside the parsers ends the scan only there) costs no more.
constexpr std::chrono::milliseconds ScanBound = 500ms;
// What the scan may take beyond its bound: handing the answer back, on a loaded machine.
constexpr qint64 MarginMs = 1000;
// Threads GStreamer may keep for later (its task pools); more mean scans stuck for good.
constexpr qint64 JobEndMs = 2000;
constexpr int SpareThreads = 64;
constexpr qint64 IdleThreadsEndMs = 60'000;

QString scratchFile;
int threadsAtStart = 0;

int threadsNow()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0)
            return std::atoi(line.c_str() + 8);
    }
    return 0;
}

// A scan's job ends soon after the scan has answered, its pipeline down.
bool jobsEnd(int jobsBefore)
{
    QElapsedTimer waited;
    waited.start();
    while (platform::gst::JobThread::liveThreads() > jobsBefore) {
        if (waited.elapsed() > JobEndMs)
            return false;
        ::usleep(10'000);
    }
    return true;
}

// Idle threads of GStreamer's pools end on their own after a while; a scan's thread that is
// stuck does not.
bool threadsSettle()
{
    QElapsedTimer waited;
    waited.start();
    while (threadsNow() > threadsAtStart + SpareThreads) {
        if (waited.elapsed() > IdleThreadsEndMs)
            return false;
        ::usleep(100'000);
    }
    return true;
}

// What GStreamer's type finders make of the whole file, as the scan's type finder sees it.
QByteArray typeOf(const std::uint8_t* data, std::size_t size)
{
    GstCaps* caps = gst_type_find_helper_for_data(nullptr, data, size, nullptr);
    if (caps == nullptr)
        return {};
    const QByteArray name = gst_caps_get_size(caps) > 0
        ? QByteArray(gst_structure_get_name(gst_caps_get_structure(caps, 0)))
        : QByteArray();
    gst_caps_unref(caps);
    return name;
}

bool refusedOnSight(const QByteArray& type)
{
    return platform::gst::refusalOfType(type.constData()).has_value();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gst_init(nullptr, nullptr);
    scratchFile = QDir::tempPath() + QStringLiteral("/ezgivar-fuzz-medium-%1").arg(::getpid());
    threadsAtStart = threadsNow();
    std::atexit([] { QFile::remove(scratchFile); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(scratchFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(scratchFile));
            std::abort();
        }
    }
    const int jobsBefore = platform::gst::JobThread::liveThreads();
    QElapsedTimer timer;
    timer.start();
    const std::optional<qint64> lengthMs = platform::gst::scanLengthMs(scratchFile, ScanBound);
    const qint64 tookMs = timer.elapsed();
    if (tookMs > ScanBound.count() + 200 + MarginMs) {
        std::fprintf(stderr, "the scan took %lld ms, bound %lld ms\n", qint64(tookMs),
            qint64(ScanBound.count()));
        std::abort();
    }
    if (!jobsEnd(jobsBefore)) {
        std::fprintf(stderr, "the scan's job is still running %lld ms after its bound\n", JobEndMs);
        std::abort();
    }
    if (!threadsSettle()) {
        std::fprintf(
            stderr, "threads piling up: %d, %d at the start\n", threadsNow(), threadsAtStart);
        std::abort();
    }
    if (lengthMs) {
        const QByteArray type = typeOf(data, size);
        if (refusedOnSight(type)) {
            std::fprintf(stderr, "a file typed %s got a length: %lld ms\n", type.constData(),
                qint64(*lengthMs));
            std::abort();
        }
    }
    return 0;
}
