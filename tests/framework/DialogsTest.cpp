/*
 * Drives the framework's message box and open dialog as a user would and checks what they show and
 * return. Each modal call blocks, so a test hands answerOneBox a function that brings the box up
 * and an action that inspects it, works it and normally closes it. The action copies what it sees
 * into locals, and the checks run after the call has returned. One temporary folder and one
 * application object, whose title the boxes take as caption, serve the whole run, so files made by
 * one test are still there for the next.
 */
#include "framework/Application.h"
#include "framework/LocalFileDialog.h"
#include "framework/MessageDialog.h"
#include "framework/OpenDialog.h"

#include "support/ModalWatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace test {
namespace {

using BoxAction = std::function<void(QWidget* box)>;

// Leaves out the space that panels and docks reserve on the primary screen, so centring and width
// are measured against the part a window may use.
QRect availableScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Runs `show`, which brings up one modal box, and lets `act` close it; an action that
// fails to close the box is given up after a few seconds, and the box rejected.
void answerOneBox(const std::function<void()>& show, const BoxAction& act, bool& closedByAction)
{
    // Must exist before show() runs, because show() does not return until the box is closed.
    ModalWatcher watcher;
    int looks = 0;
    closedByAction = true;
    watcher.answer = [&](QWidget* box) {
        // The count goes up before the action runs, so a further look, even one taken in an event
        // loop the action starts, does not run the action a second time.
        if (++looks == 1) {
            act(box);
        } else if (looks > 300) {
            // Rejecting the box lets show() return, so a box that the action failed to close ends
            // as a failed check and not as a hung run.
            closedByAction = false;
            qobject_cast<QDialog*>(box)->reject();
        }
        // True keeps the watcher from accepting the box itself, which would hide an action that
        // does not close it.
        return true;
    };
    show();
    // With no look at all no box came up and the action never ran, so this must not pass for a
    // closed box.
    if (looks == 0)
        closedByAction = false;
}

// Types `name` into the file dialog's name field and presses Return there.
void typeFileName(QFileDialog& dialog, const QString& name)
{
    // The name is the one Qt gives the field in its own widget dialog; a native file dialog has no
    // such child. A failed QVERIFY leaves just this helper, so the dialog stays up until
    // answerOneBox gives up and reports it as not closed.
    auto* field = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
    QVERIFY(field);
    field->setFocus();
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace
} // namespace test

// The macro specialises a Qt template and so has to stand at global scope, which is why the
// namespace is closed and opened again around it. It must also come before the first addColumn or
// QFETCH that uses the type.
Q_DECLARE_METATYPE(test::BoxAction)

namespace test {

// Private slots run in the order they are declared, and a slot ending in _data supplies the rows
// for the slot of the same name. State needed by a single test stays local to it; the members are
// shared by all of them.
class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The title set here is the caption that later tests expect,
    // and without a valid folder the file tests would have nowhere to work.
    void initTestCase()
    {
        m_application.SetTitle(u"Ezgivar"_s);
        QVERIFY(m_folder.isValid());
    }

