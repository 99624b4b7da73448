/*
 * Starts the player as a child process inside a test session and works it through its X windows,
 * returning once the effect of a step shows on the screen. openPlayer() builds on startPlayer()
 * and findPlayerWindow(), and the window id it yields is what the dialog and box helpers take.
 * Waits poll the X server up to a time bound, and a timeout comes back as false.
 */
#include "PlayerLaunch.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace test {

bool startPlayer(QProcess& player, const PlayerSession& session, const QStringList& arguments,
    QProcess::ProcessChannelMode channels)
{
    // Starting from the test's own environment lets settings such as the locale through; the
    // inserts below replace single entries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, session.display());
    environment.insert(u"PULSE_SERVER"_s, session.pulse().serverAddress());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"HOME"_s, session.home());
    environment.insert(u"XDG_CONFIG_HOME"_s, session.homeFile(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, session.homeFile(u"cache"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, session.runtime());
    if (!session.sessionBus().isEmpty())
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, session.sessionBus());
    // QProcess reads these settings when it starts the program, so they have to come before
    // start().
    player.setProcessEnvironment(environment);
    // The help page lies below the directory the program starts in.
    player.setWorkingDirectory(QStringLiteral(EZGIVAR_SOURCE_DIR));
    player.setProcessChannelMode(channels);
    player.start(QStringLiteral(EZGIVAR_BINARY), arguments);
    return player.waitForStarted();
}

bool openPlayer(QProcess& player, const PlayerSession& session, const X11Driver& x, QString& window)
{
    if (!startPlayer(player, session))
        return false;
    // The start-up message is the program's first window.
    if (!QTest::qWaitFor([&] { return x.visibleWindows(playerTitle()).size() == 1; }, 20'000))
        return false;
    x.key(x.visibleWindows(playerTitle()).constFirst(), u"Return"_s);
    // `window` is written only when a match is found, so after a timeout it keeps its old value.
    return QTest::qWaitFor([&] { return findPlayerWindow(x, window); }, 10'000);
}

bool hasEnded(QProcess& program, int boundMs)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(boundMs);
}

bool findPlayerWindow(const X11Driver& x, QString& window)
{
    for (const QString& candidate : x.visibleWindows(playerTitle())) {
        if (x.geometry(candidate).size() == PlayerClientSize) {
            window = candidate;
            return true;
        }
    }
    return false;
}

bool addThroughOpenDialog(const X11Driver& x, const QString& window, const QString& path)
{
    const QString title = QStringLiteral("Open");
    // The button's centre in window coordinates: top-left corner (320, 368) plus 15 each way.
    x.click(window, QPoint(335, 383)); // the add button
    if (!QTest::qWaitFor([&] { return x.visibleWindows(title).size() == 1; }, 10'000))
        return false;
    const QString dialog = x.visibleWindows(title).constFirst();
    x.type(dialog, path);
    x.key(dialog, QStringLiteral("Return"));
    // The dialog's disappearance is all this proves; whether the file reached the list is for the
    // caller to check.
    return QTest::qWaitFor([&] { return x.visibleWindows(title).isEmpty(); }, 10'000);
}

QStringList boxesOver(const X11Driver& x, const QString& window)
{
    QStringList boxes = x.visibleWindows(playerTitle());
    boxes.removeAll(window);
    return boxes;
}

} // namespace test
