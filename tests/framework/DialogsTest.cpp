#include "framework/Application.h"
#include "framework/MessageDialog.h"
#include "framework/OpenDialog.h"

#include "ModalWatcher.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace test {
namespace {

using BoxAction = std::function<void(QWidget* box)>;

QRect availableScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Runs `show`, which brings up one modal box, and lets `act` close it; an action that
// fails to close the box is given up after a few seconds, and the box rejected.
void answerOneBox(const std::function<void()>& show, const BoxAction& act, bool& closedByAction)
{
    ModalWatcher watcher;
    int looks = 0;
    closedByAction = true;
    watcher.answer = [&](QWidget* box) {
        if (++looks == 1) {
            act(box);
        } else if (looks > 300) {
            closedByAction = false;
            qobject_cast<QDialog*>(box)->reject();
        }
        return true;
    };
    show();
    if (looks == 0)
        closedByAction = false;
}

// Types `name` into the file dialog's name field and presses Return there.
void typeFileName(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
    QVERIFY(field);
    field->setFocus();
    field->setText(name);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace
} // namespace test

Q_DECLARE_METATYPE(test::BoxAction)

namespace test {

class DialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_application.SetTitle(u"Ezgivar"_s);
        QVERIFY(m_folder.isValid());
    }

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
                    oneLine = message->height() < 2 * message->fontMetrics().height();
                    width = message->width();
                }
                for (QPushButton* button : box->findChildren<QPushButton*>()) {
                    buttons << button->text();
                    okIsDefault = button->isDefault();
                }
                const QPoint offset = box->frameGeometry().center() - availableScreen().center();
                // Placed before the window frame is known: centred within the frame's width.
                const QSize frame = box->frameGeometry().size() - box->size();
                centred = qAbs(offset.x()) <= frame.width() + 1
                    && qAbs(offset.y()) <= frame.height() + 1;
                qobject_cast<QDialog*>(box)->accept();
            },
            closed);

        QVERIFY(closed);
        QCOMPARE(name, u"MessageDialog"_s);
        QCOMPARE(caption, u"Ezgivar"_s);
        QCOMPARE(labels, 1); // the message, no icon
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
        QVERIFY2(labelSize.width() <= half && labelSize.width() > half * 4 / 5,
            qPrintable(u"message %1 px wide"_s.arg(labelSize.width())));
        QVERIFY(labelSize.height() >= 2 * lineHeight);
    }

    void messageDialogCloses_data()
    {
        QTest::addColumn<BoxAction>("action");
        QTest::newRow("OK clicked") << BoxAction([](QWidget* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(u"OK"_s), Qt::LeftButton);
        });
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
        QTest::newRow("typed name of a missing file") << u"yok.mp3"_s << false;
    }
    void pickingAFileGivesItsFullPath()
    {
        QFETCH(QString, picked);
        QFETCH(bool, exists);
        const QString path = m_folder.filePath(picked);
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
                filters = dialog->nameFilters();
                // As a user does: go to the folder, type the name, press Return.
                dialog->setDirectory(m_folder.path());
                typeFileName(*dialog, picked);
            },
            closed);

        QVERIFY(closed);
        QVERIFY(picks);
        QCOMPARE(open.FileName(), QFileInfo(path).absoluteFilePath());
        QVERIFY(QFileInfo(open.FileName()).isAbsolute());
        QCOMPARE(filters, QStringList { u"Tüm Müzik Parçaları (*.mp3 *.wav *.rmi *.midi)"_s });
    }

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

        answerOneBox([&] { open.Execute(); },
            [&](QWidget* box) { typeFileName(*qobject_cast<QFileDialog*>(box), first); }, closed);
        QVERIFY(closed);
        QCOMPARE(open.FileName(), first);

        QString offeredFolder;
        QStringList offeredFiles;
        answerOneBox([&] { cancelled = !open.Execute(); },
            [&](QWidget* box) {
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

private:
    framework::TApplication m_application;
    QTemporaryDir m_folder;
};

} // namespace test

QTEST_MAIN(test::DialogsTest)
#include "DialogsTest.moc"
