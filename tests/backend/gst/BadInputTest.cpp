// Files a user may pick by mistake, that came out broken or that were made to harm: each
// either plays to an exact end or is refused with one clear reason within the open bound,
// reaches nothing beyond itself, and the same media layer plays the next good file after it.
#include "GstBackend.h"
#include "GstTexts.h"
#include "backends/gst/JobThread.h"
#include "backends/gst/MediaErrorText.h"
#include "support/MidiBytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QtEndian>

#include <gst/gst.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using platform::MediaDevice;
using platform::MediaMode;
using platform::gst::Refusal;
using platform::gst::refusalText;

namespace test {
namespace {
// The longest open() may keep the caller waiting with the default bounds.
constexpr qint64 openLimitMs = 2000;
// How long past its length a medium may take to stand at its end.
constexpr qint64 endSlackMs = 5000;

constexpr int goodWaveMs = 400;
// A quarter note at the default 120 beats per minute.
constexpr int quarterNoteMs = 500;
constexpr int shortWaveMs = 500;
constexpr qsizetype waveChannelsAt = 22;
constexpr qsizetype waveRateAt = 24;
constexpr qsizetype waveDataSizeAt = 40;
constexpr qsizetype waveHeaderBytes = 44;

// Plays `device` from its beginning and reads it as the status tick does until it stands
// stopped with its position equal to its length; before that every position stays below
// the length. Empty when it did; otherwise what went wrong.
QString playToAnExactEnd(MediaDevice& device, qint64 boundMs)
{
    if (!device.play())
        return u"play refused"_s;
    const QDeadlineTimer deadline(boundMs);
    while (!deadline.hasExpired()) {
        // The mode last: the end may come between two calls, and once it has come the medium
        // stays stopped at its length, so a position read before a mode still playing was
        // read before the end.
        const qint64 position = device.positionMs();
        const qint64 length = device.lengthMs();
        const MediaMode mode = device.mode();
        if (mode == MediaMode::Stopped) {
            const qint64 finalPosition = device.positionMs();
            const qint64 finalLength = device.lengthMs();
            return finalPosition == finalLength
                ? QString()
                : u"stopped at %1 of %2"_s.arg(finalPosition).arg(finalLength);
        }
        if (mode != MediaMode::Playing)
            return u"mode %1 while playing"_s.arg(int(mode));
        if (position >= length)
            return u"position %1 reached length %2 before the end"_s.arg(position).arg(length);
        QTest::qWait(15);
    }
    return u"no end within %1 ms, at %2 of %3"_s.arg(boundMs)
        .arg(device.positionMs())
        .arg(device.lengthMs());
}

// The processor time this process has used, in milliseconds.
qint64 processorMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// The threads of this process, GStreamer's and GLib's pools included.
qsizetype processThreads()
{
    return QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

void putLittleEndian16(QByteArray& bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void putLittleEndian32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Format 0, 480 ticks per quarter note, a tempo of `tempoHex` (three bytes) and one note of
// a quarter; with the end of track unless `withEnd` is false.
QByteArray oneNoteTune(const char* tempoHex, bool withEnd = true)
{
    QByteArray events = QByteArray("00 ff 51 03 ") + tempoHex + " 00 c0 00 00 90 3c 64 83 60 3c 00";
    if (withEnd)
        events += " 00 ff 2f 00";
    return smfChunk("MTrk", QByteArray::fromHex(events));
}
} // namespace

class BadInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DISPLAY");
        const QString failure = m_backend.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Manifests and playlists point here: nothing may ever connect to it.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] { ++m_connections; });