    // A QVERIFY inside the action would leave only the lambda and keep the box open, so the action
    // just records and the checks follow once the box is gone.
    void messageDialogLooksAsItShould()
    {
        QString name, caption, text;
        bool plain = false, oneLine = false, centred = false;
        int width = 0, labels = 0;
        QStringList buttons;
        bool okIsDefault = false;
        bool closed = false;
        answerOneBox([] { framework::ShowMessage(u"<b>Dosya</b> bulunamadı"_s); },
            [&](QWidget* box) {
                name = box->objectName();
                caption = box->windowTitle();
                labels = int(box->findChildren<QLabel*>().size());
                if (auto* message = box->findChild<QLabel*>(u"Message"_s)) {
                    text = message->text();
                    plain = message->textFormat() == Qt::PlainText;
                    // Less than two line heights means one line, margins allowed: with a line
                    // height of 17, a label 20 high passes and one 34 high does not.
                    oneLine = message->height() < 2 * message->fontMetrics().height();
                    width = message->width();
                }
                for (QPushButton* button : box->findChildren<QPushButton*>()) {
                    buttons << button->text();
                    // Keeps the value of the last button seen. The check that the list holds OK
                    // alone makes that button the OK button.
                    okIsDefault = button->isDefault();
                }
                const QPoint offset = box->frameGeometry().center() - availableScreen().center();
                // Placed before the window frame is known: centred within the frame's width.
                const QSize frame = box->frameGeometry().size() - box->size();
                // The allowance is the frame's own size plus one pixel for rounding the centres. A
                // frame adding 2 to the width and 30 to the height allows 3 pixels across and 31
                // down; with no frame, one pixel each way.
                centred = qAbs(offset.x()) <= frame.width() + 1
                    && qAbs(offset.y()) <= frame.height() + 1;
                qobject_cast<QDialog*>(box)->accept();
            },
            closed);

        QVERIFY(closed);
        QCOMPARE(name, u"MessageDialog"_s);
        QCOMPARE(caption, u"Ezgivar"_s);
        QCOMPARE(labels, 1); // the message, no icon
        // The tags must come back unchanged, and the plain text format checked next keeps them
        // from being read as bold.
        QCOMPARE(text, u"<b>Dosya</b> bulunamadı"_s);
        QVERIFY(plain);
        // A short message takes the width it needs on one line.
        QVERIFY(oneLine);
        QVERIFY(width <= availableScreen().width() / 2);
        QCOMPARE(buttons, QStringList { u"OK"_s });
        QVERIFY(okIsDefault);
        QVERIFY(centred);
    }

    void longMessageWrapsAtHalfTheScreen()
    {
        // Sixty four-letter words with 59 spaces between them make 299 characters, meant to be far
        // too long for one line of half the screen.
        const QString longText = QStringList(60, u"uzun"_s).join(u' ');
        QSize labelSize;
        int lineHeight = 0;
        bool closed = false;
        answerOneBox([&] { framework::ShowMessage(longText); },
            [&](QWidget* box) {
                auto* message = box->findChild<QLabel*>(u"Message"_s);
                labelSize = message->size();
                lineHeight = message->fontMetrics().height();
                qobject_cast<QDialog*>(box)->accept();
            },
            closed);
        QVERIFY(closed);
        const int half = availableScreen().width() / 2;
        // The label has to use most of the half it may take and not wrap early: on a screen 1920
        // wide, half is 960 and the width must be above 768 and at most 960.
        QVERIFY2(labelSize.width() <= half && labelSize.width() > half * 4 / 5,
            qPrintable(u"message %1 px wide"_s.arg(labelSize.width())));
        QVERIFY(labelSize.height() >= 2 * lineHeight);
    }

