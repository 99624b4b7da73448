// The real program playing into a sound server of the test's own, driven as a user drives
// it: what reaches the sink follows Play, Pause, Pause again and Stop, and a file that
// cannot be played gives one error box, after which the good file plays again.
#include "PlayerLaunch.h"
#include "SinkLevel.h"
#include "X11Driver.h"
#include "support/PrivatePulse.h"
#include "support/PrivateXvfb.h"
#include "support/WaveFile.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Button centres in the main window's client area.
constexpr QPoint PlayButton(23, 119);
constexpr QPoint PauseButton(55, 119);
constexpr QPoint StopButton(151, 119);
constexpr QPoint ExitButton(247, 119);

// The centre of row `row` of the play list.
constexpr QPoint listRow(int row)
{
    return { 464, 34 + 13 * row + 6 };
}

// The tone peaks at 8000, some 5,600 RMS; the null sink gives exact zeros for silence.
constexpr double SoundLevel = 1000;
constexpr double SilenceLevel = 30;
constexpr int RecordMs = 300;
// Long enough to outlast every step that plays it.
constexpr int ToneMs = 30'000;

} // namespace

class PlaybackSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
        QVERIFY(m_xvfb.isRunning());
        QVERIFY(m_home.isValid() && m_runtime.isValid());
        const QString wave = m_home.filePath(u"ton.wav"_s);
        QVERIFY(test::writeToneWave(wave, ToneMs));
        QProcess lame;
        lame.start(u"lame"_s, { u"--quiet"_s, u"-b"_s, u"128"_s, wave, goodFile() });
        QVERIFY(lame.waitForFinished(60'000));
        QCOMPARE(lame.exitCode(), 0);
        QRandomGenerator noise(11);
        QByteArray random(20'000, '\0');
        noise.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        QFile unplayable(badFile());
        QVERIFY(unplayable.open(QIODevice::WriteOnly));
        QCOMPARE(unplayable.write(random), random.size());
        unplayable.close();

        QVERIFY(test::startPlayer(m_player,
            { m_xvfb.display(), m_pulse.serverAddress(), m_home.path(), m_runtime.path() }));
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(test::playerTitle()).size(), 1, 20'000);
        m_x.key(m_x.visibleWindows(test::playerTitle()).constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(test::findPlayerWindow(m_x, m_window), 10'000);
        // The idle null sink records as exact zeros, so the recorder itself works.
        const test::SinkLevel idle
            = test::recordSinkLevel(m_pulse.serverAddress(), m_pulse.sinkName(), RecordMs);
        QVERIFY(idle.samples > 0);
        QCOMPARE(idle.rms, 0.0);
    }

    void cleanupTestCase()
    {
        if (m_player.state() != QProcess::Running)
            return;
        m_x.click(m_window, ExitButton);
        QVERIFY(m_player.waitForFinished(15'000));
        QCOMPARE(m_player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_player.exitCode(), 0);
    }

    void soundFollowsPlayPauseAndStop()
    {
        QVERIFY(addThroughOpenDialog(goodFile()));
        // The status tick enables the play button within half a second of the add.
        QTest::qWait(800);

        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);

        // A paused stream may be corked: no samples at all count as silence too.
        m_x.click(m_window, PauseButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);
        QVERIFY(sinkIsSilent());

        m_x.click(m_window, PauseButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 5'000);
        QVERIFY(sinkPlaysSound());

        m_x.click(m_window, StopButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);
        QVERIFY(sinkIsSilent());
        QCOMPARE(m_player.state(), QProcess::Running);
    }

    void unplayableFileGivesOneErrorBoxAndTheGoodFileStillPlays()
    {
        // The add selects the new item, the second.
        QVERIFY(addThroughOpenDialog(badFile()));
        QTest::qWait(800);
        m_x.click(m_window, PlayButton);

        QTRY_COMPARE_WITH_TIMEOUT(errorBoxes().size(), 1, 10'000);
        const QString box = errorBoxes().constFirst();
        // Four status ticks a second run under the box: none reports the failure again.
        for (int tick = 0; tick < 10; ++tick) {
            QTest::qWait(200);
            QCOMPARE(errorBoxes(), QStringList { box });
        }
        QVERIFY(sinkIsSilent());

        m_x.key(box, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(errorBoxes().isEmpty(), 5'000);
        QTest::qWait(500);
        QVERIFY(errorBoxes().isEmpty());
        QCOMPARE(m_player.state(), QProcess::Running);

        m_x.click(m_window, listRow(0));
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
        QVERIFY(errorBoxes().isEmpty());
    }

private:
    QString goodFile() const { return m_home.filePath(u"ezgi.mp3"_s); }
    QString badFile() const { return m_home.filePath(u"bozuk.mp3"_s); }

    bool addThroughOpenDialog(const QString& path) const
    {
        return test::addThroughOpenDialog(m_x, m_window, path);
    }
    QStringList errorBoxes() const { return test::boxesOver(m_x, m_window); }

    double sinkLevel() const
    {
        const test::SinkLevel level
            = test::recordSinkLevel(m_pulse.serverAddress(), m_pulse.sinkName(), RecordMs);
        qInfo("sink: %lld samples, RMS %.1f", level.samples, level.rms);
        return level.rms;
    }
    bool sinkPlaysSound() const { return sinkLevel() > SoundLevel; }
    bool sinkIsSilent() const { return sinkLevel() < SilenceLevel; }

    test::PrivatePulse m_pulse;
    test::PrivateXvfb m_xvfb;
    test::X11Driver m_x { m_xvfb.display() };
    QTemporaryDir m_home;
    QTemporaryDir m_runtime; // made private to its owner, as a session's runtime folder is
    QProcess m_player;
    QString m_window;
};

QTEST_GUILESS_MAIN(PlaybackSessionTest)
#include "PlaybackSessionTest.moc"
