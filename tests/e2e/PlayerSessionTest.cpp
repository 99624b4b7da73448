// The real program under a private X server and sound server, driven as a user drives it.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/PrivatePulse.h"
#include "support/PrivateXvfb.h"
#include "support/WaveFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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

} // namespace

class PlayerSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
        QVERIFY(m_xvfb.isRunning());
        QVERIFY(m_home.isValid());
        QVERIFY(test::writeToneWave(m_home.filePath(u"ton.wav"_s), 20'000));
    }

    void startsAddsPlaysAndExits()
    {
        QProcess player;
        start(player);
        test::X11Driver x(m_xvfb.display());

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
        x.type(dialog, m_home.filePath(u"ton.wav"_s));
        x.key(dialog, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(x.visibleWindows(u"Open"_s).isEmpty(), 10'000);

        // The status tick enables the play button within half a second of the add.
        QTest::qWait(800);
        x.click(window, button(8, 104));
        QTRY_VERIFY_WITH_TIMEOUT(playsIntoTheSink(), 10'000);

        // The help window opens over a playing track and leaves the player running.
        x.click(window, button(168, 104));
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(u"Yardım"_s).size(), 1, 30'000);
        QCOMPARE(player.state(), QProcess::Running);
        // Without a window manager a click raises nothing: move the help window off the
        // player's buttons, as a user would.
        x.move(x.visibleWindows(u"Yardım"_s).constFirst(), QPoint(0, 620));

        // Exit asks nothing, stops the sound and ends with code 0.
        x.click(window, button(232, 104));
        QVERIFY(player.waitForFinished(15'000));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
        QVERIFY(!playsIntoTheSink());
    }

    void closingTheMainWindowEndsTheProgram()
    {
        QProcess player;
        start(player);
        test::X11Driver x(m_xvfb.display());
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(Title).size(), 1, 20'000);
        x.key(x.visibleWindows(Title).constFirst(), u"Return"_s);
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(findPlayerWindow(x, window), 10'000);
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

private:
    void start(QProcess& player)
    {
        QVERIFY(test::startPlayer(player,
            { m_xvfb.display(), m_pulse.serverAddress(), m_home.path(), m_runtime.path() }));
    }

    bool playsIntoTheSink() const { return m_pulse.hasStreamOf(u"ezgivar"_s); }

    test::PrivatePulse m_pulse;
    test::PrivateXvfb m_xvfb;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime; // made private to its owner, as a session's runtime folder is
};

QTEST_GUILESS_MAIN(PlayerSessionTest)
#include "PlayerSessionTest.moc"
