// What a screen reader finds in the player window, read through Qt's accessibility
// interfaces, the tree the desktop's accessibility bridge serves.
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Image.h"
#include "framework/Label.h"
#include "framework/StatusBar.h"

#include <QAccessible>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The roles of things a person works with: buttons, sliders, the list.
bool isUsable(QAccessible::Role role)
{
    // Roles left out, such as labels, panes and list items, are not collected themselves, but
    // collectUsable still looks through their children.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Every usable control in the tree below `node`, by object name, with the name it is read
// by; a control without an object name is listed by its role.
void collectUsable(QAccessibleInterface* node, QMap<QString, QString>& found)
{
    // An invisible node ends the descent, so everything below it is left out as well. The null
    // check also covers a child() call that yields no interface.
    if (!node || node->state().invisible)
        return;
    if (isUsable(node->role())) {
        // A control without an object name still gets a key, made of its role number and its
        // parent's name. The expected map holds object names only, so such a control makes the
        // comparison fail instead of going unnoticed.
        const QString key = node->object() && !node->object()->objectName().isEmpty()
            ? node->object()->objectName()
            : u"role %1 in %2"_s.arg(int(node->role()))
                  .arg(node->parent()->text(QAccessible::Name));
        // insert replaces an earlier entry with the same key, so two controls sharing an object
        // name would show up as one.
        found.insert(key, node->text(QAccessible::Name));
    }
    // Children are visited whether or not the node itself was collected.
    for (int i = 0; i < node->childCount(); ++i)
        collectUsable(node->child(i), found);
}

QAccessibleInterface* accessibleOf(QObject* object)
{
    // Qt keeps ownership of the interface, so callers must not delete it.
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// Each test makes its own PlayerFixture before it touches Form1, Form3 or AboutBox, and reads
// names and roles through accessibleOf instead of from the widgets' own properties, so a widget
// that looks right but is announced wrongly still fails.
class AccessibilityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyUsableControlIsReadByItsName()
    {
        test::PlayerFixture player;
        Form1->show();
        // collectUsable skips invisible nodes, so the window has to be on screen before the tree
        // is walked.
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QMap<QString, QString> found;
        collectUsable(accessibleOf(Form1), found);
        const QMap<QString, QString> expected {
            { u"SpeedButton1"_s, u"Oynat"_s },
            { u"SpeedButton2"_s, u"Durdur"_s },
            { u"SpeedButton3"_s, u"Bekle"_s },
            { u"SpeedButton4"_s, u"Parça Ekle"_s },
            { u"SpeedButton5"_s, u"nceki Parça"_s },
            { u"SpeedButton6"_s, u"Parça Çıkart"_s },
            { u"SpeedButton7"_s, u"Hepsini Temizle"_s },
            { u"SpeedButton8"_s, u"Sonraki Parça"_s },
            { u"SpeedButton9"_s, u"info"_s },
            { u"SpeedButton10"_s, u"Yardım Dosyası"_s },
            { u"SpeedButton11"_s, u"çıkış"_s },
            { u"TrackBar1"_s, u"Line-in"_s },
            { u"TrackBar2"_s, u"Synth"_s },
            { u"TrackBar3"_s, u"Wave"_s },
            { u"TrackBar4"_s, u"Çalma konumu"_s },
            { u"ListBox1"_s, u"Müzik Listesi"_s },
        };
        // The whole maps are compared, so a new control without an entry here fails just as a
        // missing or renamed one does.
        QCOMPARE(found, expected);
    }

    // A screen reader announces a window by its role and caption.
    void windowsAreFramesAndTheAboutBoxADialog_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("player window") << u"Form1"_s << int(QAccessible::Window) << u"Ezgivar"_s;
        QTest::newRow("help window") << u"Form3"_s << int(QAccessible::Window) << u"Yardım"_s;
        QTest::newRow("About box") << u"AboutBox"_s << int(QAccessible::Dialog) << u"Hakkımızda"_s;
    }
    void windowsAreFramesAndTheAboutBoxADialog()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        QFETCH(QString, name);
        test::PlayerFixture player;
        // The rows carry names, because the data function runs before this body has made a player;
        // the pointers are looked up once the fixture exists.
        const QHash<QString, QWidget*> windows { { u"Form1"_s, Form1 }, { u"Form3"_s, Form3 },
            { u"AboutBox"_s, AboutBox } };
        QAccessibleInterface* readable = accessibleOf(windows.value(window));
        // Also catches a row whose name is not in the map, since value() then gives a null
        // pointer.
        QVERIFY(readable);
        QCOMPARE(int(readable->role()), role);
        QCOMPARE(readable->text(QAccessible::Name), name);
    }

    void thePictureThatOpensTheAboutBoxIsNamedAndPressable()
    {
        test::PlayerFixture player;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QAccessibleInterface* picture = accessibleOf(Form1->Image2);
        QVERIFY(picture);
        QCOMPARE(picture->text(QAccessible::Name), u"Hakkımızda"_s);
        // Null for an interface that offers no actions, so it is checked before use.
        QAccessibleActionInterface* actions = picture->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

        bool aboutBoxShown = false;
        // Must be set before the press: the flag is checked straight after doAction with no
        // waiting, so the box has to open and be answered within that call. Boxes other than
        // AboutBox are declined by returning false.
        player.modals.answer = [&aboutBoxShown](QWidget* box) {
            if (box != AboutBox)
                return false;
            aboutBoxShown = true;
            AboutBox->SetModalResult(framework::TForm::mrOk);
            return true;
        };
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(aboutBoxShown);
        // Being shown is not enough; the modal result must also have closed the box by the time
        // doAction returns.
        QVERIFY(!AboutBox->isVisible());
    }

    void labelsAndTheStatusBarAreReadByTheirLiveText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The test advances playback by 65,000 ms, which is 65 seconds, or one minute and five
        // seconds.
        QTest::newRow("elapsed time") << u"Label3"_s << u"01:05"_s;
        // Expected after a single nowPlayingTick: the path without its leading slash and with a
        // dash at the end.
        QTest::newRow("scrolling title") << u"Label2"_s << u"müzik/iki.wav-"_s;
        QTest::newRow("play list heading") << u"Label6"_s << u"Müzik Listesi"_s;
        QTest::newRow("volume columns") << u"Label1"_s << u"Synth   Line-in  Wave"_s;
        // The date and time are constants, so this row can pass only while the player does not
        // read the machine's real clock.
        QTest::newRow("status line") << u"StatusBar1"_s << u"5 OCAK 2025 Pazar 09:03:07"_s;
    }
    void labelsAndTheStatusBarAreReadByTheirLiveText()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        test::PlayerFixture player;
        Form1->show();
        test::FakeMedium longTrack;
        // Three minutes, so the position of 65 seconds set below is still well before the end of
        // the track.
        longTrack.lengthMs = 180'000;
        player.media.script(u"/müzik/iki.wav"_s, longTrack);
        player.addItems({ u"/müzik/bir.mp3"_s, u"/müzik/iki.wav"_s });
        // The index counts from zero, so this plays iki.wav, the path scripted above.
        player.play(1);
        player.media.current()->advanceBy(65'000);
        // Comes after the advance, so that the tick sees the new position and the labels are read
        // with it.
        player.nowPlayingTick();

        // The status bar is found as a QLabel too, so one lookup serves every row.
        auto* widget = Form1->findChild<QLabel*>(name);
        QVERIFY(widget);
        // A name of its own would hide the text from the screen reader.
        QVERIFY(widget->accessibleName().isEmpty());
        // The visible text is checked first, so a failure here points to the player and a failure
        // further down to the accessibility side.
        QCOMPARE(widget->text(), text);
        QAccessibleInterface* readable = accessibleOf(widget);
        QVERIFY(readable);
        QCOMPARE(readable->text(QAccessible::Name), text);

        // Read again after it changed, the text is the new one.
        if (auto* label = qobject_cast<framework::TLabel*>(widget))
            label->SetCaption(u"değişti"_s);
        else
            qobject_cast<framework::TStatusBar*>(widget)->SetSimpleText(u"değişti"_s);
        // The interface is asked for anew, and must give the changed text without anyone having
        // set an accessible name.
        QCOMPARE(accessibleOf(widget)->text(QAccessible::Name), u"değişti"_s);
    }
};

// Creates a QApplication, which the widgets need.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