        MediaFiles& files = m_backend.files();
        files.writeWave(u"next.wav"_s, goodWaveMs);
        files.writeBytes(u"next.mid"_s, tuneOfQuarterNotes(1));
        const QString wave = files.writeWave(u"short.wav"_s, shortWaveMs);
        files.encodeMp3(u"short.mp3"_s, wave, { u"-b"_s, u"128"_s });
        const QString second = files.writeWave(u"second.wav"_s, 1000);
        files.encodeMp3(u"second.mp3"_s, second, { u"-b"_s, u"128"_s });
        files.encodeMp3(u"second-headerless.mp3"_s, second, { u"-t"_s, u"-b"_s, u"128"_s });
        QVERIFY2(files.failure().isEmpty(), qPrintable(files.failure()));
    }

    void cleanupTestCase() { m_backend.stop(); }

    void refusedWithOneReasonAndTheNextFilePlays_data()
    {
        QTest::addColumn<QString>("file");
        // The exact text where the case has a fixed one; otherwise any clear reason.
        QTest::addColumn<QString>("text");

        MediaFiles& files = m_backend.files();
        const QString notFound = gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND);
        const QString unreadable = gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ);
        const QString badContainer = gstText(GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX);
        const QString badMusic = gstText(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE);

        QRandomGenerator noise(7);
        QByteArray random(20000, '\0');
        noise.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        for (const QString& extension : { u"mp3"_s, u"wav"_s, u"mid"_s, u"midi"_s, u"rmi"_s }) {
            QTest::addRow("empty .%s", qPrintable(extension))
                << files.writeBytes(u"empty."_s + extension, {}) << QString();
            QTest::addRow("random bytes .%s", qPrintable(extension))
                << files.writeBytes(u"random."_s + extension, random) << QString();
        }

        QTest::newRow("missing file") << files.path(u"missing.mp3"_s) << notFound;
        QTest::newRow("text named .mp3") << files.writeBytes(
            u"text.mp3"_s, "Ezgi listesi\n1. Uzun ince bir yoldayım\n2. Dere boyu\n")
                                         << QString();
        QTest::newRow("text named .wav")
            << files.writeBytes(u"text.wav"_s, "Bir varmış, bir yokmuş.\n") << QString();
        // An ID3v2.3 tag of one title frame, and nothing after it.
        QTest::newRow("ID3 tag alone") << files.writeBytes(u"tag.mp3"_s,
            QByteArray::fromHex("494433 0300 00 0000000f  54495432 00000005 0000 00") + "Ezgi")
                                       << QString();

        const QByteArray wave = readFile(u"short.wav"_s);
        QTest::newRow("wave header only, cut inside its format chunk") << files.writeBytes(
            u"header.wav"_s, QByteArray("RIFF\xff\0\0\0WAVEfmt ", 16)) << QString();
        QByteArray noChannels = wave;
        putLittleEndian16(noChannels, waveChannelsAt, 0);
        QTest::newRow("wave of 0 channels")
            << files.writeBytes(u"no-channels.wav"_s, noChannels) << QString();
        QByteArray noRate = wave;
        putLittleEndian32(noRate, waveRateAt, 0);
        QTest::newRow("wave at rate 0") << files.writeBytes(u"no-rate.wav"_s, noRate) << QString();

        const QByteArray rmi = riffMidiAround(tuneOfQuarterNotes(1));
        QByteArray longForm = rmi;
        putLittleEndian32(longForm, 4, quint32(rmi.size() + 1000));
        QTest::newRow("RIFF MIDI longer than its file")
            << files.writeBytes(u"long-form.rmi"_s, longForm) << badContainer;
        QByteArray shortForm = rmi;
        putLittleEndian32(shortForm, 4, 20);
        QTest::newRow("RIFF MIDI form ending inside its chunks")
            << files.writeBytes(u"short-form.rmi"_s, shortForm) << badContainer;
        QByteArray cutRmi = riffMidiAround(tuneOfQuarterNotes(4));
        cutRmi.chop(20);
        QTest::newRow("RIFF MIDI cut short")
            << files.writeBytes(u"cut.rmi"_s, cutRmi) << badContainer;
        QTest::newRow("RIFF MIDI without data") << files.writeBytes(
            u"nodata.rmi"_s, riffChunk("RIFF", "RMID" + riffChunk("LIST", "INFO")))
                                                << badContainer;

        QTest::newRow("MIDI of division 0")
            << files.writeBytes(u"division.mid"_s, smfHeader(0, 1, 0) + oneNoteTune("07 a1 20"))
            << badMusic;
        // 26 bytes: a header, then a track that claims 4 GiB and holds one note.
        QTest::newRow("MIDI track of length 0xFFFFFFFF") << files.writeBytes(u"endless.mid"_s,
            smfHeader(0, 1, 480) + QByteArray("MTrk\xff\xff\xff\xff", 8)
                + QByteArray::fromHex("00 90 3c 64")) << badContainer;
        QTest::newRow("MIDI system exclusive past its track") << files.writeBytes(u"sysex.mid"_s,
            smfHeader(0, 1, 96) + smfTrack("00 f0 8f ff ff")) << badMusic;
        // A real header and track, then a hole: 3 GiB that take no room on disk.
        QTest::newRow("MIDI file of 3 GiB") << files.writeSparse(
            u"huge.mid"_s, smfHeader(0, 1, 480) + oneNoteTune("07 a1 20"), qint64(3) << 30)
                                            << refusalText(Refusal::TooLarge);

        QTest::newRow("pipe named .mp3") << files.makeFifo(u"pipe.mp3"_s) << unreadable;
        const QString folder = files.path(u"album.mp3"_s);
        QDir().mkpath(folder);
        QTest::newRow("folder named .mp3") << folder << QString();
        QTest::newRow("folder") << files.path(QString()) << QString();
        QFile::link(files.path(u"loop-b.mp3"_s), files.path(u"loop-a.mp3"_s));
        QFile::link(files.path(u"loop-a.mp3"_s), files.path(u"loop-b.mp3"_s));
        QTest::newRow("symbolic link loop named .mp3") << files.path(u"loop-a.mp3"_s) << notFound;

        // References to sound elsewhere, all pointing at the test's own server.
        const QString server = u"http://127.0.0.1:%1/"_s.arg(m_server.serverPort());
        const QString notLocal = refusalText(Refusal::NotLocal);
        QTest::newRow("HLS playlist named .mp3") << files.writeBytes(u"hls.mp3"_s,
            (u"#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
             "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:2.0,\n%1part0.mp3\n#EXTINF:2.0,\n"
             "%1part1.mp3\n#EXT-X-ENDLIST\n"_s.arg(server))
                .toUtf8()) << notLocal;
        QTest::newRow("DASH manifest named .mp3") << files.writeBytes(u"dash.mp3"_s,
            (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
             "mediaPresentationDuration=\"PT4S\" minBufferTime=\"PT1S\" "
             "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">\n"
             "<BaseURL>%1</BaseURL><Period><AdaptationSet mimeType=\"audio/mp4\">"
             "<Representation id=\"a\" bandwidth=\"128000\" codecs=\"mp4a.40.2\">"
             "<BaseURL>sound.mp4</BaseURL></Representation></AdaptationSet></Period>"
             "</MPD>\n"_s.arg(server))
                .toUtf8()) << notLocal;
        QTest::newRow("SMIL presentation named .wav") << files.writeBytes(u"smil.wav"_s,
            (u"<?xml version=\"1.0\"?>\n<smil xmlns=\"http://www.w3.org/2001/SMIL20/Language\">"
             "<body><audio src=\"%1sound.mp3\"/></body></smil>\n"_s.arg(server))
                .toUtf8()) << notLocal;

        // Empty ID3v2.3 tags one after the other, then a real MP3.
        const QByteArray emptyTag = QByteArray::fromHex("494433 0300 00 00000000");
        QTest::newRow("100000 chained ID3 tags before an MP3") << files.writeBytes(
            u"chain.mp3"_s, emptyTag.repeated(100000) + readFile(u"short.mp3"_s))
                                                               << refusalText(Refusal::TooDeep);

        QTest::newRow("PNG picture named .mp3") << files.writePicture(u"picture.mp3"_s, u"pngenc"_s,
            640, 480) << refusalText(Refusal::NoSound);
        QTest::newRow("JPEG picture named .wav") << files.writePicture(u"picture.wav"_s,
            u"jpegenc"_s, 640, 480) << refusalText(Refusal::NoSound);
        QVERIFY2(files.failure().isEmpty(), qPrintable(files.failure()));
    }
    void refusedWithOneReasonAndTheNextFilePlays()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_backend.media().open(file);
        const qint64 openMs = clock.elapsed();
        qInfo("refused in %lld ms: %s", openMs, qPrintable(error));
        // Whatever the file pointed at, nothing was fetched.
        QCoreApplication::processEvents();
        QCOMPARE(m_connections, 0);
        QVERIFY(!m_server.hasPendingConnections());
        QVERIFY(!device);
        QVERIFY(openMs < openLimitMs);
        QVERIFY(!error.isEmpty());
        // The generic follow-up of a failed stream and a pipeline that never stood ready are
        // no reason a user can act on; the words of C++ itself none a user can read.
        QVERIFY2(error != flowErrorText(), qPrintable(error));
        QVERIFY2(error != gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY), qPrintable(error));
        QVERIFY2(!error.startsWith(u"std::"_s), qPrintable(error));
        if (!text.isEmpty())
            QCOMPARE(error, text);

        // The next file is of the kind the refused one's name promised.
        const bool midi = QRegularExpression(u"\\.(mid|midi|rmi)$"_s).match(file).hasMatch();
        auto [next, nextError]
            = m_backend.media().open(m_backend.files().path(midi ? u"next.mid"_s : u"next.wav"_s));
        QVERIFY2(next, qPrintable(nextError));
        const QString end = playToAnExactEnd(*next, quarterNoteMs + endSlackMs);
        QVERIFY2(end.isEmpty(), qPrintable(end));
        QCOMPARE(next->lengthMs(), midi ? qint64(quarterNoteMs) : qint64(goodWaveMs));
    }

    void folderIsNamedInItsText()
    {
        const QString folder = m_backend.files().path(u"named-folder.mp3"_s);
        QVERIFY(QDir().mkpath(folder));
        auto [device, error] = m_backend.media().open(folder);
        QVERIFY(!device);
        QVERIFY2(error.contains(folder), qPrintable(error));
    }

    void playsToAnExactEnd_data()
    {
        QTest::addColumn<QString>("file");
        // The length the medium stands at when it ends, and how far off it may be.
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<qint64>("toleranceMs");

        MediaFiles& files = m_backend.files();
        const QByteArray wave = readFile(u"short.wav"_s);
        const QByteArray mp3 = readFile(u"second.mp3"_s);
        const QByteArray headerlessMp3 = readFile(u"second-headerless.mp3"_s);
        // An MP3 encoder adds a little silence at both ends.
        constexpr qint64 mp3Slack = 60;

        // Cut half-way, in the middle of a frame. The Info header's frame count then tells
        // more than the bytes hold; the length is what the bytes hold.
        QTest::newRow("MP3 with an Info header cut short") << files.writeBytes(u"cut.mp3"_s,
            mp3.left(mp3.size() / 2 + 101)) << qint64(500) << mp3Slack;
        QTest::newRow("MP3 without header cut short") << files.writeBytes(
            u"cut-headerless.mp3"_s, headerlessMp3.left(headerlessMp3.size() / 2 + 101))
                                                      << qint64(500) << mp3Slack;
        // A few tags before the sound, as tag editors leave them, are no chain.
        const QByteArray titleTag
            = QByteArray::fromHex("494433 0300 00 0000000f  54495432 00000005 0000 00") + "Ezgi";
        QTest::newRow("MP3 after three ID3 tags") << files.writeBytes(
            u"three-tags.mp3"_s, titleTag.repeated(3) + readFile(u"short.mp3"_s))
                                                  << qint64(shortWaveMs) << mp3Slack;

        // Nothing to play: the medium still keeps a length of 1 ms above its position
        // before the end, and ends there.
        QTest::newRow("wave header alone") << files.writeBytes(u"header-alone.wav"_s,
            wave.left(waveHeaderBytes).replace(waveDataSizeAt, 4, QByteArray(4, '\0')))
                                           << qint64(1) << qint64(0);
        QByteArray hugeData = wave;
        putLittleEndian32(hugeData, waveDataSizeAt, 0xfffffff0);
        QTest::newRow("wave whose data size is 0xFFFFFFF0")
            << files.writeBytes(u"huge-data.wav"_s, hugeData) << qint64(shortWaveMs) << qint64(0);
        QTest::newRow("wave named .mp3")
            << files.writeBytes(u"wave.mp3"_s, wave) << qint64(shortWaveMs) << qint64(0);
        QTest::newRow("MP3 named .wav") << files.writeBytes(u"mp3.wav"_s, readFile(u"short.mp3"_s))
                                        << qint64(shortWaveMs) << mp3Slack;
        // Pictures and no sound: a length of its own ends it.
        QTest::newRow("silent video named .mp3")
            << files.writeVideo(u"silent.mp3"_s, 1000, true) << qint64(1000) << qint64(70);

        QTest::newRow("RIFF MIDI with a list before its data")
            << files.writeBytes(u"listed.rmi"_s, riffMidiAround(tuneOfQuarterNotes(1)))
            << qint64(quarterNoteMs) << qint64(0);
        // A tempo of 0 leaves the tune at the default tempo.
        QTest::newRow("MIDI of tempo 0")
            << files.writeBytes(u"tempo.mid"_s, smfHeader(0, 1, 480) + oneNoteTune("00 00 00"))
            << qint64(quarterNoteMs) << qint64(0);
        QTest::newRow("MIDI declaring 65535 tracks")
            << files.writeBytes(u"tracks.mid"_s, smfHeader(1, 65535, 480) + oneNoteTune("07 a1 20"))
            << qint64(quarterNoteMs) << qint64(0);
        QTest::newRow("MIDI without end of track") << files.writeBytes(
            u"no-end.mid"_s, smfHeader(0, 1, 480) + oneNoteTune("07 a1 20", false))
                                                   << qint64(quarterNoteMs) << qint64(0);

        // Names that a URI, a shell or an option parser would take apart.
        for (const QString& name :
            { u"Kara & Beyaz.wav"_s, u"Ay && Güneş.wav"_s, u"Yüzde %20 100%.wav"_s,
                u"Şarkı #1.wav"_s, u"Neden?.wav"_s, u"Onun \"şarkısı\" o'nun.wav"_s,
                u"Ğ ğ Ü ü Ş ş İ ı Ö ö Ç ç.wav"_s, u"-ezgi.wav"_s, u"--help.wav"_s }) {
            QTest::addRow("named %s", qPrintable(name))
                << files.writeBytes(name, wave) << qint64(shortWaveMs) << qint64(0);
        }
        QTest::newRow("MIDI named in Turkish letters")
            << files.writeBytes(u"Çığlık İçin Öğüt.mid"_s, tuneOfQuarterNotes(1))
            << qint64(quarterNoteMs) << qint64(0);
        QVERIFY2(files.failure().isEmpty(), qPrintable(files.failure()));
    }
    void playsToAnExactEnd()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, toleranceMs);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_backend.media().open(file);
        const qint64 openMs = clock.elapsed();
        QVERIFY2(device, qPrintable(error));
        QVERIFY(openMs < openLimitMs);
        QCOMPARE(device->mode(), MediaMode::Stopped);
        QCOMPARE(device->positionMs(), 0);
        const qint64 lengthAtOpen = device->lengthMs();

        const QString end = playToAnExactEnd(*device, lengthMs + endSlackMs);
        qInfo("open in %lld ms, length %lld at open and %lld at the end", openMs, lengthAtOpen,
            device->lengthMs());
        QVERIFY2(end.isEmpty(), qPrintable(end));
        QVERIFY2(qAbs(device->lengthMs() - lengthMs) <= toleranceMs,
            qPrintable(u"length %1"_s.arg(device->lengthMs())));

        // Ended, it costs nothing: no stream or thread of it goes on working. A tenth of a
        // core is far above what idle threads take and far below what a spinning one does.
        const qint64 processorBefore = processorMs();
        QTest::qWait(500);
        const qint64 processorIdle = processorMs() - processorBefore;
        QVERIFY2(processorIdle < 50, qPrintable(u"%1 ms of processor"_s.arg(processorIdle)));
        QCOMPARE(device->positionMs(), device->lengthMs());
        QVERIFY(device->close());
    }

    // Last: it waits for GLib to end the threads its pool keeps idle.
    void opensLeaveNoThreadsBehind()
    {
        const int jobThreadsBefore = platform::gst::JobThread::liveThreads();
        const qsizetype threadsBefore = processThreads();
        for (const QString& name : { u"chain.mp3"_s, u"hls.mp3"_s, u"picture.mp3"_s }) {
            auto [device, error] = m_backend.media().open(m_backend.files().path(name));
            QVERIFY2(!device, qPrintable(name));
        }
        auto [played, error] = m_backend.media().open(m_backend.files().path(u"next.wav"_s));
        QVERIFY2(played, qPrintable(error));
        QVERIFY(playToAnExactEnd(*played, goodWaveMs + endSlackMs).isEmpty());
        played.reset();

        // The media's own job threads end with them; GStreamer's streaming threads go back
        // to GLib's pool, which ends those it keeps idle after 15 s.
        QTRY_COMPARE_WITH_TIMEOUT(platform::gst::JobThread::liveThreads(), jobThreadsBefore, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(processThreads() <= threadsBefore, 30000);
    }

private:
    QByteArray readFile(const QString& name)
    {
        QFile file(m_backend.files().path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    GstBackend m_backend;
    QTcpServer m_server;
    int m_connections = 0;
};

} // namespace test

QTEST_GUILESS_MAIN(test::BadInputTest)
#include "BadInputTest.moc"
