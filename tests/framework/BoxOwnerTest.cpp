/*
 * Checks which window is chosen to own a modal box, and that real boxes then open as dialogs of
 * that window. Two plain forms are created once in initTestCase and shared by all tests, so each
 * test shows, hides and activates them itself and relies on no state left by another. Boxes block
 * their caller until closed, so what is to be checked is recorded while the box is up, through
 * showAndLook or a zero timer, and compared afterwards.
 */
#include "framework/BoxOwner.h"
#include "framework/Application.h"
#include "framework/EventGuard.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/Layout.h"
#include "framework/MessageDialog.h"
#include "framework/OpenDialog.h"

#include "support/ModalWatcher.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// A window with a caption and nothing on it; the border as the layout says.
class PlainForm : public framework::TForm
{
public:
    // Returns the member by reference, so a test can fill m_layout between construction and
    // Create().
    const framework::FormLayout& Layout() const override { return m_layout; }
    framework::FormLayout m_layout;
};

// CreateForm sets both pointers. The main form is created first, and the tests expect it to own a
// box when no other form of the application is active.
PlainForm* mainForm = nullptr;
PlainForm* secondForm = nullptr;

// The window a box is transient for, and how it is marked, seen while it is up.
struct SeenBox
{
    QWindow* transientFor = nullptr;
    Qt::WindowFlags flags;
    // Starts at AutoText, so a box whose label was not found cannot pass the check for PlainText.
    Qt::TextFormat textFormat = Qt::AutoText;
};

using ShowBox = std::function<void()>;

} // namespace
} // namespace test

// The macro has to stand at global scope, which is why the namespace is closed before it and
// opened again after it. It lets a ShowBox travel through a test data column.
Q_DECLARE_METATYPE(test::ShowBox)

namespace test {

class BoxOwnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_application.SetTitle(u"Ezgivar"_s);
        m_application.CreateForm(mainForm);
        m_application.CreateForm(secondForm);
        mainForm->setWindowTitle(u"Ezgivar"_s);
        secondForm->setWindowTitle(u"Yardım"_s);
    }

    // With both forms hidden there is no owner, and the result is null, so callers have to accept
    // a box without a parent.
    void noWindowIsShownBeforeTheMainWindow()
    {
        mainForm->hide();
        secondForm->hide();
        QCOMPARE(framework::boxOwner(), nullptr);
    }

    void theActiveWindowOwnsTheBox_data()
    {
        QTest::addColumn<bool>("secondShown");
        QTest::addColumn<bool>("secondActive");
        QTest::addColumn<bool>("ownedBySecond");
        QTest::newRow("the main window active") << true << false << false;
        QTest::newRow("the other window active") << true << true << true;
        QTest::newRow("only the main window shown") << false << false << false;
    }
    void theActiveWindowOwnsTheBox()
    {
        QFETCH(bool, secondShown);
        QFETCH(bool, secondActive);
        QFETCH(bool, ownedBySecond);
        mainForm->show();
        secondForm->setVisible(secondShown);
        QWidget* active = secondActive ? static_cast<QWidget*>(secondForm) : mainForm;
        QApplication::setActiveWindow(active);
        // Activation may arrive only through the event loop, so the test waits for it before
        // asking for the owner.
        QTRY_COMPARE(QApplication::activeWindow(), active);
        QWidget* expected = ownedBySecond ? static_cast<QWidget*>(secondForm) : mainForm;
        QCOMPARE(framework::boxOwner(), expected);
    }

    // The active window is a bare QWidget, not one of the application's forms. The owner is then
    // the main form, even though the second form is shown as well.
    void aBoxFromOutsideOurWindowsBelongsToTheMainWindow()
    {
        mainForm->show();
        secondForm->show();
        QWidget stranger;
        stranger.show();
        QApplication::setActiveWindow(&stranger);
        QTRY_COMPARE(QApplication::activeWindow(), &stranger);
        QCOMPARE(framework::boxOwner(), mainForm);
    }

    // Every modal box is a dialog of the window that was active when it opened, with no
    // minimise or maximise button.
    void everyBoxIsADialogOfTheActiveWindow_data()
    {
        QTest::addColumn<ShowBox>("show");
        QTest::newRow("error box") << ShowBox([] {
            // dispatch catches the exception thrown by the handler and shows it as the error box.
            // The call sits in a lambda, so the box opens only after the test has activated the
            // second form.
            framework::dispatch([](QObject*) { throw framework::Exception(u"Hata"_s); }, nullptr);
        });
        QTest::newRow("message") << ShowBox([] { framework::ShowMessage(u"Bilgi"_s); });
        QTest::newRow("open dialog") << ShowBox([] { framework::TOpenDialog(nullptr).Execute(); });
    }
    void everyBoxIsADialogOfTheActiveWindow()
    {
        QFETCH(ShowBox, show);
        mainForm->show();
        secondForm->show();
        QApplication::setActiveWindow(secondForm);
        QTRY_COMPARE(QApplication::activeWindow(), secondForm);
        const SeenBox seen = showAndLook(show);
        QCOMPARE(seen.transientFor, secondForm->windowHandle());
        QVERIFY(seen.flags.testFlag(Qt::Dialog));
        QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    void theFormsModalShowIsTransientForTheActiveWindow()
    {
        mainForm->show();
        secondForm->hide();
        QApplication::setActiveWindow(mainForm);
        QTRY_COMPARE(QApplication::activeWindow(), mainForm);
        PlainForm box;
        box.m_layout.window = { u"Box"_s, u"Kutu"_s, QRect(0, 0, 100, 80),
            framework::layout::Border::Dialog, true, {}, {}, nullptr };
        box.Create();
        QWindow* transientFor = nullptr;
        Qt::WindowFlags flags;
        // ShowModal blocks, so the check is queued beforehand and runs once its event loop has
        // started. By then the box has a window handle and a transient parent. Setting the modal
        // result ends that loop, without which the test would hang.
        QTimer::singleShot(0, &box, [&] {
            transientFor = box.windowHandle()->transientParent();
            flags = box.windowFlags();
            box.SetModalResult(framework::TForm::mrOk);
        });
        QCOMPARE(box.ShowModal(), framework::TForm::mrOk);
        QCOMPARE(transientFor, mainForm->windowHandle());
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    // A message may quote a path with anything in it: the box shows it as it is.
    void theErrorBoxShowsMarkupAsPlainText()
    {
        mainForm->show();
        const SeenBox seen = showAndLook([] {
            framework::dispatch(
                [](QObject*) {
                    throw framework::Exception(u"/müzik/<b>kalın</b>/<img src=x>.wav"_s);
                },
                nullptr);
        });
        QCOMPARE(seen.textFormat, Qt::PlainText);
    }

private:
    // The watcher has to exist before show() is called, since show() returns only when the box has
    // closed. The answer runs inside that call, so it may fill the local seen by reference.
    static SeenBox showAndLook(const ShowBox& show)
    {
        SeenBox seen;
        ModalWatcher watcher;
        watcher.answer = [&seen](QWidget* box) {
            seen.transientFor = box->windowHandle()->transientParent();
            seen.flags = box->windowFlags();
            // This is the object name that QMessageBox gives its text label. Other dialogs may
            // have no such label, hence the null check.
            if (const auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s))
                seen.textFormat = label->textFormat();
            return false;
        };
        show();
        return seen;
    }

    framework::TApplication m_application;
};

} // namespace test

// The macro defines main(), so it stands outside the namespace and names the class in full.
QTEST_MAIN(test::BoxOwnerTest)
#include "BoxOwnerTest.moc"
