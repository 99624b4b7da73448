// The real program under a private X server and sound server, driven as a user drives it.
#include "support/PlayerSession.h"
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/MediaFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Title = test::playerTitle();
using test::findPlayerWindow;
using test::PlayerClientSize;

// The centre of a speed button whose top-left corner is `corner`.
QPoint button(int left, int top)
{
    return { left + 15, top + 15 };
}

// The one visible window titled `title`, once it has appeared and then stayed on the screen,
// looked at without pause, for a second. Empty when none appears within 30 seconds, or when
// it vanishes, even for a moment, or another comes.
QString windowThatStays(const test::X11Driver& x, const QString& title)
{
    QStringList seen;
    if (!QTest::qWaitFor([&] { return !(seen = x.visibleWindows(title)).isEmpty(); }, 30'000))
        return {};
    const QDeadlineTimer watch(1'000);
    while (!watch.hasExpired()) {
        if (seen.size() != 1 || x.visibleWindows(title) != seen) {
            qWarning("the window %s did not stay", qPrintable(title));
            return {};
        }
    }
    return seen.constFirst();
}

} // namespace

class PlayerSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        QVERIFY(test::writeToneWave(m_session.homeFile(u"ton.wav"_s), 20'000));
    }

    void startsAddsPlaysAndExits()
    {
        QProcess player;
        start(player);
        test::X11Driver x(m_session.display());

        // The start-up message is the only window until it is dismissed.
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(Title).size(), 1, 20'000);
        const QString message = x.visibleWindows(Title).constFirst();
        QVERIFY(x.geometry(message).size() != PlayerClientSize);
        // Start-up pays neither for the help browser's engine nor for an OpenGL driver.
        QFile maps(u"/proc/%1/maps"_s.arg(player.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("libQt6WebEngineCore"));
        QVERIFY(!mapped.contains("_dri.so"));
        QVERIFY(!mapped.contains("libLLVM"));
        QTest::qWait(300);
        QCOMPARE(x.visibleWindows(Title), QStringList { message });
        x.key(message, u"Return"_s);

        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(findPlayerWindow(x, window), 10'000);

        // Add: the open dialog, a typed path, Enter.
        x.click(window, button(320, 368));
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(u"Open"_s).size(), 1, 10'000);
        const QString dialog = x.visibleWindows(u"Open"_s).constFirst();
        x.type(dialog, m_session.homeFile(u"ton.wav"_s));
        x.key(dialog, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(x.visibleWindows(u"Open"_s).isEmpty(), 10'000);

        // The status tick enables the play button within half a second of the add.
        QTest::qWait(800);
        x.click(window, button(8, 104));
        QTRY_VERIFY_WITH_TIMEOUT(playsIntoTheSink(), 10'000);

        // The help window opens over a playing track and leaves the player running.
        x.click(window, button(168, 104));
        const QString help = windowThatStays(x, u"Yardım"_s);
        QVERIFY(!help.isEmpty());
        QCOMPARE(player.state(), QProcess::Running);
        // Without a window manager a click raises nothing: move the help window off the
        // player's buttons, as a user would.
        x.move(help, QPoint(0, 620));

        // Exit asks nothing, stops the sound and ends with code 0.
        x.click(window, button(232, 104));
        QVERIFY(test::hasEnded(player, 15'000));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
        QVERIFY(!playsIntoTheSink());
    }

    void closingTheMainWindowEndsTheProgram()
    {
        QProcess player;
        test::X11Driver x(m_session.display());
        QString window;
        QVERIFY(test::openPlayer(player, m_session, x, window));
        // Under load Qt may drop a close request that comes within moments of the window's
        // mapping; a user whose click did nothing clicks the close box again.
        for (int request = 0; request < 3 && player.state() != QProcess::NotRunning; ++request) {
            QVERIFY(x.close(window));
            player.waitForFinished(5'000);
        }
        QCOMPARE(player.state(), QProcess::NotRunning);
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
    }

    void closingTheMainWindowWhileTheHelpWindowIsOpenEndsTheProgram()
    {
        QProcess player;
        test::X11Driver x(m_session.display());
        QString window;
        QVERIFY(test::openPlayer(player, m_session, x, window));
        x.click(window, button(168, 104));
        QVERIFY(!windowThatStays(x, u"Yardım"_s).isEmpty());

        for (int request = 0; request < 3 && player.state() != QProcess::NotRunning; ++request) {
            QVERIFY(x.close(window));
            player.waitForFinished(5'000);
        }
        QCOMPARE(player.state(), QProcess::NotRunning);
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
        QVERIFY(x.visibleWindows(Title).isEmpty());
        QVERIFY(x.visibleWindows(u"Yardım"_s).isEmpty());
    }

private:
    void start(QProcess& player) { QVERIFY(test::startPlayer(player, m_session)); }

    bool playsIntoTheSink() const { return m_session.playsIntoTheSink(); }

    test::PlayerSession m_session;
};

QTEST_GUILESS_MAIN(PlayerSessionTest)
#include "PlayerSessionTest.moc"
