// The player window as start-up leaves it: its layout, its shared state and the start-up
// message.
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Image.h"
#include "framework/Label.h"
#include "framework/ListBox.h"
#include "framework/MediaPlayer.h"
#include "framework/Picture.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"

#include <QApplication>
#include <QDirIterator>
#include <QGroupBox>
#include <QPainter>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the window as the fixture leaves it, before a tick or command unless the test runs one.
// Most expectations are fixed positions, sizes and texts, so a change to the form's layout has to
// be repeated here. Tests that depend on focus or on the window's real size show the window and
// wait for it first.
class PlayerWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheStartMessageBeforeAnyWindow()
    {
        // These variables start with values the checks below reject (true, an empty text, -1), so
        // the test fails if the message never appears and the lambda never runs.
        bool playerVisibleDuringMessage = true;
        QString statusDuringMessage;
        int visibleWindowsDuringMessage = -1;
        // Passed to the constructor because the message is already shown while the fixture is
        // being built. It returns false in both cases: it looks at the message but leaves closing
        // it to the watcher.
        const auto whileTheMessageIsUp = [&](QWidget* box) {
            if (box->objectName() != u"MessageDialog"_s)
                return false;
            playerVisibleDuringMessage = Form1->isVisible();
            visibleWindowsDuringMessage = 0;
            // Counts the visible top-level windows apart from the message itself.
            for (QWidget* window : QApplication::topLevelWidgets())
                visibleWindowsDuringMessage += window->isVisible() && window != box ? 1 : 0;
            // The status tick already runs inside the message's own loop.
            Form1->Timer1->SetInterval(500);
            const bool ticked
                = QTest::qWaitFor([&] { return !Form1->StatusBar1->SimpleText().isEmpty(); }, 3000);
            // A missed tick needs no check of its own, since the status text would then be empty
            // and fail its comparison below.
            Q_UNUSED(ticked);
            statusDuringMessage = Form1->StatusBar1->SimpleText();
            Form1->Timer1->SetInterval(0);
            return false;
        };
        test::PlayerFixture player({}, whileTheMessageIsUp);

        // `value(0)` gives an empty string when no box was seen, so the test fails with a
        // comparison instead of stopping on a bad index.
        QCOMPARE(player.modals.seen.value(0),
            u"MessageDialog: Başlatmak İçin Şarkı Listesine Şarkı Ekleyiniz"_s);
        QVERIFY(!playerVisibleDuringMessage);
        QCOMPARE(visibleWindowsDuringMessage, 0);
        // This is the fake clock's default time, 5 January 2025, 9:03:07, written with leading
        // zeros.
        QCOMPARE(statusDuringMessage, u"5 OCAK 2025 Pazar 09:03:07"_s);
        // The tick found the list empty while the message was up.
        QVERIFY(!Form1->SpeedButton1->isEnabled());
    }

    void startsWithItsDesignedState()
    {
        test::PlayerFixture player;
        // The fixture resets MarqueeText, ItemCount and CurrentIndex but not PlayState, so 'e' has
        // to come from the program itself.
        QCOMPARE(PlayState, u'e');
        QVERIFY(MarqueeText.isEmpty());
        QCOMPARE(Form1->windowTitle(), u"Ezgivar"_s);
        QCOMPARE(Form1->size(), QSize(618, 443));
        QCOMPARE(Form1->Label2->Caption(), u"Dorvane"_s);
        QCOMPARE(Form1->Label3->Caption(), u"00:00"_s);
        QCOMPARE(Form1->TrackBar4->Max(), 10);
        QCOMPARE(Form1->TrackBar4->Position(), 0);
        // Empty because the fixture stops the timer before a tick has run.
        QVERIFY(Form1->StatusBar1->SimpleText().isEmpty());
        QCOMPARE(Form1->ListBox1->Count(), 0);
        QVERIFY(!Form1->Timer2->Enabled());
        // Stopping the timer with an interval of 0 leaves its Enabled flag alone, so the designed
        // value can still be read.
        QCOMPARE(Form1->Timer1->Enabled(), true);
        QCOMPARE(Form1->MediaPlayer1->Display(), Form1->ListBox1);
        QVERIFY(!Form1->MediaPlayer1->IsOpen());
    }

    // Once the windows are gone, their globals name none of them.
    void destroyedWindowsLeaveNoGlobalBehind()
    {
        {
            // The inner block ends the fixture's life, and with it the windows, before the globals
            // are read.
            test::PlayerFixture player;
            QVERIFY(Form1 && AboutBox && Form3);
        }
        QCOMPARE(Form1, nullptr);
        QCOMPARE(AboutBox, nullptr);
        QCOMPARE(Form3, nullptr);
    }

    // Each control is found by its name as the class it is, and stands where it belongs.
    // The border cannot be dragged: a resize of the normal window is undone. Maximised it
    // takes the screen's work area with the controls where they were and the status bar
    // along the new bottom edge; restored, it has its designed size again.
    void onlyMaximiseChangesTheWindowsSize()
    {
        test::PlayerFixture player;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Remembered so that the way back from maximised can be checked for position as well as
        // size.
        const QPoint place = Form1->pos();
        Form1->resize(700, 500);
        QTRY_COMPARE(Form1->size(), QSize(618, 443));

        Form1->showMaximized();
        const QSize workArea = Form1->screen()->availableGeometry().size();
        // Compared with the frame included, because the work area has to hold the window's border
        // and title bar too.
        QTRY_COMPARE(Form1->frameGeometry().size(), workArea);
        QTest::qWait(50); // the undoing of a drag would come from the event loop
        QCOMPARE(Form1->frameGeometry().size(), workArea);
        QCOMPARE(Form1->SpeedButton1->pos(), QPoint(8, 104));
        QCOMPARE(Form1->ListBox1->geometry(), QRect(320, 32, 289, 329));
        // The bar keeps its height of 19 and moves to the new bottom edge. At the designed height
        // of 443 the same sum gives 443 - 19 = 424, the value used after restoring.
        QCOMPARE(Form1->StatusBar1->geometry(), QRect(0, Form1->height() - 19, Form1->width(), 19));

        Form1->showNormal();
        QTRY_COMPARE(Form1->size(), QSize(618, 443));
        QCOMPARE(Form1->pos(), place);
        QCOMPARE(Form1->StatusBar1->geometry(), QRect(0, 424, 618, 19));
    }

    // Each row is named after the control it describes, so a failure names the control at once.
    void placesEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QRect>("bounds");
        // The speed buttons share one size, 30 by 30, so a row needs just the left and top edge.
        // Neighbours stand 32 apart, as in 8, 40 and 72, which leaves a gap of 2.
        const auto button = [](const char* name, int left, int top) {
            QTest::newRow(name) << QString::fromLatin1(name)
                                << QByteArray("framework::TSpeedButton")
                                << QRect(left, top, 30, 30);
        };
        const auto control = [](const char* name, const char* kind, const QRect& bounds) {
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(kind) << bounds;
        };
        button("SpeedButton1", 8, 104);
        button("SpeedButton3", 40, 104);
        button("SpeedButton5", 72, 104);
        button("SpeedButton8", 104, 104);
        button("SpeedButton2", 136, 104);
        button("SpeedButton10", 168, 104);
        button("SpeedButton9", 200, 104);
        button("SpeedButton11", 232, 104);
        button("SpeedButton4", 320, 368);
        button("SpeedButton6", 352, 368);
        button("SpeedButton7", 384, 368);
        control("Image1", "framework::TImage", QRect(0, 0, 313, 97));
        control("Image2", "framework::TImage", QRect(184, 176, 57, 57));
        control("Label2", "framework::TLabel", QRect(106, 5, 198, 22));
        control("TrackBar4", "framework::TTrackBar", QRect(8, 40, 297, 25));
        control("GroupBox1", "QGroupBox", QRect(0, 144, 169, 217));
        control("TrackBar2", "framework::TTrackBar", QRect(8, 27, 45, 150));
        control("TrackBar1", "framework::TTrackBar", QRect(64, 27, 45, 150));
        control("TrackBar3", "framework::TTrackBar", QRect(116, 27, 45, 150));
        control("StatusBar1", "framework::TStatusBar", QRect(0, 424, 618, 19));
        control("ListBox1", "framework::TListBox", QRect(320, 32, 289, 329));
    }
    void placesEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, kind);
        QFETCH(QRect, bounds);
        test::PlayerFixture player;
        // The search goes through nested children as well, while `geometry()` is relative to the
        // direct parent. The bounds of a control inside the group box therefore count from the box
        // and not from the window.
        auto* control = Form1->findChild<QWidget*>(name);
        QVERIFY(control);
        // The lookup accepts any widget of that name; the class name from the meta object pins
        // down the exact type.
        QCOMPARE(QByteArray(control->metaObject()->className()), kind);
        QCOMPARE(control->geometry(), bounds);
    }

    void labelsKeepTheirLeftEdgeAndFollowTheirText()
    {
        test::PlayerFixture player;
        QCOMPARE(Form1->Label3->pos(), QPoint(24, 3));
        QCOMPARE(Form1->Label6->pos(), QPoint(424, 8));
        // Label1 belongs to the group box, so its position on the next line is measured from
        // there.
        QCOMPARE(Form1->Label1->parentWidget(), Form1->GroupBox1);
        QCOMPARE(Form1->Label1->pos(), QPoint(8, 176));
        QCOMPARE(Form1->Label1->Caption(), u"Synth   Line-in  Wave"_s);
        QCOMPARE(Form1->Label6->Caption(), u"Müzik Listesi"_s);
        QCOMPARE(Form1->GroupBox1->title(), u"Ses Kontrol"_s);
        const int narrow = Form1->Label3->width();
        // A longer text, "100:00" in place of "00:00", has to widen the label to the right while
        // its left edge stays at 24.
        Form1->Label3->SetCaption(u"100:00"_s);
        QVERIFY(Form1->Label3->width() > narrow);
        QCOMPARE(Form1->Label3->pos(), QPoint(24, 3));
    }

    // The title draws "&&" as one "&", and a single "&" as an underline under the next letter.
    void titleDrawsAmpersandsAsAccessKeyMarkers()
    {
        test::PlayerFixture player;
        // Draws a caption in a separate label with the title's font and geometry. Automatic sizing
        // is off, so each caption gives an image of the same size and the images can be compared
        // pixel by pixel.
        const auto drawn = [](const QString& caption) {
            framework::TLabel label(nullptr);
            label.setFont(Form1->Label2->font());
            label.SetAutoSize(false);
            label.setGeometry(Form1->Label2->geometry());
            label.SetCaption(caption);
            return label.grab().toImage();
        };
        // Draws the reference picture without a label. `drawText` treats "&" as an ordinary
        // character unless asked to show mnemonics, so the text appears exactly as given.
        const auto plain = [&](const QString& text) {
            QImage image(drawn(u"x"_s).size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Form1->palette().color(QPalette::Window));
            QPainter painter(&image);
            painter.setFont(Form1->Label2->font());
            painter.setPen(Form1->palette().color(QPalette::WindowText));
            painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            return image;
        };
        // Both sides are brought to one pixel format, because images in different formats do not
        // compare as equal.
        QCOMPARE(
            drawn(u"a&&b"_s).convertToFormat(QImage::Format_ARGB32_Premultiplied), plain(u"a&b"_s));

        // "a&b" is "ab" above the baseline; below it, "b" alone gains its underline.
        const QImage marked = drawn(u"a&b"_s).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage unmarked = plain(u"ab"_s);
        const QFontMetrics metrics(Form1->Label2->font());
        // The text starts at the top of the image, so the font's ascent is also the row of its
        // baseline.
        const int baseline = metrics.ascent();
        const int bStart = metrics.horizontalAdvance(u"a"_s);
        bool underAOnly = false;
        bool underB = false;
        for (int y = 0; y < marked.height(); ++y) {
            for (int x = 0; x < marked.width(); ++x) {
                if (marked.pixel(x, y) == unmarked.pixel(x, y))
                    continue;
                // A difference is allowed only below the baseline and from the start of "b" on,
                // with one pixel of tolerance to the left. Anything else, above the baseline or
                // under "a", sets `underAOnly`.
                if (y <= baseline || x < bStart - 1)
                    underAOnly = true;
                else
                    underB = true;
            }
        }
        // Some pixel has to differ below "b"; otherwise a label that drew no underline at all
        // would pass the next check.
        QVERIFY(underB);
        QVERIFY(!underAOnly);
    }

    void buttonsShowTheirHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::newRow("play") << u"SpeedButton1"_s << u"Oynat"_s;
        QTest::newRow("pause") << u"SpeedButton3"_s << u"Bekle"_s;
        QTest::newRow("previous") << u"SpeedButton5"_s << u"nceki Parça"_s;
        QTest::newRow("next") << u"SpeedButton8"_s << u"Sonraki Parça"_s;
        QTest::newRow("stop") << u"SpeedButton2"_s << u"Durdur"_s;
        QTest::newRow("help") << u"SpeedButton10"_s << u"Yardım Dosyası"_s;
        QTest::newRow("about") << u"SpeedButton9"_s << u"info"_s;
        QTest::newRow("exit") << u"SpeedButton11"_s << u"çıkış"_s;
        QTest::newRow("add") << u"SpeedButton4"_s << u"Parça Ekle"_s;
        QTest::newRow("remove") << u"SpeedButton6"_s << u"Parça Çıkart"_s;
        QTest::newRow("clear") << u"SpeedButton7"_s << u"Hepsini Temizle"_s;
    }
    // The hint serves both as tooltip and as accessible name, which gives a button that shows just
    // an icon a name for screen readers. The buttons take no focus, so a click leaves the keyboard
    // with the slider or list that had it.
    void buttonsShowTheirHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        test::PlayerFixture player;
        auto* button = Form1->findChild<framework::TSpeedButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->accessibleName(), hint);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    // Pictures are read in the format their names give, with no guessing from the
    // content: a picture whose name and content disagree would show as nothing.
    void everyPictureOfTheProgramIsRead()
    {
        for (const QString& folder : { u":/glyphs"_s, u":/icons"_s, u":/pictures"_s }) {
            QDirIterator files(folder, { u"*.png"_s, u"*.jpg"_s }, QDir::Files);
            // An empty or missing folder would skip the loop below and pass unnoticed, so each
            // folder must hold at least one picture.
            QVERIFY2(files.hasNext(), qPrintable(folder));
            while (files.hasNext()) {
                const QString file = files.next();
                QVERIFY2(!framework::readPicture(file).isNull(), qPrintable(file));
            }
        }
    }

    // Qt paints sibling widgets in the order of the parent's child list, later ones on top. Image1
    // covers the area behind the labels and TrackBar4, so it has to come before them or it would
    // hide them.
    void controlsAreDrawnInCreationOrder()
    {
        test::PlayerFixture player;
        const QObjectList children = Form1->children();
        const auto at = [&](QObject* child) { return children.indexOf(child); };
        QVERIFY(at(Form1->Image1) < at(Form1->Label3));
        QVERIFY(at(Form1->Label3) < at(Form1->Label2));
        QVERIFY(at(Form1->Label2) < at(Form1->TrackBar4));
        QVERIFY(at(Form1->TrackBar4) < at(Form1->ListBox1));
    }

    void focusMovesThroughTheSlidersThenTheList()
    {
        test::PlayerFixture player;
        Form1->show();
        // Keyboard focus needs an active window; being exposed is not enough.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(QApplication::focusWidget(), Form1->TrackBar4);
        // The order after TrackBar4, which has the focus first. The last entry is TrackBar4 again,
        // which proves that the Tab order closes into a circle.
        const QList<QWidget*> expected { Form1->TrackBar1, Form1->TrackBar2, Form1->TrackBar3,
            Form1->ListBox1, Form1->TrackBar4 };
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void slidersShowTheDeviceLevelsBeforeTheWindowIsShown()
    {
        using platform::VolumeClass;
        // Without devices every bar stands at its bottom; with them, at their levels.
        test::PlayerFixture silent;
        // The sliders run upside down: 255 is the bottom and stands for silence, 0 is the top.
        QCOMPARE(Form1->TrackBar1->Position(), 255);
        QCOMPARE(Form1->TrackBar2->Position(), 255);
        QCOMPARE(Form1->TrackBar3->Position(), 255);
    }

    // Each slider is tied to one class of device. The three levels differ, so a slider bound to
    // the wrong class would show a wrong position.
    void slidersFollowTheirOwnDevices()
    {
        using platform::VolumeClass;
        test::PlayerFixture player([](test::FakeDeviceVolumes& devices) {
            // A level holds two equal 16-bit halves here. The slider shows 255 minus the upper
            // byte of such a half: 0x4000 gives 0x40, which is 64, so the position is 191. In the
            // same way 0xC000 gives 192 and position 63, and 0 gives 255.
            devices.devices[VolumeClass::Auxiliary] = { { platform::AuxCapsVolume, 0x40004000 } };
            devices.devices[VolumeClass::WaveOut] = { { platform::WaveCapsVolume, 0xC000C000 } };
            devices.devices[VolumeClass::MidiOut] = { { platform::MidiCapsVolume, 0x0 } };
        });
        QCOMPARE(Form1->TrackBar1->Position(), 255 - 64); // Line-in
        QCOMPARE(Form1->TrackBar3->Position(), 255 - 192); // Wave
        QCOMPARE(Form1->TrackBar2->Position(), 255); // Synth
        // Binding shows the levels and writes nothing.
        QVERIFY(player.volumes.writes.isEmpty());
    }
};

QTEST_MAIN(PlayerWindowTest)
#include "PlayerWindowTest.moc"
