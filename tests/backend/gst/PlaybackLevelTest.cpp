// Every file plays at its own level: the same tone, whatever its sample format and however
// many channels it has, peaks alike on both speakers at the sound server's sink.
#include "backends/gst/GstMediaControl.h"
#include "support/MediaFiles.h"
#include "support/PrivatePulse.h"
#include "support/SinkLevel.h"

#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace test {
namespace {
constexpr int toneMs = 2500;
// The tones are written at half of full scale.
constexpr double tonePeak = 0.5;
constexpr double allowedDecibels = 0.5;

double decibelsFrom(double peak, double reference)
{
    return peak > 0 ? 20 * std::log10(peak / reference) : -200;
}
} // namespace

class PlaybackLevelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DISPLAY");
        m_pulse = std::make_unique<PrivatePulse>();
        QVERIFY2(m_pulse->isRunning(), qPrintable(m_pulse->failure()));
        m_media = platform::createGstMediaControl();
    }

    void cleanupTestCase()
    {
        m_media.reset();
        m_pulse.reset();
    }

    void everyFormatPeaksAtItsOwnLevel_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QStringList>("encoding");
        const QStringList integer16 { u"-b"_s, u"16"_s };
        const QStringList integer24 { u"-b"_s, u"24"_s };
        const QStringList integer32 { u"-b"_s, u"32"_s };
        const QStringList float32 { u"-b"_s, u"32"_s, u"-e"_s, u"floating-point"_s };
        for (int channels : { 1, 2 }) {
            const char* layout = channels == 1 ? "mono" : "stereo";
            QTest::addRow("%s 16-bit", layout) << channels << integer16;
            QTest::addRow("%s 24-bit", layout) << channels << integer24;
            QTest::addRow("%s 32-bit", layout) << channels << integer32;
            QTest::addRow("%s 32-bit float", layout) << channels << float32;
        }
    }
    void everyFormatPeaksAtItsOwnLevel()
    {
        QFETCH(int, channels);
        QFETCH(QStringList, encoding);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        const QString wave = m_files.writeSoxTone(name + u".wav"_s, toneMs, channels, encoding);
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));
        expectPeakOf(wave);
    }

    void monoMp3PeaksAtItsOwnLevel()
    {
        const QString wave
            = m_files.writeSoxTone(u"mono-source.wav"_s, toneMs, 1, { u"-b"_s, u"16"_s });
        const QString mp3 = m_files.encodeMp3(
            u"mono.mp3"_s, wave, { u"-m"_s, u"m"_s, u"-b"_s, u"320"_s, u"-q"_s, u"0"_s });
        QVERIFY2(m_files.failure().isEmpty(), qPrintable(m_files.failure()));
        expectPeakOf(mp3);
    }

private:
    void expectPeakOf(const QString& path)
    {
        auto [device, error] = m_media->open(path);
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        // Past the start, so that the recording hears the tone and not the way in.
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() >= 300, 5000);
        const SinkLevel level = recordSinkLevel(m_pulse->serverAddress(), m_pulse->sinkName(), 800);
        device.reset();
        qInfo("%s: peaks %.3f and %.3f", qPrintable(QFileInfo(path).fileName()), level.peak[0],
            level.peak[1]);
        for (double peak : level.peak)
            QVERIFY2(std::abs(decibelsFrom(peak, tonePeak)) <= allowedDecibels,
                qPrintable(u"peak %1 against %2"_s.arg(peak).arg(tonePeak)));
    }

    std::unique_ptr<PrivatePulse> m_pulse;
    std::unique_ptr<platform::MediaControl> m_media;
    MediaFiles m_files;
};

} // namespace test

QTEST_GUILESS_MAIN(test::PlaybackLevelTest)
#include "PlaybackLevelTest.moc"
