// Files a user may pick by mistake or that came out broken: each either plays to an exact
// end or is refused with a clear reason within the open bound, and the same media layer
// plays the next good file afterwards.
#include "GstTexts.h"
#include "MediaFiles.h"
#include "MidiBytes.h"
#include "platform/gst/GstMediaControl.h"
#include "support/PrivatePulse.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

#include <gst/gst.h>

#include <memory>

using namespace Qt::StringLiterals;
using platform::MediaDevice;
using platform::MediaMode;

namespace test {
namespace {
// The longest open() may keep the caller waiting with the default bounds: the medium, a
// length scan, the teardown of a failed pipeline.
constexpr qint64 openLimitMs = 4000 + 4000 + 2000;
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
        const MediaMode mode = device.mode();
        const qint64 length = device.lengthMs();
        const qint64 position = device.positionMs();
        if (mode == MediaMode::Stopped)
            return position == length ? QString()
                                      : u"stopped at %1 of %2"_s.arg(position).arg(length);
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
        m_pulse = std::make_unique<PrivatePulse>();
        QVERIFY2(m_pulse->isRunning(), qPrintable(m_pulse->failure()));
        m_media = platform::createGstMediaControl();

        m_files.writeWave(u"next.wav"_s, goodWaveMs);
        m_files.writeBytes(u"next.mid"_s, tuneOfQuarterNotes(1));
        const QString wave = m_files.writeWave(u"short.wav"_s, shortWaveMs);
        m_files.encodeMp3(u"short.mp3"_s, wave, { u"-b"_s, u"128"_s });
        const QString second = m_files.writeWave(u"second.wav"_s, 1000);
        m_files.encodeMp3(u"second.mp3"_s, second, { u"-b"_s, u"128"_s });
        m_files.encodeMp3(u"second-headerless.mp3"_s, second, { u"-t"_s, u"-b"_s, u"128"_s });
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));
    }

    void cleanupTestCase()
    {
        m_media.reset();
        m_pulse.reset();
    }

    void refusedWithAClearReasonAndTheNextFilePlays_data()
    {
        QTest::addColumn<QString>("file");
        // The exact text where the case has a fixed one; otherwise any clear reason.
        QTest::addColumn<QString>("text");

        const QString notFound = gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND);
        const QString unreadable = gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ);
        const QString badContainer = gstText(GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX);
        const QString badMusic = gstText(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE);

        QRandomGenerator noise(7);
        QByteArray random(20000, '\0');
        noise.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        for (const QString& extension : { u"mp3"_s, u"wav"_s, u"mid"_s, u"midi"_s, u"rmi"_s }) {
            QTest::addRow("empty .%s", qPrintable(extension))
                << m_files.writeBytes(u"empty."_s + extension, {}) << QString();
            QTest::addRow("random bytes .%s", qPrintable(extension))
                << m_files.writeBytes(u"random."_s + extension, random) << QString();
        }

        QTest::newRow("text named .mp3") << m_files.writeBytes(
            u"text.mp3"_s, "Ezgi listesi\n1. Uzun ince bir yoldayım\n2. Dere boyu\n")
                                         << QString();
        // An ID3v2.3 tag of one title frame, and nothing after it.
        QTest::newRow("ID3 tag alone") << m_files.writeBytes(u"tag.mp3"_s,
            QByteArray::fromHex("494433 0300 00 0000000f  54495432 00000005 0000 00") + "Ezgi")
                                       << QString();

        const QByteArray wave = readFile(u"short.wav"_s);
        QByteArray noChannels = wave;
        putLittleEndian16(noChannels, waveChannelsAt, 0);
        QTest::newRow("wave of 0 channels")
            << m_files.writeBytes(u"no-channels.wav"_s, noChannels) << QString();
        QByteArray noRate = wave;
        putLittleEndian32(noRate, waveRateAt, 0);
        QTest::newRow("wave at rate 0")
            << m_files.writeBytes(u"no-rate.wav"_s, noRate) << QString();

        const QByteArray rmi = riffMidiAround(tuneOfQuarterNotes(1));
        QByteArray longForm = rmi;
        putLittleEndian32(longForm, 4, quint32(rmi.size() + 1000));
        QTest::newRow("RIFF MIDI longer than its file")
            << m_files.writeBytes(u"long-form.rmi"_s, longForm) << badContainer;
        QByteArray shortForm = rmi;
        putLittleEndian32(shortForm, 4, 20);
        QTest::newRow("RIFF MIDI form ending inside its chunks")
            << m_files.writeBytes(u"short-form.rmi"_s, shortForm) << badContainer;

        QTest::newRow("MIDI of division 0")
            << m_files.writeBytes(u"division.mid"_s, smfHeader(0, 1, 0) + oneNoteTune("07 a1 20"))
            << badMusic;
        QTest::newRow("MIDI track of length 0xFFFFFFFF") << m_files.writeBytes(u"endless.mid"_s,
            smfHeader(0, 1, 480) + QByteArray("MTrk\xff\xff\xff\xff", 8)
                + QByteArray::fromHex("00 90 3c 64")) << badContainer;

        QTest::newRow("pipe named .mp3") << m_files.makeFifo(u"pipe.mp3"_s) << unreadable;
        const QString folder = m_files.path(u"album.mp3"_s);
        QDir().mkpath(folder);
        QTest::newRow("folder named .mp3") << folder << QString();
        QFile::link(m_files.path(u"loop-b.mp3"_s), m_files.path(u"loop-a.mp3"_s));
        QFile::link(m_files.path(u"loop-a.mp3"_s), m_files.path(u"loop-b.mp3"_s));
        QTest::newRow("symbolic link loop named .mp3") << m_files.path(u"loop-a.mp3"_s) << notFound;
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));
    }
    void refusedWithAClearReasonAndTheNextFilePlays()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_media->open(file);
        const qint64 openMs = clock.elapsed();
        qInfo("refused in %lld ms: %s", openMs, qPrintable(error));
        QVERIFY(!device);
        QVERIFY(openMs < openLimitMs);
        QVERIFY(!error.isEmpty());
        // The generic follow-up of a failed stream and a pipeline that never stood ready are
        // no reason a user can act on.
        QVERIFY2(error != flowErrorText(), qPrintable(error));
        QVERIFY2(error != gstText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY), qPrintable(error));
        if (!text.isEmpty())
            QCOMPARE(error, text);

        // The next file is of the kind the refused one's name promised.
        const bool midi = QRegularExpression(u"\\.(mid|midi|rmi)$"_s).match(file).hasMatch();
        auto [next, nextError] = m_media->open(m_files.path(midi ? u"next.mid"_s : u"next.wav"_s));
        QVERIFY2(next, qPrintable(nextError));
        const QString end = playToAnExactEnd(*next, quarterNoteMs + endSlackMs);
        QVERIFY2(end.isEmpty(), qPrintable(end));
        QCOMPARE(next->lengthMs(), midi ? qint64(quarterNoteMs) : qint64(goodWaveMs));
    }

    void playsToAnExactEnd_data()
    {
        QTest::addColumn<QString>("file");
        // The length the medium stands at when it ends, and how far off it may be.
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<qint64>("toleranceMs");

        const QByteArray wave = readFile(u"short.wav"_s);
        const QByteArray mp3 = readFile(u"second.mp3"_s);
        const QByteArray headerlessMp3 = readFile(u"second-headerless.mp3"_s);
        // An MP3 encoder adds a little silence at both ends.
        constexpr qint64 mp3Slack = 60;

        // Cut half-way, in the middle of a frame. The Info header's frame count then tells
        // more than the bytes hold; the length is what the bytes hold.
        QTest::newRow("MP3 with an Info header cut short") << m_files.writeBytes(u"cut.mp3"_s,
            mp3.left(mp3.size() / 2 + 101)) << qint64(500) << mp3Slack;
        QTest::newRow("MP3 without header cut short") << m_files.writeBytes(
            u"cut-headerless.mp3"_s, headerlessMp3.left(headerlessMp3.size() / 2 + 101))
                                                      << qint64(500) << mp3Slack;

        // Nothing to play: the medium still keeps a length of 1 ms above its position
        // before the end, and ends there.
        QTest::newRow("wave header alone") << m_files.writeBytes(u"header.wav"_s,
            wave.left(waveHeaderBytes).replace(waveDataSizeAt, 4, QByteArray(4, '\0')))
                                           << qint64(1) << qint64(0);
        QByteArray hugeData = wave;
        putLittleEndian32(hugeData, waveDataSizeAt, 0xfffffff0);
        QTest::newRow("wave whose data size is 0xFFFFFFF0")
            << m_files.writeBytes(u"huge-data.wav"_s, hugeData) << qint64(shortWaveMs) << qint64(0);
        QTest::newRow("wave named .mp3")
            << m_files.writeBytes(u"wave.mp3"_s, wave) << qint64(shortWaveMs) << qint64(0);
        QTest::newRow("MP3 named .wav")
            << m_files.writeBytes(u"mp3.wav"_s, readFile(u"short.mp3"_s)) << qint64(shortWaveMs)
            << mp3Slack;

        QTest::newRow("RIFF MIDI with a list before its data")
            << m_files.writeBytes(u"listed.rmi"_s, riffMidiAround(tuneOfQuarterNotes(1)))
            << qint64(quarterNoteMs) << qint64(0);
        // A tempo of 0 leaves the tune at the default tempo.
        QTest::newRow("MIDI of tempo 0")
            << m_files.writeBytes(u"tempo.mid"_s, smfHeader(0, 1, 480) + oneNoteTune("00 00 00"))
            << qint64(quarterNoteMs) << qint64(0);
        QTest::newRow("MIDI declaring 65535 tracks") << m_files.writeBytes(
            u"tracks.mid"_s, smfHeader(1, 65535, 480) + oneNoteTune("07 a1 20"))
                                                     << qint64(quarterNoteMs) << qint64(0);
        QTest::newRow("MIDI without end of track") << m_files.writeBytes(
            u"no-end.mid"_s, smfHeader(0, 1, 480) + oneNoteTune("07 a1 20", false))
                                                   << qint64(quarterNoteMs) << qint64(0);

        // Names that a URI, a shell or an option parser would take apart.
        for (const QString& name :
            { u"Kara & Beyaz.wav"_s, u"Ay && Güneş.wav"_s, u"Yüzde %20 100%.wav"_s,
                u"Şarkı #1.wav"_s, u"Neden?.wav"_s, u"Onun \"şarkısı\" o'nun.wav"_s,
                u"Ğ ğ Ü ü Ş ş İ ı Ö ö Ç ç.wav"_s, u"-ezgi.wav"_s, u"--help.wav"_s }) {
            QTest::addRow("named %s", qPrintable(name))
                << m_files.writeBytes(name, wave) << qint64(shortWaveMs) << qint64(0);
        }
        QTest::newRow("MIDI named in Turkish letters")
            << m_files.writeBytes(u"Çığlık İçin Öğüt.mid"_s, tuneOfQuarterNotes(1))
            << qint64(quarterNoteMs) << qint64(0);
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));
    }
    void playsToAnExactEnd()
    {
        QFETCH(QString, file);
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, toleranceMs);

        QElapsedTimer clock;
        clock.start();
        auto [device, error] = m_media->open(file);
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
        QVERIFY(device->close());
    }

private:
    QByteArray readFile(const QString& name) const
    {
        QFile file(m_files.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<PrivatePulse> m_pulse;
    std::unique_ptr<platform::MediaControl> m_media;
    MediaFiles m_files;
};

} // namespace test

QTEST_GUILESS_MAIN(test::BadInputTest)
#include "BadInputTest.moc"
