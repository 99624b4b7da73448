// The real program given a MIDI file that would wedge the MIDI parser: Play reports it in
// one error box, and Stop, Next and Exit all still answer, Exit with code 0.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/PrivatePulse.h"
#include "support/PrivateXvfb.h"
#include "support/WaveFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
        QVERIFY(m_xvfb.isRunning());
        QVERIFY(m_home.isValid() && m_runtime.isValid());
        QVERIFY(test::writeToneWave(m_home.filePath(u"ton.wav"_s), 20'000));
        QFile midi(m_home.filePath(u"sonsuz.mid"_s));
        QVERIFY(midi.open(QIODevice::WriteOnly));
        QCOMPARE(midi.write(endlessTrack()), qint64(endlessTrack().size()));
    }

    void wedgingMidiThenStopNextAndExitAllAnswer()
    {
        QVERIFY(test::startPlayer(m_player,
            { m_xvfb.display(), m_pulse.serverAddress(), m_home.path(), m_runtime.path() }));
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(test::playerTitle()).size(), 1, 20'000);
        m_x.key(m_x.visibleWindows(test::playerTitle()).constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(test::findPlayerWindow(m_x, m_window), 10'000);
        QVERIFY(addThroughOpenDialog(m_home.filePath(u"sonsuz.mid"_s)));
        QVERIFY(addThroughOpenDialog(m_home.filePath(u"ton.wav"_s)));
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
        QVERIFY(m_player.waitForFinished(ExitBoundMs));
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

    bool playsIntoTheSink() const { return m_pulse.hasStreamOf(u"ezgivar"_s); }

    test::PrivatePulse m_pulse;
    test::PrivateXvfb m_xvfb;
    test::X11Driver m_x { m_xvfb.display() };
    QTemporaryDir m_home;
    QTemporaryDir m_runtime; // made private to its owner, as a session's runtime folder is
    QProcess m_player;
    QString m_window;
};

QTEST_GUILESS_MAIN(FaultSessionTest)
#include "FaultSessionTest.moc"
