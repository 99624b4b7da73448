// The help window and the About box, opened from the player window.
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Image.h"
#include "framework/ListBox.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "framework/Timer.h"
#include "framework/WebBrowser.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The help window, Form3, and the About box are opened here with the player's own commands.
// ShowModal returns only when the box closes, so whatever has to happen while it is open runs
// inside `player.modals.answer`. Such answers store what they see in local variables, and the test
// compares these once the command has returned.
class HelpAndAboutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Plain joining would turn the root into "//yardim/yardim.htm", where "yardim" reads as a host
    // name. "#", "?" and "%20" have a meaning in a URL but are ordinary characters in a folder
    // name, so they must come back unchanged.
    void helpAddressNamesTheLocalFileBelowTheDirectory_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("localFile");
        QTest::newRow("a folder") << u"/home/ayşe/Müzik"_s
                                  << u"/home/ayşe/Müzik/yardim/yardim.htm"_s;
        QTest::newRow("the root is no host") << u"/"_s << u"/yardim/yardim.htm"_s;
        QTest::newRow("url characters stay in the path")
            << u"/tmp/a#b?c%20d"_s << u"/tmp/a#b?c%20d/yardim/yardim.htm"_s;
    }
    void helpAddressNamesTheLocalFileBelowTheDirectory()
    {
        QFETCH(QString, directory);
        QFETCH(QString, localFile);
        const QUrl address = HelpAddress(directory);
        QVERIFY(address.isLocalFile());
        QVERIFY(address.host().isEmpty());
        QCOMPARE(address.toLocalFile(), localFile);
    }

    // Loading has two stages: creating the window stores the address, and the first showing
    // creates the view and navigates. The counters of the fake browser tell the stages apart.
    void theHelpPageIsAskedForAtStartUpAndLoadedWhenFirstShown()
    {
        test::PlayerFixture player;
        QCOMPARE(Form3->windowTitle(), u"Yardım"_s);
        QVERIFY(!Form3->isVisible());
        QCOMPARE(Form3->WebBrowser1->RequestedAddress(), HelpAddress(QDir::currentPath()));
        // The engine costs nothing until the window is shown.
        QCOMPARE(player.browser.viewsCreated, 0);
        player.click(&TForm1::SpeedButton10Click);
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        QCOMPARE(player.browser.viewsCreated, 1);
        QCOMPARE(player.browser.navigations,
            QStringList { HelpAddress(QDir::currentPath()).toString() });
        // The browser fills the whole client area of the help window.
        QCOMPARE(Form3->WebBrowser1->geometry(), Form3->rect());
    }

    // The address is fixed when the windows are created. The fixture is therefore made in the old
    // directory, and the change comes before the click that loads the page.
    void aLaterChangeOfDirectoryChangesNothing()
    {
        QTemporaryDir elsewhere;
        const QString started = QDir::currentPath();
        test::PlayerFixture player;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        player.click(&TForm1::SpeedButton10Click);
        // Goes back before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would run in the temporary folder.
        QVERIFY(QDir::setCurrent(started));
        QCOMPARE(player.browser.navigations, QStringList { HelpAddress(started).toString() });
    }

    // Opens the window three times, with a close before the last. Closing just hides it, so one
    // view and one navigation serve all three showings.
    void theHelpWindowIsOneWindowThatHidesWhenClosed()
    {
        test::PlayerFixture player;
        player.click(&TForm1::SpeedButton10Click);
        player.click(&TForm1::SpeedButton10Click);
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        Form3->close();
        QVERIFY(!Form3->isVisible());
        player.click(&TForm1::SpeedButton10Click);
        QVERIFY(Form3->isVisible());
        QCOMPARE(player.browser.viewsCreated, 1);
        QCOMPARE(player.browser.navigations.size(), 1);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void aboutBoxShowsItsLines()
    {
        test::PlayerFixture player;
        QCOMPARE(AboutBox->windowTitle(), u"Hakkımızda"_s);
        QCOMPARE(AboutBox->size(), QSize(298, 213));
        // Splitting on the line break makes the empty line and the final line with a single space
        // count too, and trailing blanks and tabs have to match exactly.
        const QStringList lines = AboutBox->Memo1->toPlainText().split(u'\n');
        const QStringList expected { u"Bu Program Ezgivar ekibi "_s, u"tarafından yapılmıştır."_s,
            u"Dorvane"_s, u"Sürüm : 1.0.0.1"_s, u"Product Versiyon : 2.0.0.0"_s, u"Web   \t: "_s,
            u""_s, u"mail     \t: "_s, u"icq\t: "_s, u"msn\t:  "_s, u" "_s };
        QCOMPARE(lines, expected);
        QVERIFY(!AboutBox->Memo1->isEnabled());
        QVERIFY(AboutBox->Memo1->isReadOnly());
        QCOMPARE(AboutBox->ProgramIcon->size(), QSize(65, 57));
    }

    void infoButtonAndPictureOpenTheSameModalBox_data()
    {
        QTest::addColumn<bool>("byPicture");
        QTest::newRow("info button") << false;
        QTest::newRow("picture") << true;
    }
    void infoButtonAndPictureOpenTheSameModalBox()
    {
        QFETCH(bool, byPicture);
        test::PlayerFixture player;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Starts as false, so the test also fails if the box never opens and the answer never
        // runs.
        bool wasModal = false;
        QWidget* focused = nullptr;
        player.modals.answer = [&](QWidget* box) {
            if (box != AboutBox)
                return false;
            wasModal = QApplication::activeModalWidget() == AboutBox;
            // Gives the event loop time to deliver activation and focus before the focused widget
            // is read.
            QTest::qWait(50);
            focused = QApplication::focusWidget();
            // Escape does not close it; Enter does, with the result OK.
            QTest::keyClick(AboutBox, Qt::Key_Escape);
            if (!AboutBox->isVisible())
                return true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return true;
        };
        if (byPicture) {
            // The picture is clicked with a real mouse event at a point inside it, while the other
            // row runs the button's handler directly.
            QTest::mouseClick(Form1->Image2, Qt::LeftButton, {}, QPoint(10, 10));
        } else {
            player.click(&TForm1::SpeedButton9Click);
        }
        QVERIFY(wasModal);
        QCOMPARE(focused, AboutBox->OKButton);
        QVERIFY(!AboutBox->isVisible());
    }

    // A modal box must block input to the player but not its timers. Both are observed from inside
    // the answer, while the box is still open.
    void whileTheBoxIsOpenThePlayerTakesNoClicksAndTheTicksGoOn()
    {
        test::PlayerFixture player;
        player.addItems({ u"/a/bir.mp3"_s });
        Form1->ListBox1->SetItemIndex(0);
        player.statusTick();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        bool playerBlocked = false;
        QString statusWhileOpen;
        player.modals.answer = [&](QWidget* box) {
            if (box != AboutBox)
                return false;
            // A click on the player's clear button, through the window system as a user's
            // click comes, reaches nothing while the box is up.
            player.modals.seen.clear();
            QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                Form1->SpeedButton7->geometry().center());
            QTest::qWait(50);
            // The clear command shows its message even on an empty list, so an empty `seen` after
            // the wait means that the click never reached the button.
            playerBlocked
                = QApplication::activeModalWidget() == AboutBox && player.modals.seen.isEmpty();
            // Differs from the fake clock's default of 5 January, so a status text beginning with
            // "3 MART" must come from a tick that ran while the box was open.
            player.clock.time = QDateTime(QDate(2025, 3, 3), QTime(13, 5, 9));
            // The fixture stopped this timer. It runs at 500 ms just for the wait of up to 3000 ms
            // and is stopped again straight after.
            Form1->Timer1->SetInterval(500);
            const bool ticked = QTest::qWaitFor(
                [] { return Form1->StatusBar1->SimpleText().startsWith(u"3 MART"_s); }, 3000);
            Form1->Timer1->SetInterval(0);
            // Without a tick the text stays empty, and the comparison at the end fails instead of
            // passing on an old value.
            statusWhileOpen = ticked ? Form1->StatusBar1->SimpleText() : QString();
            AboutBox->close();
            return true;
        };
        player.click(&TForm1::SpeedButton9Click);
        QVERIFY(playerBlocked);
        QCOMPARE(statusWhileOpen, u"3 MART 2025 Pazartesi 13:05:09"_s);
    }

    // Calls ShowModal directly to see its result: the OK button gives mrOk, closing the window
    // gives mrCancel. The box moved by (40, 30) in the first round must open at that place in the
    // second.
    void aboutBoxReturnsOkOrCancelAndKeepsAMovedPlace()
    {
        test::PlayerFixture player;
        QPoint firstPlace;
        player.modals.answer = [&](QWidget* box) {
            if (box != AboutBox)
                return false;
            firstPlace = AboutBox->pos();
            AboutBox->move(firstPlace + QPoint(40, 30));
            AboutBox->OKButton->click();
            return true;
        };
        QCOMPARE(AboutBox->ShowModal(), framework::TForm::mrOk);
        QPoint secondPlace;
        player.modals.answer = [&](QWidget* box) {
            if (box != AboutBox)
                return false;
            secondPlace = AboutBox->pos();
            AboutBox->close();
            return true;
        };
        QCOMPARE(AboutBox->ShowModal(), framework::TForm::mrCancel);
        QCOMPARE(secondPlace, firstPlace + QPoint(40, 30));
    }
};

QTEST_MAIN(HelpAndAboutTest)
#include "HelpAndAboutTest.moc"
