// The program's arguments as the player takes them: each FILE, a path or a file: URI,
// appended in its order as the add command appends a pick, and whatever is not a local
// regular file left out with one error box naming it. The arguments are read as main()
// reads them and handed to the player window as start-up hands them.
#include "PlayerFixture.h"

#include "app/CommandLine.h"
#include "desktop/FileInbox.h"
#include "desktop/OutsideItems.h"
#include "forms/Unit1.h"
#include "framework/ListBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Follows command-line arguments into the player's list box and checks what arrives there and what
// the error box names. In the table test a row passes through app::parseCommandLine and
// desktop::absoluteItem into a desktop::FileInbox, whose callback gives each batch to
// desktop::appendOutsideItems. take() hands the inbox its files and open() lets it deliver; the
// tests then wait for the result with QTRY_COMPARE. items() reads the list from top to bottom, so
// order counts in each comparison, and it needs a living PlayerFixture behind Form1. The files
// come from one temporary folder filled in initTestCase.
QStringList items()
{
    QStringList texts;
    for (int i = 0; i < Form1->ListBox1->Count(); ++i)
        texts << Form1->ListBox1->Item(i);
    return texts;
}

} // namespace

class CommandLineFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Empty files are enough, because the tests look at what is listed and play nothing.
        for (const QString& name :
            { u"bir.mp3"_s, u"iki.wav"_s, u"üç.mid"_s, u"şarkı sözü ğ.mp3"_s }) {
            QFile file(m_dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // A folder with a music file's ending, so the name alone cannot decide what is accepted.
        QVERIFY(QDir(m_dir.path()).mkpath(u"klasör.mp3"_s));
        // Opening a FIFO for reading normally blocks until a writer appears, so it has to be told
        // apart from a regular file without that. mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(u"boru.mp3"_s)).constData(), 0600), 0);
    }

    void filesAreAppendedInOrderAndTheRestNamedInOneBox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("skipped");
        const QString dir = m_dir.path() + u'/';
        QTest::newRow("no arguments") << QStringList {} << QStringList {} << QStringList {};
        QTest::newRow("one path") << QStringList { dir + u"bir.mp3"_s }
                                  << QStringList { dir + u"bir.mp3"_s } << QStringList {};
        QTest::newRow("three paths keep their order")
            << QStringList { dir + u"üç.mid"_s, dir + u"bir.mp3"_s, dir + u"iki.wav"_s }
            << QStringList { dir + u"üç.mid"_s, dir + u"bir.mp3"_s, dir + u"iki.wav"_s }
            << QStringList {};
        // The folder is the one the test passes to absoluteItem, not the working directory of the
        // test process.
        QTest::newRow("a relative path is taken in the folder the launch ran in")
            << QStringList { u"iki.wav"_s } << QStringList { dir + u"iki.wav"_s } << QStringList {};
        const QString encoded
            = QUrl::fromLocalFile(dir + u"şarkı sözü ğ.mp3"_s).toString(QUrl::FullyEncoded);
        // Guards the next row: if the URL kept its spaces or letters unencoded, the row would pass
        // without testing any decoding. "ş" is C5 9F in UTF-8.
        QVERIFY(encoded.contains(u"%20"_s) && encoded.contains(u"%C5%9F"_s));
        QTest::newRow("a file URI with %20 and Turkish letters, percent-decoded")
            << QStringList { encoded } << QStringList { dir + u"şarkı sözü ğ.mp3"_s }
            << QStringList {};
        QTest::newRow("a file URI naming localhost")
            << QStringList { u"file://localhost"_s + dir + u"bir.mp3"_s }
            << QStringList { dir + u"bir.mp3"_s } << QStringList {};
        // The same list serves as arguments and as expected names, so the box must show each item
        // exactly as it was given, URIs included.
        const QStringList bad { dir + u"klasör.mp3"_s, dir + u"boru.mp3"_s, dir + u"yok.mp3"_s,
            u"http://example.org/parça.mp3"_s, u"/dev/zero"_s, u"file://başka-makine/parça.mp3"_s };
        QTest::newRow("a folder, a FIFO, a missing file, other schemes and hosts, a device")
            << bad << QStringList {} << bad;
        QTest::newRow("the files among others still go in, in their order")
            << QStringList { dir + u"klasör.mp3"_s, dir + u"bir.mp3"_s,
                   u"http://example.org/a.mp3"_s, dir + u"iki.wav"_s }
            << QStringList { dir + u"bir.mp3"_s, dir + u"iki.wav"_s }
            << QStringList { dir + u"klasör.mp3"_s, u"http://example.org/a.mp3"_s };
        // The "--" ends the options, so "--help" becomes an item and the action stays Run. It is
        // then made absolute, and as no such file exists, the box names it with the folder in
        // front.
        QTest::newRow("after -- a name that looks like an option is a file")
            << QStringList { u"--"_s, u"--help"_s } << QStringList {}
            << QStringList { dir + u"--help"_s };
    }
    void filesAreAppendedInOrderAndTheRestNamedInOneBox()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, skipped);
        // The program name goes first because the parser takes a full argument list, as main()
        // receives it.
        const app::CommandLine line
            = app::parseCommandLine(QStringList { u"ezgivar"_s } + arguments);
        QCOMPARE(line.action, app::CommandLine::Action::Run);

        test::PlayerFixture player;
        // Start-up has counted the empty list, as the ticks under the start-up message do.
        player.statusTick();
        desktop::FileInbox inbox(
            [](const QStringList& batch) { desktop::appendOutsideItems(*Form1, batch); });
        QStringList handed;
        // Done before the inbox sees the items, because a relative name means something only
        // together with the launch folder.
        for (const QString& item : line.items)
            handed << desktop::absoluteItem(item, m_dir.path());
        // Without arguments the inbox is opened with nothing taken.
        if (!handed.isEmpty())
            inbox.take(handed);
        // Forgets boxes seen during set-up, so the checks below count only those that the delivery
        // brings. It has to come before open().
        player.modals.seen.clear();
        inbox.open();

        QTRY_COMPARE(items(), listed);
        // Appended as a pick is: the first of them is selected.
        QCOMPARE(Form1->ListBox1->ItemIndex(), listed.isEmpty() ? -1 : 0);
        // A box would have come within the same delivery as the items.
        if (skipped.isEmpty()) {
            QCOMPARE(player.modals.seen, QStringList {});
            return;
        }
        // One box for the whole batch, however many items were left out.
        QTRY_COMPARE(player.modals.seen.size(), 1);
        const QString box = player.modals.seen.constFirst();
        QVERIFY2(box.startsWith(u"ErrorBox: Şunlar çalma listesine eklenmedi:"_s), qPrintable(box));
        // The line breaks on both sides require each item to have a line to itself, so a name that
        // is merely part of a longer one does not count.
        for (const QString& item : skipped)
            QVERIFY2(box.contains(u'\n' + item + u'\n'), qPrintable(item));
    }

    void namesInTheBoxAreShownAsTheyAre()
    {
        // The box tells plain text from markup by its first line.
        const QString text
            = desktop::skippedItemsText({ u"<b>kalın</b>"_s, u"<img src=\"/etc/passwd\">"_s });
        QVERIFY(!Qt::mightBeRichText(text));
        // Both names end in ">", so a closing full stop shows that the box's own words follow the
        // last of them.
        QVERIFY(text.endsWith(u'.'));
    }

    void filesThatComeWhileABoxIsUpWaitUntilItCloses()
    {
        test::PlayerFixture player;
        player.statusTick();
        desktop::FileInbox inbox(
            [](const QStringList& batch) { desktop::appendOutsideItems(*Form1, batch); });
        // Opened before anything is taken, so that only the box on screen can hold the files back.
        inbox.open();
        bool handedWhileUp = false;
        // A placeholder that no listing gives, so the later comparison with an empty list passes
        // only if items() was really read while the box was up.
        QStringList listedWhileUp { u"-"_s };
        player.modals.answer = [&](QWidget* box) {
            // Only the first box is handled; a later one is declined, so the files are handed over
            // once.
            if (handedWhileUp)
                return false;
            handedWhileUp = true;
            inbox.take({ m_dir.filePath(u"bir.mp3"_s), m_dir.filePath(u"iki.wav"_s) });
            // Several retries pass while the box stays up.
            QTest::qWait(400);
            // Read before the box is closed; afterwards the files may arrive at any moment.
            listedWhileUp = items();
            box->close();
            return true;
        };
        // Returns only after the handler has run and closed the box, which is why the flag can be
        // checked on the next line without waiting.
        Form1->SpeedButton9Click(nullptr); // the About box
        QVERIFY(handedWhileUp);
        QCOMPARE(listedWhileUp, QStringList {});
        // The held files must arrive by themselves, in their order, with no second take() or
        // open().
        QTRY_COMPARE(
            items(), QStringList({ m_dir.filePath(u"bir.mp3"_s), m_dir.filePath(u"iki.wav"_s) }));
    }

private:
    // Shared by all tests and removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(CommandLineFilesTest)
#include "CommandLineFilesTest.moc"