    void messageDialogCloses_data()
    {
        QTest::addColumn<BoxAction>("action");
        // The button is looked up by its object name, not its label, so that name has to be OK as
        // well.
        QTest::newRow("OK clicked") << BoxAction([](QWidget* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(u"OK"_s), Qt::LeftButton);
        });
        // Sent to the box and not to the button, so it relies on the dialog passing Return to its
        // default button.
        QTest::newRow("Return") << BoxAction(
            [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        QTest::newRow("Escape") << BoxAction(
            [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    }
    void messageDialogCloses()
    {
        QFETCH(BoxAction, action);
        bool closed = false;
        answerOneBox([] { framework::ShowMessage(u"Tamam"_s); }, action, closed);
        QVERIFY(closed);
    }

    // The part before the bar becomes the label, and the patterns after it go into parentheses
    // with spaces in place of semicolons. Text that is already in Qt's form has to pass through
    // unchanged.
    void filterTakesQtsForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("nameFilter");
        QTest::newRow("music") << u"Tüm Müzik Parçaları|*.mp3;*.wav;*.rmi;*.midi"_s
                               << u"Tüm Müzik Parçaları (*.mp3 *.wav *.rmi *.midi)"_s;
        QTest::newRow("one pattern") << u"Metin|*.txt"_s << u"Metin (*.txt)"_s;
        QTest::newRow("already Qt's form") << u"Metin (*.txt)"_s << u"Metin (*.txt)"_s;
    }
    void filterTakesQtsForm()
    {
        QFETCH(QString, filter);
        QFETCH(QString, nameFilter);
        QCOMPARE(framework::qtNameFilter(filter), nameFilter);
    }

    void pickingAFileGivesItsFullPath_data()
    {
        QTest::addColumn<QString>("picked"); // relative to the test folder
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing file") << u"şarkı.mp3"_s << true;
        // No file is made for this row, so a name that matches nothing on disk must still be
        // accepted and returned as a full path.
        QTest::newRow("typed name of a missing file") << u"yok.mp3"_s << false;
        // The help page's way to a .mid file, which the filter does not show.
        QTest::newRow("typed name of a file the filter hides") << u"ezgi.mid"_s << true;
    }
    void pickingAFileGivesItsFullPath()
    {
        QFETCH(QString, picked);
        QFETCH(bool, exists);
        const QString path = m_folder.filePath(picked);
        // Opening for writing creates an empty file, and the block's end closes it before the
        // dialog lists the folder.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        framework::TOpenDialog open(nullptr);
        open.SetFilter(u"Tüm Müzik Parçaları|*.mp3;*.wav;*.rmi;*.midi"_s);
        QStringList filters;
        bool picks = false;
        bool closed = false;
        answerOneBox([&] { picks = open.Execute(); },
            [&](QWidget* box) {
                auto* dialog = qobject_cast<QFileDialog*>(box);
                // Read while the dialog is up, so the check covers the filters the user really
                // gets and not just the string passed to SetFilter.
                filters = dialog->nameFilters();
                // As a user does: go to the folder, type the name, press Return.
                dialog->setDirectory(m_folder.path());
                // The bare name is resolved against the dialog's current folder, so the folder has
                // to be set first.
                typeFileName(*dialog, picked);
            },
            closed);

        QVERIFY(closed);
        QVERIFY(picks);
        QCOMPARE(open.FileName(), QFileInfo(path).absoluteFilePath());
        QVERIFY(QFileInfo(open.FileName()).isAbsolute());
        QCOMPARE(filters, QStringList { u"Tüm Müzik Parçaları (*.mp3 *.wav *.rmi *.midi)"_s });
    }

    // Opens the same object three times: cancelled, picked, cancelled again. The first cancel must
    // leave the name empty and the last must keep the earlier pick, so FileName changes only with
    // an accepted dialog.
    void cancellingChangesNothingAndTheLastPickIsOffered()
    {
        const QString first = m_folder.filePath(u"ilk.wav"_s);
        framework::TOpenDialog open(nullptr);
        bool closed = false;

        bool cancelled = true;
        answerOneBox([&] { cancelled = !open.Execute(); },
            [](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); }, closed);
        QVERIFY(closed);
        QVERIFY(cancelled);
        QVERIFY(open.FileName().isEmpty());

        // Types the full path, so this pick does not depend on the folder the dialog happens to
        // open in. The file itself is never created here.
        answerOneBox([&] { open.Execute(); },
            [&](QWidget* box) { typeFileName(*qobject_cast<QFileDialog*>(box), first); }, closed);
        QVERIFY(closed);
        QCOMPARE(open.FileName(), first);

        QString offeredFolder;
        QStringList offeredFiles;
        answerOneBox([&] { cancelled = !open.Execute(); },
            [&](QWidget* box) {
                // The third opening has to start in the folder of the last pick with that file
                // selected, before anything is typed.
                auto* dialog = qobject_cast<QFileDialog*>(box);
                offeredFolder = dialog->directory().absolutePath();
                offeredFiles = dialog->selectedFiles();
                dialog->reject();
            },
            closed);
        QVERIFY(closed);
        QVERIFY(cancelled);
        QCOMPARE(open.FileName(), first);
        QCOMPARE(offeredFolder, QFileInfo(first).absolutePath());
        QCOMPARE(offeredFiles, QStringList { first });
    }

    // What the user left in a cancelled dialog (a half-typed name, another folder, a larger
    // size) is not there the next time: it opens as it did the first time, with the last
    // pick when there is one.
    void aCancelledDialogLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("pickedBefore");
        QTest::newRow("nothing picked yet") << false;
        QTest::newRow("after a pick") << true;
    }
    // The first opening is measured, then changed in folder, text and size and cancelled; the
    // second is measured untouched and compared with the first. Both must use the same
    // TOpenDialog, since a new object would have nothing to remember.
    void aCancelledDialogLeavesNothingBehind()
    {
        QFETCH(bool, pickedBefore);
        const QString first = m_folder.filePath(u"ilk.wav"_s);
        const QString elsewhere = QDir(m_folder.path()).filePath(u"baska"_s);
        // The folder has to exist, or the dialog could not really move there and the check on the
        // folder would prove nothing.
        QVERIFY(QDir().mkpath(elsewhere));
        framework::TOpenDialog open(nullptr);
        bool closed = false;
        if (pickedBefore) {
            answerOneBox([&] { open.Execute(); },
                [&](QWidget* box) { typeFileName(*qobject_cast<QFileDialog*>(box), first); },
                closed);
            QVERIFY(closed);
        }

        QSize firstSize;
        QString firstFolder;
        answerOneBox([&] { open.Execute(); },
            [&](QWidget* box) {
                auto* dialog = qobject_cast<QFileDialog*>(box);
                firstSize = dialog->size();
                firstFolder = dialog->directory().absolutePath();
                dialog->setDirectory(elsewhere);
                dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(u"yarım"_s);
                // If the first size was 640 by 480, the cancelled dialog ends at 760 by 560 and
                // the next one must be back at 640 by 480.
                dialog->resize(firstSize + QSize(120, 80));
                dialog->reject();
            },
            closed);
        QVERIFY(closed);

        QSize size;
        QString folder, typed;
        answerOneBox([&] { open.Execute(); },
            [&](QWidget* box) {
                auto* dialog = qobject_cast<QFileDialog*>(box);
                size = dialog->size();
                folder = dialog->directory().absolutePath();
                typed = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->text();
                dialog->reject();
            },
            closed);
        QVERIFY(closed);
        QCOMPARE(size, firstSize);
        // After a pick the field shows just the file name, ilk.wav, though the pick was typed as a
        // full path; without one it is empty, and the half-typed word is gone in both cases.
        QCOMPARE(typed, pickedBefore ? QFileInfo(first).fileName() : QString());
        // With nothing picked the dialog opens where the user last was, as Qt's does.
        QCOMPARE(folder, pickedBefore ? firstFolder : elsewhere);
        QCOMPARE(open.FileName(), pickedBefore ? first : QString());
    }

