#include "platform/gst/GstMediaControl.h"
#include "GstTexts.h"
#include "MediaFiles.h"
#include "MidiBytes.h"
#include "platform/gst/JobThread.h"
#include "support/PrivatePulse.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <gst/gst.h>

#include <csignal>
#include <memory>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using platform::MediaDevice;
using platform::MediaMode;

namespace test {
namespace {

// The longest a call may keep the caller waiting, with the default bounds.
constexpr qint64 openLimitMs = 4000 + 4000 + 2000;
constexpr qint64 changeLimitMs = 2000 + 1000;

// Polls until the medium stops by itself at its end; on the way, every position read must
// stand below the length. Returns how many positions were read above zero.
int playThroughToEnd(MediaDevice& device, qint64 deadlineMs)
{
    int advancing = 0;
    const QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        const qint64 position = device.positionMs();
        const qint64 length = device.lengthMs();
        if (device.mode() == MediaMode::Stopped)
            return advancing;
        if (position >= length) {
            qWarning("position %lld reached length %lld before the end", position, length);
            return -1;
        }
        if (position > 0)
            ++advancing;
        QTest::qWait(15);
    }
    qWarning("the medium did not reach its end in time");
    return -1;
}

} // namespace

// Media control on GStreamer against files the test writes, playing into a private sound
// server's null sink.
class GstMediaControlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Pictures go nowhere here; drawing into windows needs a display of the test's own.
        qunsetenv("DISPLAY");
        m_pulse = std::make_unique<PrivatePulse>();
        QVERIFY2(m_pulse->isRunning(), qPrintable(m_pulse->failure()));
        m_media = platform::createGstMediaControl();

        const QString wave = m_files.writeWave(u"tone.wav"_s, 1500);
        m_files.encodeMp3(u"cbr.mp3"_s, wave, { u"-b"_s, u"128"_s });
        m_files.encodeMp3(u"xing.mp3"_s, wave, { u"-V"_s, u"4"_s });
        // -t leaves out the Xing/Info frame, so nothing tells the duration up front.
        m_files.encodeMp3(u"headerless.mp3"_s, wave, { u"-t"_s, u"-V"_s, u"4"_s });
        m_files.writeBytes(u"tune.mid"_s, tuneOfQuarterNotes(2));
        m_files.writeBytes(u"tune.rmi"_s, riffMidiAround(tuneOfQuarterNotes(2)));
        m_files.writeBytes(u"midi-named.wav"_s, tuneOfQuarterNotes(2));
        m_files.writeVideo(u"video.avi"_s, 1500);
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));

        QFile headerless(m_files.path(u"headerless.mp3"_s));
        QVERIFY(headerless.open(QIODevice::ReadOnly));
        const QByteArray start = headerless.read(4096);
        QVERIFY2(!start.contains("Xing") && !start.contains("Info"), "the MP3 has a header");
    }

    void cleanupTestCase()
    {
        m_media.reset();
        m_pulse.reset();
    }

    void openedMediumStandsStoppedAtItsBeginning_data() { playableMedia(); }
    void openedMediumStandsStoppedAtItsBeginning()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, toleranceMs);
        QFETCH(bool, video);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_media->open(m_files.path(file));
        const qint64 openMs = clock.elapsed();
        QVERIFY2(device, qPrintable(error));
        qInfo("%s: open took %lld ms", qPrintable(file), openMs);
        QVERIFY(openMs < openLimitMs);
        QVERIFY(error.isEmpty());

        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), 0);
        QVERIFY2(qAbs(device->lengthMs() - lengthMs) <= toleranceMs,
            qPrintable(u"length %1"_s.arg(device->lengthMs())));
        QCOMPARE(device->hasVideo(), video);
        // Only a playing medium pauses, only a paused one resumes.
        QVERIFY(!device->pause());
        QVERIFY(!device->resume());
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QVERIFY(device->close());
    }

    void playedToItsEndPositionEqualsLength_data() { playableMedia(); }
    void playedToItsEndPositionEqualsLength()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, toleranceMs);

        auto [device, error] = m_media->open(m_files.path(file));
        QVERIFY2(device, qPrintable(error));
        const qint64 lengthAtOpen = device->lengthMs();
        QVERIFY(device->play());
        QCOMPARE(device->mode(), MediaMode::Playing);

        QVERIFY(playThroughToEnd(*device, lengthMs + 10000) > 0);
        const qint64 lengthAtEnd = device->lengthMs();
        qInfo("%s: length %lld ms at open, %lld ms at the end", qPrintable(file), lengthAtOpen,
            lengthAtEnd);
        QCOMPARE(device->positionMs(), lengthAtEnd);
        QVERIFY(lengthAtEnd >= lengthAtOpen);
        QVERIFY(qAbs(lengthAtEnd - lengthMs) <= toleranceMs);

        // The finished medium stays open and stopped at its end: pausing is refused, and
        // playing on has nothing left to play.
        QTest::qWait(100);
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), lengthAtEnd);
        QVERIFY(!device->pause());
        QVERIFY(device->play());
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), lengthAtEnd);
        QCOMPARE(device->lengthMs(), lengthAtEnd);
    }

    void pauseHoldsThePositionAndResumeGoesOn_data() { playableMedia(); }
    void pauseHoldsThePositionAndResumeGoesOn()
    {
        QFETCH(QString, file);

        auto [device, error] = m_media->open(m_files.path(file));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 300, 5000);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(device->pause());
        QVERIFY(clock.elapsed() < changeLimitMs);
        QCOMPARE(device->mode(), MediaMode::Paused);
        const qint64 pausedAt = device->positionMs();
        QVERIFY(pausedAt >= 300 && pausedAt < device->lengthMs());
        QTest::qWait(300);
        QCOMPARE(device->positionMs(), pausedAt);
        QVERIFY(device->pause());
        QCOMPARE(device->mode(), MediaMode::Paused);

        QVERIFY(device->resume());
        QCOMPARE(device->mode(), MediaMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= pausedAt + 150, 3000);
        QVERIFY(device->positionMs() < pausedAt + 1000);
    }

    void playAfterTheEndStartsFromTheBeginning_data() { playableMedia(); }
    void playAfterTheEndStartsFromTheBeginning()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);

        auto [device, error] = m_media->open(m_files.path(file));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QVERIFY(playThroughToEnd(*device, lengthMs + 10000) > 0);
        const qint64 length = device->lengthMs();

        QVERIFY(device->seekToStart());
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), 0);
        QCOMPARE(device->lengthMs(), length);

        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 200, 5000);
        QVERIFY(device->positionMs() < length);
        QCOMPARE(device->mode(), MediaMode::Playing);
        QVERIFY(playThroughToEnd(*device, lengthMs + 10000) > 0);
        QCOMPARE(device->positionMs(), device->lengthMs());
        QVERIFY(device->lengthMs() >= length);
    }

    void unplayableFileIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QString>("file");
        // The exact text when the case has a fixed one; otherwise only a real reason counts.
        QTest::addColumn<QString>("text");

        const QString notFound = gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND);
        const QString unreadable = gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ);
        const QString badContainer = gstText(GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX);
        const QString badMusic = gstText(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE);

        QRandomGenerator noise(7);
        QByteArray random(20000, '\0');
        noise.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        QByteArray cutRmi = riffMidiAround(tuneOfQuarterNotes(4));
        cutRmi.chop(20);
        // 26 bytes: a header, then a track that claims 4 GiB and holds one note.
        const QByteArray endlessTrack = smfHeader(0, 1, 96) + QByteArray("MTrk\xff\xff\xff\xff", 8)
            + QByteArray::fromHex("00 90 3c 64");

        QTest::newRow("missing file") << m_files.path(u"missing.mp3"_s) << notFound;
        QTest::newRow("folder") << m_files.path(QString()) << QString();
        QTest::newRow("pipe named .mp3") << m_files.makeFifo(u"pipe.mp3"_s) << unreadable;
        QTest::newRow("empty file") << m_files.writeBytes(u"empty.mp3"_s, {}) << QString();
        QTest::newRow("random bytes named .mp3")
            << m_files.writeBytes(u"random.mp3"_s, random) << QString();
        QTest::newRow("text named .wav")
            << m_files.writeBytes(u"text.wav"_s, "Bir varmış, bir yokmuş.\n") << QString();
        QTest::newRow("wave header only")
            << m_files.writeBytes(u"header.wav"_s, QByteArray("RIFF\xff\0\0\0WAVEfmt ", 16))
            << QString();
        QTest::newRow("MIDI track of length 0xFFFFFFFF")
            << m_files.writeBytes(u"endless.mid"_s, endlessTrack) << badContainer;
        QTest::newRow("MIDI system exclusive past its track") << m_files.writeBytes(u"sysex.mid"_s,
            smfHeader(0, 1, 96) + smfTrack("00 f0 8f ff ff")) << badMusic;
        QTest::newRow("RIFF MIDI cut short")
            << m_files.writeBytes(u"cut.rmi"_s, cutRmi) << badContainer;
        QTest::newRow("RIFF MIDI without data") << m_files.writeBytes(
            u"nodata.rmi"_s, riffChunk("RIFF", "RMID" + riffChunk("LIST", "INFO")))
                                                << badContainer;
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));
    }
    void unplayableFileIsRefusedWithItsReason()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_media->open(file);
        QVERIFY(clock.elapsed() < openLimitMs);
        QVERIFY(!device);
        QVERIFY(!error.isEmpty());
        QVERIFY2(error != flowErrorText(), qPrintable(error));
        if (!text.isEmpty())
            QCOMPARE(error, text);
    }

    void folderIsNamedInItsText()
    {
        const QString folder = m_files.path(u"album.mp3"_s);
        QVERIFY(QDir().mkpath(folder));
        auto [device, error] = m_media->open(folder);
        QVERIFY(!device);
        QVERIFY2(error.contains(folder), qPrintable(error));
    }

    void midiWithoutSoundfontIsRefusedAndOtherFilesStillPlay()
    {
        platform::GstMediaSettings settings;
        settings.soundfonts = { m_files.path(u"none.sf2"_s) };
        const std::unique_ptr<platform::MediaControl> media
            = platform::createGstMediaControl(settings);

        auto [midi, midiError] = media->open(m_files.path(u"tune.mid"_s));
        QVERIFY(!midi);
        QVERIFY(midiError.contains(u"sound font"_s));
        auto [wave, waveError] = media->open(m_files.path(u"tone.wav"_s));
        QVERIFY2(wave, qPrintable(waveError));
    }

    void midiStreamCarriesTheSynthesizerStreamId_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("synthesizer");
        QTest::newRow("MIDI") << u"tune.mid"_s << true;
        QTest::newRow("RIFF MIDI") << u"tune.rmi"_s << true;
        QTest::newRow("wave") << u"tone.wav"_s << false;
    }
    void midiStreamCarriesTheSynthesizerStreamId()
    {
        QFETCH(QString, file);
        QFETCH(bool, synthesizer);

        auto [device, error] = m_media->open(m_files.path(file));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        const QStringList listInputs { u"list"_s, u"sink-inputs"_s };
        QTRY_VERIFY_WITH_TIMEOUT(!m_pulse->pactl(listInputs).isEmpty(), 5000);
        const QString inputs = m_pulse->pactl(listInputs);
        QCOMPARE(inputs.contains(u"module-stream-restore.id = \"ezgivar-synth\""_s), synthesizer);
        QVERIFY(device->close());
        QTRY_VERIFY_WITH_TIMEOUT(m_pulse->pactl(listInputs).isEmpty(), 5000);
    }

    // Last: it stops the sound server for a while.
    void callsReturnWithinTheirBoundsWhileTheSoundServerHangs()
    {
        platform::GstMediaSettings settings;
        settings.openBound = 1500ms;
        settings.changeBound = 800ms;
        const std::unique_ptr<platform::MediaControl> media
            = platform::createGstMediaControl(settings);
        const int threadsBefore = platform::gst::JobThread::liveThreads();

        auto [playing, error] = media->open(m_files.path(u"tone.wav"_s));
        QVERIFY2(playing, qPrintable(error));
        QVERIFY(playing->play());
        QTRY_VERIFY_WITH_TIMEOUT(playing->positionMs() > 100, 5000);

        ::kill(pid_t(m_pulse->pid()), SIGSTOP);
        // Resumes the server even when the test fails half-way.
        const auto resume = qScopeGuard([this] { ::kill(pid_t(m_pulse->pid()), SIGCONT); });
        QElapsedTimer clock;
        clock.start();
        const bool paused = playing->pause();
        const qint64 pauseMs = clock.restart();
        playing->close();
        const qint64 closeMs = clock.restart();
        qInfo("server stopped: pause %s after %lld ms, close after %lld ms",
            paused ? "done" : "refused", pauseMs, closeMs);
        QVERIFY(pauseMs < 800 + 500 + 300);
        QVERIFY(closeMs < 800 + 500 + 300);

        auto [opened, openError] = media->open(m_files.path(u"tone.wav"_s));
        const qint64 openMs = clock.restart();
        qInfo("server stopped: open %s after %lld ms", opened ? "done" : qPrintable(openError),
            openMs);
        QVERIFY(openMs < 1500 + 500 + 1500 + 500 + 800 + 300);
        QVERIFY(opened || !openError.isEmpty());
        opened.reset();
        QVERIFY(clock.elapsed() < 800 + 500 + 300);

        ::kill(pid_t(m_pulse->pid()), SIGCONT);
        // What hung finishes in the background once the server answers again.
        QTRY_VERIFY_WITH_TIMEOUT(platform::gst::JobThread::liveThreads() <= threadsBefore, 30000);
    }

