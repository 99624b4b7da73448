// The media layer as the player installs it: the media engine, a process of its own that
// the first open() starts. What the player sees when that process aborts on a file, is
// killed or stops while a medium plays, when the program is missing, and when the player
// goes: one failed call, nothing left behind, and the next open plays on a fresh engine.
#include "backends/engine/MediaEngineClient.h"

#include "support/ChildProcesses.h"
#include "support/CraftedFiles.h"
#include "support/MediaFiles.h"
#include "support/PrivatePulse.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;
using platform::MediaMode;

namespace {

const QString EngineName = u"ezgivar-engine"_s;
// What a call may take beyond its bound: the kill and the reap, on a loaded machine.
constexpr qint64 MarginMs = 500;
// Long enough to outlast every step that plays it.
constexpr int LongToneMs = 30'000;

QList<qint64> engines()
{
    return test::childProcesses(QCoreApplication::applicationPid(), EngineName);
}

// The one engine this process runs; 0 unless there is exactly one.
qint64 theEngine()
{
    const QList<qint64> running = engines();
    return running.size() == 1 ? running.constFirst() : 0;
}

QRegularExpression engineWarning(qint64 engine, const QString& what)
{
    return QRegularExpression(u"^Media engine %1 %2"_s.arg(engine).arg(what));
}

// Run as a player of its own by engineEndsWithThePlayer: plays `path` through the engine,
// prints the engine's pid and waits to be killed.
int playUntilKilled(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const auto media = platform::createMediaEngineClient();
    const auto opened = media->open(QFile::decodeName(argv[2]));
    if (!opened.device || !opened.device->play())
        return 1;
    std::printf("%lld\n", theEngine());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

class MediaEngineClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DISPLAY");
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
        QVERIFY(m_dir.isValid());
        QVERIFY(test::writeToneWave(path(u"ton.wav"_s), 1200));
        QVERIFY(test::writeToneWave(path(u"uzun.wav"_s), LongToneMs));
        QVERIFY(test::writeHugeApeTagFile(path(u"etiket.mp3"_s)));
    }

    void cleanup()
    {
        qunsetenv("EZGIVAR_PLUGIN_PATH");
        // Every case has let go of its media layer: no engine is left, not even unreaped.
        QCOMPARE(engines(), QList<qint64>());
    }

    void opensThroughTheBuiltEngine()
    {
        const auto media = platform::createMediaEngineClient();
        QVERIFY(engines().isEmpty());

        auto opened = media->open(path(u"ton.wav"_s));

        QVERIFY2(opened.device, qPrintable(opened.error));
        const qint64 engine = theEngine();
        QVERIFY(engine > 0);
        QCOMPARE(opened.device->lengthMs(), 1200);
        QCOMPARE(opened.device->mode(), MediaMode::Stopped);
        QVERIFY(!opened.device->hasVideo());
        QVERIFY(opened.device->play());
        QTRY_VERIFY(opened.device->positionMs() > 0);
        QCOMPARE(opened.device->mode(), MediaMode::Playing);
        // The sound server knows the stream by the player's name, as before the engine
        // had a process of its own.
        QTRY_VERIFY(m_pulse.pactl({ u"list"_s, u"sink-inputs"_s })
                        .contains(u"application.name = \"ezgivar\""_s));
        QVERIFY(opened.device->close());
        // The media layer's own refusals come through as its texts, and the engine stays:
        // a second medium opens through it as well.
        const auto missing = media->open(path(u"yok.wav"_s));
        QVERIFY(!missing.device);
        QVERIFY(!missing.error.isEmpty());
        QVERIFY(missing.error != platform::engineEndedText());
        auto again = media->open(path(u"ton.wav"_s));
        QVERIFY2(again.device, qPrintable(again.error));
        QCOMPARE(engines(), QList<qint64> { engine });
        QVERIFY(again.device->close());
    }

