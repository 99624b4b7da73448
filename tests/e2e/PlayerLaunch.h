#pragma once

#include "X11Driver.h"
#include "support/PlayerSession.h"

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

// Starts the real program in `session` as a user would, with `arguments`, from the
// repository root so that it finds its help page. Its standard error goes to the test's
// unless `channels` says otherwise. False when it did not start.
bool startPlayer(QProcess& player, const PlayerSession& session, const QStringList& arguments = {},
    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);

// Starts the real program in `session`, answers its start-up message and finds its main
// window, as every session begins; each step waits a bound. False when a step failed.
bool openPlayer(
    QProcess& player, const PlayerSession& session, const X11Driver& x, QString& window);

// Whether `program` has ended or ends within `boundMs`. A wait that ran the event loop may
// already have seen it end, and QProcess::waitForFinished() is false for a program that has.
bool hasEnded(QProcess& program, int boundMs);

// The visible window titled as the player whose size is the main window's; false while
// there is none.
bool findPlayerWindow(const X11Driver& x, QString& window);

// Adds `path` to the play list of the main window `window` through the open dialog, typed
// as a user types it. False when the dialog did not come, or did not go.
bool addThroughOpenDialog(const X11Driver& x, const QString& window, const QString& path);

// The boxes the player shows over its main window `window`, all captioned as it is.
QStringList boxesOver(const X11Driver& x, const QString& window);

} // namespace test
