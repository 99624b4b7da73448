/*
 * Drives framework::TMediaPlayer against a scripted fake of the platform's media layer and checks
 * what the player reports as well as which calls reach the fake, and in what order. A fresh fake
 * is installed as the media service before a test and taken out after it. A typical test scripts
 * how a file name will behave, opens it through the player, moves the fake medium by hand and
 * compares the fake's log. Scripts are set before Open; a name without one opens without error.
 */
#include "framework/MediaPlayer.h"
#include "framework/Exceptions.h"
#include "platform/Platform.h"

#include "FakeMediaControl.h"

#include <QTest>
#include <QWidget>

#include <functional>

using namespace Qt::StringLiterals;
using platform::MediaMode;

namespace test {
namespace {

using PlayerCall = std::function<void(framework::TMediaPlayer&)>;

// The text of the media error `call` raises; empty when it raises none.
QString mediaErrorOf(const std::function<void()>& call)
{
    // Catches the media error alone, so an exception of another type leaves the helper and fails
    // the test. An error with an empty text would look the same as no error.
    try {
        call();
    } catch (const framework::EMCIDeviceError& error) {
        return error.Message();
    }
    return {};
}

} // namespace
} // namespace test

// The macro specialises a Qt template, so it has to stand at global scope, after the types are
// complete and before the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(test::PlayerCall)
Q_DECLARE_METATYPE(test::FakeMedium)
Q_DECLARE_METATYPE(platform::MediaMode)
Q_DECLARE_METATYPE(framework::MediaMode)

namespace test {

// A slot ending in _data fills a table, and Qt Test runs the slot of the same name without the
// suffix once per row. Columns are fetched by name, so a QFETCH must match its addColumn in both
// name and type.
class MediaPlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no log or script carries
    // over from one row to the next.
    void init()
    {
        auto media = std::make_unique<FakeMediaControl>();
        // The raw pointer has to be taken before the move below, which leaves `media` null and
        // hands ownership to the services.
        m_media = media.get();
        platform::Services services;
        services.media = std::move(media);
        platform::install(std::move(services));
    }
    void cleanup()
    {
        // Empty services replace the ones that held the fake, so the borrowed pointer is cleared
        // too; init sets it again for the next row.
        platform::install({});
        m_media = nullptr;
    }

    // A text from the media layer must reach the caller unchanged, Turkish letters included. When
    // the layer fails without one, the player is expected to supply "Unknown error code".
    void failedOpenRaisesTheMediaLayersText_data()
    {
        QTest::addColumn<FakeMedium>("medium");
        QTest::addColumn<QString>("error");
        FakeMedium withText;
        withText.openError = u"Dosya biçimi tanınmadı"_s;
        QTest::newRow("with the layer's text") << withText << u"Dosya biçimi tanınmadı"_s;
        FakeMedium withoutText;
        withoutText.failsWithoutText = true;
        QTest::newRow("without text") << withoutText << u"Unknown error code"_s;
    }
    void failedOpenRaisesTheMediaLayersText()
    {
        QFETCH(FakeMedium, medium);
        QFETCH(QString, error);
        m_media->script(u"/müzik/bozuk.mp3"_s, medium);
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/müzik/bozuk.mp3"_s);

        QCOMPARE(mediaErrorOf([&] { player.Open(); }), error);
        QVERIFY(!player.IsOpen());
        // Position answers 0 after a failed open, where Length raises an error.
        QCOMPARE(player.Position(), qint64(0));
    }

