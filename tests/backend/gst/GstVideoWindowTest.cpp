/*
 * Runs the media backend on a private X server and judges it by what the display shows: xwininfo
 * lists the windows on the root, and a gst-launch-1.0 grab tells how many grey levels one of them
 * holds. Each test notes the window list before it opens a medium and compares it with the list
 * during playing. The tests share one backend, which initTestCase starts and fills with the media
 * files they open by name. main brings the display up first, because the application and the child
 * processes find it through the environment.
 */
#include "GstBackend.h"
#include "support/MidiBytes.h"
#include "support/PrivateXvfb.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace test {
namespace {
// The windows directly on the root window of the display, mapped or not.
QStringList topLevelWindows()
{
    QProcess xwininfo;
    xwininfo.start(u"xwininfo"_s, { u"-root"_s, u"-children"_s });
    // A failure comes back as one text entry, since an empty list would read as a display without
    // windows.
    if (!xwininfo.waitForFinished(10000))
        return { u"xwininfo failed"_s };
    QStringList windows;
    // MultilineOption lets ^ match at each line of the output. Only the id is captured, so a
    // window that changes its title or size still compares equal.
    const QRegularExpression child(u"^\\s+(0x[0-9a-f]+)"_s, QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match :
        child.globalMatch(QString::fromLocal8Bit(xwininfo.readAllStandardOutput())))
        windows << match.captured(1);
    return windows;
}

// How many grey levels each cover at least 1% of what the window `window` shows.
int greyLevelsShownIn(WId window, const QString& scratch)
{
    QProcess grab;
    // The line is split at blanks after the path is put in, so scratch must hold none. GRAY8 gives
    // one byte per pixel, and num-buffers=1 ends the pipeline after a single picture.
    grab.start(u"gst-launch-1.0"_s,
        u"-q ximagesrc xid=%1 num-buffers=1 use-damage=false ! videoconvert ! "
        "video/x-raw,format=GRAY8 ! filesink location=%2"_s.arg(window)
            .arg(scratch)
            .split(u' '));
    // The -1 of a failed grab misses both the range of 0 to 2 and the floor of 5 that the tests
    // ask for.
    if (!grab.waitForFinished(10000) || grab.exitCode() != 0)
        return -1;
    QFile picture(scratch);
    if (!picture.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pixels = picture.readAll();
    std::array<qsizetype, 256> counts {};
    // char may be signed: without the cast a white pixel, 0xff, would index the array at -1.
    for (const char pixel : pixels)
        ++counts[quint8(pixel)];
    // In a grab of 320 x 240, 76,800 bytes, a level counts from 768 pixels on, so a few stray
    // pixels add none.
    return int(std::count_if(counts.begin(), counts.end(),
        [&](qsizetype count) { return count * 100 >= pixels.size(); }));
}
} // namespace

// Pictures on a display of the test's own: a medium with video draws into the window it is
// given, an audio-only one opens no window at all.
class GstVideoWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QString failure = m_backend.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_backend.files().writeWave(u"tone.wav"_s, 1500);
        m_backend.files().writeBytes(u"tune.mid"_s, tuneOfQuarterNotes(2));
        m_backend.files().writeVideo(u"video.avi"_s, 4000);
        // The file makers record a failure and carry on, so one check after the last of them
        // covers all three.
        QVERIFY2(m_backend.files().failure().isEmpty(), qPrintable(m_backend.files().failure()));
    }

    void cleanupTestCase() { m_backend.stop(); }

    void audioOnlyMediumOpensNoWindow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("wave") << u"tone.wav"_s;
        QTest::newRow("MIDI") << u"tune.mid"_s;
    }
    void audioOnlyMediumOpensNoWindow()
    {
        QFETCH(QString, file);
        const QStringList before = topLevelWindows();
        auto [device, error] = m_backend.media().open(m_backend.files().path(file));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(!device->hasVideo());
        QVERIFY(device->play());
        // Half a second of playing gives an unwanted window time to appear before the lists are
        // compared.
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() > 500, 5000);
        QCOMPARE(topLevelWindows(), before);
    }

    void picturesGoIntoTheGivenWindow()
    {
        QWindow window;
        window.resize(320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Taken once the test's own window is exposed, so that this window is in the list from the
        // start.
        const QStringList before = topLevelWindows();
        const QString scratch = m_backend.files().path(u"grab.gray"_s);
        const int levelsBefore = greyLevelsShownIn(window.winId(), scratch);
        // A blank window has hardly any levels; this makes sure that the five asked for later come
        // from the pictures.
        QVERIFY(levelsBefore >= 0 && levelsBefore <= 2);

        auto [device, error] = m_backend.media().open(m_backend.files().path(u"video.avi"_s));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->hasVideo());
        // Until the window comes, the pictures have nowhere to go: no window of their own.
        QCOMPARE(topLevelWindows(), before);
        device->setVideoWindow(window.winId());
        QVERIFY(device->play());
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() > 1000, 5000);

        // The colour bars of the test pictures, in the given window and in no other.
        const int levelsPlaying = greyLevelsShownIn(window.winId(), scratch);
        QVERIFY2(levelsPlaying >= 5, qPrintable(QString::number(levelsPlaying)));
        QCOMPARE(topLevelWindows(), before);
        QVERIFY(device->close());
    }

    void picturesGivenNoWindowShowInOneOfTheirOwnOncePlaying()
    {
        const QStringList before = topLevelWindows();
        auto [device, error] = m_backend.media().open(m_backend.files().path(u"video.avi"_s));
        QVERIFY2(device, qPrintable(error));
        QCOMPARE(topLevelWindows(), before);

        QVERIFY(device->play());
        QTRY_COMPARE_WITH_TIMEOUT(topLevelWindows().size(), before.size() + 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(device->positionMs() > 1000, 5000);
        const QStringList playing = topLevelWindows();
        const auto own = std::find_if(playing.begin(), playing.end(),
            [&](const QString& window) { return !before.contains(window); });
        QVERIFY(own != playing.end());
        // Base 0 lets toULongLong accept the 0x prefix of the captured id.
        const int levels = greyLevelsShownIn(
            own->toULongLong(nullptr, 0), m_backend.files().path(u"own.gray"_s));
        QVERIFY2(levels >= 5, qPrintable(QString::number(levels)));
        QVERIFY(device->close());
    }

private:
    GstBackend m_backend;
};

} // namespace test

int main(int argc, char** argv)
{
    // The display must exist before the application connects to it.
    test::PrivateXvfb display;
    if (!display.isRunning()) {
        qCritical("Xvfb did not start");
        return 1;
    }
    // Both variables must be set before the application is constructed, as Qt chooses its platform
    // plugin and connects to the display there.
    qputenv("DISPLAY", display.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    test::GstVideoWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GstVideoWindowTest.moc"