    // As the player does once its main window is up: the engine runs before any open, makes
    // GStreamer ready (in a fresh home, its registry built there), and serves the first open.
    void anEngineStartedAheadServesTheFirstOpen()
    {
        QTemporaryDir freshCache;
        const bool hadCache = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(freshCache.path()));
        const auto media = platform::createMediaEngineClient();
        media->startAhead();
        if (hadCache)
            qputenv("XDG_CACHE_HOME", cache);
        else
            qunsetenv("XDG_CACHE_HOME");
        const qint64 engine = theEngine();
        QVERIFY(engine > 0);
        media->startAhead();
        QCOMPARE(engines(), QList<qint64> { engine });
        const QDir registryFolder(freshCache.filePath(u"gstreamer-1.0"_s));
        QTRY_VERIFY_WITH_TIMEOUT(
            !registryFolder.entryList({ u"registry.*.bin"_s }, QDir::Files).isEmpty(), 10'000);

        auto opened = media->open(path(u"ton.wav"_s));
        QVERIFY2(opened.device, qPrintable(opened.error));
        QCOMPARE(engines(), QList<qint64> { engine });
        QVERIFY(opened.device->play());
        QTRY_VERIFY(opened.device->positionMs() > 0);
        QVERIFY(opened.device->close());
    }

    // A start ahead that fails says nothing; the first open tries again and reports as ever.
    void aStartAheadThatFailsIsQuiet()
    {
        QTemporaryDir emptyFolder;
        qputenv("EZGIVAR_PLUGIN_PATH", QFile::encodeName(emptyFolder.path()));
        const auto media = platform::createMediaEngineClient();
        QTest::failOnWarning(QRegularExpression(u"Media engine"_s));
        media->startAhead();
        QVERIFY(engines().isEmpty());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Media engine not started"_s));
        const auto opened = media->open(path(u"ton.wav"_s));
        QVERIFY(!opened.device);
        QVERIFY2(
            opened.error.startsWith(u"Ortam motoru başlatılamadı"_s), qPrintable(opened.error));
    }

