/*
 * Opens, plays, pauses, rewinds and closes real media files through the GStreamer layer and checks
 * mode, position, length and the time calls take, as a caller sees them. initTestCase() starts the
 * shared backend and writes the files; playableMedia() turns most of them into rows that the
 * general tests share. Tests that need other settings build a layer of their own beside the shared
 * one. Qt Test runs the slots in the order they are declared, so the state of the shared server
 * passes from one test to the next.
 */
#include "GstBackend.h"
#include "GstTexts.h"
#include "backends/gst/JobThread.h"
#include "support/MidiBytes.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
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
constexpr qint64 openLimitMs = 2000;
constexpr qint64 changeLimitMs = 2000 + 1000;
// The longest an open may take to fail while the sound server does not answer.
constexpr qint64 openOnAStoppedServerLimitMs = 2500;

// Polls until the medium stops by itself at its end; on the way, every position read must
// stand below the length. Returns how many positions were read above zero.
int playThroughToEnd(MediaDevice& device, qint64 deadlineMs)
{
    // Callers ask for more than 0, so a medium that reaches its end without a position above zero
    // read on the way fails the test just as -1 does.
    int advancing = 0;
    const QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        // Position and length are read before the mode. If the medium ends between the reads, say
        // at 1500 of 1500, the mode is Stopped by then and the function returns; with the mode
        // read first, that equal pair could count as a fault.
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
        const QString failure = m_backend.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        const QString wave = m_backend.files().writeWave(u"tone.wav"_s, 1500);
        m_backend.files().encodeMp3(u"cbr.mp3"_s, wave, { u"-b"_s, u"128"_s });
        m_backend.files().encodeMp3(u"xing.mp3"_s, wave, { u"-V"_s, u"4"_s });
        // -t leaves out the Xing/Info frame, so nothing tells the duration up front.
        m_backend.files().encodeMp3(u"headerless.mp3"_s, wave, { u"-t"_s, u"-V"_s, u"4"_s });
        m_backend.files().writeBytes(u"tune.mid"_s, tuneOfQuarterNotes(2));
        m_backend.files().writeBytes(u"tune.rmi"_s, riffMidiAround(tuneOfQuarterNotes(2)));
        // MIDI bytes under a .wav name: the medium has to be told by its content, not its name,
        // for the 1000 ms row in playableMedia() to pass.
        m_backend.files().writeBytes(u"midi-named.wav"_s, tuneOfQuarterNotes(2));
        m_backend.files().writeVideo(u"video.avi"_s, 1500);
        m_backend.files().writeBytes(u"noise.mp3"_s, QByteArray(4096, '\x5a'));
        m_backend.files().writePicture(u"picture.mp3"_s, u"pngenc"_s, 64, 64);
        QVERIFY2(m_backend.files().failure().isEmpty(), qPrintable(m_backend.files().failure()));

        // Guards what the headerless rows rest on: with such a header in its first 4096 bytes, the
        // file would test the same case as xing.mp3.
        QFile headerless(m_backend.files().path(u"headerless.mp3"_s));
        QVERIFY(headerless.open(QIODevice::ReadOnly));
        const QByteArray start = headerless.read(4096);
        QVERIFY2(!start.contains("Xing") && !start.contains("Info"), "the MP3 has a header");
    }

    void cleanupTestCase() { m_backend.stop(); }

    // Qt Test calls a _data() slot before the test of the same name and then runs that test once
    // for each row, so one table serves several tests here.
    void openedMediumStandsStoppedAtItsBeginning_data() { playableMedia(); }
    void openedMediumStandsStoppedAtItsBeginning()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, toleranceMs);
        QFETCH(bool, video);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_backend.media().open(m_backend.files().path(file));
        const qint64 openMs = clock.elapsed();
        QVERIFY2(device, qPrintable(error));
        qInfo("%s: open took %lld ms", qPrintable(file), openMs);
        QVERIFY(openMs < openLimitMs);
        QVERIFY(error.isEmpty());

        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), 0);
        // The row sets the tolerance: 0 for wave and MIDI demands the exact length, while 60 lets
        // an MP3 of 1500 ms read from 1440 to 1560.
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

        auto [device, error] = m_backend.media().open(m_backend.files().path(file));
        QVERIFY2(device, qPrintable(error));
        const qint64 lengthAtOpen = device->lengthMs();
        QVERIFY(device->play());
        QCOMPARE(device->mode(), MediaMode::Playing);

        // The row's length plus 10 seconds, 11500 ms for the tone, is there to end a run that
        // hangs, not to measure how fast it plays.
        QVERIFY(playThroughToEnd(*device, lengthMs + 10000) > 0);
        const qint64 lengthAtEnd = device->lengthMs();
        qInfo("%s: length %lld ms at open, %lld ms at the end", qPrintable(file), lengthAtOpen,
            lengthAtEnd);
        QCOMPARE(device->positionMs(), lengthAtEnd);
        // The length may grow while the medium plays but must not shrink: 1500 at open may become
        // 1530 at the end, not 1470.
        QVERIFY(lengthAtEnd >= lengthAtOpen);
        QVERIFY(qAbs(lengthAtEnd - lengthMs) <= toleranceMs);

        // The finished medium stays open and stopped at its end: pausing is refused, and
        // playing on has nothing left to play.
        QTest::qWait(100);
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), lengthAtEnd);
        QVERIFY(!device->pause());
        // play() reports success here although the mode stays Stopped. To hear the medium again a
        // caller needs seekToStart() first, as the test of playing after the end does.
        QVERIFY(device->play());
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), lengthAtEnd);
        QCOMPARE(device->lengthMs(), lengthAtEnd);
    }

    void pauseHoldsThePositionAndResumeGoesOn_data() { playableMedia(); }
    void pauseHoldsThePositionAndResumeGoesOn()
    {
        QFETCH(QString, file);

        auto [device, error] = m_backend.media().open(m_backend.files().path(file));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        // Waits until the medium is really under way. The shortest one in the table lasts 1000 ms,
        // so a pause soon after 300 still comes before its end.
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
        // From a pause at 300 the position has to reach 450 within 3 seconds and still be below
        // 1300 when read next, so a standstill fails and so does a leap ahead.
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= pausedAt + 150, 3000);
        QVERIFY(device->positionMs() < pausedAt + 1000);
    }

    void playAfterTheEndStartsFromTheBeginning_data() { playableMedia(); }
    void playAfterTheEndStartsFromTheBeginning()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);

        auto [device, error] = m_backend.media().open(m_backend.files().path(file));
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
        // An end remembered from the first run would stop the second at once; the position of 200
        // read above and this full run rule that out.
        QVERIFY(playThroughToEnd(*device, lengthMs + 10000) > 0);
        QCOMPARE(device->positionMs(), device->lengthMs());
        QVERIFY(device->lengthMs() >= length);
    }

    // The pipelines kept between media must start each one as new ones would: nothing of the
    // one before (its end of stream, position, length, streams, video, error or refusal)
    // reaches the next, and a file that fails is told as it is on a new media layer.
    void aKeptPipelineCarriesNothingIntoTheNextMedium_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("playToTheEnd");
        QTest::addColumn<bool>("prepared"); // as the media engine runs it: two file pipelines
        // tone.wav comes first and last: its second open follows other media and a failed file,
        // and still has to match what a new layer tells.
        QTest::newRow("wav, mp3, mid, bad file, wav") << QStringList { u"tone.wav"_s, u"cbr.mp3"_s,
            u"tune.mid"_s, u"noise.mp3"_s, u"tone.wav"_s }
                                                      << false << false;
        QTest::newRow("each to its end: wav, mid, mp3, rmi, video, picture, mid, mp3")
            << QStringList { u"tone.wav"_s, u"tune.mid"_s, u"xing.mp3"_s, u"tune.rmi"_s,
                   u"video.avi"_s, u"picture.mp3"_s, u"tune.mid"_s, u"headerless.mp3"_s }
            << true << false;
        QTest::newRow("video, wav, bad file, picture, mp3, mid, wav")
            << QStringList { u"video.avi"_s, u"tone.wav"_s, u"noise.mp3"_s, u"picture.mp3"_s,
                   u"cbr.mp3"_s, u"tune.mid"_s, u"tone.wav"_s }
            << false << false;
        QTest::newRow("prepared: wav, mp3, wav, bad file, mid, mp3, wav")
            << QStringList { u"tone.wav"_s, u"cbr.mp3"_s, u"tone.wav"_s, u"noise.mp3"_s,
                   u"tune.mid"_s, u"cbr.mp3"_s, u"tone.wav"_s }
            << false << true;
        QTest::newRow("prepared, each to its end: mp3, wav, mid, mp3")
            << QStringList { u"xing.mp3"_s, u"tone.wav"_s, u"tune.mid"_s, u"headerless.mp3"_s }
            << true << true;
    }
    void aKeptPipelineCarriesNothingIntoTheNextMedium()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, playToTheEnd);
        QFETCH(bool, prepared);
        // What a new media layer tells of each file: its length, its pictures, its error.
        struct Told
        {
            qint64 lengthMs = 0;
            bool video = false;
            QString error;
        };
        QHash<QString, Told> told;
        for (const QString& file : files) {
            // The layer is a temporary, gone once this statement ends, so no file can affect the
            // values of another. The device is read after that and therefore has to outlive its
            // layer.
            auto [device, error]
                = platform::createGstMediaControl()->open(m_backend.files().path(file));
            // A refused file is kept as length 0, no video and its error text; the text being
            // non-empty is what marks it as refused below.
            told[file] = device ? Told { device->lengthMs(), device->hasVideo(), {} }
                                : Told { 0, false, error };
        }

        platform::GstMediaSettings settings;
        settings.prepareAtStart = prepared;
        // One layer serves the whole list, unlike the reference pass above, so that a pipeline it
        // keeps can be used again for a later file.
        const std::unique_ptr<platform::MediaControl> media
            = platform::createGstMediaControl(settings);
        for (const QString& file : files) {
            auto [device, error] = media->open(m_backend.files().path(file));
            const Told& fresh = told.value(file);
            // What a new layer refuses must be refused here too, with the same text. The loop then
            // goes on, so the next file is opened right after a failure.
            if (!fresh.error.isEmpty()) {
                QVERIFY2(!device, qPrintable(file));
                QCOMPARE(error, fresh.error);
                continue;
            }
            QVERIFY2(device, qPrintable(file + u": "_s + error));
            QCOMPARE(device->mode(), MediaMode::Stopped);
            QCOMPARE(device->positionMs(), 0);
            QVERIFY2(qAbs(device->lengthMs() - fresh.lengthMs) <= 60,
                qPrintable(u"%1: length %2, new %3"_s.arg(file)
                               .arg(device->lengthMs())
                               .arg(fresh.lengthMs)));
            QCOMPARE(device->hasVideo(), fresh.video);
            QVERIFY(device->play());
            QCOMPARE(device->mode(), MediaMode::Playing);
            // The rows differ in how a medium gives up its pipeline: after the end of its stream,
            // or closed while it still plays, at 200 ms or later.
            if (playToTheEnd) {
                QVERIFY(playThroughToEnd(*device, device->lengthMs() + 10000) > 0);
                QCOMPARE(device->positionMs(), device->lengthMs());
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 200, 5000);
                QVERIFY(device->positionMs() < device->lengthMs());
            }
            QVERIFY(device->close());
        }
    }

    // The only soundfont in the settings is a path where this test class writes no file. The MIDI
    // open must then fail with a text that names the SoundFont, and the same layer must still open
    // a wave after that refusal.
    void midiWithoutSoundfontIsRefusedAndOtherFilesStillPlay()
    {
        platform::GstMediaSettings settings;
        settings.soundfonts = { m_backend.files().path(u"none.sf2"_s) };
        const std::unique_ptr<platform::MediaControl> media
            = platform::createGstMediaControl(settings);

        auto [midi, midiError] = media->open(m_backend.files().path(u"tune.mid"_s));
        QVERIFY(!midi);
        QVERIFY2(midiError.contains(u"SoundFont"_s), qPrintable(midiError));
        auto [wave, waveError] = media->open(m_backend.files().path(u"tone.wav"_s));
        QVERIFY2(wave, qPrintable(waveError));
    }

    void midiStreamCarriesTheSynthesizerRole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("synthesizer");
        QTest::newRow("MIDI") << u"tune.mid"_s << true;
        QTest::newRow("RIFF MIDI") << u"tune.rmi"_s << true;
        QTest::newRow("wave") << u"tone.wav"_s << false;
    }
    void midiStreamCarriesTheSynthesizerRole()
    {
        QFETCH(QString, file);
        QFETCH(bool, synthesizer);

        auto [device, error] = m_backend.media().open(m_backend.files().path(file));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        const QStringList listInputs { u"list"_s, u"sink-inputs"_s };
        // The stream may reach the server some time after play() returns, hence the polling. The
        // macro hands back no value, so the listing is fetched once more for the check.
        QTRY_VERIFY_WITH_TIMEOUT(!m_backend.server().pactl(listInputs).isEmpty(), 5000);
        const QString inputs = m_backend.server().pactl(listInputs);
        QCOMPARE(inputs.contains(u"media.role = \"ezgivar-synth\""_s), synthesizer);
        QVERIFY(device->close());
        // The rows share one server. A stream still listed here would satisfy the wait of the next
        // row, which would then look for the role in the wrong stream.
        QTRY_VERIFY_WITH_TIMEOUT(m_backend.server().pactl(listInputs).isEmpty(), 5000);
    }

    // Last: it stops the sound server for a while.
    void callsReturnWithinTheirBoundsWhileTheSoundServerHangs()
    {
        // The open keeps its default bound.
        platform::GstMediaSettings settings;
        // The 800 comes back in the limits below, 800 + 500 + 300 = 1600 ms, so a change here has
        // to be made there as well.
        settings.changeBound = 800ms;
        const std::unique_ptr<platform::MediaControl> media
            = platform::createGstMediaControl(settings);
        // Counted when the layer exists but has opened nothing, so threads it started by itself
        // belong to the number that the last check waits to get back to.
        const int threadsBefore = platform::gst::JobThread::liveThreads();

        auto [playing, error] = media->open(m_backend.files().path(u"tone.wav"_s));
        QVERIFY2(playing, qPrintable(error));
        QVERIFY(playing->play());
        QTRY_VERIFY_WITH_TIMEOUT(playing->positionMs() > 100, 5000);

        ::kill(pid_t(m_backend.server().pid()), SIGSTOP);
        // Resumes the server even when the test fails half-way.
        const auto resume
            = qScopeGuard([this] { ::kill(pid_t(m_backend.server().pid()), SIGCONT); });
        QElapsedTimer clock;
        clock.start();
        // Whether the pause succeeds is left open and only printed; its time is what counts.
        // restart() returns the time passed and begins anew, so each call is measured alone.
        const bool paused = playing->pause();
        const qint64 pauseMs = clock.restart();
        playing->close();
        const qint64 closeMs = clock.restart();
        qInfo("server stopped: pause %s after %lld ms, close after %lld ms",
            paused ? "done" : "refused", pauseMs, closeMs);
        QVERIFY(pauseMs < 800 + 500 + 300);
        QVERIFY(closeMs < 800 + 500 + 300);

        auto [opened, openError] = media->open(m_backend.files().path(u"tone.wav"_s));
        const qint64 openMs = clock.restart();
        qInfo("server stopped: open %s after %lld ms", opened ? "done" : qPrintable(openError),
            openMs);
        QVERIFY(openMs < openOnAStoppedServerLimitMs);
        QVERIFY(opened || !openError.isEmpty());
        // Letting go of the device has to keep within the same 1600 ms as close(). When the open
        // failed there is nothing to let go, and the check passes trivially.
        opened.reset();
        QVERIFY(clock.elapsed() < 800 + 500 + 300);

        ::kill(pid_t(m_backend.server().pid()), SIGCONT);
        // What hung finishes in the background once the server answers again.
        QTRY_VERIFY_WITH_TIMEOUT(platform::gst::JobThread::liveThreads() <= threadsBefore, 30000);
    }

private:
    // Fills the table for the tests of opening, playing to the end, pausing and playing again;
    // each fetches just the columns it needs. A row added here runs through all of them, so its
    // medium has to last well beyond the 450 ms that the pause test plays.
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

    // Holds one server and one layer from initTestCase() to cleanupTestCase(). Tests with a layer
    // of their own still play into this server and take their files from here.
    GstBackend m_backend;
};

} // namespace test

QTEST_GUILESS_MAIN(test::GstMediaControlTest)
#include "GstMediaControlTest.moc"
