// The length scan of a file the player cannot tell the length of before playing it: a real
// medium gets its length; a manifest or a still picture, which the media guard refuses
// inside the scan's parsers too, gets none, and its scan leaves no job thread behind.
#include "backends/gst/LengthScan.h"
#include "backends/gst/JobThread.h"

#include <QTest>

#include <gst/gst.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace test {

class LengthScanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gst_init(nullptr, nullptr); }

    void lengthOnlyForSoundAndNoScanLeftRunning_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hasLength");
        // 3 x 1024 samples at 22,050 Hz (139 ms) and the encoder's frames, no Xing header.
        QTest::newRow("MP3") << u"tone.mp3"_s << true;
        QTest::newRow("HLS playlist") << u"hls.m3u8"_s << false;
        // A playlist run into a wave header, as the fuzzer made it.
        QTest::newRow("HLS playlist, broken") << u"hls-broken.m3u8"_s << false;
        QTest::newRow("DASH manifest") << u"dash.mpd"_s << false;
        // Behind an ID3 header and with its bytes mangled, as the fuzzer made it: replayed
        // after others, its scan was left waiting on its demultiplexer for good.
        QTest::newRow("DASH manifest, broken") << u"dash-broken.mpd"_s << false;
        QTest::newRow("PNG picture") << u"picture.png"_s << false;
        QTest::newRow("JPEG picture") << u"picture.jpg"_s << false;
    }
    void lengthOnlyForSoundAndNoScanLeftRunning()
    {
        QFETCH(QString, file);
        QFETCH(bool, hasLength);
        const int jobThreadsBefore = platform::gst::JobThread::liveThreads();
        const std::optional<qint64> lengthMs = platform::gst::scanLengthMs(
            QStringLiteral(EZGIVAR_FUZZ_DIR) + u"/seeds/fuzz_medium_guard/"_s + file, 1500ms);
        QCOMPARE(lengthMs.has_value(), hasLength);
        if (hasLength)
            QVERIFY2(*lengthMs > 100 && *lengthMs < 300, qPrintable(QString::number(*lengthMs)));
        QTRY_COMPARE_WITH_TIMEOUT(platform::gst::JobThread::liveThreads(), jobThreadsBefore, 5000);
    }
};

} // namespace test

QTEST_APPLESS_MAIN(test::LengthScanTest)
#include "LengthScanTest.moc"
