// What a help page may load: the files of its own folder, however the address is spelled,
// and nothing else.
#include "backends/webengine/HelpFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {

// Checks which addresses a platform::HelpFolder accepts once setFromStartPage has given it a start
// page. initTestCase builds a real directory tree in a temporary folder, since symbolic links can
// only be followed on a real file system; the later tests read that tree and leave it unchanged.
// Qt Test runs each function that has a _data partner once for every row of it. A new HelpFolder
// is made in each run, so no start page carries over between rows.
class HelpFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void allowsOnlyTheFilesOfTheStartPagesFolder_data();
    void allowsOnlyTheFilesOfTheStartPagesFolder();
    void aMissingFolderStillHoldsItsMissingPage();
    void withoutALocalStartPageNothingIsAllowed_data();
    void withoutALocalStartPageNothingIsAllowed();

private:
    // The name is joined as it stands, so a ".." in it survives into the URL. An empty name gives
    // the root itself, which the row for the folder above relies on.
    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(path(relative)); }

    // Removed with its contents when the test object is destroyed; the links go, not what they
    // point to outside.
    QTemporaryDir m_root;
};

// <root>/yardim/{yardim.htm, resim/logo.png, disari -> <root>/gizli, ic -> resim,
// parola -> /etc/passwd}, <root>/gizli/anahtar.txt, <root>/yardim2/yardim.htm.
void HelpFolderTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none runs against a half-built
    // tree.
    QVERIFY(m_root.isValid());
    const QDir root(m_root.path());
    // mkpath creates parents too, so "yardim/resim" also makes "yardim".
    for (const QString& folder : { u"yardim/resim"_s, u"gizli"_s, u"yardim2"_s })
        QVERIFY(root.mkpath(folder));
    for (const QString& file : { u"yardim/yardim.htm"_s, u"yardim/resim/logo.png"_s,
             u"gizli/anahtar.txt"_s, u"yardim2/yardim.htm"_s }) {
        QFile made(path(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(path(u"gizli"_s), path(u"yardim/disari"_s)));
    // A relative target is resolved from the folder holding the link, so yardim/ic leads to
    // yardim/resim and stays inside.
    QVERIFY(QFile::link(u"resim"_s, path(u"yardim/ic"_s)));
    QVERIFY(QFile::link(u"/etc/passwd"_s, path(u"yardim/parola"_s)));
}

void HelpFolderTest::allowsOnlyTheFilesOfTheStartPagesFolder_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("the start page") << url(u"yardim/yardim.htm"_s) << true;
    QTest::newRow("a picture in a folder below") << url(u"yardim/resim/logo.png"_s) << true;
    QTest::newRow("the folder itself") << url(u"yardim"_s) << true;
    // Nothing creates yok.htm: an address is judged by its place, not by whether the file exists.
    QTest::newRow("a missing page of the folder") << url(u"yardim/yok.htm"_s) << true;
    QTest::newRow("a link that stays inside") << url(u"yardim/ic/logo.png"_s) << true;
    // The escapes decode to "üç kuş.htm". They are appended to the URL as text because
    // fromLocalFile would take a percent sign as part of the file name.
    QTest::newRow("Turkish letters and a space, percent-encoded")
        << QUrl(url(u"yardim"_s).toString() + u"/%C3%BC%C3%A7%20ku%C5%9F.htm"_s) << true;

    QTest::newRow("a file elsewhere") << QUrl(u"file:///etc/passwd"_s) << false;
    QTest::newRow("up and out with ..") << url(u"yardim/../gizli/anahtar.txt"_s) << false;
    QTest::newRow("up and out with a percent-encoded ..")
        << QUrl(url(u"yardim"_s).toString() + u"/%2e%2e/gizli/anahtar.txt"_s) << false;
    // As text this path lies below yardim; only following disari shows that it ends in gizli.
    QTest::newRow("through a link to a folder outside")
        << url(u"yardim/disari/anahtar.txt"_s) << false;
    QTest::newRow("a link to a file outside") << url(u"yardim/parola"_s) << false;
    // "yardim2" begins with "yardim", so a plain prefix comparison without a separator would let
    // it in.
    QTest::newRow("a sibling folder sharing the name's beginning")
        << url(u"yardim2/yardim.htm"_s) << false;
    QTest::newRow("the folder above") << url(QString()) << false;
    // The path is that of the start page itself, so the host alone must cause the refusal.
    QTest::newRow("a file URL with a host")
        << QUrl(u"file://baska-makine"_s + path(u"yardim/yardim.htm"_s)) << false;
    QTest::newRow("http") << QUrl(u"http://127.0.0.1:8080/yardim.htm"_s) << false;
    QTest::newRow("https") << QUrl(u"https://example.org/"_s) << false;
    QTest::newRow("ws") << QUrl(u"ws://127.0.0.1:8080/"_s) << false;
    QTest::newRow("wss") << QUrl(u"wss://127.0.0.1:8080/"_s) << false;
    QTest::newRow("ftp") << QUrl(u"ftp://127.0.0.1/yardim.htm"_s) << false;
    QTest::newRow("data") << QUrl(u"data:text/html,<p>merhaba</p>"_s) << false;
    QTest::newRow("a relative address") << QUrl(u"yardim/yardim.htm"_s) << false;
}

void HelpFolderTest::allowsOnlyTheFilesOfTheStartPagesFolder()
{
    QFETCH(QUrl, address);
    QFETCH(bool, allowed);
    platform::HelpFolder folder;
    folder.setFromStartPage(url(u"yardim/yardim.htm"_s));

    QCOMPARE(folder.contains(address), allowed);
}

void HelpFolderTest::aMissingFolderStillHoldsItsMissingPage()
{
    platform::HelpFolder folder;
    // Neither baska nor anything below it exists, so the folder's bounds must hold without
    // resolving a real path. The parent's gizli.txt and the existing page in the other yardim must
    // both stay outside.
    folder.setFromStartPage(url(u"baska/yardim/yardim.htm"_s));

    QVERIFY(folder.contains(url(u"baska/yardim/yardim.htm"_s)));
    QVERIFY(!folder.contains(url(u"baska/gizli.txt"_s)));
    QVERIFY(!folder.contains(url(u"yardim/yardim.htm"_s)));
}

void HelpFolderTest::withoutALocalStartPageNothingIsAllowed_data()
{
    QTest::addColumn<QUrl>("startPage");
    QTest::newRow("never set") << QUrl();
    QTest::newRow("a web page") << QUrl(u"http://127.0.0.1/yardim/yardim.htm"_s);
    QTest::newRow("a relative address") << QUrl(u"yardim/yardim.htm"_s);
}

void HelpFolderTest::withoutALocalStartPageNothingIsAllowed()
{
    QFETCH(QUrl, startPage);
    platform::HelpFolder folder;
    // The empty URL stands for no call at all, so that row tests a newly constructed HelpFolder.
    if (!startPage.isEmpty())
        folder.setFromStartPage(startPage);

    QVERIFY(!folder.isSet());
    QVERIFY(!folder.contains(url(u"yardim/yardim.htm"_s)));
    // An unset folder must not act as an empty prefix or as the root, either of which would match
    // every local path.
    QVERIFY(!folder.contains(QUrl(u"file:///"_s)));
}

} // namespace test

// Runs under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(test::HelpFolderTest)
#include "HelpFolderTest.moc"
