// Load runs of the player window on the real services (GStreamer into a private sound
// server, Qt offscreen): a 10,000-item play list; 1,000 Next presses queued within one
// status tick on a list of real files; a one-item list of a zero-length wave that replays
// every half second for minutes; floods: 10,000 Play calls over a private session bus on an
// empty list, the error box held up until every call has its answer, and floods of presses
// on a list of real files with the media in the engine's own process (PressFlood.h). Prints
// one figure a line, "name value unit", for bench/load/run.sh to check against its bounds.
//   ezgivar_load [--minutes N] [--only list|next|loop|flood]
#include "CountingMedia.h"
#include "DriverOptions.h"
#include "Figure.h"
#include "HandlerClock.h"
#include "LivePlayer.h"
#include "PressFlood.h"
#include "ProcessCounts.h"
#include "Slope.h"
#include "support/MediaFiles.h"
#include "support/PrivatePulse.h"
#include "support/PrivateSessionBus.h"

#include "backends/gst/GstMediaControl.h"
#include "backends/gst/JobThread.h"
#include "desktop/MprisService.h"
#include "forms/Unit1.h"
#include "framework/EventGuard.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"
#include "framework/Timer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using bench::CountingMedia;
using bench::figure;
using bench::ProcessCounts;
using platform::gst::JobThread;