private:
    void playableMedia()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<qint64>("toleranceMs");
        QTest::addColumn<bool>("video");
        // MP3 encoders add a little silence at both ends.
        QTest::newRow("wave") << u"tone.wav"_s << qint64(1500) << qint64(0) << false;
        QTest::newRow("MP3 CBR") << u"cbr.mp3"_s << qint64(1500) << qint64(60) << false;
        QTest::newRow("MP3 VBR with Xing header")
            << u"xing.mp3"_s << qint64(1500) << qint64(60) << false;
        QTest::newRow("MP3 VBR without header")
            << u"headerless.mp3"_s << qint64(1500) << qint64(60) << false;
        QTest::newRow("standard MIDI file") << u"tune.mid"_s << qint64(1000) << qint64(0) << false;
        QTest::newRow("RIFF MIDI with info list")
            << u"tune.rmi"_s << qint64(1000) << qint64(0) << false;
        QTest::newRow("MIDI named .wav")
            << u"midi-named.wav"_s << qint64(1000) << qint64(0) << false;
        QTest::newRow("AVI with pictures") << u"video.avi"_s << qint64(1500) << qint64(70) << true;
    }

    std::unique_ptr<PrivatePulse> m_pulse;
    std::unique_ptr<platform::MediaControl> m_media;
    MediaFiles m_files;
};

} // namespace test

QTEST_GUILESS_MAIN(test::GstMediaControlTest)
#include "GstMediaControlTest.moc"
