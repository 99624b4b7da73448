// The media layer as the player installs it: the loader opens the GStreamer engine plugin
// on the first open() and hands every open to it, or fails every open with what it tried.
#include "platform/gst/MediaEngineLoader.h"

#include "support/PrivatePulse.h"
#include "support/WaveFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class MediaEngineLoaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { qunsetenv("EZGIVAR_PLUGIN_PATH"); }

    void opensThroughTheBuiltPlugin()
    {
        qunsetenv("DISPLAY");
        test::PrivatePulse pulse;
        QVERIFY2(pulse.isRunning(), qPrintable(pulse.failure()));
        QTemporaryDir folder;
        const QString wave = folder.filePath(u"ton.wav"_s);
        QVERIFY(test::writeToneWave(wave, 1200));
        const auto media = platform::createMediaEngineLoader();

        auto opened = media->open(wave);

        QVERIFY2(opened.device, qPrintable(opened.error));
        QCOMPARE(opened.device->lengthMs(), 1200);
        QVERIFY(opened.device->play());
        QTRY_VERIFY(opened.device->positionMs() > 0);
        QVERIFY(opened.device->close());
        // The engine stays: a second medium opens through it as well.
        auto again = media->open(wave);
        QVERIFY2(again.device, qPrintable(again.error));
        QVERIFY(again.device->close());
    }

    void withoutThePluginEveryOpenFailsAndSaysWhy()
    {
        QTemporaryDir emptyFolder;
        qputenv("EZGIVAR_PLUGIN_PATH", QFile::encodeName(emptyFolder.path()));
        const QString tried = QDir(emptyFolder.path()).filePath(u"libezgivar_gst_engine.so"_s);
        // Warned once, naming the file it tried.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(u"Media engine not loaded.*"_s + QRegularExpression::escape(tried)));
        const auto media = platform::createMediaEngineLoader();

        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto opened = media->open(u"/nerede/ton.wav"_s);
            QVERIFY(!opened.device);
            QVERIFY2(
                opened.error.startsWith(u"Ortam katmanı yüklenemedi"_s), qPrintable(opened.error));
            QVERIFY2(opened.error.contains(tried), qPrintable(opened.error));
        }
    }
};

QTEST_GUILESS_MAIN(MediaEngineLoaderTest)
#include "MediaEngineLoaderTest.moc"