    void withoutTheEngineEveryOpenFailsAndSaysWhy()
    {
        QTemporaryDir emptyFolder;
        qputenv("EZGIVAR_PLUGIN_PATH", QFile::encodeName(emptyFolder.path()));
        const QString tried = QDir(emptyFolder.path()).filePath(EngineName);
        // Warned once, naming the file it tried.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                u"Media engine not started.*"_s + QRegularExpression::escape(tried)));
        const auto media = platform::createMediaEngineClient();

        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto opened = media->open(path(u"ton.wav"_s));
            QVERIFY(!opened.device);
            QVERIFY2(
                opened.error.startsWith(u"Ortam motoru başlatılamadı"_s), qPrintable(opened.error));
            QVERIFY2(opened.error.contains(tried), qPrintable(opened.error));
        }
        QVERIFY(engines().isEmpty());
    }

    void fileThatAbortsTheEngineFailsItsOpenOnly()
    {
        const auto media = platform::createMediaEngineClient();
        auto before = media->open(path(u"ton.wav"_s));
        QVERIFY2(before.device, qPrintable(before.error));
        const qint64 engine = theEngine();
        QVERIFY(before.device->close());

        // GStreamer's tag reader aborts the engine while the medium gets ready.
        QTest::ignoreMessage(QtWarningMsg,
            engineWarning(engine, u"ended unexpectedly \\(signal %1\\)"_s.arg(SIGABRT)));
        const auto crashed = media->open(path(u"etiket.mp3"_s));
        QVERIFY(!crashed.device);
        QCOMPARE(crashed.error, platform::engineEndedText());
        QVERIFY(!test::processExists(engine));

        auto good = media->open(path(u"uzun.wav"_s));
        QVERIFY2(good.device, qPrintable(good.error));
        QVERIFY(good.device->play());
        QTRY_VERIFY(good.device->positionMs() > 200);
        QCOMPARE(good.device->mode(), MediaMode::Playing);
        QVERIFY(theEngine() > 0);
        QVERIFY(good.device->close());
    }

    void engineEndedWhilePlaying_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("killed") << int(SIGKILL);
        QTest::newRow("crashed") << int(SIGSEGV);
        QTest::newRow("aborted") << int(SIGABRT);
    }
    void engineEndedWhilePlaying()
    {
        QFETCH(int, signal);
        const auto media = platform::createMediaEngineClient();
        auto [device, error] = media->open(path(u"uzun.wav"_s));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QTRY_VERIFY(device->positionMs() >= 300);
        const qint64 lengthMs = device->lengthMs();
        const qint64 engine = theEngine();
        QVERIFY(engine > 0);

        QVERIFY(::kill(pid_t(engine), signal) == 0);
        QTRY_VERIFY(test::childEnded(engine));
        // The first call that meets the end fails, as a refusal, and ends what is left of
        // the engine; it is reported once.
        QTest::ignoreMessage(QtWarningMsg, engineWarning(engine, u"ended unexpectedly"_s));
        QVERIFY(!device->pause());
        QVERIFY(!test::processExists(engine));

        // The medium is closed where it stood, and says so without asking anyone.
        QCOMPARE(device->mode(), MediaMode::NotReady);
        const qint64 stood = device->positionMs();
        QVERIFY2(stood >= 300 && stood < lengthMs, qPrintable(QString::number(stood)));
        QCOMPARE(device->lengthMs(), lengthMs);
        QVERIFY(!device->play());
        QVERIFY(!device->resume());
        QVERIFY(!device->seekToStart());
        QVERIFY(device->close());

        auto next = media->open(path(u"uzun.wav"_s));
        QVERIFY2(next.device, qPrintable(next.error));
        QVERIFY(next.device->play());
        QTRY_VERIFY(next.device->positionMs() > 200);
        const qint64 fresh = theEngine();
        QVERIFY(fresh > 0 && fresh != engine);
        QVERIFY(next.device->close());
    }

    void engineEndedBetweenMediaCostsNothing()
    {
        const auto media = platform::createMediaEngineClient();
        auto first = media->open(path(u"ton.wav"_s));
        QVERIFY2(first.device, qPrintable(first.error));
        QVERIFY(first.device->close());
        const qint64 engine = theEngine();
        QVERIFY(engine > 0);

        QVERIFY(::kill(pid_t(engine), SIGKILL) == 0);
        QTRY_VERIFY(test::childEnded(engine));
        // The open finds the engine gone before it asks anything, and starts another.
        QTest::ignoreMessage(QtWarningMsg, engineWarning(engine, u"ended while idle"_s));
        auto next = media->open(path(u"ton.wav"_s));
        QVERIFY2(next.device, qPrintable(next.error));
        QVERIFY(!test::processExists(engine));
        QVERIFY(next.device->play());
        QTRY_VERIFY(next.device->positionMs() > 0);
        QVERIFY(next.device->close());
    }

    void engineServesOnAfterAQuietSpell()
    {
        const auto media = platform::createMediaEngineClient();
        auto playing = media->open(path(u"uzun.wav"_s));
        QVERIFY2(playing.device, qPrintable(playing.error));
        QVERIFY(playing.device->play());
        QTRY_VERIFY(playing.device->positionMs() > 0);
        const qint64 engine = theEngine();

        // Asked nothing for longer than the engine waits before it gives its free heap back,
        // which it does while the medium's streaming threads go on playing.
        const qint64 before = playing.device->positionMs();
        QTest::qWait(2500);

        QVERIFY(playing.device->positionMs() >= before + 1000);
        QCOMPARE(playing.device->mode(), MediaMode::Playing);
        QVERIFY(playing.device->close());
        auto next = media->open(path(u"ton.wav"_s));
        QVERIFY2(next.device, qPrintable(next.error));
        QCOMPARE(next.device->lengthMs(), 1200);
        QCOMPARE(engines(), QList<qint64> { engine });
        QVERIFY(next.device->close());
    }

    void stoppedEngineIsEndedWithinTheBound_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint64>("boundMs");
        const platform::MediaEngineBounds bounds;
        QTest::newRow("pause") << u"pause"_s << qint64(bounds.call.count());
        QTest::newRow("position") << u"position"_s << qint64(bounds.call.count());
        QTest::newRow("close") << u"close"_s << qint64(bounds.call.count());
        QTest::newRow("open") << u"open"_s << qint64(bounds.open.count());
    }
    void stoppedEngineIsEndedWithinTheBound()
    {
        QFETCH(QString, call);
        QFETCH(qint64, boundMs);
        const auto media = platform::createMediaEngineClient();
        auto [device, error] = media->open(path(u"uzun.wav"_s));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QTRY_VERIFY(device->positionMs() >= 300);
        const qint64 engine = theEngine();
        QVERIFY(engine > 0);
        const int threads = test::ownThreads();

        QVERIFY(::kill(pid_t(engine), SIGSTOP) == 0);
        QTRY_VERIFY(test::processStopped(engine));
        QTest::ignoreMessage(QtWarningMsg, engineWarning(engine, u"did not answer in time"_s));
        QElapsedTimer clock;
        clock.start();
        if (call == u"pause")
            QVERIFY(!device->pause());
        else if (call == u"position")
            QVERIFY(device->positionMs() < device->lengthMs());
        else if (call == u"close")
            QVERIFY(device->close());
        else
            QCOMPARE(media->open(path(u"ton.wav"_s)).error, platform::engineSilentText());
        const qint64 tookMs = clock.elapsed();

        qInfo("a call to the stopped engine returned after %lld ms", tookMs);
        QVERIFY2(
            tookMs >= boundMs && tookMs < boundMs + MarginMs, qPrintable(QString::number(tookMs)));
        // Killed and reaped, and no thread of ours waits on it.
        QVERIFY(!test::processExists(engine));
        QCOMPARE(test::ownThreads(), threads);
        QCOMPARE(device->mode(), MediaMode::NotReady);
        QVERIFY(device->close());

        auto next = media->open(path(u"uzun.wav"_s));
        QVERIFY2(next.device, qPrintable(next.error));
        QVERIFY(next.device->play());
        QTRY_VERIFY(next.device->positionMs() > 200);
        QVERIFY(next.device->close());
    }

    void teardownEndsTheEngine_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("medium closed first") << true;
        QTest::newRow("medium still playing, the media layer going first") << false;
    }
    void teardownEndsTheEngine()
    {
        QFETCH(bool, closeFirst);
        auto media = platform::createMediaEngineClient();
        auto [device, error] = media->open(path(u"uzun.wav"_s));
        QVERIFY2(device, qPrintable(error));
        QVERIFY(device->play());
        QTRY_VERIFY(device->positionMs() > 0);
        const qint64 engine = theEngine();
        QVERIFY(engine > 0);

        if (closeFirst)
            QVERIFY(device->close());
        media.reset();
        if (!closeFirst) {
            // The medium keeps its engine until it goes too.
            const qint64 position = device->positionMs();
            QTRY_VERIFY(device->positionMs() > position);
        }
        device.reset();
        // Gone and reaped by the time the last of them is (cleanup() looks again).
        QVERIFY(!test::processExists(engine));
    }

    void engineEndsWithThePlayer()
    {
        QProcess player;
        player.start(QCoreApplication::applicationFilePath(),
            { u"--play-until-killed"_s, path(u"uzun.wav"_s) });
        QTRY_VERIFY_WITH_TIMEOUT(
            player.canReadLine() || player.state() == QProcess::NotRunning, 10000);
        const QByteArray line = player.readLine();
        const qint64 engine = line.trimmed().toLongLong();
        QVERIFY2(engine > 0, QByteArray(line + player.readAllStandardError()).constData());
        QVERIFY(test::processRuns(engine));

        // Killed, the player gets no chance to end its engine: the engine ends by itself.
        player.kill();
        QVERIFY(player.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!test::processRuns(engine), 5000);
    }

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    test::PrivatePulse m_pulse;
    QTemporaryDir m_dir;
};

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--play-until-killed") == 0)
        return playUntilKilled(argc, argv);
    QCoreApplication application(argc, argv);
    MediaEngineClientTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MediaEngineClientTest.moc"
