// Files dropped from a file manager onto the play list, delivered as the window system
// delivers a drop: to the widget under the pointer that takes drops.
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "framework/ListBox.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QStringList ThreeTracks { u"/müzik/bir.mp3"_s, u"/müzik/iki.wav"_s, u"/müzik/üç.mid"_s };

QStringList items()
{
    QStringList texts;
    for (int i = 0; i < Form1->ListBox1->Count(); ++i)
        texts << Form1->ListBox1->Item(i);
    return texts;
}

// What a drag over the middle of the play list and a drop there came to.
struct DropOutcome
{
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Finds the widget that a real drop would reach, then sends it the enter event and the drop event
// in turn. When a step is refused, the rest is skipped and the outcome keeps its defaults: not
// accepted, IgnoreAction.
DropOutcome dropOnPlayList(const QList<QUrl>& urls, Qt::DropActions offered)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint inWindow = Form1->ListBox1->mapTo(Form1, Form1->ListBox1->rect().center());
    QWidget* target = Form1->childAt(inWindow);
    // childAt() gives the innermost widget under the point, which need not be the one that takes
    // drops. The search climbs through the parents and stops at the window.
    while (target && !target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    DropOutcome outcome;
    if (!target || !target->acceptDrops())
        return outcome;
    // Events carry positions in the receiving widget's own coordinates, so the point is converted
    // from those of the window.
    const QPointF at = target->mapFrom(Form1, inWindow);

    QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    outcome.enterAccepted = enter.isAccepted();
    // The window system delivers a drop only where the drag was accepted, so a refused enter ends
    // the attempt here.
    if (!outcome.enterAccepted)
        return outcome;
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    outcome.dropAccepted = drop.isAccepted();
    outcome.action = drop.dropAction();
    return outcome;
}

} // namespace

class PlayListDropTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Runs before each test function and each data row. The directory is shared between them,
        // and both opening the files for writing and mkpath() succeed when the entries already
        // exist.
        for (const QString& name : { u"bir.mp3"_s, u"iki şarkı.wav"_s }) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder with a music file's ending, so its name alone cannot tell it from a file.
        QVERIFY(QDir(m_dir.path()).mkpath(u"klasör.mp3"_s));
    }

    void droppedFilesAreAppendedAsTheAddCommandAppendsAPick_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("selectedAfter");
        // The add command selects the item at the count the last status tick recorded.
        QTest::newRow("onto an empty list") << QStringList {} << 0;
        // The three items occupy indexes 0 to 2, so the first appended file lands at 3, and it is
        // that one which gets selected.
        QTest::newRow("onto a list of three") << ThreeTracks << 3;
    }
    void droppedFilesAreAppendedAsTheAddCommandAppendsAPick()
    {
        QFETCH(QStringList, before);
        QFETCH(int, selectedAfter);
        test::PlayerFixture player;
        Form1->show();
        player.addItems(before);
        Form1->ListBox1->SetItemIndex(before.isEmpty() ? -1 : 0);

        const QString first = m_dir.filePath(u"bir.mp3"_s);
        const QString second = m_dir.filePath(u"iki şarkı.wav"_s);
        // The files are dropped in the reverse of alphabetical order, so a list that sorted them
        // would not match the expected one. Moving is offered as well, which makes the choice of
        // copying a real one.
        const DropOutcome outcome
            = dropOnPlayList({ QUrl::fromLocalFile(second), QUrl::fromLocalFile(first) },
                Qt::CopyAction | Qt::MoveAction);
        QVERIFY(outcome.enterAccepted);
        QVERIFY(outcome.dropAccepted);
        // Taken as a copy, so the file manager keeps its files.
        QCOMPARE(outcome.action, Qt::CopyAction);

        const QStringList after = before + QStringList { second, first };
        QTRY_COMPARE(items(), after);
        QCOMPARE(Form1->ListBox1->ItemIndex(), selectedAfter);
        QVERIFY(player.modals.takeErrors().isEmpty());
    }

    void foldersAndWebAddressesInADropAreLeftOut()
    {
        test::PlayerFixture player;
        Form1->show();
        const QString file = m_dir.filePath(u"bir.mp3"_s);
        const DropOutcome outcome = dropOnPlayList(
            { QUrl(u"https://örnek.example/parça.mp3"_s),
                QUrl::fromLocalFile(m_dir.filePath(u"klasör.mp3"_s)), QUrl::fromLocalFile(file) },
            Qt::CopyAction);
        QVERIFY(outcome.dropAccepted);
        // One usable file among the three addresses is enough for the drop to be accepted, and the
        // other two leave no trace in the list.
        QTRY_COMPARE(items(), QStringList { file });
    }

    void aDropWithNoFileIsRefused_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("offered");
        QTest::newRow("a folder and a web address")
            << QStringList { m_dir.path() + u"/klasör.mp3"_s, u"http://example.org/a.mp3"_s }
            << int(Qt::CopyAction);
        // The file exists and its type is fine, so the missing copy action is the one ground for
        // refusing it.
        QTest::newRow("a file offered only to be moved")
            << QStringList { m_dir.path() + u"/bir.mp3"_s } << int(Qt::MoveAction);
    }
    void aDropWithNoFileIsRefused()
    {
        QFETCH(QStringList, urls);
        QFETCH(int, offered);
        test::PlayerFixture player;
        Form1->show();
        QList<QUrl> dropped;
        // Rows hold plain texts: one starting with a slash is a local path, anything else is
        // already a web address.
        for (const QString& url : urls)
            dropped << (url.startsWith(u'/') ? QUrl::fromLocalFile(url) : QUrl(url));
        const DropOutcome outcome = dropOnPlayList(dropped, Qt::DropActions(offered));
        QVERIFY(!outcome.enterAccepted);
        // Gives a late addition time to appear before the list is checked for being empty.
        QTest::qWait(50);
        QVERIFY(items().isEmpty());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(PlayListDropTest)
#include "PlayListDropTest.moc"
