// The soak: the player window on the real services (GStreamer into a private sound server,
// Qt offscreen) for hours, in four phases: ticks with nothing playing, a long track
// playing, a one-item list of a zero-length wave that replays every half second, and a list
// of one-second WAV, MP3 and MIDI files that the status tick advances through. The idle and
// advance phases play through the media engine's process, as the shipped player does, and
// sample that process too; the other two run GStreamer in the driver's process. Each phase
// crosses two midnights of a clock moved ahead and changes the locale halfway; every status
// line is checked. Prints one figure a line, "name value unit", for bench/soak/run.sh to
// check against its bounds.
//   ezgivar_soak [--minutes N] [--only idle|long|loop|advance]
#include "CountingMedia.h"
#include "DriverOptions.h"
#include "Figure.h"
#include "LivePlayer.h"
#include "Phase.h"
#include "ShiftedClock.h"
#include "StatusLineCheck.h"
#include "SwitchableRegionalSettings.h"
#include "support/ChildProcesses.h"
#include "support/MediaFiles.h"
#include "support/MidiBytes.h"
#include "support/PrivatePulse.h"

#include "backends/engine/MediaEngineClient.h"

#include "forms/Unit1.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <set>

using namespace Qt::StringLiterals;
using bench::figure;

namespace {

const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
const QLocale american(QLocale::English, QLocale::UnitedStates);

// The two midnights a phase crosses, and the locales before and after its halfway change.
struct Calendar
{
    QDate firstMidnight;
    QDate secondMidnight;
    QLocale before;
    QLocale after;
};

QDateTime halfAMinuteBefore(QDate midnight)
{
    return QDateTime(midnight, QTime(0, 0)).addSecs(-30);
}

enum class Media { InProcess, Engine };

// The media engine's process of this driver's that runs now, if any, and the ones seen.
class EngineWatch
{
public:
    explicit EngineWatch(const QString& phase)
        : m_phase(phase)
        , m_record(phase + u"_engine"_s, false)
    { }

    void sample(double minutes)
    {
        const QList<qint64> engines = test::childProcesses(
            QCoreApplication::applicationPid(), platform::engineProgramName());
        for (const qint64 pid : engines) {
            if (!test::processRuns(pid))
                continue;
            m_seen.insert(pid);
            m_record.sample(minutes, bench::ProcessCounts::of(pid));
            return;
        }
        ++m_absent;
    }

