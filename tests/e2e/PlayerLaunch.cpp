#include "PlayerLaunch.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace test {

bool startPlayer(QProcess& player, const PlayerEnvironment& where)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, where.display);
    environment.insert(u"PULSE_SERVER"_s, where.pulseServer);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"HOME"_s, where.home);
    environment.insert(u"XDG_CONFIG_HOME"_s, QDir(where.home).filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, QDir(where.home).filePath(u"cache"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, where.runtime);
    player.setProcessEnvironment(environment);
    // The help page lies below the directory the program starts in.
    player.setWorkingDirectory(QStringLiteral(EZGIVAR_SOURCE_DIR));
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.start(QStringLiteral(EZGIVAR_BINARY), {});
    return player.waitForStarted();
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
    x.click(window, QPoint(335, 383)); // the add button
    if (!QTest::qWaitFor([&] { return x.visibleWindows(title).size() == 1; }, 10'000))
        return false;
    const QString dialog = x.visibleWindows(title).constFirst();
    x.type(dialog, path);
    x.key(dialog, QStringLiteral("Return"));
    return QTest::qWaitFor([&] { return x.visibleWindows(title).isEmpty(); }, 10'000);
}

QStringList boxesOver(const X11Driver& x, const QString& window)
{
    QStringList boxes = x.visibleWindows(playerTitle());
    boxes.removeAll(window);
    return boxes;
}

} // namespace test
