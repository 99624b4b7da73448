// What each open leaves behind in the media engine: the engine's memory after rounds of
// opens, each medium played for a moment and closed as Play and Next do, WAV, MP3 and MIDI
// in turn, and the time of each kind's Play command (close, open, play) through the engine.
// Plays into a private PulseAudio; prints one figure a line.
#include "backends/engine/MediaEngineClient.h"

#include "support/ChildProcesses.h"
#include "support/MediaFiles.h"
#include "support/MidiBytes.h"
#include "support/PrivatePulse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void figure(const QString& name, double value, const char* unit)
{
    std::printf("%-48s %10.1f %s\n", qPrintable(name), value, unit);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values.at(values.size() / 2);
}

// The engine's resident memory, in kB.
double residentKb(qint64 pid)
{
    QFile file(u"/proc/%1/smaps_rollup"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').constFirst().toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    qunsetenv("DISPLAY");
    test::PrivatePulse pulse;
    test::MediaFiles files;
    const QString wave = files.writeWave(u"ton.wav"_s, 3000);
    const QString mp3 = files.encodeMp3(u"ton.mp3"_s, wave, { u"-b"_s, u"192"_s });
    const QString midi = files.writeBytes(u"ezgi.mid"_s, test::tuneOfQuarterNotes(6));
    if (!pulse.isRunning() || !files.failure().isEmpty()) {
        std::fprintf(stderr, "no sound server or no files: %s %s\n", qPrintable(pulse.failure()),
            qPrintable(files.failure()));
        return 1;
    }
    const std::vector<std::pair<QString, QString>> kinds { { u"wav"_s, wave }, { u"mp3"_s, mp3 },
        { u"mid"_s, midi } };
    constexpr int rounds = 300; // of the three kinds each
    constexpr int sampleEvery = 50;

    const auto media = platform::createMediaEngineClient();
    std::unique_ptr<platform::MediaDevice> device;
    std::map<QString, std::vector<double>> playMs;
    qint64 engine = 0;
    double firstKb = -1;
    for (int round = 0; round <= rounds; ++round) {
        for (const auto& [kind, path] : kinds) {
            QElapsedTimer clock;
            clock.start();
            if (device)
                device->close();
            device = media->open(path).device;
            if (!device || !device->play())
                return 1;
            if (round > 0)
                playMs[kind].push_back(double(clock.nsecsElapsed()) / 1e6);
            QThread::msleep(20);
        }
        if (engine == 0) {
            const QList<qint64> engines = test::childProcesses(
                QCoreApplication::applicationPid(), platform::engineProgramName());
            if (engines.size() != 1)
                return 1;
            engine = engines.constFirst();
        }
        if (round == 1)
            firstKb = residentKb(engine);
        if (round > 0 && round % sampleEvery == 0)
            figure(u"engine RSS after %1 opens"_s.arg(3 * round), residentKb(engine), "kB");
    }
    device->close();
    figure(u"engine RSS growth per open after the first round"_s,
        (residentKb(engine) - firstKb) * 1024 / (3 * (rounds - 1)), "bytes");
    for (const auto& [kind, times] : playMs)
        figure(u"Play command through the engine, %1, median"_s.arg(kind), median(times), "ms");

    // Next as the player's benchmark presses it: from a paused item onto the next kind,
    // the close of the item before and the open and play of the next timed apart, the kinds
    // in its order (a WAV after an MP3, a MIDI file after a WAV, an MP3 after a MIDI file).
    const std::vector<std::pair<QString, QString>> nextOrder { kinds.at(0), kinds.at(2),
        kinds.at(1) };
    constexpr int nextRounds = 20;
    std::map<QString, std::vector<double>> closeMs;
    std::map<QString, std::vector<double>> openMs;
    device.reset();
    for (int round = 0; round < nextRounds; ++round) {
        for (const auto& [kind, path] : nextOrder) {
            QElapsedTimer clock;
            clock.start();
            if (device)
                device->close();
            closeMs[kind].push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            device = media->open(path).device;
            if (!device || !device->play())
                return 1;
            openMs[kind].push_back(double(clock.nsecsElapsed()) / 1e6);
            QThread::msleep(300);
            if (!device->pause())
                return 1;
            QThread::msleep(100);
        }
    }
    device->close();
    for (const auto& [kind, times] : openMs) {
        figure(u"Next from paused onto %1: the close before, median"_s.arg(kind),
            median(closeMs[kind]), "ms");
        figure(u"Next from paused onto %1: open and play, median"_s.arg(kind), median(times), "ms");
    }
    return 0;
}
