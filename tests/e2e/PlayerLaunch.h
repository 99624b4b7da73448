#pragma once

#include "X11Driver.h"

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace test {

// The caption of the player's main window and of its message and error boxes.
inline QString playerTitle()
{
    return QStringLiteral("Ezgivar");
}

// The main window's client area; message boxes have other sizes.
inline constexpr QSize PlayerClientSize(618, 443);

// Where the player runs: the test's own X server and sound server, and a home and a runtime
// folder of the test's own.
struct PlayerEnvironment
{
    QString display;
    QString pulseServer;
    QString home;
    QString runtime;
};

// Starts the real program as a user would, from the repository root so that it finds its
// help page. False when it did not start.
bool startPlayer(QProcess& player, const PlayerEnvironment& where);

// The visible window titled as the player whose size is the main window's; false while
// there is none.
bool findPlayerWindow(const X11Driver& x, QString& window);

// Adds `path` to the play list of the main window `window` through the open dialog, typed
// as a user types it. False when the dialog did not come, or did not go.
bool addThroughOpenDialog(const X11Driver& x, const QString& window, const QString& path);

// The boxes the player shows over its main window `window`, all captioned as it is.
QStringList boxesOver(const X11Driver& x, const QString& window);

} // namespace test
