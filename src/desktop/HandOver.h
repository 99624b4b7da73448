#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

namespace desktop {

// One player takes the files: the player that holds our own name on the session bus takes
// the files of every later launch through its AddFiles method. Not the media-player
// interface's OpenUri, which would also play them.
namespace handover {
inline const QString Name = QStringLiteral("org.example.ezgivar");
inline const QString ObjectPath = QStringLiteral("/org/example/ezgivar");
inline const QString Interface = QStringLiteral("org.example.ezgivar.PlayList");
} // namespace handover

// The launch's side, before any window exists (an application object of Qt Core is
// enough). Connects to the session bus and takes our name when it is free: this process is
// then the player that takes the files of later launches. When another player holds the
// name and `items` is not empty, hands them to it (within a few seconds) and returns true:
// this process has nothing more to do. Without a session bus, or when the running player
// does not answer, returns false and this process is a player of its own.
bool handOverToRunningPlayer(const QStringList& items);

// The session-bus connection the launch made, which holds our name when this process took
// it; not connected without a session bus.
QDBusConnection launchBus();

} // namespace desktop
