// A whole session of the real program (add, play, help, About, exit) stores nothing in the
// user's home outside its cache folder, and leaves the terminal quiet.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/MediaFiles.h"
#include "support/PlayerSession.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The centre of a speed button whose top-left corner is `corner`.
QPoint button(int left, int top)
{
    return { left + 15, top + 15 };
}

// Every file and folder below `home` with its size and time of change, outside the cache
// folder the player is given (`cache`, relative to the home).
QStringList contentsOf(const QString& home, const QString& cache)
{
    QStringList entries;
    const QDir root(home);
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString path = root.relativeFilePath(it.filePath());
        if (path == cache || path.startsWith(cache + u'/'))
            continue;
        const QFileInfo info = it.fileInfo();
        entries << u"%1 %2 bytes, changed %3"_s.arg(path)
                       .arg(info.isDir() ? 0 : info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

} // namespace

class NothingStoredSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
        QVERIFY(test::writeToneWave(m_session.homeFile(u"ton.wav"_s), 20'000));
        // A desktop's home holds the sound server's cookie already; where there is none,
        // every client of the sound server writes one.
        QVERIFY(QDir(m_session.home()).mkpath(u"config/pulse"_s));
        QFile cookie(m_session.homeFile(u"config/pulse/cookie"_s));
        QVERIFY(cookie.open(QIODevice::WriteOnly) && cookie.write(QByteArray(256, 'c')) == 256);
    }

    void aWholeSessionLeavesTheHomeAsItWas()
    {
        // What startPlayer gives the player as its cache folder.
        const QString cache = u"cache"_s;
        const QStringList before = contentsOf(m_session.home(), cache);
        QTest::qWait(20); // a file written later has a later time of change

        QProcess player;
        QVERIFY(test::startPlayer(player, m_session, {}, QProcess::SeparateChannels));
        test::X11Driver x(m_session.display());
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(test::playerTitle()).size(), 1, 20'000);
        x.key(x.visibleWindows(test::playerTitle()).constFirst(), u"Return"_s);
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(test::findPlayerWindow(x, window), 10'000);

        QVERIFY(test::addThroughOpenDialog(x, window, m_session.homeFile(u"ton.wav"_s)));
        // The dialog, kept for the run, holds what it remembers; Qt's settings point into
        // the run's own folder, where the dialog writes them as it goes at exit, never the
        // home's configuration.
        const QStringList runFolders
            = QDir(m_session.runtime()).entryList({ u"ezgivar-*"_s }, QDir::Dirs);
        QCOMPARE(runFolders.size(), 1);
        for (const QString& settings : { u"config/QtProject.conf"_s, u".config/QtProject.conf"_s })
            QVERIFY2(!QFile::exists(m_session.homeFile(settings)), qPrintable(settings));
        QTest::qWait(800); // the status tick enables the play button
        x.click(window, button(8, 104));
        QTRY_VERIFY_WITH_TIMEOUT(m_session.playsIntoTheSink(), 10'000);

        x.click(window, button(168, 104));
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(u"Yardım"_s).size(), 1, 30'000);
        const QString help = x.visibleWindows(u"Yardım"_s).constFirst();
        // Long enough for the engine to start, load the page and settle its profile.
        QTest::qWait(3000);
        x.move(help, QPoint(0, 620));

        x.click(window, button(200, 104));
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(u"Hakkımızda"_s).size(), 1, 10'000);
        x.key(x.visibleWindows(u"Hakkımızda"_s).constFirst(), u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(x.visibleWindows(u"Hakkımızda"_s).isEmpty(), 10'000);

        x.click(window, button(232, 104));
        QVERIFY(test::hasEnded(player, 15'000));
        QCOMPARE(player.exitCode(), 0);

        const QString errors = QString::fromLocal8Bit(player.readAllStandardError());
        if (!errors.isEmpty())
            qInfo("the player's standard error:\n%s", qPrintable(errors));
        const QStringList after = contentsOf(m_session.home(), cache);
        QStringList changes;
        for (const QString& entry : after)
            if (!before.contains(entry))
                changes << u"now: "_s + entry;
        for (const QString& entry : before)
            if (!after.contains(entry))
                changes << u"was: "_s + entry;
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join(u'\n')));
        // What Qt's dialogs remembered went with the run.
        QCOMPARE(QDir(m_session.runtime()).entryList({ u"ezgivar-*"_s }, QDir::AllEntries),
            QStringList {});
        // The browser engine's start-up notices stay off the terminal.
        for (const QString& notice : { u"initialized from a plugin"_s, u"Sandboxing disabled"_s,
                 u"qt.webenginecontext"_s, u"Init Parameters"_s })
            QVERIFY2(!errors.contains(notice), qPrintable(notice));
    }

private:
    test::PlayerSession m_session;
};

QTEST_GUILESS_MAIN(NothingStoredSessionTest)
#include "NothingStoredSessionTest.moc"
