/*
 * Checks when a framework::TTimer runs, ticks, restarts its period and reports a tick, in real
 * time and on a live event loop. Each test works on timers of its own, whose handlers change local
 * counters and lists by reference, and waits through QTest so that ticks can be delivered
 * meanwhile. Callables stored in data rows let one test body try several ways to poke, stop and
 * start a timer or to open a modal box. A ModalWatcher notes the boxes that come up on the way.
 */
#include "framework/Timer.h"
#include "framework/Application.h"
#include "framework/EventGuard.h"
#include "framework/Exceptions.h"
#include "framework/MessageDialog.h"
#include "framework/OpenDialog.h"

#include "support/ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace test {
namespace {

using Poke = std::function<void(framework::TTimer&)>;
using Step = std::function<void(framework::TTimer&, const framework::TNotifyEvent& handler)>;
using ModalBox = std::function<void()>;

// Calls `poke` on the timer every few milliseconds for `duration` and counts the ticks that
// came meanwhile. Pokes come far more often than the interval, so a poke that restarts the
// period leaves no room for a tick.
int ticksWhilePoking(framework::TTimer& timer, int& ticks, const Poke& poke, int duration)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < duration) {
        // The wait runs the event loop, so due ticks are delivered between two pokes; a plain
        // sleep would let none through.
        QTest::qWait(10);
        poke(timer);
    }
    // This is the caller's own counter, raised by its handler during the waits, so the result
    // covers this call alone only if the caller started from zero.
    return ticks;
}

} // namespace
} // namespace test

// These let addColumn and QFETCH carry the callables inside a QVariant. The macro specializes a Qt
// template and must stand at global scope, hence the namespace closed above and opened again
// below.
Q_DECLARE_METATYPE(test::Poke)
Q_DECLARE_METATYPE(test::Step)
Q_DECLARE_METATYPE(test::ModalBox)