namespace {

double msOf(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Watches the process from a thread of its own, so that it sees it while the UI thread is
// busy: the most threads, descriptors and media job threads at any moment.
class PeakWatch
{
public:
    PeakWatch()
        : m_thread([this] {
            while (!m_stop) {
                const ProcessCounts counts = ProcessCounts::now();
                m_threads = std::max(m_threads.load(), counts.threads);
                m_fds = std::max(m_fds.load(), counts.fileDescriptors);
                m_jobs = std::max(m_jobs.load(), JobThread::liveThreads());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    { }
    ~PeakWatch() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int threads() const { return m_threads; }
    int fds() const { return m_fds; }
    int jobs() const { return m_jobs; }

private:
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_threads { 0 };
    std::atomic<int> m_fds { 0 };
    std::atomic<int> m_jobs { 0 };
    std::thread m_thread;
};

void tick()
{
    framework::dispatch([](QObject* sender) { Form1->Timer1Timer(sender); }, Form1->Timer1);
}

void dropItems(const QStringList& paths)
{
    framework::dispatch(
        [&paths](QObject* sender) { Form1->ListBox1DropFiles(sender, paths); }, Form1->ListBox1);
}

void click(framework::TSpeedButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Adds 10,000 items one drop at a time, searches by typing for the last one, removes
// items at the start, the middle and the end, and clears the list.
void playListRun(int items)
{
    test::LivePlayer player;
    const ProcessCounts before = ProcessCounts::now();
    // Only the last item lies in another folder: typing its path passes over the whole list.
    // The typed part is ASCII, as key clicks from code must be.
    QStringList paths;
    for (int index = 0; index < items - 1; ++index)
        paths << u"/muzik/arsiv/şarkı %1.mp3"_s.arg(index, 5, 10, QChar(u'0'));
    paths << u"/muzik/yeni/son şarkı.mp3"_s;

    QElapsedTimer all;
    all.start();
    double slowest = 0;
    for (const QString& path : std::as_const(paths)) {
        QElapsedTimer one;
        one.start();
        dropItems({ path });
        slowest = std::max(slowest, msOf(one));
    }
    figure("list_add_all", msOf(all), "ms");
    figure("list_add_slowest", slowest, "ms");
    figure("list_items", Form1->ListBox1->Count(), "items");

    QElapsedTimer ticking;
    ticking.start();
    tick();
    figure("list_status_tick", msOf(ticking), "ms");

    Form1->ListBox1->SetItemIndex(0);
    // A pause longer than the search's starts a new search.
    QTest::qWait(600);
    const QString typed = u"/muzik/y"_s;
    QElapsedTimer typing;
    typing.start();
    QTest::keyClicks(Form1->ListBox1, typed);
    figure("list_typeahead_per_key", msOf(typing) / typed.size(), "ms");
    figure("list_typeahead_found", Form1->ListBox1->ItemIndex() == items - 1 ? 1 : 0, "");

    double slowestRemove = 0;
    bool removedRight = true;
    for (const char* where : { "start", "middle", "end" }) {
        const int count = Form1->ListBox1->Count();
        const int index = qstrcmp(where, "start") == 0 ? 0
            : qstrcmp(where, "middle") == 0            ? count / 2
                                                       : count - 1;
        const QString doomed = Form1->ListBox1->Item(index);
        Form1->ListBox1->SetItemIndex(index);
        tick();
        QElapsedTimer removing;
        removing.start();
        click(Form1->SpeedButton6);
        slowestRemove = std::max(slowestRemove, msOf(removing));
        removedRight = removedRight && Form1->ListBox1->Count() == count - 1
            && (index >= Form1->ListBox1->Count() || Form1->ListBox1->Item(index) != doomed);
    }
    figure("list_remove_slowest", slowestRemove, "ms");
    figure("list_removed_right", removedRight ? 1 : 0, "");

    QElapsedTimer clearing;
    clearing.start();
    // The clear command shows its message; the watcher answers it within a few milliseconds.
    click(Form1->SpeedButton7);
    figure("list_clear_with_message", msOf(clearing), "ms");
    figure("list_items_after_clear", Form1->ListBox1->Count(), "items");
    tick();
    figure("list_rss_growth", double(ProcessCounts::now().residentKb - before.residentKb), "kB");
    figure("list_error_boxes", player.modals.takeErrors().size(), "");
}

// Waits until no media job thread is left and the thread count has stopped falling.
void settle()
{
    if (!QTest::qWaitFor([] { return JobThread::liveThreads() == 0; }, 30'000))
        std::fprintf(stderr, "media job threads still running after 30 s\n");
    int threads = ProcessCounts::now().threads;
    for (int round = 0; round < 20; ++round) {
        QTest::qWait(250);
        const int now = ProcessCounts::now().threads;
        if (now == threads)
            break;
        threads = now;
    }
}

// 1,000 Next presses queued within one status tick on a list of real files.
void nextRun(const QStringList& files, int presses)
{
    auto* media = new CountingMedia;
    test::LivePlayer player { std::unique_ptr<platform::MediaControl>(media) };
    QStringList items;
    for (int index = 0; index <= presses; ++index)
        items << files.at(index % files.size());
    dropItems(items);
    tick();

    // One play of each kind first (a wave, an MP3, a MIDI file), so that what GStreamer keeps
    // for good, the media layer's kept pipelines among it, exists before the baseline.
    for (const int item : { 0, 4, 7 }) {
        Form1->ListBox1->SetItemIndex(item);
        click(Form1->SpeedButton1);
        QTest::qWait(300);
        click(Form1->SpeedButton2);
    }
    settle();
    const ProcessCounts baseline = ProcessCounts::now();

    Form1->ListBox1->SetItemIndex(0);
    tick();
    click(Form1->SpeedButton1);
    PeakWatch peaks;
    const int opensBefore = media->opens;
    const QPointF centre = QRectF(Form1->SpeedButton8->rect()).center();
    QElapsedTimer posting;
    posting.start();
    for (int press = 0; press < presses; ++press) {
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QCoreApplication::postEvent(Form1->SpeedButton8,
                new QMouseEvent(type, centre, Form1->SpeedButton8->mapToGlobal(centre),
                    Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier));
        }
    }
    figure("next_queueing", msOf(posting), "ms");
    QElapsedTimer handling;
    handling.start();
    const bool reachedEnd = QTest::qWaitFor(
        [presses] { return Form1->ListBox1->ItemIndex() == presses; }, presses * 500);
    const double handledMs = msOf(handling);
    figure("next_reached_last", reachedEnd ? 1 : 0, "");
    figure("next_handling_per_press", handledMs / presses, "ms");
    figure("next_opens_per_press", double(media->opens - opensBefore) / presses, "");
    figure("next_playing_at_the_end",
        Form1->MediaPlayer1->Mode() == framework::MediaMode::Playing ? 1 : 0, "");
    peaks.stop();
    figure("next_peak_media_job_threads", peaks.jobs(), "threads");
    figure("next_peak_threads_over_baseline", peaks.threads() - baseline.threads, "threads");
    figure("next_peak_fds_over_baseline", peaks.fds() - baseline.fileDescriptors, "fds");

    // GLib keeps idle pool threads of the streaming tasks for some seconds before it ends them.
    click(Form1->SpeedButton2);
    QElapsedTimer stopping;
    stopping.start();
    const bool back = QTest::qWaitFor(
        [&baseline] {
            const ProcessCounts now = ProcessCounts::now();
            return JobThread::liveThreads() == 0 && now.threads <= baseline.threads
                && now.fileDescriptors <= baseline.fileDescriptors;
        },
        120'000);
    const ProcessCounts after = ProcessCounts::now();
    figure("next_back_to_baseline", back ? 1 : 0, "");
    figure("next_back_to_baseline_after", msOf(stopping) / 1000, "s");
    figure("next_threads_over_baseline_after_stop", after.threads - baseline.threads, "threads");
    figure("next_fds_over_baseline_after_stop", after.fileDescriptors - baseline.fileDescriptors,
        "fds");
    figure("next_error_boxes", player.modals.takeErrors().size(), "");
}

// A one-item list of a zero-length wave: each status tick finds it at its end and plays
// it again, every half second, for `minutes`.
void loopRun(const QString& zeroWave, int minutes)
{
    auto* media = new CountingMedia;
    test::LivePlayer player { std::unique_ptr<platform::MediaControl>(media) };
    dropItems({ zeroWave });
    tick();
    click(Form1->SpeedButton1);

    // The first minute (or fifth of the run) warms up; the slope is fitted over the rest.
    const qint64 runMs = qint64(minutes) * 60'000;
    const qint64 warmMs = std::min<qint64>(60'000, runMs / 5);
    QList<QPointF> samples; // (minutes, kB)
    int fewestFds = INT_MAX, mostFds = 0, fewestThreads = INT_MAX, mostThreads = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < runMs) {
        QTest::qWait(1000);
        if (clock.elapsed() < warmMs)
            continue;
        const ProcessCounts counts = ProcessCounts::now();
        samples << QPointF(double(clock.elapsed()) / 60'000, double(counts.residentKb));
        fewestFds = std::min(fewestFds, counts.fileDescriptors);
        mostFds = std::max(mostFds, counts.fileDescriptors);
        fewestThreads = std::min(fewestThreads, counts.threads);
        mostThreads = std::max(mostThreads, counts.threads);
    }
    const double runMinutes = double(clock.elapsed()) / 60'000;
    figure("loop_replays_per_minute", media->opens / runMinutes, "replays");

    figure("loop_rss_slope", bench::leastSquaresSlope(samples), "kB/min");
    figure("loop_rss_growth_after_warmup",
        samples.isEmpty() ? 0 : samples.constLast().y() - samples.constFirst().y(), "kB");
    figure("loop_rss_at_end", samples.isEmpty() ? 0 : samples.constLast().y() / 1024, "MB");
    figure("loop_fds_range", mostFds - fewestFds, "fds");
    figure("loop_threads_range", mostThreads - fewestThreads, "threads");
    figure("loop_error_boxes", player.modals.takeErrors().size(), "");
    click(Form1->SpeedButton2);
}

// `calls` Play calls from another connection of a private session bus, all sent at once, on
// an empty list: the first shows the list index error, whose box stays up until every call
// has had its answer; the others are refused. Resident memory before and at the end, the
// time until every call was answered, and the boxes shown.
void busFloodRun(int calls)
{
    test::PrivateSessionBus bus;
    if (!bus.isRunning()) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(bus.failure()));
        return;
    }
    QDBusConnection playerSide = QDBusConnection::connectToBus(bus.address(), u"player"_s);
    QDBusConnection clientSide = QDBusConnection::connectToBus(bus.address(), u"client"_s);
    {
        test::LivePlayer player;
        if (!desktop::MprisService::start(*Form1, playerSide))
            return;
        tick();
        std::vector<QDBusPendingCall> pending;
        pending.reserve(calls);
        const auto allAnswered = [&] {
            return std::all_of(pending.cbegin(), pending.cend(),
                [](const QDBusPendingCall& call) { return call.isFinished(); });
        };
        player.modals.answer = [&](QWidget*) {
            [[maybe_unused]] const bool answered = QTest::qWaitFor(allAnswered, 300'000);
            return false;
        };
        const qint64 before = ProcessCounts::now().residentKb;
        const QDBusMessage play
            = QDBusMessage::createMethodCall(u"org.mpris.MediaPlayer2.ezgivar"_s,
                u"/org/mpris/MediaPlayer2"_s, u"org.mpris.MediaPlayer2.Player"_s, u"Play"_s);
        QElapsedTimer clock;
        clock.start();
        for (int call = 0; call < calls; ++call)
            pending.push_back(clientSide.asyncCall(play));
        const bool answered = QTest::qWaitFor(allAnswered, 300'000);
        figure("flood_bus_answered_all", answered ? 1 : 0, "");
        figure("flood_bus_time_to_answer_all", msOf(clock), "ms");
        figure("flood_bus_rss_growth", ProcessCounts::now().residentKb - before, "kB");
        QTest::qWait(500);
        figure("flood_bus_error_boxes", player.modals.takeErrors().size(), "");
    }
    QDBusConnection::disconnectFromBus(u"player"_s);
    QDBusConnection::disconnectFromBus(u"client"_s);
}

// Real files of the three kinds the player plays, a second each.
QStringList writeRealFiles(const QTemporaryDir& dir)
{
    QStringList files;
    for (int index = 0; index < 4; ++index) {
        const QString wave = dir.filePath(u"ton-%1.wav"_s.arg(index));
        if (test::writeToneWave(wave, 1000))
            files << wave;
    }
    for (int index = 0; index < 3; ++index) {
        const QString mp3 = dir.filePath(u"ton-%1.mp3"_s.arg(index));
        QProcess lame;
        lame.start(u"lame"_s, { u"--quiet"_s, u"-b"_s, u"128"_s, files.constFirst(), mp3 });
        if (lame.waitForFinished(30'000) && lame.exitCode() == 0)
            files << mp3;
    }
    // Two quarter notes at 120 beats a minute.
    const QByteArray track
        = QByteArray::fromHex("00ff510307a120 00c000 00903c64 83603c00 003e64 83603e00 00ff2f00");
    const QByteArray midi = QByteArray("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) + "MTrk"
        + QByteArray(3, '\0') + char(track.size()) + track;
    for (int index = 0; index < 3; ++index) {
        QFile file(dir.filePath(u"ezgi-%1.mid"_s.arg(index)));
        if (file.open(QIODevice::WriteOnly) && file.write(midi) == midi.size())
            files << file.fileName();
    }
    return files;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    bench::HandlerClock application(argc, argv);
    const auto options = bench::DriverOptions::read(application,
        u"How long the zero-length wave replays."_s, 10, u"list, next, loop or flood"_s);

    test::PrivatePulse pulse;
    QTemporaryDir dir;
    if (!pulse.isRunning() || !dir.isValid()) {
        std::fprintf(stderr, "no sound server: %s\n", qPrintable(pulse.failure()));
        return 1;
    }
    if (options.wants(u"list"_s))
        playListRun(10'000);
    const QStringList files = options.wants(u"next"_s) || options.wants(u"flood"_s)
        ? writeRealFiles(dir)
        : QStringList();
    if (options.wants(u"next"_s))
        nextRun(files, 1000);
    if (options.wants(u"loop"_s)) {
        // A header and no samples.
        const QString silence = dir.filePath(u"sessiz.wav"_s);
        test::writeToneWave(silence, 0);
        loopRun(silence, options.minutes);
    }
    if (options.wants(u"flood"_s)) {
        busFloodRun(10'000);
        bench::pressFloodRun(application, files);
    }
    return 0;
}
