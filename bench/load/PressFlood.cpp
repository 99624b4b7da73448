#include "PressFlood.h"

#include "CountingMedia.h"
#include "Figure.h"
#include "HandlerClock.h"
#include "LivePlayer.h"
#include "ProcessCounts.h"
#include "support/ChildProcesses.h"

#include "backends/engine/MediaEngineClient.h"
#include "forms/Unit1.h"
#include "framework/SpeedButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace bench {
namespace {
using Clock = std::chrono::steady_clock;

void figure(const QByteArray& name, double value, const char* unit)
{
    bench::figure(name.constData(), value, unit);
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A user's click on `button` for every event posted to it: the window system's events are
// queued as they come and each is delivered as a press and a release. The mouse events are
// made here, on the UI thread, since Qt keeps the pointer's state in them as they are made.
class ClickRelay final : public QObject
{
public:
    static constexpr QEvent::Type click = QEvent::User;

    explicit ClickRelay(QWidget* button)
        : m_button(button)
    { }
    bool event(QEvent* event) override
    {
        if (event->type() != click)
            return QObject::event(event);
        const QPointF centre = QRectF(m_button->rect()).center();
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent mouse(type, centre, m_button->mapToGlobal(centre), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_button, &mouse);
        }
        return true;
    }

private:
    QWidget* m_button;
};

// Stamps the moment a posted event reaches it: queued behind the last click of a flood, it
// is delivered once the window has handled every click and answers again.
class Probe final : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_reachedAt = Clock::now();
        m_reached = true;
        return true;
    }
    bool reached() const { return m_reached; }
    Clock::time_point reachedAt() const { return m_reachedAt; }

private:
    bool m_reached = false;
    Clock::time_point m_reachedAt;
};

struct FloodAnswer
{
    bool answered = false;
    double afterLastPressMs = 0;
};

// Queues `presses` clicks of `button` evenly over `spread` from a thread of its own, then a
// probe; waits until the probe has been delivered, at most `bound`.
FloodAnswer pressFlood(
    QWidget* button, int presses, std::chrono::milliseconds spread, std::chrono::milliseconds bound)
{
    ClickRelay relay(button);
    Probe probe;
    std::atomic<Clock::rep> lastPress { 0 };
    std::thread poster([&] {
        const Clock::time_point start = Clock::now();
        for (int press = 0; press < presses; ++press) {
            std::this_thread::sleep_until(start + spread * press / presses);
            QCoreApplication::postEvent(&relay, new QEvent(ClickRelay::click));
        }
        lastPress = Clock::now().time_since_epoch().count();
        QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
    });
    const bool answered = QTest::qWaitFor([&probe] { return probe.reached(); }, int(bound.count()));
    poster.join();
    const Clock::time_point last { Clock::duration(lastPress.load()) };
    return { answered, msBetween(last, answered ? probe.reachedAt() : Clock::now()) };
}