namespace test {

class TimerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_application.SetTitle(u"Ezgivar"_s); }

    void isEnabledWithOneSecondByDefault()
    {
        framework::TTimer timer(nullptr);
        QVERIFY(timer.Enabled());
        QCOMPARE(timer.Interval(), 1000);
        // Enabled with an interval is not enough: without a handler the timer stands still.
        QVERIFY(!timer.IsRunning());
    }

    void runsOnlyWithHandlerIntervalAndEnabled_data()
    {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("running");
        QTest::newRow("all three") << true << 1000 << true << true;
        // This row and the next two each take one condition away from the first row, so each
        // condition is shown to be needed by itself.
        QTest::newRow("no handler") << false << 1000 << true << false;
        QTest::newRow("interval 0") << true << 0 << true << false;
        QTest::newRow("disabled") << true << 1000 << false << false;
    }
    void runsOnlyWithHandlerIntervalAndEnabled()
    {
        QFETCH(bool, handler);
        QFETCH(int, interval);
        QFETCH(bool, enabled);
        QFETCH(bool, running);
        // Every order of setting the three gives the same outcome.
        const QList<QList<int>> orders { { 0, 1, 2 }, { 2, 1, 0 }, { 1, 0, 2 } };
        // The numbers stand for the setters: 0 the handler, 1 the interval, 2 the enabled flag.
        // With 2, 1, 0 the handler comes last, so the timer has to start when it is set. Each
        // order gets a fresh timer, so nothing carries over.
        for (const QList<int>& order : orders) {
            framework::TTimer timer(nullptr);
            for (int step : order) {
                if (step == 0 && handler)
                    timer.SetOnTimer([](QObject*) {});
                if (step == 1)
                    timer.SetInterval(interval);
                if (step == 2)
                    timer.SetEnabled(enabled);
            }
            QCOMPARE(timer.IsRunning(), running);
        }
    }

    void ticksWithItselfAsSender()
    {
        framework::TTimer timer(nullptr);
        QList<QObject*> senders;
        timer.SetInterval(20);
        timer.SetOnTimer([&](QObject* sender) { senders << sender; });
        // Two ticks show that the timer repeats; one could also come from a single shot.
        QTRY_VERIFY_WITH_TIMEOUT(senders.size() >= 2, 5000);
        QCOMPARE(senders.constFirst(), &timer);
    }

    void pokesThatKeepTheRhythm_data()
    {
        QTest::addColumn<Poke>("poke");
        QTest::newRow("enabling again") << Poke([](framework::TTimer& t) { t.SetEnabled(true); });
        // The value must match the 300 ms the test body sets, or the poke would be a real change
        // of interval.
        QTest::newRow("the same interval")
            << Poke([](framework::TTimer& t) { t.SetInterval(300); });
        // Building a TNotifyEvent first gives SetOnTimer an object apart from the handler it is
        // about to replace.
        QTest::newRow("the same handler again") << Poke(
            [](framework::TTimer& t) { t.SetOnTimer(framework::TNotifyEvent(t.OnTimer())); });
    }
    void pokesThatKeepTheRhythm()
    {
        QFETCH(Poke, poke);
        framework::TTimer timer(nullptr);
        int ticks = 0;
        timer.SetInterval(300);
        timer.SetOnTimer([&](QObject*) { ++ticks; });
        // Undisturbed, ticks fall due at about 300, 600 and 900 ms, so asking for two leaves room
        // for a late one. Restarting every 10 ms would give none.
        QVERIFY(ticksWhilePoking(timer, ticks, poke, 1000) >= 2);
    }

    void aNewIntervalRestartsThePeriod()
    {
        framework::TTimer timer(nullptr);
        int ticks = 0;
        timer.SetInterval(400);
        timer.SetOnTimer([&](QObject*) { ++ticks; });
        // Switching between two values makes every poke a real change. Without a restart, ticks
        // would fall due at about 400 and 800 ms, inside the 1000 ms of poking.
        const Poke alternate
            = [](framework::TTimer& t) { t.SetInterval(t.Interval() == 400 ? 410 : 400); };
        QCOMPARE(ticksWhilePoking(timer, ticks, alternate, 1000), 0);
    }

    void stopsAndStartsAgain_data()
    {
        QTest::addColumn<Step>("stop");
        QTest::addColumn<Step>("start");
        QTest::newRow("disabled") << Step([](framework::TTimer& t, const framework::TNotifyEvent&) {
            t.SetEnabled(false);
        }) << Step([](framework::TTimer& t, const framework::TNotifyEvent&) {
            t.SetEnabled(true);
        });
        QTest::newRow("interval 0")
            << Step([](framework::TTimer& t, const framework::TNotifyEvent&) { t.SetInterval(0); })
            << Step(
                   [](framework::TTimer& t, const framework::TNotifyEvent&) { t.SetInterval(20); });
        QTest::newRow("no handler")
            << Step([](framework::TTimer& t, const framework::TNotifyEvent&) { t.SetOnTimer({}); })
            << Step([](framework::TTimer& t, const framework::TNotifyEvent& handler) {
                   // The timer has dropped its handler by now, so the step gets it from the test
                   // body; the other rows ignore that argument.
                   t.SetOnTimer(handler);
               });
    }
    void stopsAndStartsAgain()
    {
        QFETCH(Step, stop);
        QFETCH(Step, start);
        framework::TTimer timer(nullptr);
        int ticks = 0;
        const framework::TNotifyEvent counting = [&](QObject*) { ++ticks; };
        timer.SetInterval(20);
        timer.SetOnTimer(counting);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 5000);

        stop(timer, counting);
        QVERIFY(!timer.IsRunning());
        // Read after the stop, so ticks up to then do not count. The 100 ms that follow span five
        // periods, enough for a timer still running to show itself.
        const int stoppedAt = ticks;
        QTest::qWait(100);
        QCOMPARE(ticks, stoppedAt);

        start(timer, counting);
        QVERIFY(timer.IsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(ticks > stoppedAt, 5000);
    }

    void anErrorInTheHandlerIsShownInTheErrorBox()
    {
        ModalWatcher boxes;
        framework::TTimer timer(nullptr);
        timer.SetInterval(20);
        timer.SetOnTimer([&](QObject*) {
            // Stopping before the throw limits the test to one raising tick, so the list of boxes
            // can be compared with exactly one entry.
            timer.SetEnabled(false);
            throw framework::EMCIDeviceError(u"No MCI device open"_s);
        });
        QTRY_COMPARE_WITH_TIMEOUT(
            boxes.seen, QStringList { u"ErrorBox: No MCI device open."_s }, 5000);
        QVERIFY(!timer.IsRunning());
    }

    // What a tick changed can be followed from outside: the word comes when the handler is
    // done, also when it raised, before its error box.
    void observersHearOfATickWhenItsHandlerIsDone_data()
    {
        QTest::addColumn<bool>("raises");
        QTest::newRow("handler returns") << false;
        QTest::newRow("handler raises") << true;
    }
    void observersHearOfATickWhenItsHandlerIsDone()
    {
        QFETCH(bool, raises);
        ModalWatcher boxes;
        framework::TTimer timer(nullptr);
        // Disabled, so the only tick is the one Fire() makes below and the event list has an exact
        // expected content.
        timer.SetEnabled(false);
        QStringList events;
        timer.SetOnTimer([&](QObject*) {
            events << u"handler"_s;
            if (raises)
                throw framework::EMCIDeviceError(u"No MCI device open"_s);
        });
        // The number of boxes is taken when the signal arrives. In the raising row it is 0 here
        // and 1 at the end, which proves the order.
        QObject::connect(&timer, &framework::TTimer::fired,
            [&] { events << u"fired, boxes shown: %1"_s.arg(boxes.seen.size()); });

        timer.Fire();

        QCOMPARE(events, (QStringList { u"handler"_s, u"fired, boxes shown: 0"_s }));
        // There is no wait before this check, so the box must have come and gone by the time
        // Fire() returns.
        QCOMPARE(boxes.seen.size(), raises ? 1 : 0);
    }

    void ticksInsideModalBoxes_data()
    {
        QTest::addColumn<ModalBox>("showBox");
        QTest::newRow("message box") << ModalBox([] {
            QMessageBox box(QMessageBox::Information, u"Ezgivar"_s, u"Bekle"_s);
            box.setObjectName(u"Box"_s);
            box.exec();
        });
        QTest::newRow("error box") << ModalBox([] { framework::showErrorBox(u"Bekle"_s); });
        QTest::newRow("message dialog") << ModalBox([] { framework::ShowMessage(u"Bekle"_s); });
        QTest::newRow("open dialog") << ModalBox([] {
            framework::TOpenDialog dialog(nullptr);
            dialog.Execute();
        });
    }
    void ticksInsideModalBoxes()
    {
        QFETCH(ModalBox, showBox);
        framework::TTimer timer(nullptr);
        int ticksWhileModal = 0;
        timer.SetInterval(20);
        timer.SetOnTimer([&](QObject*) {
            // Only ticks under an open modal box count; those before it opens or after it closes
            // prove nothing here.
            if (QApplication::activeModalWidget())
                ++ticksWhileModal;
        });
        QElapsedTimer clock;
        clock.start();
        ModalWatcher watcher;
        // The box stays up until the timer has ticked a few times under it, or at most 5 s.
        // Rejecting closes every kind of box, a file dialog without a pick included.
        watcher.answer = [&](QWidget* box) {
            // The time limit keeps a timer that stands still from hanging the test: the box closes
            // anyway and the last check fails.
            if (ticksWhileModal >= 3 || clock.elapsed() >= 5000)
                qobject_cast<QDialog*>(box)->reject();
            return true;
        };

        showBox();

        QVERIFY(!watcher.seen.isEmpty());
        QVERIFY(ticksWhileModal >= 3);
    }

private:
    framework::TApplication m_application;
};

} // namespace test

QTEST_MAIN(test::TimerTest)
#include "TimerTest.moc"
