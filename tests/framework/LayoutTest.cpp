/*
 * Creates small forms from layout descriptions and checks what the framework makes of them:
 * creation order, references, focus order, captions, borders, placement, closing and modal
 * results. A form returns its description from `Layout()`, and `CreateForm` or a direct `Create()`
 * turns it into widgets before the creation handler runs. Watcher components and the handlers
 * write to one shared event log, which the tests compare with an expected sequence. That log and
 * the global `Sample` pointer are reset around each test. Several tests plant timers before
 * entering a blocking loop, because nothing after that call runs until the loop ends.
 */
#include "framework/Layout.h"
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Label.h"
#include "framework/ListBox.h"
#include "framework/MessageDialog.h"
#include "framework/SpeedButton.h"
#include "framework/StatusBar.h"

#include "support/ModalWatcher.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace framework::layout;
using framework::FormLayout;
using framework::TOperation;

namespace test {
namespace {

// What happened while windows were made and destroyed, in order.
QStringList& events()
{
    // One list shared by the watchers, the layout's factory and the tests. It lives until the
    // program ends, so entries written while windows are being destroyed still have a place to go.
    static QStringList log;
    return log;
}

// A component that holds a reference to another one and drops it when that one goes.
class Watcher : public framework::TComponent
{
public:
    using TComponent::TComponent;
    ~Watcher() override { events() << u"watcher destroyed"_s; }

    // Not owned. It is set when references are resolved and cleared by the removal notice, so it
    // does not outlive its target.
    QObject* watched = nullptr;

    void Notification(QObject* component, TOperation operation) override
    {
        // Any operation other than an insertion is logged as a removal. The component's name is
        // read here, so it must be set before the component is announced.
        const bool inserted = operation == TOperation::opInsert;
        events() << (inserted ? u"insert "_s : u"remove "_s) + component->objectName();
        if (!inserted && component == watched)
            watched = nullptr;
    }
};

// Searches from the parent of the given item, so that item must have one. Returns null when no
// descendant of the parent bears the name.
QObject* itemNamed(QObject* anyItem, const QString& name)
{
    return anyItem->parent()->findChild<QObject*>(name);
}

void watch(QObject* component, QObject* target)
{
    // Every item of the layout exists once references are resolved, the last one too.
    const bool allThere = itemNamed(component, u"StatusBar1"_s) != nullptr;
    // The suffix " too early" makes the logged line differ from the expected one, so resolving a
    // reference before the last item exists fails the order test.
    events() << u"resolve %1 -> %2%3"_s.arg(
        component->objectName(), target->objectName(), allThere ? QString() : u" too early"_s);
    // The cast is unchecked: this function may be used only in references whose component is a
    // Watcher, as both entries in SampleForm's layout are.
    static_cast<Watcher*>(component)->watched = target;
}

class SampleForm;
// Passed by reference to `CreateForm`, which has to fill it in before the creation handler runs;
// the handler compares it with `this`.
SampleForm* Sample = nullptr;

// A window with a few components, a reference between them, a focus order and a creation
// handler that fails after a first step.
class SampleForm : public framework::TForm
{
public:
    // These pointers start null and are filled in through the layout's `field()` entries while the
    // items are created. The creation handler already relies on them.
    framework::TSpeedButton* SpeedButton1 = nullptr;
    framework::TLabel* Label1 = nullptr;
    framework::TListBox* ListBox1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    framework::TStatusBar* StatusBar1 = nullptr;

    Watcher* watcher() const { return findChild<Watcher*>(u"Watcher1"_s); }

