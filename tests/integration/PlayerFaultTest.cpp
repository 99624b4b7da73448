// Faults under the real player window on the real services: the sound server killed while
// a track plays, the playing file cut short or deleted, no General MIDI sound font, the help
// page missing. After each, nothing froze, the play list and the selection are what the
// commands made them, at most one error box came up, and Play works once the fault is gone.
#include "LivePlayer.h"
#include "support/MediaFiles.h"
#include "support/PrivatePulse.h"
#include "support/WidgetColours.h"

#include "backends/gst/Soundfont.h"
#include "backends/webengine/BrowserLoader.h"
#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using framework::MediaMode;

namespace test {
namespace {
constexpr int toneMs = 1500;
// The longest the UI thread may go without running its events. None of these faults
// leaves a pipeline hanging, so no call waits out its bound (4 s for an open): each
// answers well within a second, under the sanitizers too.
constexpr qint64 stallBoundMs = 2000;
// Long enough for a few status ticks, every 500 ms.
constexpr int someTicksMs = 1300;
// The help engine starts processes of its own on its first load.
constexpr int helpLoadMs = 20000;

// A standard MIDI file of one track: a note, then the end of the track.
QByteArray shortTune()
{
    return QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + QByteArray("MTrk\0\0\0\x0c", 8)
        + QByteArray::fromHex("00903c64 60803c00 00ff2f00");
}

} // namespace

class PlayerFaultTest : public QObject
{
    Q_OBJECT

public:
    // Before the QApplication, as main() does.
    static void initMain() { platform::prepareBrowserEngine(); }

private Q_SLOTS:
    void initTestCase()
    {
        qunsetenv("DISPLAY");
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
        QVERIFY(m_dir.isValid());
        QVERIFY(writeToneWave(path(u"one.wav"_s), toneMs));
        QVERIFY(writeToneWave(path(u"two.wav"_s), toneMs));
        QFile tune(path(u"tune.mid"_s));
        QVERIFY(tune.open(QIODevice::WriteOnly));
        tune.write(shortTune());
    }

