// The real program given a MIDI file that would wedge the MIDI parser: Play reports it in
// one error box, and Stop, Next and Exit all still answer, Exit with code 0.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/MediaFiles.h"
#include "support/PlayerSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Button centres in the main window's client area.
constexpr QPoint PlayButton(23, 119);
constexpr QPoint StopButton(151, 119);
constexpr QPoint NextButton(119, 119);
constexpr QPoint ExitButton(247, 119);
constexpr QPoint FirstRow(464, 40);

// How long Exit may take to end the program.
constexpr int ExitBoundMs = 10'000;

// A header, then a track that claims 4 GiB and holds one note: handed to the MIDI parser,
// it spins for good and its pipeline never goes down.
QByteArray endlessTrack()
{
    return QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + QByteArray("MTrk\xff\xff\xff\xff", 8)
        + QByteArray::fromHex("00903c64");
}

} // namespace

class FaultSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        QVERIFY(test::writeToneWave(m_session.homeFile(u"ton.wav"_s), 20'000));
        QFile midi(m_session.homeFile(u"sonsuz.mid"_s));
        QVERIFY(midi.open(QIODevice::WriteOnly));
        QCOMPARE(midi.write(endlessTrack()), qint64(endlessTrack().size()));
    }

    void wedgingMidiThenStopNextAndExitAllAnswer()
    {
        QVERIFY(test::openPlayer(m_player, m_session, m_x, m_window));
        QVERIFY(addThroughOpenDialog(m_session.homeFile(u"sonsuz.mid"_s)));
        QVERIFY(addThroughOpenDialog(m_session.homeFile(u"ton.wav"_s)));
        // The status tick enables the play button within half a second of the add.
        QTest::qWait(800);

        m_x.click(m_window, FirstRow);
        m_x.click(m_window, PlayButton);
        QTRY_COMPARE_WITH_TIMEOUT(errorBoxes().size(), 1, 10'000);
        const QString box = errorBoxes().constFirst();
        // Status ticks run under the box: none reports the failure again.
        QTest::qWait(1500);
        QCOMPARE(errorBoxes(), QStringList { box });
        m_x.key(box, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(errorBoxes().isEmpty(), 5'000);

        m_x.click(m_window, StopButton);
        QTest::qWait(600);
        QVERIFY(errorBoxes().isEmpty());
        QCOMPARE(m_player.state(), QProcess::Running);

        // Next goes on from the failed item to the wave, which plays.
        m_x.click(m_window, NextButton);
        QTRY_VERIFY_WITH_TIMEOUT(playsIntoTheSink(), 10'000);
        m_x.click(m_window, StopButton);
        QTRY_VERIFY_WITH_TIMEOUT(!playsIntoTheSink(), 5'000);
        QVERIFY(errorBoxes().isEmpty());

        QElapsedTimer exiting;
        exiting.start();
        m_x.click(m_window, ExitButton);
        QVERIFY(test::hasEnded(m_player, ExitBoundMs));
        qInfo("Exit ended the program in %lld ms", exiting.elapsed());
        QCOMPARE(m_player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_player.exitCode(), 0);
    }

private:
    bool addThroughOpenDialog(const QString& path) const
    {
        return test::addThroughOpenDialog(m_x, m_window, path);
    }
    QStringList errorBoxes() const { return test::boxesOver(m_x, m_window); }

    bool playsIntoTheSink() const { return m_session.playsIntoTheSink(); }

    test::PlayerSession m_session;
    test::X11Driver m_x { m_session.display() };
    QProcess m_player;
    QString m_window;
};

QTEST_GUILESS_MAIN(FaultSessionTest)
#include "FaultSessionTest.moc"
