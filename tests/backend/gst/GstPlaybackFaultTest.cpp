// Faults that strike a medium while it plays: the file cut short or deleted under it, the
// sound server killed. Each must end the medium exactly where it stood, within a bound, and
// leave it able to play again once the fault is gone.
#include "GstBackend.h"
#include "support/MidiBytes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::MediaDevice;
using platform::MediaMode;

namespace test {
namespace {
constexpr int toneMs = 3000;
// A file growing while it plays: its first part, then all of it.
constexpr int firstPartMs = 2000;
constexpr int grownMs = 6000;
constexpr qint64 waveBytesPerSecond = 44100 * 2 * 2;
constexpr qint64 waveHeaderBytes = 44;
constexpr qsizetype waveDataSizeAt = 40;

// How long a broken-off medium may take to stand at its end, well above the sound
// server's buffer and the bounded state changes.
constexpr int endBoundMs = 5000;

struct Ending
{
    bool exact = false; // stopped with the position equal to the length
    qint64 lastPositionMs = 0; // the last position read below the length
};

// Reads the medium as the status tick does, from a position `fromMs` read already, until it
// stands stopped at its end; every position on the way stays below the length and never
// goes back. Not exact when it did not end within `boundMs`.
Ending playToTheEnd(MediaDevice& device, qint64 fromMs, int boundMs)
{
    Ending ending { false, fromMs };
    const QDeadlineTimer deadline(boundMs);
    while (!deadline.hasExpired()) {
        const qint64 length = device.lengthMs();
        const qint64 position = device.positionMs();
        if (position == length) {
            ending.exact = device.mode() == MediaMode::Stopped;
            return ending;
        }
        if (position > length || position < ending.lastPositionMs) {
            qWarning("position %lld of %lld after %lld", position, length, ending.lastPositionMs);
            return ending;
        }
        ending.lastPositionMs = position;
        QTest::qWait(20);
    }
    qWarning("still at %lld of %lld", device.positionMs(), device.lengthMs());
    return ending;
}
} // namespace

class GstPlaybackFaultTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DISPLAY");
        const QString failure = m_backend.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_backend.files().writeWave(u"tone.wav"_s, toneMs);
        m_backend.files().encodeMp3(
            u"tone.mp3"_s, m_backend.files().path(u"tone.wav"_s), { u"-b"_s, u"128"_s });
        m_backend.files().writeVideo(u"tone.avi"_s, toneMs);
        m_backend.files().writeBytes(u"tune.mid"_s, tuneOfQuarterNotes(8));
        const QString longTone = m_backend.files().writeWave(u"long.wav"_s, grownMs);
        // Without a header that tells its length, as a file that is still being written.
        m_backend.files().encodeMp3(u"long.mp3"_s, longTone, { u"-t"_s, u"-b"_s, u"128"_s });
        QVERIFY2(m_backend.files().failure().isEmpty(), qPrintable(m_backend.files().failure()));
    }

    void cleanupTestCase() { m_backend.stop(); }

    void fileCutShortWhilePlayingEndsWhereItStood_data()
    {
        QTest::addColumn<QString>("file");
        // How many of its bytes are left.
        QTest::addColumn<qint64>("kept");
        const qint64 wave = QFile(m_backend.files().path(u"tone.wav"_s)).size();
        const qint64 mp3 = QFile(m_backend.files().path(u"tone.mp3"_s)).size();
        const qint64 avi = QFile(m_backend.files().path(u"tone.avi"_s)).size();
        QTest::newRow("wave cut to its header") << u"tone.wav"_s << waveHeaderBytes;
        QTest::newRow("wave cut half-way, mid-sample") << u"tone.wav"_s << wave / 2 + 1;
        QTest::newRow("MP3 cut to its first half") << u"tone.mp3"_s << mp3 / 2;
        QTest::newRow("AVI cut to its first half") << u"tone.avi"_s << avi / 2;
    }
    void fileCutShortWhilePlayingEndsWhereItStood()
    {
        QFETCH(QString, file);
        QFETCH(qint64, kept);

        const QString path = copyOf(file);
        auto [device, error] = m_backend.media().open(path);
        QVERIFY2(device, qPrintable(error));
        const qint64 fullLength = device->lengthMs();
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 400, 5000);

        QFile cut(path);
        QVERIFY(cut.resize(kept));
        const qint64 standing = device->positionMs();

        // It ends where the stream broke off, or, when the pipeline saw the cut as the end
        // of the stream, at the length it announced.
        const Ending ending = playToTheEnd(*device, standing, endBoundMs);
        QVERIFY(ending.exact);
        const qint64 endedAt = device->lengthMs();
        qInfo("%s: ended at %lld ms of %lld, last read at %lld, at %lld when cut", qPrintable(file),
            endedAt, fullLength, ending.lastPositionMs, standing);
        QVERIFY(endedAt == ending.lastPositionMs || endedAt == fullLength);
        QTest::qWait(200);
        QCOMPARE(device->positionMs(), device->lengthMs());
        QCOMPARE(device->mode(), MediaMode::Stopped);

        // What is left plays again from its beginning, or the medium refuses quietly.
        if (device->seekToStart()) {
            QCOMPARE(device->positionMs(), 0);
            QVERIFY(device->play());
            QVERIFY(playToTheEnd(*device, 0, toneMs + endBoundMs).exact);
        } else {
            QVERIFY(device->play());
            QCOMPARE(device->positionMs(), device->lengthMs());
        }
        QVERIFY(device->close());
    }

    void fileDeletedWhilePlayingPlaysToItsEnd()
    {
        const QString path = copyOf(u"tone.wav"_s);
        auto [device, error] = m_backend.media().open(path);
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 400, 5000);
        // The open file lives on until it is closed.
        QVERIFY(QFile::remove(path));
        QVERIFY(playToTheEnd(*device, 0, toneMs + endBoundMs).exact);
        QCOMPARE(device->lengthMs(), toneMs);
    }

    void fileGrowingWhilePlayingEndsWhereWhatPlayedEnds_data()
    {
        QTest::addColumn<QString>("file");
        // The bytes the file holds when it is opened.
        QTest::addColumn<qint64>("firstBytes");
        // Where it ends: its grown length, or the length it had at open when the format
        // fixes what plays then, and how far off it may be.
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<qint64>("toleranceMs");
        // 128 kbit/s.
        constexpr qint64 mp3BytesPerSecond = 16000;
        QTest::newRow("MP3 without header")
            << u"long.mp3"_s << firstPartMs * mp3BytesPerSecond / 1000 << qint64(grownMs)
            << qint64(60);
        // The data size of a wave being recorded is not known yet; what it holds at open plays.
        QTest::newRow("wave of unknown data size")
            << u"long.wav"_s << waveHeaderBytes + firstPartMs * waveBytesPerSecond / 1000
            << qint64(firstPartMs) << qint64(0);
    }
    void fileGrowingWhilePlayingEndsWhereWhatPlayedEnds()
    {
        QFETCH(QString, file);
        QFETCH(qint64, firstBytes);
        QFETCH(qint64, endMs);
        QFETCH(qint64, toleranceMs);

        QFile whole(m_backend.files().path(file));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QByteArray bytes = whole.readAll();
        if (file.endsWith(u".wav"_s))
            bytes.replace(waveDataSizeAt, 4, QByteArray(4, '\xff'));
        const QString path
            = m_backend.files().writeBytes(u"growing-"_s + file, bytes.left(firstBytes));
        auto [device, error] = m_backend.media().open(path);
        QVERIFY2(device, qPrintable(error));
        const qint64 lengthAtOpen = device->lengthMs();
        QVERIFY(qAbs(lengthAtOpen - firstPartMs) <= 60);
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 200, 5000);

        QFile growing(path);
        QVERIFY(growing.open(QIODevice::Append));
        QCOMPARE(growing.write(bytes.mid(firstBytes)), bytes.size() - firstBytes);
        growing.close();

        const Ending ending = playToTheEnd(*device, 0, grownMs + endBoundMs);
        qInfo("%s: length %lld at open, ended at %lld, last read at %lld", qPrintable(file),
            lengthAtOpen, device->lengthMs(), ending.lastPositionMs);
        QVERIFY(ending.exact);
        QVERIFY2(qAbs(device->lengthMs() - endMs) <= toleranceMs,
            qPrintable(u"ended at %1"_s.arg(device->lengthMs())));
        // The time went on with what played, past the length the file had at open.
        if (endMs > firstPartMs)
            QVERIFY(ending.lastPositionMs > lengthAtOpen + 1000);
    }

    // Last: it kills the sound server. Prepared as the media engine runs it, the layer keeps
    // its pipelines between media, the MIDI one's audio sink connected to the server all
    // along, which must not keep a file from playing once the server is back.
    void soundServerKilledWhilePlayingEndsThereAndPlaysOnceItIsBack_data()
    {
        QTest::addColumn<bool>("prepared");
        QTest::newRow("pipelines made per medium") << false;
        QTest::newRow("prepared: pipelines kept") << true;
    }
    void soundServerKilledWhilePlayingEndsThereAndPlaysOnceItIsBack()
    {
        QFETCH(bool, prepared);
        platform::GstMediaSettings settings;
        settings.prepareAtStart = prepared;
        const std::unique_ptr<platform::MediaControl> media
            = platform::createGstMediaControl(settings);

        auto [device, error] = media->open(m_backend.files().path(u"tone.wav"_s));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 400, 5000);
        // A second file pipeline, given back at its close, for the open below.
        {
            auto [earlier, earlierError] = media->open(m_backend.files().path(u"tone.mp3"_s));
            QVERIFY2(earlier, qPrintable(earlierError));
            QVERIFY(earlier->close());
        }

        m_backend.server().kill();
        const Ending ending = playToTheEnd(*device, device->positionMs(), endBoundMs);
        QVERIFY(ending.exact);
        qInfo("ended at %lld ms of %d", device->lengthMs(), toneMs);
        QCOMPARE(device->lengthMs(), ending.lastPositionMs);
        QVERIFY(ending.lastPositionMs >= 400);
        QVERIFY(!device->pause());
        // Without a server a file plays into nothing, also on the pipelines kept from before,
        // whose audio sinks knew the server; MIDI on the one kept for it, or on a new one whose
        // sink finds no device.
        for (const QString& name : { u"tone.mp3"_s, u"tune.mid"_s }) {
            auto [silent, silentError] = media->open(m_backend.files().path(name));
            QVERIFY2(silent, qPrintable(name + u": "_s + silentError));
            QVERIFY(silent->play());
            QTRY_VERIFY_WITH_TIMEOUT(silent->positionMs() >= 200, 5000);
            QVERIFY(silent->close());
        }

        QVERIFY2(m_backend.server().start(), qPrintable(m_backend.server().failure()));
        QVERIFY(device->seekToStart());
        QCOMPARE(device->positionMs(), 0);
        QCOMPARE(device->lengthMs(), toneMs);
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(m_backend.server().hasStreamOf(), 5000);
        QVERIFY(playToTheEnd(*device, 0, toneMs + endBoundMs).exact);
        QCOMPARE(device->lengthMs(), toneMs);

        // Media opened after the server's return play too, into the server, MIDI as well.
        QVERIFY(device->close());
        for (const QString& name : { u"tone.wav"_s, u"tune.mid"_s }) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_backend.server().hasStreamOf(), 5000);
            auto [next, nextError] = media->open(m_backend.files().path(name));
            QVERIFY2(next, qPrintable(name + u": "_s + nextError));
            QVERIFY(next->play());
            QTRY_VERIFY_WITH_TIMEOUT(next->positionMs() >= 200, 5000);
            QVERIFY2(m_backend.server().hasStreamOf(), qPrintable(name + u" plays into nothing"_s));
            QVERIFY(next->close());
        }
    }

private:
    // A copy of the file `name` of its own, for a test that spoils it.
    QString copyOf(const QString& name)
    {
        const QString copy = m_backend.files().path(u"%1-%2"_s.arg(++m_copies).arg(name));
        if (!QFile::copy(m_backend.files().path(name), copy))
            qWarning("cannot copy %s", qPrintable(name));
        return copy;
    }

    GstBackend m_backend;
    int m_copies = 0;
};

} // namespace test

QTEST_GUILESS_MAIN(test::GstPlaybackFaultTest)
#include "GstPlaybackFaultTest.moc"