// The most threads, descriptors and resident memory of the player and of the engine at any
// moment, watched from a thread of its own so that it sees them while the UI thread is busy.
class PeakWatch
{
public:
    explicit PeakWatch(qint64 engine)
        : m_thread([this, engine] {
            while (!m_stop) {
                raise(m_player, ProcessCounts::now());
                raise(m_engine, ProcessCounts::of(engine));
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
    ProcessCounts player() const { return m_player; }
    ProcessCounts engine() const { return m_engine; }

private:
    static void raise(ProcessCounts& peak, const ProcessCounts& now)
    {
        peak.threads = std::max(peak.threads, now.threads);
        peak.fileDescriptors = std::max(peak.fileDescriptors, now.fileDescriptors);
        peak.residentKb = std::max(peak.residentKb, now.residentKb);
    }

    std::atomic<bool> m_stop { false };
    ProcessCounts m_player; // written by the watching thread until stop()
    ProcessCounts m_engine;
    std::thread m_thread;
};

void counts(const char* who, const char* when, const ProcessCounts& counts)
{
    const QByteArray prefix = "flood_"_ba + who + '_';
    figure(prefix + "threads_" + when, counts.threads, "threads");
    figure(prefix + "fds_" + when, counts.fileDescriptors, "fds");
    figure(prefix + "rss_" + when, double(counts.residentKb) / 1024, "MB");
}

void growth(const char* who, const ProcessCounts& before, const ProcessCounts& after)
{
    const QByteArray prefix = "flood_"_ba + who + '_';
    figure(prefix + "threads_over_baseline_after_stop", after.threads - before.threads, "threads");
    figure(prefix + "fds_over_baseline_after_stop", after.fileDescriptors - before.fileDescriptors,
        "fds");
    figure(prefix + "rss_over_baseline_after_stop", double(after.residentKb - before.residentKb),
        "kB");
}

qint64 enginePid()
{
    const QList<qint64> engines
        = test::childProcesses(QCoreApplication::applicationPid(), platform::engineProgramName());
    return engines.size() == 1 ? engines.constFirst() : -1;
}

} // namespace

void pressFloodRun(HandlerClock& application, const QStringList& files)
{
    constexpr int items = 30;
    if (files.isEmpty())
        return;
    auto* media = new CountingMedia(platform::createMediaEngineClient());
    test::LivePlayer player { std::unique_ptr<platform::MediaControl>(media) };
    QStringList list;
    for (int index = 0; index < items; ++index)
        list << files.at(index % files.size());
    if (!test::LivePlayer::addItems(list))
        return;

    // Each kind of file plays once first, so that the engine has started and what GStreamer
    // keeps for good exists before the baseline; its idle pool threads end 15 s later.
    for (int index = 0; index < files.size(); ++index) {
        test::LivePlayer::select(index);
        test::LivePlayer::click(Form1->SpeedButton1);
        QTest::qWait(200);
    }
    test::LivePlayer::click(Form1->SpeedButton2);
    const qint64 engine = enginePid();
    if (engine < 0) {
        std::fprintf(stderr, "no media engine after the first plays\n");
        return;
    }
    QTest::qWait(16'000);
    player.modals.takeErrors();
    const ProcessCounts playerBefore = ProcessCounts::now();
    const ProcessCounts engineBefore = ProcessCounts::of(engine);
    counts("player", "before", playerBefore);
    counts("engine", "before", engineBefore);

    test::LivePlayer::select(0);
    PeakWatch peaks(engine);
    using namespace std::chrono_literals;
    const struct
    {
        const char* name;
        framework::TSpeedButton* button;
        int presses;
    } floods[] = {
        { "play", Form1->SpeedButton1, 1000 },
        { "next", Form1->SpeedButton8, 2000 },
        { "previous", Form1->SpeedButton5, 1000 },
        { "stop", Form1->SpeedButton2, 1000 },
        { "remove", Form1->SpeedButton6, 1000 },
    };
    Clock::time_point stopped;
    for (const auto& flood : floods) {
        const QByteArray prefix = "flood_"_ba + flood.name + '_';
        const int opensBefore = media->opens;
        application.time(flood.button);
        const FloodAnswer answer = pressFlood(flood.button, flood.presses, 1s, 300s);
        figure(prefix + "answered", answer.answered ? 1 : 0, "");
        figure(prefix + "answer_after", answer.afterLastPressMs, "ms");
        figure(prefix + "handled", double(application.times().size()), "presses");
        figure(prefix + "opens", media->opens - opensBefore, "opens");
        if (flood.button == Form1->SpeedButton1) {
            figure(prefix + "handler_median", percentile(application.times(), 0.5), "ms");
            figure(prefix + "handler_p99", percentile(application.times(), 0.99), "ms");
        }
        figure(prefix + "error_boxes", player.modals.takeErrors().size(), "");
        if (flood.button == Form1->SpeedButton2)
            stopped = Clock::now();
    }
    application.time(nullptr);
    peaks.stop();
    counts("player", "peak", peaks.player());
    counts("engine", "peak", peaks.engine());
    figure("flood_engine_restarts", enginePid() == engine ? 0 : 1, "");

    QTest::qWait(int(std::max(0.0, 30'000 - msBetween(stopped, Clock::now()))));
    const ProcessCounts playerAfter = ProcessCounts::now();
    const ProcessCounts engineAfter = ProcessCounts::of(engine);
    counts("player", "after_stop", playerAfter);
    counts("engine", "after_stop", engineAfter);
    growth("player", playerBefore, playerAfter);
    growth("engine", engineBefore, engineAfter);
    figure("flood_player_heap_over_baseline_after_stop",
        double(playerAfter.heapInUseKb - playerBefore.heapInUseKb), "kB");
}

} // namespace bench