    // Does one visible step and then throws, so a test can tell that the step survives the error.
    // For a second SampleForm created through another pointer, `Sample` still names the first one,
    // and the log line says "without reference".
    void FormCreate(QObject* sender)
    {
        events() << (Sample == this && sender == this ? u"create handler"_s
                                                      : u"create handler without reference"_s);
        Label1->SetCaption(u"Hazır"_s);
        throw framework::Exception(u"Açılış hatası"_s);
    }

protected:
    const FormLayout& Layout() const override
    {
        // Built at the first call and shared by all SampleForms. That works because the fields are
        // given as member pointers, which are not tied to one object.
        static const FormLayout layout = build();
        return layout;
    }

private:
    static FormLayout build()
    {
        FormLayout layout;
        layout.window = { u"SampleForm"_s, u"Örnek"_s, QRect(100, 80, 300, 200), Border::Sizeable,
            false, {}, {}, handler(&SampleForm::FormCreate) };
        layout.items = {
            SpeedButton { field(&SampleForm::SpeedButton1), u"SpeedButton1"_s, { 8, 8 }, u"Oynat"_s,
                {}, nullptr },
            Label { field(&SampleForm::Label1), u"Label1"_s, {}, { 50, 8 }, {}, u"Başlık"_s, {},
                false, true },
            Component { u"Watcher1"_s,
                [](framework::TForm& owner) -> framework::TComponent* {
                    // The factory logs its own call, which marks the point in the creation order
                    // from which the watcher can hear about other items.
                    events() << u"create Watcher1"_s;
                    return new Watcher(&owner);
                } },
            ListBox {
                field(&SampleForm::ListBox1), u"ListBox1"_s, QRect(8, 40, 200, 100), 13, nullptr },
            Button { field(&SampleForm::OKButton), u"OKButton"_s, QRect(210, 40, 75, 25), u"OK"_s,
                true, framework::TForm::mrOk },
            Button { field(&SampleForm::CancelButton), u"CancelButton"_s, QRect(210, 70, 75, 25),
                u"İptal"_s, false, framework::TForm::mrCancel },
            StatusBar { field(&SampleForm::StatusBar1), u"StatusBar1"_s },
        };
        // The first reference aims at the last item, which tests that resolving waits for the
        // whole layout. The second one overwrites `watched`, so ListBox1 is what the watcher holds
        // in the end.
        layout.references = {
            { u"Watcher1"_s, u"StatusBar1"_s, watch },
            { u"Watcher1"_s, u"ListBox1"_s, watch },
        };
        // Not the creation order, so that the focus order shows where it comes from.
        layout.tabOrder = { u"ListBox1"_s, u"CancelButton"_s, u"OKButton"_s };
        return layout;
    }
};

// A window whose layout the test chooses.
class DataForm : public framework::TForm
{
public:
    // Fills a layout owned by this object, so two DataForms can have different borders. Both
    // parameters have defaults because `CreateForm` is given nothing but a pointer. The widgets
    // come later, when the form is created, and not in this constructor.
    explicit DataForm(Border border = Border::Dialog, bool centre = false)
    {
        m_layout.window = { u"DataForm"_s, u"Veri"_s, QRect(40, 30, 300, 200), border, centre, {},
            {}, nullptr };
        m_layout.items = { Button { field(&DataForm::OKButton), u"OKButton"_s,
            QRect(110, 160, 75, 25), u"OK"_s, true, framework::TForm::mrOk } };
    }
    QPushButton* OKButton = nullptr;

protected:
    const FormLayout& Layout() const override { return m_layout; }

private:
    FormLayout m_layout;
};

// A window with captions whose creation handler puts another window on the screen and
// waits there, as the start-up message does; what its captions look like meanwhile.
class CaptionForm : public framework::TForm
{
public:
    framework::TLabel* Label1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    // Both values are taken while the creation handler is still running, because by the time
    // `CreateForm` returns the captions may have been fitted for another reason.
    QSize labelSizeWhileShown;
    QString groupTitleWhileShown;

    // Shows a plain window and runs the event loop until it is exposed, plus 50 ms for painting
    // and what follows it. The members are read before returning, so they record the state in the
    // middle of creation.
    void FormCreate(QObject*)
    {
        QWidget shown;
        shown.resize(200, 100);
        shown.show();
        if (QTest::qWaitForWindowExposed(&shown))
            QTest::qWait(50);
        labelSizeWhileShown = Label1->size();
        groupTitleWhileShown = GroupBox1->title();
    }

protected:
    const FormLayout& Layout() const override
    {
        static const FormLayout layout = build();
        return layout;
    }

private:
    static FormLayout build()
    {
        FormLayout layout;
        layout.window = { u"CaptionForm"_s, u"Başlıklar"_s, QRect(100, 80, 300, 200),
            Border::Sizeable, false, {}, {}, handler(&CaptionForm::FormCreate) };
        layout.items = {
            Label { field(&CaptionForm::Label1), u"Label1"_s, {}, { 50, 8 }, {}, u"Müzik Listesi"_s,
                Font { { u"Liberation Serif"_s }, 16, true, true }, false, true },
            GroupBox { field(&CaptionForm::GroupBox1), u"GroupBox1"_s, QRect(0, 40, 169, 150),
                u"Ses Kontrol"_s },
        };
        return layout;
    }
};

using ModalAnswer = std::function<void(DataForm&)>;

// Uses the available area, which leaves out space reserved by the desktop such as a panel, and not
// the full screen.
QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

} // namespace
} // namespace test