    void print() const
    {
        m_record.print();
        // One engine the whole phase: a restarted one would hide what the first one held.
        figure((m_phase + u"_engine_processes"_s).toUtf8().constData(), double(m_seen.size()), "");
        figure((m_phase + u"_engine_absent_samples"_s).toUtf8().constData(), m_absent, "");
    }

private:
    QString m_phase;
    bench::PhaseRecord m_record;
    std::set<qint64> m_seen;
    int m_absent = 0;
};

// Runs one phase for `minutes`: `start` sets the player going once it stands; then the
// process (and the media engine's, when the phase plays through it) is sampled every ten
// seconds after the warm-up, and the figures are printed. `finish` prints the phase's own
// figures while the player still stands.
void runPhase(const QString& name, int minutes, Media through, const Calendar& calendar,
    const std::function<void(bench::CountingMedia&)>& start,
    const std::function<void(bench::CountingMedia&, double minutes)>& finish)
{
    auto* media = through == Media::Engine
        ? new bench::CountingMedia(platform::createMediaEngineClient())
        : new bench::CountingMedia;
    auto* clock = new bench::ShiftedClock;
    auto* regional = new bench::SwitchableRegionalSettings(calendar.before);
    clock->moveTo(halfAMinuteBefore(calendar.firstMidnight));
    test::LivePlayer player { std::unique_ptr<platform::MediaControl>(media),
        std::unique_ptr<platform::Clock>(clock),
        std::unique_ptr<platform::RegionalSettings>(regional) };
    bench::StatusLineCheck statusLine(*clock, *regional);
    start(*media);
    player.stalls.reset();

    const qint64 runMs = qint64(minutes) * 60'000;
    const qint64 warmMs = std::min<qint64>(5 * 60'000, runMs / 5);
    bench::PhaseRecord record(name);
    EngineWatch engine(name);
    bool changed = false;
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 nextSampleMs = warmMs;
    while (elapsed.elapsed() < runMs) {
        QTest::qWait(1000);
        if (!changed && elapsed.elapsed() >= runMs / 2) {
            regional->switchTo(calendar.after);
            // As a change of the locale reaches a window: a LocaleChange event.
            Form1->setLocale(calendar.after);
            clock->moveTo(halfAMinuteBefore(calendar.secondMidnight));
            changed = true;
        }
        if (elapsed.elapsed() >= nextSampleMs) {
            const double at = double(elapsed.elapsed()) / 60'000;
            record.sample(at, bench::ProcessCounts::now());
            if (through == Media::Engine)
                engine.sample(at);
            nextSampleMs += 10'000;
        }
    }
    const double ranMinutes = double(elapsed.elapsed()) / 60'000;
    record.print();
    if (through == Media::Engine)
        engine.print();
    const auto named
        = [&name](const char* what) { return (name + u'_' + QLatin1StringView(what)).toUtf8(); };
    figure(named("status_checks").constData(), double(statusLine.checks()), "");
    figure(named("status_mismatches").constData(), double(statusLine.mismatches()), "");
    if (statusLine.mismatches() > 0)
        std::fprintf(stderr, "%s: status line %s\n", qPrintable(name),
            qPrintable(statusLine.firstMismatch()));
    figure(named("status_midnights").constData(), statusLine.midnights(), "");
    figure(named("longest_ui_stall").constData(), double(player.stalls.longestStallMs()), "ms");
    const QStringList errors = player.modals.takeErrors();
    for (const QString& error : errors)
        std::fprintf(stderr, "%s: error box \"%s\"\n", qPrintable(name), qPrintable(error));
    figure(named("error_boxes").constData(), double(errors.size()), "");
    finish(*media, ranMinutes);
    test::LivePlayer::click(Form1->SpeedButton2);
}

void addAndSettle(const QStringList& paths)
{
    if (!test::LivePlayer::addItems(paths))
        std::fprintf(stderr, "the play list did not take %s\n", qPrintable(paths.join(u", "_s)));
}

// A long track of `minutes`: MP3 when lame is there to make one, else the wave itself.
QString writeLongTrack(const QTemporaryDir& dir, int minutes)
{
    const QString wave = dir.filePath(u"uzun.wav"_s);
    if (!test::writeToneWave(wave, minutes * 60'000))
        return {};
    const QString mp3 = dir.filePath(u"uzun.mp3"_s);
    QProcess lame;
    lame.start(u"lame"_s, { u"--quiet"_s, u"-b"_s, u"128"_s, wave, mp3 });
    if (!lame.waitForFinished(600'000) || lame.exitCode() != 0)
        return wave;
    QFile::remove(wave);
    return mp3;
}

// The play list of the advance phase: a second each of a wave, an MP3 and a MIDI tune, made
// as the tests make them; empty when one could not be made.
QStringList writeShortTracks(test::MediaFiles& files)
{
    const QString wave = files.writeSoxTone(u"kisa.wav"_s, 1000, 2, { u"-b"_s, u"16"_s });
    const QString mp3 = files.encodeMp3(u"kisa.mp3"_s, wave, { u"-b"_s, u"128"_s });
    // Two quarter notes at 120 beats a minute.
    const QString midi = files.writeBytes(u"kisa.mid"_s, test::tuneOfQuarterNotes(2));
    if (!files.failure().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(files.failure()));
        return {};
    }
    return { wave, mp3, midi };
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    QApplication application(argc, argv);
    const auto options = bench::DriverOptions::read(
        application, u"How long each phase runs."_s, 60, u"idle, long, loop or advance"_s);
    // Two midnights, half a minute after the start and after the halfway change, need two.
    const int minutes = std::max(2, options.minutes);

    test::PrivatePulse pulse;
    QTemporaryDir dir;
    if (!pulse.isRunning() || !dir.isValid()) {
        std::fprintf(stderr, "no sound server: %s\n", qPrintable(pulse.failure()));
        return 1;
    }
    // The idle phase lists the long track too, without playing it.
    const bool needsLongTrack = options.wants(u"idle"_s) || options.wants(u"long"_s);
    const QString longTrack = needsLongTrack ? writeLongTrack(dir, minutes + 2) : QString();
    const QString silence = dir.filePath(u"sessiz.wav"_s);
    if ((needsLongTrack && longTrack.isEmpty()) || !test::writeToneWave(silence, 0)) {
        std::fprintf(stderr, "could not write the media files\n");
        return 1;
    }

    test::MediaFiles shortFiles;
    const QStringList shortTracks
        = options.wants(u"advance"_s) ? writeShortTracks(shortFiles) : QStringList();
    if (options.wants(u"advance"_s) && shortTracks.isEmpty())
        return 1;

    // A year's end, a leap day and the end of a February, each midnight in both locales.
    if (options.wants(u"idle"_s)) {
        runPhase(
            u"idle"_s, minutes, Media::Engine,
            { QDate(2027, 1, 1), QDate(2027, 3, 1), turkish, american },
            [&](bench::CountingMedia&) {
                // Played and stopped once, so that the engine runs, idle, as it does in a
                // player that has played.
                addAndSettle({ longTrack });
                test::LivePlayer::click(Form1->SpeedButton1);
                QTest::qWait(2000);
                test::LivePlayer::click(Form1->SpeedButton2);
            },
            [](bench::CountingMedia& media, double) { figure("idle_opens", media.opens, ""); });
    }
    if (options.wants(u"long"_s)) {
        QElapsedTimer playing;
        runPhase(
            u"long"_s, minutes, Media::InProcess,
            { QDate(2028, 2, 29), QDate(2028, 1, 1), american, turkish },
            [&](bench::CountingMedia&) {
                addAndSettle({ longTrack });
                test::LivePlayer::click(Form1->SpeedButton1);
                playing.start();
            },
            [&](bench::CountingMedia& media, double) {
                figure("long_opens", media.opens, "");
                figure("long_still_playing",
                    Form1->MediaPlayer1->Mode() == framework::MediaMode::Playing ? 1 : 0, "");
                // The track's position against the time it has played: sound that stalls or
                // drifts shows here.
                figure("long_position_lag",
                    double(playing.elapsed() - Form1->MediaPlayer1->Position()) / 1000, "s");
            });
    }
    if (options.wants(u"loop"_s)) {
        runPhase(
            u"loop"_s, minutes, Media::InProcess,
            { QDate(2027, 3, 1), QDate(2029, 1, 1), turkish, american },
            [&](bench::CountingMedia&) {
                addAndSettle({ silence });
                test::LivePlayer::click(Form1->SpeedButton1);
            },
            [](bench::CountingMedia& media, double ranMinutes) {
                figure("loop_replays_per_minute", media.opens / ranMinutes, "replays");
            });
    }
    if (options.wants(u"advance"_s)) {
        runPhase(
            u"advance"_s, minutes, Media::Engine,
            { QDate(2028, 1, 1), QDate(2027, 3, 1), american, turkish },
            [&](bench::CountingMedia&) {
                addAndSettle(shortTracks);
                test::LivePlayer::select(0);
                test::LivePlayer::click(Form1->SpeedButton1);
            },
            [](bench::CountingMedia& media, double ranMinutes) {
                figure("advance_opens_per_minute", media.opens / ranMinutes, "opens");
            });
    }
    return 0;
}