    void openClosesTheOpenMediumFirst_data()
    {
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<bool>("openAfterwards");
        QTest::newRow("second opens") << false << true;
        QTest::newRow("second fails") << true << false;
    }
    // The player holds one medium at a time. With /a.mp3 playing, Open on /b.mp3 must log the
    // close of the first before the open of the second. If the second fails, the first is not
    // brought back and the player ends up closed.
    void openClosesTheOpenMediumFirst()
    {
        QFETCH(bool, secondFails);
        QFETCH(bool, openAfterwards);
        FakeMedium second;
        second.failsWithoutText = secondFails;
        m_media->script(u"/b.mp3"_s, second);
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/a.mp3"_s);
        player.Open();
        player.Play();
        player.SetFileName(u"/b.mp3"_s);

        // Both sides are true when the second medium opens and both are false when it fails.
        QCOMPARE(mediaErrorOf([&] { player.Open(); }).isEmpty(), !secondFails);

        QCOMPARE(m_media->log,
            (QStringList { u"open /a.mp3"_s, u"play"_s, u"close /a.mp3"_s, u"open /b.mp3"_s }));
        QCOMPARE(player.IsOpen(), openAfterwards);
        // The first medium's device is gone either way.
        QCOMPARE(m_media->current() != nullptr, openAfterwards);
    }

    void openWithoutMediaLayerRaisesUnknownError()
    {
        // Replaces the services from init with ones that hold no media layer, so m_media must not
        // be used in the rest of this test.
        platform::install({});
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/a.mp3"_s);
        QCOMPARE(mediaErrorOf([&] { player.Open(); }), u"Unknown error code"_s);
        QVERIFY(!player.IsOpen());
    }

    void callsThatNeedAnOpenMediumRaiseWithoutOne_data()
    {
        QTest::addColumn<PlayerCall>("call");
        // The lambda is wrapped explicitly because the row operator takes the type from its
        // argument, and a bare lambda would not match the PlayerCall column.
        QTest::newRow("Play") << PlayerCall([](framework::TMediaPlayer& p) { p.Play(); });
        QTest::newRow("Pause") << PlayerCall([](framework::TMediaPlayer& p) { p.Pause(); });
        QTest::newRow("Length") << PlayerCall([](framework::TMediaPlayer& p) { p.Length(); });
    }
    // Tries the same call in three states: never opened, after an open that failed, and after an
    // open followed by Close. The error must be the same each time.
    void callsThatNeedAnOpenMediumRaiseWithoutOne()
    {
        QFETCH(PlayerCall, call);
        framework::TMediaPlayer player(nullptr);
        QCOMPARE(mediaErrorOf([&] { call(player); }), u"No MCI device open"_s);

        // Also after a failed open and after a close.
        FakeMedium broken;
        broken.openError = u"bozuk"_s;
        m_media->script(u"/bozuk.mp3"_s, broken);
        player.SetFileName(u"/bozuk.mp3"_s);
        // The returned text is ignored; the helper is used here to swallow the error from Open so
        // that the test can go on.
        mediaErrorOf([&] { player.Open(); });
        QCOMPARE(mediaErrorOf([&] { call(player); }), u"No MCI device open"_s);
        player.SetFileName(u"/a.mp3"_s);
        player.Open();
        player.Close();
        QCOMPARE(mediaErrorOf([&] { call(player); }), u"No MCI device open"_s);
    }

    void positionIsZeroWithoutMedium()
    {
        framework::TMediaPlayer player(nullptr);
        QCOMPARE(player.Position(), qint64(0));
    }