    // The name field's completion list, up when Return picks the name, goes with the
    // dialog: left up, it would eat the next click in the player window.
    void noCompletionListOutlivesThePick()
    {
        // The file must exist to appear in the folder's listing, from which the completion is
        // offered.
        QFile file(m_folder.filePath(u"tamamla.wav"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        framework::TOpenDialog open(nullptr);
        bool listed = false;
        bool listShown = false;
        bool closed = false;
        answerOneBox([&] { open.Execute(); },
            [&](QWidget* box) {
                auto* dialog = qobject_cast<QFileDialog*>(box);
                dialog->setDirectory(m_folder.path());
                // The list completes from the folder's listing, which comes in on a thread.
                auto* model = dialog->findChild<QFileSystemModel*>();
                // The wait runs the event loop, which lets the listing arrive. If there is no
                // model the condition stays false and the wait times out, so listed reports the
                // failure without a null pointer being used.
                listed = QTest::qWaitFor(
                    [&] { return model && model->rowCount(model->index(m_folder.path())) > 0; });
                auto* field = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
                field->setFocus();
                // Single key presses are needed because a line edit offers completions for typed
                // keys, not for text set by a call.
                QTest::keyClicks(field, u"tam"_s);
                // Proves that the list was really up before Return. Without this the last check
                // could pass simply because no list had ever appeared.
                listShown = QTest::qWaitFor([] { return QApplication::activePopupWidget(); });
                // Completes the name to tamamla.wav by keys sent straight to the field, so the
                // pick comes from the typed text and not from an entry in the list.
                QTest::keyClicks(field, u"amla.wav"_s);
                QTest::keyClick(field, Qt::Key_Return);
            },
            closed);
        QVERIFY(closed);
        QVERIFY(listed);
        QVERIFY(listShown);
        QCOMPARE(open.FileName(), file.fileName());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // The application hears of each move of the keyboard in the dialog once, on every open
    // of the one dialog: not never (the input method would type into the wrong place), and
    // not once more for each earlier open.
    void everyOpenFollowsTheKeyboardOnce()
    {
        // One object for all three rounds, since a connection added on every opening would show
        // only when the same dialog is opened again.
        framework::TOpenDialog open(nullptr);
        for (int round = 1; round <= 3; ++round) {
            QWidget* moved = nullptr;
            QList<QObject*> heard;
            bool closed = false;
            answerOneBox([&] { open.Execute(); },
                [&](QWidget* box) {
                    auto* dialog = qobject_cast<QFileDialog*>(box);
                    // Focus changes are reported for the active window, so moving the focus
                    // earlier might be heard late or not at all. A failure here leaves only the
                    // lambda; the dialog is then rejected by answerOneBox and closed is false.
                    QVERIFY(QTest::qWaitForWindowActive(dialog));
                    moved = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s);
                    QVERIFY(moved);
                    // Starts listening after the dialog has taken its first focus, so only the one
                    // move made below is recorded.
                    QSignalSpy spy(qApp, &QGuiApplication::focusObjectChanged);
                    moved->setFocus();
                    for (const QList<QVariant>& call : spy)
                        heard.append(call.constFirst().value<QObject*>());
                    dialog->reject();
                },
                closed);
            QVERIFY(closed);
            // The list must hold exactly the combo box. A missed move gives an empty list, and a
            // report repeated for each earlier opening would give two entries in the second round
            // and three in the third.
            QCOMPARE(heard, QList<QObject*> { moved });
        }
    }

    // No file is created for these rows; what counts is which path the typed text is turned into.
    void aTypedFileAddressPicksTheFileItNames_data()
    {
        // "%FOLDER%" becomes the test folder's path, percent-encoded or as it is.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked"); // relative to the test folder
        QTest::newRow("percent-encoded Turkish letters and a space")
            << u"file://%FOLDER%/%C5%9Fark%C4%B1%20%C3%BC%C3%A7.mp3"_s << u"şarkı üç.mp3"_s;
        // The small-letter placeholder puts in the folder's path unencoded, to go with a name that
        // is typed unencoded too.
        QTest::newRow("typed as it is") << u"file://%folder%/şarkı üç.mp3"_s << u"şarkı üç.mp3"_s;
        QTest::newRow("scheme in capitals") << u"FILE://%FOLDER%/bir.wav"_s << u"bir.wav"_s;
        QTest::newRow("this computer named")
            << u"file://localhost%FOLDER%/bir.wav"_s << u"bir.wav"_s;
        QTest::newRow("one slash") << u"file:%FOLDER%/bir.wav"_s << u"bir.wav"_s;
        // The text before the colon must not be taken for an address scheme, so the whole text is
        // looked up as a name in the current folder.
        QTest::newRow("a name with a colon is a name") << u"saat:12.wav"_s << u"saat:12.wav"_s;
    }
    void aTypedFileAddressPicksTheFileItNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        // The replacement is case-sensitive, which keeps the two placeholders apart. Slashes are
        // left out of the encoding, so a folder /tmp/a b becomes /tmp/a%20b and still reads as a
        // path.
        typed
            .replace(
                u"%FOLDER%"_s, QString::fromLatin1(QUrl::toPercentEncoding(m_folder.path(), "/")))
            .replace(u"%folder%"_s, m_folder.path());
        framework::TOpenDialog open(nullptr);
        bool picks = false;
        bool closed = false;
        answerOneBox([&] { picks = open.Execute(); },
            [&](QWidget* box) {
                auto* dialog = qobject_cast<QFileDialog*>(box);
                dialog->setDirectory(m_folder.path());
                typeFileName(*dialog, typed);
            },
            closed);

        QVERIFY(closed);
        QVERIFY(picks);
        QCOMPARE(open.FileName(), m_folder.filePath(picked));
    }

    void otherAddressesAreRefusedAndTheDialogStaysOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("http") << u"http://127.0.0.1/şarkı.mp3"_s << u"http"_s;
        QTest::newRow("https") << u"https://example.org/a.mp3"_s << u"https"_s;
        QTest::newRow("ftp") << u"ftp://sunucu/a.mp3"_s << u"ftp"_s;
        QTest::newRow("smb") << u"smb://sunucu/paylasim/a.mp3"_s << u"smb"_s;
        // The scheme alone does not decide: a file address is refused as well when it names a host
        // other than this computer.
        QTest::newRow("a file address with another computer")
            << u"file://sunucu/paylasim/a.mp3"_s << u"file"_s;
    }
    void otherAddressesAreRefusedAndTheDialogStaysOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, scheme);
        framework::TOpenDialog open(nullptr);
        QString refusal, caption;
        bool dialogShownMeanwhile = false;
        bool dialogOpenAfter = false;
        // Starts as true, so the false expected at the end can only have come from Execute.
        bool picks = true;
        bool closed = false;
        answerOneBox([&] { picks = open.Execute(); },
            [&](QWidget* box) {
                auto* dialog = qobject_cast<QFileDialog*>(box);
                // The refusal comes over the dialog, in a loop of its own.
                QTimer::singleShot(0, [&] {
                    auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    // With no message box up the texts stay empty, and the comparison with the
                    // expected refusal fails.
                    if (!message)
                        return;
                    refusal = message->text();
                    caption = message->windowTitle();
                    dialogShownMeanwhile = dialog->isVisible();
                    message->accept();
                });
                typeFileName(*dialog, typed);
                // Read before the reject below, so it tells whether the dialog survived the
                // refusal.
                dialogOpenAfter = dialog->isVisible();
                dialog->reject();
            },
            closed);

        QVERIFY(closed);
        QCOMPARE(refusal, framework::refusedAddressMessage(scheme));
        QCOMPARE(caption, u"Ezgivar"_s);
        QVERIFY(dialogShownMeanwhile);
        QVERIFY(dialogOpenAfter);
        QVERIFY(!picks);
        QVERIFY(open.FileName().isEmpty());
    }

private:
    // Built after the QApplication that QTEST_MAIN creates first, and kept for the whole run so
    // that its title stays in force.
    framework::TApplication m_application;
    // The folder and everything in it are removed when the test object is destroyed.
    QTemporaryDir m_folder;
};

} // namespace test

// Creates the QApplication before the test object, which the members and dialogs depend on.
QTEST_MAIN(test::DialogsTest)
#include "DialogsTest.moc"
