// The real program playing into a sound server of the test's own (PulseAudio, or PipeWire
// with EZGIVAR_TEST_SOUND_SERVER=pipewire), driven as a user drives it: what reaches the sink
// follows Play, Pause, Pause again and Stop; a file that cannot be played, and one that makes
// GStreamer abort the process that reads it, each give one error box, after which the good
// file plays again; a typed file address plays the file it names, and a web address is
// refused by the open dialog; a media engine killed while it plays stops the track without a
// box, and Play plays again; MP3, WAV and MIDI files all sound, and the Synth slider sets the
// level of the MIDI sound that plays; the exit leaves no media engine behind.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/ChildProcesses.h"
#include "support/CraftedFiles.h"
#include "support/MediaFiles.h"
#include "support/MidiBytes.h"
#include "support/PlayerSession.h"
#include "support/SinkLevel.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Button centres in the main window's client area.
constexpr QPoint PlayButton(23, 119);
constexpr QPoint PauseButton(55, 119);
constexpr QPoint StopButton(151, 119);
constexpr QPoint ExitButton(247, 119);

// The Synth slider (TrackBar2): its handle at the top, and the middle of its groove.
constexpr QPoint SynthHandleAtTop(30, 180);
constexpr QPoint SynthMiddle(30, 246);

// The centre of row `row` of the play list.
constexpr QPoint listRow(int row)
{
    return { 464, 34 + 13 * row + 6 };
}

