// The help window and the About box, opened from the player window.
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Image.h"
#include "framework/WebBrowser.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class HelpAndAboutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        QCOMPARE(Form3->WebBrowser1->geometry(), Form3->rect());
    }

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
        QVERIFY(player.takeErrors().isEmpty());
    }

    void aboutBoxShowsItsLines()
    {
        test::PlayerFixture player;
        QCOMPARE(AboutBox->windowTitle(), u"Hakkımızda"_s);
        QCOMPARE(AboutBox->size(), QSize(298, 213));
        const QStringList lines = AboutBox->Memo1->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines[0].startsWith(u"Bu Program "_s) && lines[0].endsWith(u' '));
        QCOMPARE(lines[1], u"tarafından yapılmıştır."_s);
        QCOMPARE(lines[2], u"Dorvane"_s);
        QCOMPARE(lines[3], u"Sürüm : 1.0.0.1"_s);
        QCOMPARE(lines[4], u"Product Versiyon : 2.0.0.0"_s);
        QCOMPARE(lines[5], u"Web   \t: "_s);
        QVERIFY(lines[7].startsWith(u"mail     \t: "_s));
        QVERIFY(lines[8].startsWith(u"icq\t: "_s));
        QVERIFY(lines[9].startsWith(u"msn\t: "_s) && lines[9].endsWith(u' '));
        QCOMPARE(lines[10], u" "_s);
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
        bool wasModal = false;
        QWidget* focused = nullptr;
        player.modals.answer = [&](QWidget* box) {
            if (box != AboutBox)
                return false;
            wasModal = QApplication::activeModalWidget() == AboutBox;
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
            QTest::mouseClick(Form1->Image2, Qt::LeftButton, {}, QPoint(10, 10));
        } else {
            player.click(&TForm1::SpeedButton9Click);
        }
        QVERIFY(wasModal);
        QCOMPARE(focused, AboutBox->OKButton);
        QVERIFY(!AboutBox->isVisible());
    }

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