    void soundServerKilledWhilePlaying()
    {
        LivePlayer player;
        QVERIFY(LivePlayer::addItems({ path(u"one.wav"_s), path(u"two.wav"_s) }));
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY(playsIntoTheSink());
        player.stalls.reset();

        m_pulse.kill();
        // The track ends where it stood, and the status tick goes on to the next.
        QTRY_COMPARE_WITH_TIMEOUT(LivePlayer::selection(), 1, 5000);
        QTRY_COMPARE(Form1->MediaPlayer1->FileName(), path(u"two.wav"_s));
        QTest::qWait(someTicksMs);
        QVERIFY(unharmed(player, { path(u"one.wav"_s), path(u"two.wav"_s) }, 0));

        QVERIFY2(m_pulse.start(), qPrintable(m_pulse.failure()));
        LivePlayer::select(0);
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY_WITH_TIMEOUT(playsIntoTheSink(), 5000);
        QCOMPARE(Form1->MediaPlayer1->FileName(), path(u"one.wav"_s));
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void playingFileCutShort()
    {
        const QString cut = copyOf(u"one.wav"_s);
        LivePlayer player;
        QVERIFY(LivePlayer::addItems({ cut, path(u"two.wav"_s) }));
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY(Form1->MediaPlayer1->Position() >= 300);
        player.stalls.reset();

        QVERIFY(QFile::resize(cut, 44));
        // The cut track reaches its end exactly, and the status tick advances.
        QTRY_COMPARE_WITH_TIMEOUT(Form1->MediaPlayer1->FileName(), path(u"two.wav"_s), 5000);
        QCOMPARE(LivePlayer::selection(), 1);
        QCOMPARE(Form1->MediaPlayer1->Mode(), MediaMode::Playing);
        QVERIFY(unharmed(player, { cut, path(u"two.wav"_s) }, 0));

        restore(cut, u"one.wav"_s);
        LivePlayer::select(0);
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY(Form1->MediaPlayer1->Position() >= 300);
        QCOMPARE(Form1->MediaPlayer1->FileName(), cut);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void playingFileDeleted()
    {
        const QString gone = copyOf(u"one.wav"_s);
        LivePlayer player;
        QVERIFY(LivePlayer::addItems({ gone, path(u"two.wav"_s) }));
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY(Form1->MediaPlayer1->Position() >= 300);
        player.stalls.reset();

        QVERIFY(QFile::remove(gone));
        // The open file plays on to its end; then the status tick advances.
        QTRY_COMPARE_WITH_TIMEOUT(Form1->MediaPlayer1->FileName(), path(u"two.wav"_s), 5000);
        QCOMPARE(LivePlayer::selection(), 1);
        QVERIFY(unharmed(player, { gone, path(u"two.wav"_s) }, 0));

        // Playing it again is one failed command: one error box, however many ticks follow.
        LivePlayer::select(0);
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTest::qWait(someTicksMs);
        QVERIFY(unharmed(player, { gone, path(u"two.wav"_s) }, 1));
        QCOMPARE(LivePlayer::selection(), 0);

        restore(gone, u"one.wav"_s);
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY(Form1->MediaPlayer1->Position() >= 300);
        QCOMPARE(Form1->MediaPlayer1->FileName(), gone);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void midiWithoutSoundfont()
    {
        // The sound fonts are looked for where this folder says, and it holds none yet.
        QTemporaryDir fonts;
        QVERIFY(fonts.isValid());
        platform::GstMediaSettings settings;
        settings.soundfonts = { fonts.filePath(u"default-GM.sf2"_s) };
        LivePlayer player(settings);
        QVERIFY(LivePlayer::addItems({ path(u"tune.mid"_s) }));

        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTest::qWait(someTicksMs);
        const QStringList errors = player.modals.takeErrors();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.constFirst().contains(u"SoundFont"_s), qPrintable(errors.constFirst()));
        QVERIFY(!Form1->MediaPlayer1->IsOpen());
        QVERIFY(!playsIntoTheSink());
        QVERIFY(unharmed(player, { path(u"tune.mid"_s) }, 0));

        const QString installed
            = platform::gst::firstUsableSoundfont(platform::gst::standardSoundfontPaths());
        if (installed.isEmpty())
            QSKIP("no General MIDI sound font is installed here");
        QVERIFY(QFile::link(installed, settings.soundfonts.constFirst()));
        QVERIFY(LivePlayer::click(Form1->SpeedButton1));
        QTRY_VERIFY_WITH_TIMEOUT(playsIntoTheSink(), 5000);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void helpPageMissing()
    {
        // The help page is looked for below the folder the program starts in.
        QTemporaryDir start;
        QVERIFY(start.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(start.path()));
        LivePlayer player;
        QVERIFY(QDir::setCurrent(before));
        player.stalls.reset();

        QVERIFY(LivePlayer::click(Form1->SpeedButton10));
        QTRY_VERIFY(Form3->isVisible());
        QWidget* engine = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(engine = engineView(), helpLoadMs);
        const QUrl missing = QUrl::fromLocalFile(start.filePath(u"yardim/yardim.htm"_s));
        QTRY_COMPARE_WITH_TIMEOUT(engine->property("url").toUrl(), missing, helpLoadMs);
        // The engine's own error page, painted once the engine gets to it.
        QTRY_VERIFY_WITH_TIMEOUT(coloursShown(engine) > 1, helpLoadMs);
        QTest::qWait(someTicksMs);
        QVERIFY(unharmed(player, {}, 0));
    }

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString copyOf(const QString& name)
    {
        const QString copy = path(u"copy-%1"_s.arg(name));
        QFile::remove(copy);
        if (!QFile::copy(path(name), copy))
            qWarning("cannot copy %s", qPrintable(name));
        return copy;
    }

    void restore(const QString& copy, const QString& name)
    {
        QFile::remove(copy);
        QVERIFY(QFile::copy(path(name), copy));
    }

    bool playsIntoTheSink() const { return m_pulse.hasStreamOf(); }

    static QWidget* engineView()
    {
        const QList<QWidget*> widgets = Form3->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (widget->inherits("QWebEngineView"))
                return widget;
        }
        return nullptr;
    }

    // The UI thread answered within its bound, the list holds `items`, and `errorBoxes`
    // error boxes came up since the last look.
    static bool unharmed(LivePlayer& player, const QStringList& items, int errorBoxes)
    {
        const QStringList errors = player.modals.takeErrors();
        qInfo("the UI thread stood still for %lld ms at most", player.stalls.longestStallMs());
        const bool fine = player.stalls.longestStallMs() < stallBoundMs
            && LivePlayer::items() == items && errors.size() == errorBoxes;
        if (!fine)
            qWarning("items %s; error boxes: %s", qPrintable(LivePlayer::items().join(u", "_s)),
                qPrintable(errors.join(u" | "_s)));
        return fine;
    }

    PrivatePulse m_pulse;
    QTemporaryDir m_dir;
};

} // namespace test

QTEST_MAIN(test::PlayerFaultTest)
#include "PlayerFaultTest.moc"