// These declarations have to stand in the global namespace and before the test class uses the
// types as data columns, which is why the `test` namespace is closed and opened again here.
Q_DECLARE_METATYPE(test::ModalAnswer)
Q_DECLARE_METATYPE(framework::layout::Border)

namespace test {

// The order of the tests matters, since Qt Test runs the slots as declared: the caption test needs
// a program that has painted no window yet, and the last test leaves a request to quit behind.
class LayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { events().clear(); }
    // The forms go when the test's application object is destroyed, so the pointer must not be
    // carried over into the next test.
    void cleanup() { Sample = nullptr; }

    // First, while the program has painted no window yet: the captions' typefaces wait for
    // the first window on the screen, and are read once it has been painted, while the
    // creation handler still waits.
    void captionsAreSizedOnceTheFirstWindowIsPaintedAndWhenCreationEnds()
    {
        framework::TApplication application;
        CaptionForm* form = nullptr;
        application.CreateForm(form);

        // The size hint serves as the measure because it follows from the caption's real typeface
        // on the machine that runs the test; fixed pixel numbers would depend on the installed
        // fonts.
        const QSize fitted = form->Label1->sizeHint();
        QVERIFY(fitted.width() > 0);
        QCOMPARE(form->labelSizeWhileShown, fitted);
        QCOMPARE(form->groupTitleWhileShown, u"Ses Kontrol"_s);
        QCOMPARE(form->Label1->size(), fitted);
        QCOMPARE(form->Label1->pos(), QPoint(50, 8));
        QCOMPARE(form->GroupBox1->title(), u"Ses Kontrol"_s);
        // Outside a window's creation a caption is fitted at once.
        form->Label1->SetCaption(u"Müzik Listesi ve daha fazlası"_s);
        QVERIFY(form->Label1->width() > fitted.width());
    }

    void creationRunsItemsThenReferencesThenTheHandler()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.SetTitle(u"Ezgivar"_s);

        application.CreateForm(Sample);

