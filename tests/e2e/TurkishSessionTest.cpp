// The real program on a Turkish desktop: Qt's own open dialog comes up in Turkish, while the
// program's own start-up message is the same as everywhere.
#include "PlayerLaunch.h"
#include "X11Driver.h"
#include "support/PlayerSession.h"
#include "support/TurkishLocale.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TurkishSessionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The player inherits the locale from the test's environment.
        QVERIFY2(m_turkish.isReady(), qPrintable(m_turkish.failure()));
        QVERIFY2(m_session.failure().isEmpty(), qPrintable(m_session.failure()));
    }

    void theOpenDialogIsTurkish()
    {
        QProcess player;
        test::X11Driver x(m_session.display());
        QString window;
        QVERIFY(test::openPlayer(player, m_session, x, window));

        x.click(window, QPoint(335, 383)); // the add button
        QTRY_COMPARE_WITH_TIMEOUT(x.visibleWindows(u"Aç"_s).size(), 1, 10'000);
        QVERIFY(x.visibleWindows(u"Open"_s).isEmpty());
        x.key(x.visibleWindows(u"Aç"_s).constFirst(), u"Escape"_s);
        QTRY_VERIFY_WITH_TIMEOUT(x.visibleWindows(u"Aç"_s).isEmpty(), 10'000);

        x.click(window, QPoint(247, 119)); // the exit button
        QVERIFY(test::hasEnded(player, 15'000));
        QCOMPARE(player.exitCode(), 0);
    }

private:
    test::TurkishLocale m_turkish;
    test::PlayerSession m_session;
};

QTEST_GUILESS_MAIN(TurkishSessionTest)
#include "TurkishSessionTest.moc"
