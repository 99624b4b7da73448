#pragma once

#include <QString>

class QDBusConnection;
class QDBusMessage;

namespace desktop {

// The error a command call gets while one of the player's modal boxes is up.
inline const QString BusyErrorName = QStringLiteral("org.mpris.MediaPlayer2.ezgivar.Error.Busy");

// Answers `call`, which came over `bus`, before its command runs, so that the caller never
// waits for an error box. While a modal box of the player is up (the start-up message, an
// error box, the About box, the open dialog) it refuses the call with BusyErrorName and
// returns false: the command is dropped, not kept for later, so a flood of calls can never
// stack boxes. Otherwise it sends the empty reply and returns true.
bool answerCommandCall(const QDBusConnection& bus, const QDBusMessage& call);

} // namespace desktop
