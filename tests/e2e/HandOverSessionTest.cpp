// One player takes the files: the real program started with files on a session bus of the
// test's own, then launched again with more, as a file manager's "Open with" launches it.
// What each play list holds is read through the media-player interface, as a desktop
// widget reads it: the selected item plays, and Previous and Next walk the list.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/MediaFiles.h"
#include "support/PlayerSession.h"
#include "support/PrivateSessionBus.h"
#include "support/SinkLevel.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString MprisName = u"org.mpris.MediaPlayer2.ezgivar"_s;
const QString MprisPath = u"/org/mpris/MediaPlayer2"_s;
const QString PlayerInterface = u"org.mpris.MediaPlayer2.Player"_s;
const QString AboutTitle = u"Hakkımızda"_s;

constexpr QPoint AboutButton(215, 119);
constexpr QPoint ExitButton(247, 119);
constexpr int ToneMs = 20'000;
// The tone peaks at 8000, some 5,600 RMS.
constexpr double SoundLevel = 1000;

} // namespace

class HandOverSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        QVERIFY2(m_bus.isRunning(), qPrintable(m_bus.failure()));
        m_session.setSessionBus(m_bus.address());
        for (const QString& name :
            { u"bir.wav"_s, u"iki şarkı.wav"_s, u"üç.wav"_s, u"dört.wav"_s, u"beş şarkı.wav"_s })
            QVERIFY(test::writeToneWave(track(name), ToneMs));
        m_client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_bus.address(), u"client"_s));
        QVERIFY(m_client->isConnected());

        QVERIFY(test::startPlayer(
            m_first, m_session, { track(u"bir.wav"_s), track(u"iki şarkı.wav"_s) }));
        // The start-up message comes first, alone; the files come after it.
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(test::playerTitle()).size(), 1, 20'000);
        m_x.key(m_x.visibleWindows(test::playerTitle()).constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(test::findPlayerWindow(m_x, m_window), 10'000);
        // The status tick enables the transport buttons once the files are in, and records
        // the item count that the next append selects.
        QTRY_VERIFY_WITH_TIMEOUT(property(u"CanPlay"_s).toBool(), 10'000);
        waitForStatusTick();
    }

    void cleanupTestCase()
    {
        m_client.reset();
        QDBusConnection::disconnectFromBus(u"client"_s);
        if (m_first.state() != QProcess::Running)
            return;
        m_x.click(m_window, ExitButton);
        QVERIFY(test::hasEnded(m_first, 15'000));
        QCOMPARE(m_first.exitCode(), 0);
    }

    void aSecondLaunchHandsItsFilesToTheRunningPlayerAndEnds()
    {
        QProcess second;
        QElapsedTimer took;
        took.start();
        QVERIFY(test::startPlayer(second, m_session, { track(u"üç.wav"_s) }));
        QVERIFY(test::hasEnded(second, 15'000));
        qInfo("the hand-over took %lld ms", took.elapsed());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        waitForStatusTick();
        // It showed no window of its own: only the first player's main window is up.
        QCOMPARE(m_x.visibleWindows(test::playerTitle()), QStringList { m_window });

        // Appended as a pick is, the new item is selected: Play plays it, and Previous
        // walks back through the files of the first launch in their order.
        call(u"Play"_s);
        QTRY_COMPARE_WITH_TIMEOUT(playingTrack(), track(u"üç.wav"_s), 10'000);
        waitForStatusTick();
        call(u"Previous"_s);
        QTRY_COMPARE_WITH_TIMEOUT(playingTrack(), track(u"iki şarkı.wav"_s), 10'000);
        waitForStatusTick();
        call(u"Previous"_s);
        QTRY_COMPARE_WITH_TIMEOUT(playingTrack(), track(u"bir.wav"_s), 10'000);
        call(u"Stop"_s);
        QTRY_COMPARE_WITH_TIMEOUT(property(u"PlaybackStatus"_s).toString(), u"Stopped"_s, 5'000);
    }

    void filesHandedOverWhileTheAboutBoxIsUpArriveWhenItCloses()
    {
        m_x.click(m_window, AboutButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(AboutTitle).size(), 1, 10'000);

        QProcess third;
        QVERIFY(test::startPlayer(third, m_session, { track(u"dört.wav"_s) }));
        // Answered at once, with the box still up.
        QVERIFY(test::hasEnded(third, 15'000));
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(m_x.visibleWindows(AboutTitle).size(), 1);

        m_x.key(m_x.visibleWindows(AboutTitle).constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_x.visibleWindows(AboutTitle).isEmpty(), 10'000);
        // The waiting file is appended after the three and selected: Play plays it.
        QTRY_COMPARE_WITH_TIMEOUT(playSelected(), track(u"dört.wav"_s), 20'000);
        waitForStatusTick();
        call(u"Previous"_s);
        QTRY_COMPARE_WITH_TIMEOUT(playingTrack(), track(u"üç.wav"_s), 10'000);
        call(u"Stop"_s);
        QTRY_COMPARE_WITH_TIMEOUT(property(u"PlaybackStatus"_s).toString(), u"Stopped"_s, 5'000);
    }

    void openUriAppendsTheFileAndPlaysIt()
    {
        const QString file = track(u"beş şarkı.wav"_s);
        const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        QVERIFY(uri.contains(u"%20"_s));
        const QDBusMessage reply = call(u"OpenUri"_s, { uri });
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(playingTrack(), file, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(sinkLevel() > SoundLevel, 10'000);
        // Appended after the four: the item before it is the last file handed over.
        waitForStatusTick();
        call(u"Previous"_s);
        QTRY_COMPARE_WITH_TIMEOUT(playingTrack(), track(u"dört.wav"_s), 10'000);
    }

    void openUriRefusesWhatIsNotALocalFile_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::newRow("a web address") << u"http://example.org/parça.mp3"_s;
        QTest::newRow("a folder") << QUrl::fromLocalFile(m_session.home()).toString();
        QTest::newRow("a missing file")
            << QUrl::fromLocalFile(m_session.homeFile(u"yok.wav"_s)).toString();
    }
    void openUriRefusesWhatIsNotALocalFile()
    {
        QFETCH(QString, uri);
        const QString before = playingTrack();
        const QDBusMessage reply = call(u"OpenUri"_s, { uri });
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_s);
        QCOMPARE(playingTrack(), before);
        QCOMPARE(m_x.visibleWindows(test::playerTitle()), QStringList { m_window });
    }

    void aLaunchWithoutFilesIsASecondPlayer()
    {
        QProcess another;
        QVERIFY(test::startPlayer(another, m_session));
        // Its start-up message beside the running player's window.
        QTRY_COMPARE_WITH_TIMEOUT(test::boxesOver(m_x, m_window).size(), 1, 20'000);
        QCOMPARE(another.state(), QProcess::Running);
        another.terminate();
        QVERIFY(test::hasEnded(another, 10'000));
    }

    void withoutASessionBusEveryLaunchIsAPlayerOfItsOwn()
    {
        m_session.setSessionBus(u"unix:path="_s + m_session.homeFile(u"no-bus"_s));
        QProcess one;
        QProcess two;
        const bool started = test::startPlayer(one, m_session, { track(u"bir.wav"_s) })
            && test::startPlayer(two, m_session, { track(u"iki şarkı.wav"_s) });
        m_session.setSessionBus(m_bus.address());
        QVERIFY(started);
        // Two start-up messages beside the running player's window.
        QTRY_COMPARE_WITH_TIMEOUT(test::boxesOver(m_x, m_window).size(), 2, 20'000);
        QCOMPARE(one.state(), QProcess::Running);
        QCOMPARE(two.state(), QProcess::Running);
        for (QProcess* player : { &one, &two }) {
            player->terminate();
            QVERIFY(test::hasEnded(*player, 10'000));
        }
    }

private:
    QString track(const QString& name) const { return m_session.homeFile(name); }

    QDBusMessage call(const QString& method, const QVariantList& arguments = {}) const
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(MprisName, MprisPath, PlayerInterface, method);
        message.setArguments(arguments);
        return m_client->call(message, QDBus::Block, 10'000);
    }
    QVariant property(const QString& name) const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            MprisName, MprisPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << PlayerInterface << name;
        const QDBusMessage reply = m_client->call(get, QDBus::Block, 10'000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }
    // Previous and Next step from the selection the last status tick recorded, and an
    // append selects the item at the count it recorded; a tick runs every 500 ms.
    static void waitForStatusTick() { QTest::qWait(700); }
    // Stops, plays the selected item and says which file plays once playback has started.
    QString playSelected() const
    {
        call(u"Stop"_s);
        call(u"Play"_s);
        if (!QTest::qWaitFor([&] { return !playingTrack().isEmpty(); }, 5'000))
            return {};
        return playingTrack();
    }
    // The local file the player is playing; empty while it plays nothing.
    QString playingTrack() const
    {
        if (property(u"PlaybackStatus"_s).toString() != u"Playing"_s)
            return {};
        const QDBusArgument argument = property(u"Metadata"_s).value<QDBusArgument>();
        const QVariantMap metadata = qdbus_cast<QVariantMap>(argument);
        return QUrl(metadata.value(u"xesam:url"_s).toString()).toLocalFile();
    }
    double sinkLevel() const
    {
        return test::recordSinkLevel(
            m_session.pulse().serverAddress(), m_session.pulse().sinkName(), 300)
            .rms;
    }

    test::PlayerSession m_session;
    test::PrivateSessionBus m_bus;
    test::X11Driver m_x { m_session.display() };
    std::unique_ptr<QDBusConnection> m_client;
    QProcess m_first;
    QString m_window;
};

QTEST_GUILESS_MAIN(HandOverSessionTest)
#include "HandOverSessionTest.moc"
