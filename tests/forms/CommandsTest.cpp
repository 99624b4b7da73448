// The play-list and playback commands on a fake media layer.
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/Timer.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Rows of the data-driven cases carry whole media.
Q_DECLARE_METATYPE(test::FakeMedium)

namespace {

// Three entries give tests a first, a middle and a last row at indexes 0, 1 and 2. The names hold
// non-ASCII letters, so each path comparison also covers text beyond ASCII. The tests share this
// list and must not change it.
const QStringList ThreeTracks { u"/müzik/bir.mp3"_s, u"/müzik/iki.wav"_s, u"/müzik/üç.mid"_s };

} // namespace

// Each test makes its own PlayerFixture and so starts with an empty play list and its own media
// log. Commands run through `player.click` or `player.play`; what they ask of the media layer is
// read from `player.media.log`, in order, and what they report from `player.modals.takeErrors()`.
// PlayState, MarqueeText, CurrentIndex and Form1 are globals of the program, so they are compared
// directly.
class CommandsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The log is compared whole, so a stray close or a second open would fail as well as a wrong
    // order. A successful play adds a "-" to the path in MarqueeText; a failed one leaves the bare
    // path, as the test of a file that cannot be opened shows.
    void playOpensTheSelectedItemAndStartsTheTitle()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(1);
        QCOMPARE(player.media.log, (QStringList { u"open /müzik/iki.wav"_s, u"play"_s }));
        QCOMPARE(PlayState, u'h');
        QCOMPARE(MarqueeText, u"/müzik/iki.wav-"_s);
        QCOMPARE(Form1->MediaPlayer1->FileName(), u"/müzik/iki.wav"_s);
        QVERIFY(Form1->Timer2->Enabled());
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void playingThePlayingItemAgainRestartsIt()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(0);
        // Moves the track off its start, so that position 0 further down can come from reopening
        // it and not from a track that never moved.
        player.media.current()->advanceBy(1500);
        // Drops the entries of the first play, leaving the log to the second one alone: close,
        // open, play.
        player.media.log.clear();
        player.play(0);
        QCOMPARE(player.media.log,
            (QStringList { u"close /müzik/bir.mp3"_s, u"open /müzik/bir.mp3"_s, u"play"_s }));
        QCOMPARE(player.media.current()->positionMs(), 0);
        QCOMPARE(MarqueeText, u"/müzik/bir.mp3-"_s);
    }

    // The command fails on the missing selection before it reaches the media layer: the log stays
    // empty, and the first track keeps playing under its own marquee text.
    void playWithNothingSelectedReportsTheListIndexAndLeavesPlaybackAlone()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(0);
        Form1->ListBox1->SetItemIndex(-1);
        player.media.log.clear();
        // Set by hand so that the later check means something. After the first play the state is
        // 'h' already; putting 'e' here proves that the command writes 'h' even when it then
        // fails.
        PlayState = u'e';
        player.click(&TForm1::SpeedButton1Click);
        // The message ends in ")", so no full stop is added.
        QCOMPARE(player.modals.takeErrors(), QStringList { u"List index out of bounds (-1)"_s });
        QCOMPARE(PlayState, u'h');
        QVERIFY(player.media.log.isEmpty());
        QCOMPARE(MarqueeText, u"/müzik/bir.mp3-"_s);
        QCOMPARE(player.media.current()->mode(), platform::MediaMode::Playing);
    }

    // Qt Test calls the function with the `_data` suffix first and then runs the test of the same
    // name once for each row. The rows cover an error with its own text, which gets a full stop
    // ("Kaynak bulunamadı" is shown as "Kaynak bulunamadı."), and one without text, which gets a
    // fallback message.
    void playOfAFileThatCannotBeOpened_data()
    {
        QTest::addColumn<test::FakeMedium>("medium");
        QTest::addColumn<QString>("shown");
        test::FakeMedium missing;
        missing.openError = u"Kaynak bulunamadı"_s;
        test::FakeMedium textless;
        textless.failsWithoutText = true;
        QTest::newRow("media layer's text") << missing << u"Kaynak bulunamadı."_s;
        QTest::newRow("no text of its own") << textless << u"Unknown error code."_s;
    }
    void playOfAFileThatCannotBeOpened()
    {
        QFETCH(test::FakeMedium, medium);
        QFETCH(QString, shown);
        test::PlayerFixture player;
        // The scripted medium belongs to the path of track 2, so track 0 still opens normally and
        // there is something playing to be closed.
        player.media.script(ThreeTracks[2], medium);
        player.addItems(ThreeTracks);
        player.play(0);
        player.media.log.clear();
        player.play(2);
        QCOMPARE(player.modals.takeErrors(), QStringList { shown });
        // Opening closed the track that played, so nothing plays now.
        QCOMPARE(
            player.media.log, (QStringList { u"close /müzik/bir.mp3"_s, u"open /müzik/üç.mid"_s }));
        QVERIFY(!Form1->MediaPlayer1->IsOpen());
        // The state reads 'h' although nothing plays, and MarqueeText holds the path without the
        // closing "-". Both are set before the failure, while the "-" comes with success alone.
        QCOMPARE(PlayState, u'h');
        QCOMPARE(MarqueeText, ThreeTracks[2]);
        QCOMPARE(Form1->MediaPlayer1->FileName(), ThreeTracks[2]);
    }

    // Nothing has played before, so Timer2 is still off as start-up left it. A play that fails
    // must not switch it on.
    void aFailedFirstPlayLeavesTheNowPlayingTickOff()
    {
        test::PlayerFixture player;
        test::FakeMedium broken;
        broken.openError = u"Bozuk dosya"_s;
        player.media.script(ThreeTracks[0], broken);
        player.addItems(ThreeTracks);
        player.play(0);
        QCOMPARE(player.modals.takeErrors().size(), 1);
        QVERIFY(!Form1->Timer2->Enabled());
    }

    // Stop closes the medium instead of pausing it, so the next play has to open the file again
    // and begins at 0, not at the 2000 ms reached before. The marquee text outlives the stop.
    void stopClosesTheMediumAndPlayReopensIt()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(1);
        player.media.current()->advanceBy(2000);
        player.click(&TForm1::SpeedButton2Click);
        QCOMPARE(PlayState, u'e');
        QVERIFY(!Form1->MediaPlayer1->IsOpen());
        QCOMPARE(MarqueeText, u"/müzik/iki.wav-"_s);
        // Cleared after the stop, so the comparison below would also catch a needless second
        // close.
        player.media.log.clear();
        player.click(&TForm1::SpeedButton1Click);
        QCOMPARE(player.media.log, (QStringList { u"open /müzik/iki.wav"_s, u"play"_s }));
        QCOMPARE(player.media.current()->positionMs(), 0);
    }

    void stopWithoutAMediumOnlyEndsThePlayState()
    {
        test::PlayerFixture player;
        // Forced to 'h', since no track was played that could have set it. The change to 'e' is
        // then the work of the stop command.
        PlayState = u'h';
        player.click(&TForm1::SpeedButton2Click);
        QCOMPARE(PlayState, u'e');
        QVERIFY(player.modals.takeErrors().isEmpty());
        QVERIFY(player.media.log.isEmpty());
    }

    // Unlike stop, which passes silently when no medium is open, pause reports the lack of one in
    // the error box.
    void pauseWithoutAMediumReportsIt()
    {
        test::PlayerFixture player;
        player.click(&TForm1::SpeedButton3Click);
        QCOMPARE(player.modals.takeErrors(), QStringList { u"No MCI device open."_s });
    }

    // One button serves both directions: the first press logs "pause", the second "resume".
    // PlayState stays 'h' throughout, so it cannot tell a paused track from a running one.
    void pauseTwicePausesThenResumesAndDoesNothingAtTheEnd()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(0);
        player.media.current()->advanceBy(1200);
        player.media.log.clear();
        player.click(&TForm1::SpeedButton3Click);
        // A paused medium ignores passing time: 1200 ms played, 500 more while paused, and the
        // position is still 1200.
        player.media.current()->advanceBy(500);
        QCOMPARE(player.media.current()->positionMs(), 1200);
        player.click(&TForm1::SpeedButton3Click);
        QCOMPARE(player.media.log, (QStringList { u"pause"_s, u"resume"_s }));
        QCOMPARE(PlayState, u'h');
        // Takes the medium to its end while it is still open. Pause then has to do nothing, with
        // neither a log entry nor the error shown when no medium is open.
        player.media.current()->finish();
        player.media.log.clear();
        player.click(&TForm1::SpeedButton3Click);
        QVERIFY(player.media.log.isEmpty());
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    // Picks the same file twice. The list goes from 1 item to 3, so duplicates are kept, and the
    // selection moves to the last one added, index 2.
    void addAppendsThePickAndSelectsIt()
    {
        QTemporaryDir folder;
        // `filePath` just joins the names; no file is written to the folder. The answer below
        // holds a reference to this string, so it is declared ahead of the fixture and outlives
        // it.
        const QString pick = folder.filePath(u"şarkı.mp3"_s);
        test::PlayerFixture player;
        player.modals.answer = [&](QWidget* box) {
            // Boxes other than the file dialog are left alone by returning false.
            auto* dialog = qobject_cast<QFileDialog*>(box);
            if (!dialog)
                return false;
            // A dialog leaves its file name field as it is while the field has the
            // keyboard, and then accepts the folder instead; when the field has it
            // depends on when the window was activated.
            if (QWidget* focused = dialog->focusWidget())
                focused->clearFocus();
            dialog->selectFile(pick);
            // QFileDialog narrows `accept()` to protected, so the call goes through QDialog, where
            // it is public. Being virtual, it still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
            return true;
        };
        player.addItems({ ThreeTracks[0] });
        player.click(&TForm1::SpeedButton4Click);
        player.statusTick();
        player.click(&TForm1::SpeedButton4Click);
        QCOMPARE(Form1->ListBox1->Count(), 3);
        QCOMPARE(Form1->ListBox1->Item(1), pick);
        QCOMPARE(Form1->ListBox1->Item(2), pick);
        QCOMPARE(Form1->ListBox1->ItemIndex(), 2);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    // The dialog is rejected, so the list must keep its 3 items and the selection made beforehand,
    // index 1.
    void aCancelledAddChangesNothing()
    {
        test::PlayerFixture player;
        player.modals.answer = [](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            if (dialog)
                dialog->reject();
            return dialog != nullptr;
        };
        player.addItems(ThreeTracks);
        Form1->ListBox1->SetItemIndex(1);
        player.statusTick();
        player.click(&TForm1::SpeedButton4Click);
        QCOMPARE(Form1->ListBox1->Count(), 3);
        QCOMPARE(Form1->ListBox1->ItemIndex(), 1);
    }

    // The selection afterwards is the old index minus one: 2 gives 1, 1 gives 0, and 0 gives -1,
    // which means no selection. With -1 to begin with, nothing is removed and the index stays -1
    // instead of falling further.
    void removeSelectsTheItemBefore_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("last") << 2 << QStringList { ThreeTracks[0], ThreeTracks[1] } << 1;
        QTest::newRow("middle") << 1 << QStringList { ThreeTracks[0], ThreeTracks[2] } << 0;
        QTest::newRow("first leaves nothing selected")
            << 0 << QStringList { ThreeTracks[1], ThreeTracks[2] } << -1;
        QTest::newRow("nothing selected changes nothing") << -1 << ThreeTracks << -1;
    }
    void removeSelectsTheItemBefore()
    {
        QFETCH(int, selected);
        QFETCH(QStringList, left);
        QFETCH(int, selectedAfter);
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        Form1->ListBox1->SetItemIndex(selected);
        // Lets the status tick see the selection just made before the command runs, as it would in
        // the running program.
        player.statusTick();
        player.click(&TForm1::SpeedButton6Click);
        // Reads the list back item by item, so one comparison checks the number of items, their
        // order and their text.
        QStringList items;
        for (int i = 0; i < Form1->ListBox1->Count(); ++i)
            items << Form1->ListBox1->Item(i);
        QCOMPARE(items, left);
        QCOMPARE(Form1->ListBox1->ItemIndex(), selectedAfter);
    }

    // The play list and the open medium are independent: removing the playing row and then
    // clearing the rest sends nothing to the media layer, and state and marquee stay as they were.
    void removingOrClearingThePlayingItemLeavesItPlaying()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(1);
        player.media.log.clear();
        player.click(&TForm1::SpeedButton6Click);
        player.statusTick();
        player.click(&TForm1::SpeedButton7Click);
        QCOMPARE(Form1->ListBox1->Count(), 0);
        QVERIFY(player.media.log.isEmpty());
        QCOMPARE(player.media.current()->mode(), platform::MediaMode::Playing);
        QCOMPARE(PlayState, u'h');
        QCOMPARE(MarqueeText, u"/müzik/iki.wav-"_s);
    }

    void clearShowsTheStartMessageEvenOnAnEmptyList()
    {
        test::PlayerFixture player;
        // Start-up has already shown the same message. Without this the comparison would find two
        // entries and could not tell which one came from the command.
        player.modals.seen.clear();
        player.click(&TForm1::SpeedButton7Click);
        QCOMPARE(player.modals.seen,
            QStringList { u"MessageDialog: Başlatmak İçin Şarkı Listesine Şarkı Ekleyiniz"_s });
    }

    // Previous and next work from CurrentIndex, which the status tick records from the list. Next
    // from -1 goes to item 0, so it starts the list; on an empty list there is no item 0 and
    // nothing happens. Steps past either end play nothing and leave the recorded index alone.
    void previousAndNextStepFromTheRecordedSelection_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("played"); // -1: nothing is played
        QTest::addColumn<int>("recordedAfter");
        QTest::newRow("previous from the middle") << 3 << 1 << false << 0 << 0;
        QTest::newRow("previous at the first") << 3 << 0 << false << -1 << 0;
        QTest::newRow("previous with nothing selected") << 3 << -1 << false << -1 << -1;
        QTest::newRow("next from the middle") << 3 << 1 << true << 2 << 2;
        QTest::newRow("next at the last") << 3 << 2 << true << -1 << 2;
        QTest::newRow("next with nothing selected") << 3 << -1 << true << 0 << 0;
        QTest::newRow("next on an empty list") << 0 << -1 << true << -1 << -1;
    }
    void previousAndNextStepFromTheRecordedSelection()
    {
        QFETCH(int, items);
        QFETCH(int, recorded);
        QFETCH(bool, next);
        QFETCH(int, played);
        QFETCH(int, recordedAfter);
        test::PlayerFixture player;
        // `mid(0, 0)` gives an empty list, which is how the last row of the table gets its case.
        player.addItems(ThreeTracks.mid(0, items));
        Form1->ListBox1->SetItemIndex(recorded);
        player.statusTick();
        player.click(next ? &TForm1::SpeedButton8Click : &TForm1::SpeedButton5Click);
        if (played < 0)
            QVERIFY(player.media.log.isEmpty());
        else
            QCOMPARE(
                player.media.log, (QStringList { u"open "_s + ThreeTracks[played], u"play"_s }));
        // No tick runs between the click and this check, so the command itself has to store the
        // new index: from 1, next must leave 2 here.
        QCOMPARE(CurrentIndex, recordedAfter);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    // Starting at item 0, the presses must reach item 2 without a tick between them. If
    // CurrentIndex were renewed by the tick alone, both presses would start from 0 and end at item
    // 1.
    void twoNextPressesWithinOneTickMoveTwoItems()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        player.play(0);
        player.click(&TForm1::SpeedButton8Click);
        player.click(&TForm1::SpeedButton8Click);
        QCOMPARE(player.media.current()->path(), ThreeTracks[2]);
        QCOMPARE(Form1->ListBox1->ItemIndex(), 2);
    }

    void nextRunsThePlayCommandWhileTheButtonsAreDisabled()
    {
        test::PlayerFixture player;
        // Added straight to the list box, because `addItems` would run a status tick afterwards
        // and with it update the buttons.
        Form1->ListBox1->Add(ThreeTracks[0]);
        Form1->ListBox1->Add(ThreeTracks[1]);
        // No tick since the items came, so the play button is still disabled.
        CurrentIndex = 0;
        player.click(&TForm1::SpeedButton8Click);
        QCOMPARE(player.media.current()->path(), ThreeTracks[1]);
    }

    void doubleClickOnAnItemPlaysIt()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Item views take mouse events on their viewport, and `visualItemRect` answers in viewport
        // coordinates, so the row's centre can be used as it is.
        QWidget* rows = Form1->ListBox1->viewport();
        const QRect row = Form1->ListBox1->visualItemRect(Form1->ListBox1->item(2));
        // A real double click begins with an ordinary click, so the test sends that first.
        QTest::mouseClick(rows, Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(rows, Qt::LeftButton, {}, row.center());
        // Waits with the event loop running, since the play may come after the mouse event has
        // returned. It also keeps the next line from using a null medium.
        QTRY_VERIFY(player.media.current());
        QCOMPARE(player.media.current()->path(), ThreeTracks[2]);
        QCOMPARE(PlayState, u'h');
    }

    // The keyboard reaches the same commands: Return plays the selected item, Delete
    // removes it and selects the one before, and each reports what its command reports.
    void returnPlaysAndDeleteRemovesTheSelectedItem()
    {
        test::PlayerFixture player;
        player.addItems(ThreeTracks);
        Form1->ListBox1->SetItemIndex(2);
        player.statusTick();
        QTest::keyClick(Form1->ListBox1, Qt::Key_Return);
        QVERIFY(player.media.current());
        QCOMPARE(player.media.current()->path(), ThreeTracks[2]);
        QCOMPARE(PlayState, u'h');

        QTest::keyClick(Form1->ListBox1, Qt::Key_Delete);
        QCOMPARE(Form1->ListBox1->Count(), 2);
        QCOMPARE(Form1->ListBox1->ItemIndex(), 1);
        QVERIFY(player.modals.takeErrors().isEmpty());

        // With the selection gone, Return must report the same message as the play button does for
        // index -1.
        Form1->ListBox1->SetItemIndex(-1);
        QTest::keyClick(Form1->ListBox1, Qt::Key_Return);
        QCOMPARE(player.modals.takeErrors(), QStringList { u"List index out of bounds (-1)"_s });
    }

    void videoGoesIntoThePlayList()
    {
        test::PlayerFixture player;
        test::FakeMedium film;
        film.hasVideo = true;
        player.media.script(ThreeTracks[0], film);
        player.addItems(ThreeTracks);
        player.play(0);
        // The picture has its own child widget inside the list box, found by its object name.
        auto* surface = Form1->ListBox1->findChild<QWidget*>(u"VideoSurface"_s);
        QVERIFY(surface);
        QCOMPARE(player.media.current()->videoWindow(), quintptr(surface->internalWinId()));
        // The comparison above would also hold if both handles were 0, so the surface must be
        // shown to have a native window. `internalWinId` only reads the handle, whereas `winId`
        // would create one and spoil the checks that follow.
        QVERIFY(surface->internalWinId() != 0);
        // The list and the transparent labels beside it stay drawn by Qt, so that they keep
        // repainting over the display picture.
        for (const QString& name : { u"ListBox1"_s, u"Label2"_s, u"Label3"_s, u"TrackBar4"_s })
            QVERIFY2(Form1->findChild<QWidget*>(name)->internalWinId() == 0, qPrintable(name));
        // Track 1 has no script and so no picture. `surface` must not be used after this play,
        // because the widget is no longer in the list box.
        player.play(1);
        QCOMPARE(player.media.current()->videoWindow(), quintptr(0));
        // The play list shows again.
        QVERIFY(!Form1->ListBox1->findChild<QWidget*>(u"VideoSurface"_s));
    }
};

QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
