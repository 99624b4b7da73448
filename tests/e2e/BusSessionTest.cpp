// The real program on a private session bus: what a client of the session can make it do
// while one of its boxes is up.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/PrivatePulse.h"
#include "support/PrivateSessionBus.h"
#include "support/PrivateXvfb.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString ServiceName = u"org.mpris.MediaPlayer2.ezgivar"_s;
const QString ObjectPath = u"/org/mpris/MediaPlayer2"_s;

} // namespace

class BusSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        m_session.setSessionBus(m_bus.address());
        m_client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), u"ezgivar-e2e-client"_s));
        QVERIFY(m_client->isConnected());
    }

    void cleanupTestCase()
    {
        m_client.reset();
        QDBusConnection::disconnectFromBus(u"ezgivar-e2e-client"_s);
    }

    void quitOverAnErrorBoxEndsTheProgram()
    {
        QProcess player;
        test::X11Driver x(m_session.display());
        QString window;
        QVERIFY(test::openPlayer(player, m_session, x, window));
        QTRY_VERIFY_WITH_TIMEOUT(call(u"org.freedesktop.DBus.Peer"_s, u"Ping"_s), 10'000);

        // Play on the empty list: the list index error, in one box; a second Play is refused.
        QVERIFY(call(u"org.mpris.MediaPlayer2.Player"_s, u"Play"_s));
        QTRY_COMPARE_WITH_TIMEOUT(test::boxesOver(x, window).size(), 1, 10'000);
        QVERIFY(!call(u"org.mpris.MediaPlayer2.Player"_s, u"Play"_s));
        QCOMPARE(test::boxesOver(x, window).size(), 1);

        QVERIFY(call(u"org.mpris.MediaPlayer2"_s, u"Quit"_s));
        QVERIFY(test::hasEnded(player, 15'000));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 0);
    }

private:
    // True when the player answered the call without an error.
    bool call(const QString& interface, const QString& method)
    {
        QDBusPendingCall pending = m_client->asyncCall(
            QDBusMessage::createMethodCall(ServiceName, ObjectPath, interface, method));
        return QTest::qWaitFor([&] { return pending.isFinished(); }, 10'000) && !pending.isError();
    }

    test::PlayerSession m_session;
    test::PrivateSessionBus m_bus;
    std::unique_ptr<QDBusConnection> m_client;
};

QTEST_GUILESS_MAIN(BusSessionTest)
#include "BusSessionTest.moc"
