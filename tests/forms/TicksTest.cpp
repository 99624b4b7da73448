// The status tick (buttons, status line, recorded selection, end-of-track advance) and the
// now-playing tick (title, position bar, elapsed time).
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "framework/Label.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "framework/TrackBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The position in this list is also the ListBox1 index once the items are added in order, so
// expected indices can be turned back into paths. The third name holds non-ASCII letters.
const QStringList ThreeTracks { u"/a/bir.mp3"_s, u"/a/iki.mp3"_s, u"/a/üç.mp3"_s };

} // namespace

// The ticks are called by hand through the fixture, so no test waits for a timer. Form1,
// ItemCount, CurrentIndex, MarqueeText and PlayState live outside the fixture, so each test builds
// its own PlayerFixture before it reads or sets them.
class TicksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The transport group is disabled while the list is empty and enabled as soon as it has one
    // item. The other group must stay enabled in both states, so it is checked before the add and
    // again after the clear.
    void transportButtonsFollowTheListAndNoOtherButtonChanges()
    {
        test::PlayerFixture player;
        player.statusTick();
        const QList<QWidget*> transport { Form1->SpeedButton1, Form1->SpeedButton2,
            Form1->SpeedButton3, Form1->SpeedButton5, Form1->SpeedButton8 };
        const QList<QWidget*> others { Form1->SpeedButton4, Form1->SpeedButton6,
            Form1->SpeedButton7, Form1->SpeedButton9, Form1->SpeedButton10, Form1->SpeedButton11 };
        for (QWidget* button : transport)
            QVERIFY(!button->isEnabled());
        for (QWidget* button : others)
            QVERIFY(button->isEnabled());
        player.addItems({ ThreeTracks[0] });
        for (QWidget* button : transport)
            QVERIFY(button->isEnabled());
        // Clears the list. The explicit tick after it is what brings the buttons back in line with
        // the empty list.
        player.click(&TForm1::SpeedButton7Click);
        player.statusTick();
        for (QWidget* button : transport)
            QVERIFY(!button->isEnabled());
        for (QWidget* button : others)
            QVERIFY(button->isEnabled());
    }

    void writesTheDateAndTimeInTurkish()
    {
        test::PlayerFixture player;
        player.statusTick();
        // This is the fixture's starting clock value. The month is in capitals, the weekday is
        // not, the day has no leading zero and the hour has one.
        QCOMPARE(Form1->StatusBar1->SimpleText(), u"5 OCAK 2025 Pazar 09:03:07"_s);
        player.clock.time = QDateTime(QDate(2025, 3, 3), QTime(13, 5, 9));
        player.statusTick();
        QCOMPARE(Form1->StatusBar1->SimpleText(), u"3 MART 2025 Pazartesi 13:05:09"_s);
    }

    // The tick works from a time format read earlier, not from the regional settings at each call.
    // The first tick after the change therefore still writes 13:05:09, and only the LocaleChange
    // event makes the next one write 1:05:09 PM.
    void readsTheTimeFormatAgainWhenTheLocaleChanges()
    {
        test::PlayerFixture player;
        player.clock.time = QDateTime(QDate(2025, 3, 3), QTime(13, 5, 9));
        player.regional.format.twelveHourClock = true;
        player.regional.format.leadingZeroHour = false;
        player.regional.format.afternoonDesignator = u"PM"_s;
        player.statusTick();
        QCOMPARE(Form1->StatusBar1->SimpleText(), u"3 MART 2025 Pazartesi 13:05:09"_s);
        QEvent change(QEvent::LocaleChange);
        // sendEvent delivers the event before it returns, so the next tick already sees the new
        // format without an event loop run.
        QCoreApplication::sendEvent(Form1, &change);
        player.statusTick();
        QCOMPARE(Form1->StatusBar1->SimpleText(), u"3 MART 2025 Pazartesi 1:05:09 PM"_s);
    }

    // CurrentIndex is a copy made by the status tick, not a live view of the list. Selecting item
    // 2 leaves it at -1 until the next tick, so code that reads it between ticks sees the older
    // selection.
    void recordsTheSelectionAndTheCount()
    {
        test::PlayerFixture player;
        player.statusTick();
        QCOMPARE(ItemCount, 0);
        QCOMPARE(CurrentIndex, -1);
        player.addItems(ThreeTracks);
        Form1->ListBox1->SetItemIndex(2);
        QCOMPARE(CurrentIndex, -1);
        player.statusTick();
        QCOMPARE(ItemCount, 3);
        QCOMPARE(CurrentIndex, 2);
    }

    // The next index is the selection plus one, back to 0 past the end: with 3 items, 1 gives 2
    // and 2 gives 0. No selection is -1, and -1 + 1 gives 0. In the third row track 0 plays but
    // item 1 is selected, so 2 follows.
    void advancesToTheItemAfterTheSelection_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("playing");
        QTest::addColumn<int>("selectedAtTheEnd");
        QTest::addColumn<int>("playedNext");
        QTest::newRow("middle to next") << 3 << 1 << 1 << 2;
        QTest::newRow("last wraps to first") << 3 << 2 << 2 << 0;
        QTest::newRow("follows the selection, not the track") << 3 << 0 << 1 << 2;
        QTest::newRow("one item plays again") << 1 << 0 << 0 << 0;
        QTest::newRow("nothing selected plays the first") << 3 << 1 << -1 << 0;
    }
    void advancesToTheItemAfterTheSelection()
    {
        QFETCH(int, items);
        QFETCH(int, playing);
        QFETCH(int, selectedAtTheEnd);
        QFETCH(int, playedNext);
        test::PlayerFixture player;
        player.addItems(ThreeTracks.mid(0, items));
        player.play(playing);
        Form1->ListBox1->SetItemIndex(selectedAtTheEnd);
        // First a tick in the middle of the track, which must leave the same medium playing. Only
        // the tick after finish() may advance.
        player.media.current()->advanceBy(60'000);
        player.statusTick();
        QCOMPARE(player.media.current()->path(), ThreeTracks[playing]);
        player.media.current()->finish();
        // The log is emptied just before the tick so that entry 1 is the open command of the
        // advance. value(1) gives an empty string when the log is shorter, so a missing advance
        // fails the comparison instead of reading out of range.
        player.media.log.clear();
        player.statusTick();
        QCOMPARE(player.media.log.value(1), u"open "_s + ThreeTracks[playedNext]);
        QCOMPARE(Form1->ListBox1->ItemIndex(), playedNext);
        QCOMPARE(MarqueeText, ThreeTracks[playedNext] + u'-');
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    // With length 0 the start is already the end. No status tick is called here, so the move from
    // track 0 to track 1 has happened by the time play(0) returns.
    void aMediumOfLengthZeroEndsAtTheFirstTick()
    {
        test::PlayerFixture player;
        test::FakeMedium empty;
        empty.lengthMs = 0;
        player.media.script(ThreeTracks[0], empty);
        player.addItems(ThreeTracks);
        player.play(0);
        QCOMPARE(player.media.current()->path(), ThreeTracks[1]);
    }

    // Two cases: a medium paused in mid-track, then one that is at its end when stop is clicked.
    // In the second, finish() comes before the click and no tick runs between them, so the ticks
    // meet a finished but stopped medium.
    void nothingAdvancesAfterStopOrWhilePaused()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(0);
        player.media.current()->advanceBy(400);
        player.click(&TForm1::SpeedButton3Click);
        // Cleared after the click, so that commands sent by the click itself do not count against
        // the tick.
        player.media.log.clear();
        player.statusTick();
        QVERIFY(player.media.log.isEmpty());

        player.media.current()->finish();
        player.click(&TForm1::SpeedButton2Click);
        player.media.log.clear();
        for (int tick = 0; tick < 3; ++tick)
            player.statusTick();
        QVERIFY(player.media.log.isEmpty());
    }

    // Both ticks run five times after the failed open, and the error may appear once only. A tick
    // that still took the finished track as playing would try the advance again and raise a box
    // each time.
    void aFailedAdvanceIsReportedOnceAndLaterTicksStayQuiet()
    {
        test::PlayerFixture player;
        test::FakeMedium broken;
        broken.openError = u"Bozuk dosya"_s;
        player.media.script(ThreeTracks[1], broken);
        player.addItems(ThreeTracks);
        player.play(0);
        player.media.current()->finish();
        for (int tick = 0; tick < 5; ++tick) {
            player.statusTick();
            player.nowPlayingTick();
        }
        // The reported text is the medium's error with a full stop added.
        QCOMPARE(player.modals.takeErrors(), QStringList { u"Bozuk dosya."_s });
        // The selection has already moved to the track that failed, which is why the later click
        // on SpeedButton1 tries track 1 again and not track 0.
        QCOMPARE(Form1->ListBox1->ItemIndex(), 1);
        QCOMPARE(PlayState, u'h');
        // Once the fault is gone, the next play works.
        player.media.script(ThreeTracks[1], {});
        player.click(&TForm1::SpeedButton1Click);
        QCOMPARE(player.media.current()->path(), ThreeTracks[1]);
    }

    // With an empty list there is no item to advance to. The ticks must neither report an error
    // nor send a command, and the finished medium stays open.
    void aFinishedTrackAfterTheListWasClearedWaitsQuietly()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(2);
        player.click(&TForm1::SpeedButton7Click);
        player.media.current()->finish();
        player.media.log.clear();
        for (int tick = 0; tick < 5; ++tick)
            player.statusTick();
        QVERIFY(player.modals.takeErrors().isEmpty());
        QVERIFY(player.media.log.isEmpty());
        QVERIFY(Form1->MediaPlayer1->IsOpen());
    }

    // Each tick shows the text without its first character, then moves that character to the end.
    // "ab-" shows "b-" and becomes "b-a", which shows "-a" and becomes "-ab", which shows "ab" and
    // becomes "ab-" again. A text of three characters is thus back at its start after three ticks.
    void titleScrollsAtEveryTickWhateverThePlayState()
    {
        test::PlayerFixture player;
        MarqueeText = u"ab-"_s;
        const QStringList shown { u"b-"_s, u"-a"_s, u"ab"_s };
        for (const QString& expected : shown) {
            player.nowPlayingTick();
            QCOMPARE(Form1->Label2->Caption(), expected);
        }
        QCOMPARE(MarqueeText, u"ab-"_s);
        // With no medium open the bar and the time keep their values, and nothing is shown.
        PlayState = u'h';
        player.nowPlayingTick();
        QCOMPARE(Form1->Label3->Caption(), u"00:00"_s);
        QCOMPARE(Form1->TrackBar4->Max(), 10);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    // Milliseconds are cut to whole seconds, never rounded: 205'600 gives 205 and 61'999 gives 61,
    // shown as 01:01. Minutes are not carried into hours, so 6000 seconds show as 100:00. A medium
    // under one second has a maximum of 0.
    void positionBarAndTimeFollowPlayback_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("position"); // -1: at the end
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<QString>("time");
        QTest::newRow("at the end of 205.6 s")
            << qint64(205'600) << qint64(-1) << 205 << 205 << u"03:25"_s;
        QTest::newRow("midway") << qint64(205'600) << qint64(61'999) << 205 << 61 << u"01:01"_s;
        QTest::newRow("shorter than a second") << qint64(800) << qint64(-1) << 0 << 0 << u"00:00"_s;
        QTest::newRow("beyond 100 minutes")
            << qint64(7'200'000) << qint64(6'000'000) << 7200 << 6000 << u"100:00"_s;
    }
    void positionBarAndTimeFollowPlayback()
    {
        QFETCH(qint64, length);
        QFETCH(qint64, position);
        QFETCH(int, max);
        QFETCH(int, thumb);
        QFETCH(QString, time);
        test::PlayerFixture player;
        test::FakeMedium medium;
        medium.lengthMs = length;
        player.media.script(ThreeTracks[0], medium);
        player.addItems(ThreeTracks);
        player.play(0);
        if (position < 0)
            player.media.current()->finish();
        else
            player.media.current()->advanceBy(position);
        player.nowPlayingTick();
        QCOMPARE(Form1->TrackBar4->Max(), max);
        QCOMPARE(Form1->TrackBar4->Position(), thumb);
        QCOMPARE(Form1->Label3->Caption(), time);
    }

    // The slider clamps its value to its range. Were the thumb set first, 120 would be cut to the
    // old maximum, and the bar would be right only one tick later.
    void theMaximumIsSetBeforeTheThumb()
    {
        test::PlayerFixture player;
        test::FakeMedium shortOne;
        shortOne.lengthMs = 5'000;
        test::FakeMedium longOne;
        longOne.lengthMs = 300'000;
        player.media.script(ThreeTracks[0], shortOne);
        player.media.script(ThreeTracks[1], longOne);
        player.addItems(ThreeTracks);
        player.play(1);
        player.media.current()->advanceBy(120'000);
        player.nowPlayingTick();
        QCOMPARE(Form1->TrackBar4->Position(), 120);
        // A shorter medium pulls the thumb down to its own end at once.
        player.play(0);
        player.media.current()->advanceBy(2'000);
        // Set by hand, so that the bar surely holds the range and thumb of a long track before the
        // tick, whatever play(0) has done to it.
        Form1->TrackBar4->SetMax(300);
        Form1->TrackBar4->SetPosition(200);
        player.nowPlayingTick();
        QCOMPARE(Form1->TrackBar4->Max(), 5);
        QCOMPARE(Form1->TrackBar4->Position(), 2);
        // A longer one after it lets the thumb pass the old maximum in the first tick.
        player.play(1);
        player.media.current()->advanceBy(100'000);
        // The old maximum is 5 here, so the thumb reaches 100 in one tick only if the range is
        // widened to 300 first.
        player.nowPlayingTick();
        QCOMPARE(Form1->TrackBar4->Position(), 100);
    }

    void movingThePositionBarDoesNotSeek()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        test::FakeMedium medium;
        medium.lengthMs = 100'000;
        player.media.script(ThreeTracks[0], medium);
        player.play(0);
        player.media.current()->advanceBy(10'000);
        player.nowPlayingTick();
        player.media.log.clear();
        // triggerAction takes the path of a user's key or click and emits actionTriggered, which
        // SetPosition does not.
        Form1->TrackBar4->triggerAction(QAbstractSlider::SliderPageStepAdd);
        Form1->TrackBar4->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(Form1->TrackBar4->Position(), 100);
        QVERIFY(player.media.log.isEmpty());
        QCOMPARE(player.media.current()->positionMs(), 10'000);
        // While the track plays, the tick overwrites what the user did: the thumb goes from 100
        // back to second 10.
        player.nowPlayingTick();
        QCOMPARE(Form1->TrackBar4->Position(), 10);
        // After stop the thumb stays where the user leaves it.
        player.click(&TForm1::SpeedButton2Click);
        Form1->TrackBar4->triggerAction(QAbstractSlider::SliderToMaximum);
        player.nowPlayingTick();
        QCOMPARE(Form1->TrackBar4->Position(), 100);
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TicksTest)
#include "TicksTest.moc"
