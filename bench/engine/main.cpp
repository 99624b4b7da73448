// What the media engine's process costs: its memory at idle after the first open, the round
// trip of one call, and what the protocol adds to a Play command (close, open, the video
// question, position and length, play), beside the same command on GStreamer in-process.
// Plays into a private PulseAudio; prints one figure a line.
#include "backends/engine/MediaEngineClient.h"
#include "backends/gst/GstMediaControl.h"

#include "support/ChildProcesses.h"
#include "support/MediaFiles.h"
#include "support/PrivatePulse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

void figure(const char* name, double value, const char* unit)
{
    std::printf("%-48s %10.1f %s\n", name, value, unit);
    std::fflush(stdout);
}

// A field of /proc/<pid>/smaps_rollup, in kB.
double rollup(qint64 pid, const QByteArray& field)
{
    QFile file(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').constFirst().toDouble();
    }
    return -1;
}

// The Play command as the player runs it on `media`, the earlier medium closed first; the
// microseconds until play() returned.
double playCommand(platform::MediaControl& media, std::unique_ptr<platform::MediaDevice>& device,
    const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    if (device)
        device->close();
    device = media.open(path).device;
    if (!device)
        return -1;
    device->hasVideo();
    if (device->positionMs() == device->lengthMs())
        device->seekToStart();
    device->play();
    return double(clock.nsecsElapsed()) / 1000;
}

// The microseconds each of `calls` position questions took on a playing medium.
std::vector<double> positionCalls(platform::MediaDevice& device, int calls)
{
    std::vector<double> times;
    QElapsedTimer clock;
    for (int call = 0; call < calls; ++call) {
        clock.start();
        device.positionMs();
        times.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    return times;
}

std::vector<double> playCommands(platform::MediaControl& media, const QString& path, int runs)
{
    std::unique_ptr<platform::MediaDevice> device;
    playCommand(media, device, path); // warm-up: the engine or GStreamer starts
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(playCommand(media, device, path));
    if (device)
        device->close();
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    qunsetenv("DISPLAY");
    test::PrivatePulse pulse;
    QTemporaryDir folder;
    const QString wave = folder.filePath(u"ton.wav"_s);
    if (!pulse.isRunning() || !test::writeToneWave(wave, 60'000)) {
        std::fprintf(stderr, "no sound server or no wave: %s\n", qPrintable(pulse.failure()));
        return 1;
    }
    constexpr int runs = 30;
    constexpr int calls = 5000;

    {
        const auto media = platform::createMediaEngineClient();
        QElapsedTimer clock;
        clock.start();
        auto first = media->open(wave);
        figure("first open, the engine's start included", double(clock.nsecsElapsed()) / 1e6, "ms");
        if (!first.device)
            return 1;
        first.device->close();
        first.device.reset();
        const QList<qint64> engines = test::childProcesses(
            QCoreApplication::applicationPid(), platform::engineProgramName());
        if (engines.size() != 1)
            return 1;
        QThread::sleep(2);
        figure("engine idle after the first open: RSS", rollup(engines.constFirst(), "Rss"), "kB");
        figure("engine idle after the first open: PSS", rollup(engines.constFirst(), "Pss"), "kB");

        auto playing = media->open(wave);
        playing.device->play();
        const std::vector<double> trips = positionCalls(*playing.device, calls);
        figure("round trip of one call (position), median", percentile(trips, 0.5), "us");
        figure("round trip of one call (position), 99th percentile", percentile(trips, 0.99), "us");
        playing.device->close();

        const std::vector<double> times = playCommands(*media, wave, runs);
        figure("Play command through the engine, median", percentile(times, 0.5) / 1000, "ms");
    }
    {
        const auto media = platform::createGstMediaControl();
        QElapsedTimer clock;
        clock.start();
        auto playing = media->open(wave);
        figure("first open on GStreamer in-process, its start included",
            double(clock.nsecsElapsed()) / 1e6, "ms");
        playing.device->play();
        const std::vector<double> inProcess = positionCalls(*playing.device, calls);
        figure("the same call on GStreamer in-process, median", percentile(inProcess, 0.5), "us");
        playing.device->close();
        const std::vector<double> times = playCommands(*media, wave, runs);
        figure("Play command on GStreamer in-process, median", percentile(times, 0.5) / 1000, "ms");
    }
    return 0;
}