// The tone peaks at 8000, some 5,600 RMS; the null sink gives exact zeros for silence. The
// synthesizer's piano at full volume gives some 250 RMS.
constexpr double SoundLevel = 1000;
constexpr double MidiSoundLevel = 100;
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
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        qInfo("against %s", qPrintable(test::nameOf(m_session.pulse().kind())));
        const QString wave = m_session.homeFile(u"ton.wav"_s);
        QVERIFY(test::writeToneWave(wave, ToneMs));
        QFile midi(midiFile());
        QVERIFY(midi.open(QIODevice::WriteOnly));
        const QByteArray tune = test::tuneOfQuarterNotes(2 * ToneMs / 1000);
        QCOMPARE(midi.write(tune), tune.size());
        midi.close();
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
        QVERIFY(test::writeHugeApeTagFile(abortingFile()));

        QVERIFY(test::openPlayer(m_player, m_session, m_x, m_window));
        // The idle null sink records as exact zeros, so the recorder itself works.
        const test::SinkLevel idle = test::recordSinkLevel(
            m_session.pulse().serverAddress(), m_session.pulse().sinkName(), RecordMs);
        QVERIFY(idle.samples > 0);
        QCOMPARE(idle.rms, 0.0);
    }

    void cleanupTestCase()
    {
        if (m_player.state() != QProcess::Running)
            return;
        const qint64 engine = mediaEngine();
        QVERIFY(engine > 0);
        m_x.click(m_window, ExitButton);
        QVERIFY(test::hasEnded(m_player, 15'000));
        QCOMPARE(m_player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_player.exitCode(), 0);
        // Ended and reaped by the player before it went.
        QVERIFY(!test::processExists(engine));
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

    void aTypedFileAddressPlaysTheFileItNamesAndAWebAddressIsRefused()
    {
        m_x.click(m_window, StopButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);
        const QString named = m_session.homeFile(u"şarkı bir.mp3"_s);
        QVERIFY(QFile::copy(goodFile(), named));

        // Refused over the dialog, which stays open for another try.
        m_x.click(m_window, QPoint(335, 383)); // the add button
        QTRY_COMPARE_WITH_TIMEOUT(m_x.visibleWindows(u"Open"_s).size(), 1, 10'000);
        const QString dialog = m_x.visibleWindows(u"Open"_s).constFirst();
        m_x.type(dialog, u"http://127.0.0.1:9/ezgi.mp3"_s);
        m_x.key(dialog, u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(errorBoxes().size(), 1, 10'000);
        m_x.key(errorBoxes().constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(errorBoxes().isEmpty(), 5'000);
        QCOMPARE(m_x.visibleWindows(u"Open"_s), QStringList { dialog });
        m_x.key(dialog, u"Escape"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_x.visibleWindows(u"Open"_s).isEmpty(), 10'000);

        // Percent-encoded, as a file manager copies it; the add selects the new item.
        QVERIFY(addThroughOpenDialog(QUrl::fromLocalFile(named).toString(QUrl::FullyEncoded)));
        QTest::qWait(800);
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
        QVERIFY(errorBoxes().isEmpty());
    }

    void fileThatAbortsTheMediaEngineGivesOneErrorBoxAndTheListStays()
    {
        // After the good file, the unplayable one and the one added by its address.
        constexpr int AbortingRow = 3;
        QVERIFY(addThroughOpenDialog(abortingFile()));
        QTest::qWait(800);
        m_x.click(m_window, listRow(0));
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
        const qint64 engine = mediaEngine();
        QVERIFY(engine > 0);

        m_x.click(m_window, listRow(AbortingRow));
        m_x.click(m_window, PlayButton);
        QTRY_COMPARE_WITH_TIMEOUT(errorBoxes().size(), 1, 10'000);
        const QString box = errorBoxes().constFirst();
        for (int tick = 0; tick < 10; ++tick) {
            QTest::qWait(200);
            QCOMPARE(errorBoxes(), QStringList { box });
        }
        // The engine went down with the file; the player did not.
        QVERIFY(!test::processRuns(engine));
        QCOMPARE(m_player.state(), QProcess::Running);
        QVERIFY(sinkIsSilent());
        m_x.key(box, u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(errorBoxes().isEmpty(), 5'000);

        // The list kept its items: the first still plays, on a fresh engine, and the last
        // is still the file that fails, once per Play.
        m_x.click(m_window, listRow(0));
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
        QVERIFY(errorBoxes().isEmpty());
        const qint64 fresh = mediaEngine();
        QVERIFY(fresh > 0 && fresh != engine);
        m_x.click(m_window, listRow(AbortingRow));
        m_x.click(m_window, PlayButton);
        QTRY_COMPARE_WITH_TIMEOUT(errorBoxes().size(), 1, 10'000);
        m_x.key(errorBoxes().constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(errorBoxes().isEmpty(), 5'000);
        m_x.click(m_window, listRow(0));
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
    }

    void engineKilledWhilePlayingCostsNoBoxAndPlayPlaysAgain()
    {
        m_x.click(m_window, listRow(0));
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
        const qint64 engine = mediaEngine();
        QVERIFY(engine > 0);

        QVERIFY(::kill(pid_t(engine), SIGKILL) == 0);
        // The next status tick meets the end: the track stops where it stood, and nothing
        // reports it, however many ticks follow.
        QTRY_VERIFY_WITH_TIMEOUT(!test::processExists(engine), 5'000);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);
        QTest::qWait(1'000);
        QVERIFY(errorBoxes().isEmpty());
        QVERIFY(mediaEngine() == 0);
        QCOMPARE(m_player.state(), QProcess::Running);

        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkPlaysSound(), 10'000);
        QVERIFY(mediaEngine() > 0);
        QVERIFY(errorBoxes().isEmpty());
    }

    void everyKindOfFileSounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("soundLevel");
        QTest::newRow("MP3") << u"ezgi.mp3"_s << SoundLevel;
        QTest::newRow("WAV") << u"ton.wav"_s << SoundLevel;
        QTest::newRow("MIDI") << u"ezgi.mid"_s << MidiSoundLevel;
    }
    void everyKindOfFileSounds()
    {
        QFETCH(QString, name);
        QFETCH(double, soundLevel);
        m_x.click(m_window, StopButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);

        // The add selects the new item; Play plays it.
        QVERIFY(addThroughOpenDialog(m_session.homeFile(name)));
        QTest::qWait(800);
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkLevel() > soundLevel, 10'000);

        m_x.click(m_window, StopButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);
        QVERIFY(errorBoxes().isEmpty());
    }

    void synthSliderSetsTheMidiSoundThatPlays()
    {
        // The MIDI file added last is the selected item.
        m_x.click(m_window, PlayButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkLevel() > MidiSoundLevel, 10'000);
        const double fullLevel = sinkLevel();
        // Nothing stored a Synth level on this server yet: the slider is at its top, and the
        // synthesizer plays at full volume.
        QTRY_COMPARE_WITH_TIMEOUT(synthStreamVolume(), u"65536 65536"_s, 5'000);

        m_x.drag(m_window, SynthHandleAtTop, SynthMiddle);

        // Half way down is about half the level, the same on both channels, as the level
        // word the slider's level gives.
        QTRY_VERIFY_WITH_TIMEOUT(synthStreamVolume() != u"65536 65536"_s, 5'000);
        const QStringList channels = synthStreamVolume().split(u' ');
        qInfo("Synth stream after the drag: %s", qPrintable(channels.join(u' ')));
        QCOMPARE(channels.size(), 2);
        QCOMPARE(channels[0], channels[1]);
        const uint level = channels[0].toUInt() / 256;
        QCOMPARE(channels[0].toUInt(), level * 256);
        QVERIFY2(level >= 120 && level <= 136, qPrintable(channels[0]));
        // The server's volume scale is cubic: half the volume is an eighth of the sound.
        const double ratio = sinkLevel() / fullLevel;
        qInfo("sound after the drag: %.3f of the sound before", ratio);
        QVERIFY2(ratio > 0.06 && ratio < 0.25, qPrintable(QString::number(ratio)));
        m_x.click(m_window, StopButton);
        QTRY_VERIFY_WITH_TIMEOUT(sinkIsSilent(), 5'000);
    }

private:
    QString goodFile() const { return m_session.homeFile(u"ezgi.mp3"_s); }
    QString midiFile() const { return m_session.homeFile(u"ezgi.mid"_s); }

    // The channel volumes of the playing synthesizer stream ("32768 32768"), empty when none
    // plays.
    QString synthStreamVolume() const
    {
        const QStringList streams = m_session.pulse()
                                        .pactl({ u"list"_s, u"sink-inputs"_s })
                                        .split(u"Sink Input #"_s, Qt::SkipEmptyParts);
        for (const QString& stream : streams) {
            if (!stream.contains(u"media.role = \"ezgivar-synth\""_s))
                continue;
            static const QRegularExpression channel(u":\\s*(\\d+)\\s*/"_s);
            const QString volumeLine = stream.section(u"Volume:"_s, 1, 1).section(u'\n', 0, 0);
            QStringList values;
            for (const QRegularExpressionMatch& match : channel.globalMatch(volumeLine))
                values.append(match.captured(1));
            return values.join(u' ');
        }
        return {};
    }
    QString badFile() const { return m_session.homeFile(u"bozuk.mp3"_s); }
    QString abortingFile() const { return m_session.homeFile(u"etiket.mp3"_s); }

    // The media engine the player runs; 0 unless it runs exactly one.
    qint64 mediaEngine() const
    {
        const QList<qint64> engines
            = test::childProcesses(m_player.processId(), u"ezgivar-engine"_s);
        return engines.size() == 1 ? engines.constFirst() : 0;
    }

    bool addThroughOpenDialog(const QString& path) const
    {
        return test::addThroughOpenDialog(m_x, m_window, path);
    }
    QStringList errorBoxes() const { return test::boxesOver(m_x, m_window); }

    double sinkLevel() const
    {
        const test::SinkLevel level = test::recordSinkLevel(
            m_session.pulse().serverAddress(), m_session.pulse().sinkName(), RecordMs);
        qInfo("sink: %lld samples, RMS %.1f", level.samples, level.rms);
        return level.rms;
    }
    bool sinkPlaysSound() const { return sinkLevel() > SoundLevel; }
    bool sinkIsSilent() const { return sinkLevel() < SilenceLevel; }

    test::PlayerSession m_session;
    test::X11Driver m_x { m_session.display() };
    QProcess m_player;
    QString m_window;
};

QTEST_GUILESS_MAIN(PlaybackSessionTest)
#include "PlaybackSessionTest.moc"