        // SpeedButton1 and Label1 are missing because they are created before the watcher, which
        // has nobody to report to yet. The watcher is not told about itself either.
        const QStringList expected {
            u"create Watcher1"_s,
            u"insert ListBox1"_s,
            u"insert OKButton"_s,
            u"insert CancelButton"_s,
            u"insert StatusBar1"_s,
            u"resolve Watcher1 -> StatusBar1"_s,
            u"resolve Watcher1 -> ListBox1"_s,
            u"create handler"_s,
        };
        QCOMPARE(events(), expected);
        // The handler's error is reported once and the window is created all the same,
        // with the handler's first step done.
        QCOMPARE(boxes.seen, QStringList { u"ErrorBox: Açılış hatası."_s });
        QVERIFY(Sample);
        // "Hazır" was set before the throw and replaces the layout's "Başlık".
        QCOMPARE(Sample->Label1->Caption(), u"Hazır"_s);
        QCOMPARE(Sample->watcher()->watched, Sample->ListBox1);
    }

    void itemsAreCreatedInLayoutOrder()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.CreateForm(Sample);

        QStringList children;
        // Unnamed children are helpers and not layout items, so they are skipped. Qt keeps
        // children in creation order as long as none is raised or lowered.
        for (QObject* child : Sample->children()) {
            if (!child->objectName().isEmpty())
                children << child->objectName();
        }
        QCOMPARE(children,
            (QStringList { u"SpeedButton1"_s, u"Label1"_s, u"Watcher1"_s, u"ListBox1"_s,
                u"OKButton"_s, u"CancelButton"_s, u"StatusBar1"_s }));
        QCOMPARE(Sample->objectName(), u"SampleForm"_s);
        QCOMPARE(Sample->SpeedButton1->parent(), Sample);
        QCOMPARE(Sample->StatusBar1->geometry(), QRect(0, 181, 300, 19));
    }

    void focusFollowsTheTabOrder()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.CreateForm(Sample);
        // Before the window is shown this is the child that will receive the focus once it becomes
        // active.
        QCOMPARE(Sample->focusWidget(), Sample->ListBox1);

        Sample->show();
        // Being exposed would not be enough here, as only an active window has the application's
        // keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(Sample));
        QCOMPARE(QApplication::focusWidget(), Sample->ListBox1);
        // Tab goes from ListBox1 to CancelButton and then to OKButton, although OKButton was
        // created before CancelButton.
        QTest::keyClick(Sample->ListBox1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Sample->CancelButton);
        QTest::keyClick(Sample->CancelButton, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Sample->OKButton);
    }

    void firstCreatedFormIsTheMainForm()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        QCOMPARE(application.MainForm(), nullptr);
        application.CreateForm(Sample);
        SampleForm* second = nullptr;
        application.CreateForm(second);
        QCOMPARE(application.MainForm(), Sample);
        QVERIFY(second && second != Sample);
        // Both forms have the failing creation handler, so each one brings up its own error box.
        QCOMPARE(boxes.seen.size(), 2);
    }

    void aDestroyedControlIsReportedToTheComponents()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.CreateForm(Sample);
        Watcher* watcher = Sample->watcher();
        // Drops the creation entries, so that the comparison below covers the deletion alone.
        events().clear();

        delete Sample->ListBox1;

        QCOMPARE(events(), QStringList { u"remove ListBox1"_s });
        QCOMPARE(watcher->watched, nullptr);
    }

    void aNewComponentIsReportedToTheComponents()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.CreateForm(Sample);
        events().clear();

        auto* extra = new framework::TComponent(Sample);
        // The name is given before the component is announced because the watcher logs it at that
        // moment. The expected list has a single insertion, so constructing with an owner must not
        // announce the component by itself.
        extra->setObjectName(u"Extra"_s);
        Sample->InsertComponent(extra);
        delete extra;

        QCOMPARE(events(), (QStringList { u"insert Extra"_s, u"remove Extra"_s }));
    }

    void destroyingTheWindowReportsEveryControlBeforeTheComponentsGo()
    {
        ModalWatcher boxes;
        {
            // The inner scope ends the application, and the form with it, while the log can still
            // be read afterwards.
            framework::TApplication application;
            application.CreateForm(Sample);
            events().clear();
        }
        // The watcher is itself a child of the form, between Label1 and ListBox1. It must still be
        // alive when StatusBar1 is reported, so the controls are taken down first, in layout
        // order.
        QCOMPARE(events(),
            (QStringList { u"remove SpeedButton1"_s, u"remove Label1"_s, u"remove ListBox1"_s,
                u"remove OKButton"_s, u"remove CancelButton"_s, u"remove StatusBar1"_s,
                u"watcher destroyed"_s }));
    }

    void closingASecondaryFormHidesIt()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.CreateForm(Sample);
        SampleForm* second = nullptr;
        application.CreateForm(second);
        // Turns null if closing deletes the form, so the check below can detect that without
        // touching freed memory.
        QPointer<SampleForm> secondary(second);
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second));

        QVERIFY(second->close());

        QVERIFY(secondary);
        QVERIFY(!second->isVisible());
        QVERIFY(second->ListBox1);
    }

    void onlyClosingTheMainFormEndsTheProgram()
    {
        ModalWatcher boxes;
        framework::TApplication application;
        application.CreateForm(Sample);
        SampleForm* second = nullptr;
        application.CreateForm(second);
        QStringList steps;
        // A zero timer fires as soon as `Run()` enters its loop. It records whether the main form
        // is visible by then, though this test never shows it.
        QTimer::singleShot(0, [&] {
            steps << (Sample->isVisible() ? u"main shown"_s : u"main hidden"_s);
            second->show();
            second->close();
        });
        // Fires well after the second form was closed. The entry "still running" appears only if
        // that close left the loop alive.
        QTimer::singleShot(100, [&] {
            steps << u"still running"_s;
            Sample->close();
        });
        // A bound in case closing the main form does not end the loop.
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, [&] {
            steps << u"timed out"_s;
            framework::TApplication::Terminate();
        });
        // Ten seconds is far beyond the 100 ms step, so "timed out" enters the steps only when the
        // loop failed to end.
        bound.start(10000);

        QCOMPARE(application.Run(), 0);

        QCOMPARE(steps, (QStringList { u"main shown"_s, u"still running"_s }));
        QVERIFY(second->ListBox1);
    }

    void showModalReturnsTheModalResult_data()
    {
        QTest::addColumn<ModalAnswer>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button")
            << ModalAnswer([](DataForm& f) { f.OKButton->click(); }) << framework::TForm::mrOk;
        QTest::newRow("modal result set")
            << ModalAnswer([](DataForm& f) { f.SetModalResult(framework::TForm::mrOk); })
            << framework::TForm::mrOk;
        QTest::newRow("window closed")
            << ModalAnswer([](DataForm& f) { f.close(); }) << framework::TForm::mrCancel;
    }
    void showModalReturnsTheModalResult()
    {
        QFETCH(ModalAnswer, answer);
        QFETCH(int, result);
        ModalWatcher boxes;
        framework::TApplication application;
        // The first created form becomes the main form. This one takes that role so that the
        // dialog is a secondary form, which closing merely hides.
        DataForm* main = nullptr;
        application.CreateForm(main);
        DataForm* dialog = nullptr;
        application.CreateForm(dialog);
        QPointer<DataForm> alive(dialog);

        // Twice: a window that was shown modally once can be shown so again.
        for (int run = 0; run < 2; ++run) {
            bool wasModal = false;
            // Set up before `ShowModal()` because that call blocks; the timer fires inside the
            // modal loop. Visibility and modality are recorded there, since both must be false
            // again afterwards.
            QTimer::singleShot(0, [&] {
                wasModal = dialog->isVisible() && dialog->isModal();
                answer(*dialog);
            });
            // A bound in case the answer does not end the modal loop.
            QTimer bound;
            bound.setSingleShot(true);
            // No row expects -1, so a loop that has to be ended this way fails the comparison
            // instead of hanging the test.
            connect(&bound, &QTimer::timeout, dialog, [&] { dialog->SetModalResult(-1); });
            bound.start(5000);
            QCOMPARE(dialog->ShowModal(), result);
            QVERIFY(wasModal);
            QVERIFY(alive);
            QVERIFY(!dialog->isVisible());
            QVERIFY(!dialog->isModal());
        }
    }

    void windowBordersDecideTheSize_data()
    {
        QTest::addColumn<Border>("border");
        QTest::addColumn<QSize>("afterResize");
        // Fixed and dialog borders keep the layout's 300 by 200 when 420 by 330 is requested; the
        // sizeable border accepts the request.
        QTest::newRow("fixed") << Border::Fixed << QSize(300, 200);
        QTest::newRow("dialog") << Border::Dialog << QSize(300, 200);
        QTest::newRow("sizeable") << Border::Sizeable << QSize(420, 330);
    }
    void windowBordersDecideTheSize()
    {
        QFETCH(Border, border);
        QFETCH(QSize, afterResize);
        DataForm form(border);
        // A form made directly has no widgets or layout size yet; `CreateForm` is not involved, so
        // this step must be called by hand.
        form.Create();
        QCOMPARE(form.size(), QSize(300, 200));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        form.resize(420, 330);

        QTRY_COMPARE(form.size(), afterResize);
    }

    void aCentredDialogKeepsAPlaceItWasMovedTo()
    {
        DataForm form(Border::Dialog, true);
        form.Create();

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The frame's centre is compared, title bar included. A total of 2 pixels is allowed for
        // rounding: an offset of (1, 1) passes, (2, 1) does not.
        const QPoint offset = form.frameGeometry().center() - screenCentre();
        QVERIFY2(offset.manhattanLength() <= 2,
            qPrintable(u"centre off by %1,%2"_s.arg(offset.x()).arg(offset.y())));

        // Centring belongs to the first showing only. If it were repeated, the second `show()`
        // would pull the window back from (20, 30).
        form.move(20, 30);
        form.hide();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.pos(), QPoint(20, 30));
    }

    void anUncentredWindowOpensAtItsLayoutPlace()
    {
        DataForm form(Border::Sizeable);
        form.Create();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.pos(), QPoint(40, 30));
    }

    // Runs last: it leaves the event loop's request to end pending, as the program does.
    void leavingFromAMessageBeforeTheLoopRunsEndsTheProgramAtOnce()
    {
        ModalWatcher boxes;
        // Asks the program to end while a box is being answered, before `Run()` has started a loop
        // that could be stopped. The request must be remembered until then.
        boxes.answer = [](QWidget*) {
            framework::TApplication::Terminate();
            return true;
        };
        framework::TApplication application;
        application.CreateForm(Sample);
        // As the start-up message is shown, from the main form's creation handler.
        framework::ShowMessage(u"Hoş geldiniz"_s);
        QStringList steps;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, [&] {
            steps << u"timed out"_s;
            framework::TApplication::Terminate();
        });
        bound.start(10000);

        // Must return at once, without showing the main form or waiting for the ten-second bound.
        QCOMPARE(application.Run(), 0);

        QCOMPARE(steps, QStringList());
        QVERIFY(!Sample->isVisible());
        // Creating the form already brings up one box for its handler's error, and answering that
        // box asks to end. The count of 1 leaves no room for a second box from the message.
        QCOMPARE(boxes.seen.size(), 1);
    }
};

} // namespace test

QTEST_MAIN(test::LayoutTest)
#include "LayoutTest.moc"
