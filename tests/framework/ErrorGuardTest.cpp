/*
 * Checks that an error thrown by an event handler ends in exactly one error box and goes no
 * further. Handlers run through framework::dispatch, while a BoxRecorder made beforehand notes
 * each modal box and lets it be accepted, so the blocking call returns and the notes can be
 * compared. The wording rule for the closing full stop is checked separately on plain strings. The
 * captions rest on the title of the shared application object, so a test that changes it has to
 * put it back.
 */
#include "framework/Application.h"
#include "framework/EventGuard.h"
#include "framework/Exceptions.h"

#include "support/ModalWatcher.h"

#include <QMessageBox>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace test {
namespace {

// What one box looked like while it was up.
struct ShownBox
{
    QString name;
    QString caption;
    QString text;
    // Keeps this value when the box is not a QMessageBox, so a check for the critical icon also
    // fails on another kind of dialog.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Records every modal box that comes up and lets the watcher accept it.
class BoxRecorder
{
public:
    // The callback holds a pointer to this object, so a recorder has to stay where it was built
    // and outlive the boxes it watches.
    BoxRecorder()
    {
        m_watcher.answer = [this](QWidget* box) {
            ShownBox shown;
            shown.name = box->objectName();
            shown.caption = box->windowTitle();
            shown.text = boxText(box);
            shown.modality = box->windowModality();
            if (auto* message = qobject_cast<QMessageBox*>(box)) {
                shown.icon = message->icon();
                shown.buttons = message->standardButtons();
            }
            boxes.append(shown);
            // False leaves closing to the watcher. Without that the modal call under test would
            // not return.
            return false;
        };
    }
    QList<ShownBox> boxes;

private:
    // Declared after the list and therefore destroyed before it, so the callback never outlives
    // the list it writes to.
    ModalWatcher m_watcher;
};

using Thrower = std::function<void()>;

} // namespace
} // namespace test

// Has to stand at global scope and ahead of the data rows, which carry a thrower as a column
// value.
Q_DECLARE_METATYPE(test::Thrower)

namespace test {

class ErrorGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_application.SetTitle(u"Ezgivar"_s); }

    // The last character's code is compared with that of the full stop, 46. A closing parenthesis
    // (41), a comma (44) and a hyphen (45) lie below and get nothing, a slash (47) and letters lie
    // above and get one, and a full stop itself is not doubled.
    void fullStopIsAppendedOnlyAfterCharactersAboveIt_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in a letter") << u"No MCI device open"_s << u"No MCI device open."_s;
        QTest::newRow("ends in a parenthesis")
            << u"List index out of bounds (-1)"_s << u"List index out of bounds (-1)"_s;
        // Empty text has no last character to compare and must stay empty.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ends in a full stop") << u"Dosya açılamadı."_s << u"Dosya açılamadı."_s;
        QTest::newRow("ends in an exclamation mark") << u"Dur!"_s << u"Dur!"_s;
        QTest::newRow("ends in a hyphen") << u"a-"_s << u"a-"_s;
        QTest::newRow("ends in a comma") << u"a,"_s << u"a,"_s;
        QTest::newRow("ends in a space") << u"a "_s << u"a "_s;
        QTest::newRow("ends in a slash") << u"/müzik/"_s << u"/müzik/."_s;
        QTest::newRow("ends in a digit") << u"Hata 5"_s << u"Hata 5."_s;
        QTest::newRow("ends in a dotless i") << u"Dosya bulunamadı"_s << u"Dosya bulunamadı."_s;
        QTest::newRow("only a full stop") << u"."_s << u"."_s;
    }
    void fullStopIsAppendedOnlyAfterCharactersAboveIt()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(framework::errorBoxText(message), shown);
    }

    void anEscapingErrorIsShownInOneErrorBox_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("text");
        QTest::newRow("framework error")
            << Thrower([] { throw framework::Exception(u"Parça çalınamadı"_s); })
            << u"Parça çalınamadı."_s;
        QTest::newRow("media error")
            << Thrower([] { throw framework::EMCIDeviceError(u"No MCI device open"_s); })
            << u"No MCI device open."_s;
        // The index is put into the message, which ends in a parenthesis and so is shown without a
        // full stop.
        QTest::newRow("list index error") << Thrower([] { throw framework::EStringListError(7); })
                                          << u"List index out of bounds (7)"_s;
        // Errors from outside the framework are caught too, with their what() text under the same
        // full stop rule.
        QTest::newRow("standard error")
            << Thrower([] { throw std::runtime_error("bad state"); }) << u"bad state."_s;
    }
    void anEscapingErrorIsShownInOneErrorBox()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, text);
        BoxRecorder recorder;
        QObject sender;
        QObject* seenSender = nullptr;

        // Turns an escaped error into a plain failure with its own message.
        try {
            framework::dispatch(
                [&](QObject* from) {
                    seenSender = from;
                    thrower();
                },
                &sender);
        } catch (...) {
            QFAIL("an error escaped the guard");
        }

        // The handler must be given the very object passed to dispatch, not a copy or null.
        QCOMPARE(seenSender, &sender);
        QCOMPARE(recorder.boxes.size(), 1);
        const ShownBox& box = recorder.boxes.constFirst();
        QCOMPARE(box.name, u"ErrorBox"_s);
        QCOMPARE(box.caption, u"Ezgivar"_s);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.modality, Qt::ApplicationModal);
    }

    void captionFollowsTheApplicationTitle()
    {
        BoxRecorder recorder;
        m_application.SetTitle(u"Başka Başlık"_s);
        framework::showErrorBox(u"x"_s);
        // Put back before the checks, because a failed QCOMPARE returns at once and would leave
        // the wrong title to the tests that follow.
        m_application.SetTitle(u"Ezgivar"_s);
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes.constFirst().caption, u"Başka Başlık"_s);
    }

    void aHandlerThatSucceedsShowsNothing()
    {
        BoxRecorder recorder;
        int runs = 0;
        framework::dispatch([&](QObject*) { ++runs; }, nullptr);
        // An empty handler has to count as nothing to do: no box comes up, and the count stays at
        // one from the call before.
        framework::dispatch({}, nullptr);
        QCOMPARE(runs, 1);
        QVERIFY(recorder.boxes.isEmpty());
    }

    void stepsBeforeTheErrorKeepTheirEffect()
    {
        BoxRecorder recorder;
        QStringList steps;
        framework::dispatch(
            [&](QObject*) {
                steps << u"first"_s;
                throw framework::Exception(u"second step failed"_s);
            },
            nullptr);
        // The guard stops the handler at the throw but undoes nothing, so the step taken before it
        // remains.
        QCOMPARE(steps, QStringList { u"first"_s });
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes.constFirst().text, u"second step failed."_s);
    }

private:
    // Lives as long as the test object, so the title set at the start holds for every box.
    framework::TApplication m_application;
};

} // namespace test

// Creates the QApplication first; the message boxes cannot be shown without one.
QTEST_MAIN(test::ErrorGuardTest)
#include "ErrorGuardTest.moc"