    void lengthAndPositionComeFromTheMedium()
    {
        FakeMedium medium;
        medium.lengthMs = 185'000;
        m_media->script(u"/a.mp3"_s, medium);
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/a.mp3"_s);
        player.Open();
        player.Play();
        // The position is moved by hand, so the test waits for no real playback and can compare
        // exact values: 61'500 ms played out of 185'000.
        m_media->current()->advanceBy(61'500);
        QCOMPARE(player.Length(), qint64(185'000));
        QCOMPARE(player.Position(), qint64(61'500));
    }

    // Play on a medium that stands at its end must seek first, otherwise it must not. At 2999 of
    // 3000 ms it just plays on; once finished it logs seek, then play.
    void playSeeksToTheStartOnlyAtTheEnd_data()
    {
        QTest::addColumn<qint64>("lengthMs");
        QTest::addColumn<qint64>("playedMs"); // -1: played to the end
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("just opened") << qint64(3000) << qint64(0) << QStringList { u"play"_s };
        QTest::newRow("in the middle") << qint64(3000) << qint64(1200) << QStringList { u"play"_s };
        QTest::newRow("just before the end")
            << qint64(3000) << qint64(2999) << QStringList { u"play"_s };
        QTest::newRow("at the end")
            << qint64(3000) << qint64(-1) << QStringList { u"seek"_s, u"play"_s };
        // With length 0 the starting position 0 is already the end, so even the first Play seeks.
        QTest::newRow("empty medium")
            << qint64(0) << qint64(0) << QStringList { u"seek"_s, u"play"_s };
    }
    void playSeeksToTheStartOnlyAtTheEnd()
    {
        QFETCH(qint64, lengthMs);
        QFETCH(qint64, playedMs);
        QFETCH(QStringList, calls);
        FakeMedium medium;
        medium.lengthMs = lengthMs;
        m_media->script(u"/a.mp3"_s, medium);
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/a.mp3"_s);
        player.Open();
        // A value of 0 skips the first Play, so those rows test a medium that has been opened but
        // not started.
        if (playedMs != 0) {
            player.Play();
            if (playedMs < 0)
                m_media->current()->finish();
            else
                m_media->current()->advanceBy(playedMs);
        }
        // Drops the open and the first play from the log, leaving just the calls of the Play under
        // test.
        m_media->log.clear();

        player.Play();

        QCOMPARE(m_media->log, calls);
        QCOMPARE(m_media->current()->mode(), MediaMode::Playing);
    }

    // Pause works as a toggle: it pauses a playing medium, resumes a paused one and sends nothing
    // when stopped.
    void pauseActsByMode_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("refusesResume");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<MediaMode>("mode");
        // Two enums are both called MediaMode: the platform's is read from the fake medium, the
        // framework's from the player. Each row checks that they agree.
        QTest::addColumn<framework::MediaMode>("shown");
        QTest::newRow("playing pauses") << u"playing"_s << false << QStringList { u"pause"_s }
                                        << MediaMode::Paused << framework::MediaMode::Paused;
        QTest::newRow("paused resumes") << u"paused"_s << false << QStringList { u"resume"_s }
                                        << MediaMode::Playing << framework::MediaMode::Playing;
        // When the medium refuses to resume, Pause falls back to play, so the log shows both calls
        // and the mode is still Playing.
        QTest::newRow("refused resume plays")
            << u"paused"_s << true << QStringList { u"resume"_s, u"play"_s } << MediaMode::Playing
            << framework::MediaMode::Playing;
        QTest::newRow("stopped does nothing")
            << u"stopped"_s << false << QStringList() << MediaMode::Stopped
            << framework::MediaMode::Stopped;
        QTest::newRow("ended does nothing") << u"ended"_s << false << QStringList()
                                            << MediaMode::Stopped << framework::MediaMode::Stopped;
    }
    void pauseActsByMode()
    {
        QFETCH(QString, state);
        QFETCH(bool, refusesResume);
        QFETCH(QStringList, calls);
        QFETCH(MediaMode, mode);
        QFETCH(framework::MediaMode, shown);
        FakeMedium medium;
        medium.refusesResume = refusesResume;
        m_media->script(u"/a.mp3"_s, medium);
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/a.mp3"_s);
        player.Open();
        if (state != u"stopped"_s)
            player.Play();
        // Reaching the paused state takes Play first, because Pause on a stopped medium does
        // nothing.
        if (state == u"paused"_s)
            player.Pause();
        if (state == u"ended"_s)
            m_media->current()->finish();
        m_media->log.clear();

        player.Pause();

        QCOMPARE(m_media->log, calls);
        QCOMPARE(m_media->current()->mode(), mode);
        QCOMPARE(player.Mode(), shown);
    }

    // A refused close raises nothing. The attempt is logged, the player still counts as open, and
    // a later Play reaches the same medium.
    void closeRefusedKeepsTheMediumOpen()
    {
        FakeMedium stubborn;
        stubborn.refusesClose = true;
        m_media->script(u"/a.mp3"_s, stubborn);
        framework::TMediaPlayer player(nullptr);
        player.SetFileName(u"/a.mp3"_s);
        player.Open();

        player.Close();

        QVERIFY(player.IsOpen());
        QVERIFY(m_media->current());
        player.Play();
        QCOMPARE(m_media->log, (QStringList { u"open /a.mp3"_s, u"close /a.mp3"_s, u"play"_s }));
    }

    // Close without an open medium is silent and does not reach the media layer, both before the
    // first open and when called twice, so the log holds one close.
    void closeEndsTheMedium()
    {
        framework::TMediaPlayer player(nullptr);
        player.Close();
        QVERIFY(m_media->log.isEmpty());

        player.SetFileName(u"/a.mp3"_s);
        player.Open();
        player.Close();
        player.Close();

        QVERIFY(!player.IsOpen());
        QCOMPARE(m_media->current(), nullptr);
        QCOMPARE(m_media->log, (QStringList { u"open /a.mp3"_s, u"close /a.mp3"_s }));
    }

    void picturesGoToTheDisplayOnlyForVideo_data()
    {
        QTest::addColumn<bool>("hasVideo");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("directed");
        QTest::newRow("video with display") << true << true << true;
        QTest::newRow("video without display") << true << false << false;
        QTest::newRow("sound with display") << false << true << false;
        QTest::newRow("sound without display") << false << false << false;
    }
    void picturesGoToTheDisplayOnlyForVideo()
    {
        QFETCH(bool, hasVideo);
        QFETCH(bool, display);
        QFETCH(bool, directed);
        FakeMedium medium;
        medium.hasVideo = hasVideo;
        m_media->script(u"/klip.avi"_s, medium);
        QWidget window;
        // Declared after its parent, so it is destroyed first and the parent does not try to
        // delete an object on the stack.
        QWidget screen(&window);
        framework::TMediaPlayer player(nullptr);
        if (display)
            player.SetDisplay(&screen);
        player.SetFileName(u"/klip.avi"_s);

        player.Open();

        QCOMPARE(m_media->log.contains(u"video"_s), directed);
        // The surface is looked up by its object name, so renaming it in the player breaks this
        // test.
        auto* surface = screen.findChild<QWidget*>(u"VideoSurface"_s);
        QCOMPARE(surface != nullptr, directed);
        if (directed) {
            // A native window of its own inside the display; the display stays drawn by Qt.
            QCOMPARE(m_media->current()->videoWindow(), quintptr(surface->internalWinId()));
            // Rules out that the comparison above passed with 0 on both sides.
            QVERIFY(surface->internalWinId() != 0);
            // internalWinId() just reads the handle, whereas winId() would create a native window
            // and spoil the check. A native child normally makes its ancestors native as well,
            // which must not happen here.
            QCOMPARE(screen.internalWinId(), WId(0));
            player.Close();
            // No event loop runs in between, so the surface must be gone from the display by the
            // time Close returns; a deferred deletion would still be found.
            QVERIFY(!screen.findChild<QWidget*>(u"VideoSurface"_s));
        }
    }

    // The display dies at the end of the inner block while the player still refers to it. The
    // player must then report null and open a video medium without directing its pictures
    // anywhere.
    void aDisplayThatGoesAwayIsForgotten()
    {
        FakeMedium medium;
        medium.hasVideo = true;
        m_media->script(u"/klip.avi"_s, medium);
        framework::TMediaPlayer player(nullptr);
        {
            QWidget screen;
            player.SetDisplay(&screen);
        }
        QCOMPARE(player.Display(), nullptr);
        player.SetFileName(u"/klip.avi"_s);
        player.Open();
        QVERIFY(!m_media->log.contains(u"video"_s));
    }

    // The inner block ends the player's life during playback. The fake belongs to the services and
    // outlives it, so its log can still be read.
    void destroyingThePlayerClosesTheMedium()
    {
        {
            framework::TMediaPlayer player(nullptr);
            player.SetFileName(u"/a.mp3"_s);
            player.Open();
            player.Play();
        }
        QCOMPARE(m_media->log.constLast(), u"close /a.mp3"_s);
        QCOMPARE(m_media->current(), nullptr);
    }

private:
    // Borrowed from the installed services, and valid from init until other services are
    // installed.
    FakeMediaControl* m_media = nullptr;
};

} // namespace test

QTEST_MAIN(test::MediaPlayerTest)
#include "MediaPlayerTest.moc"
