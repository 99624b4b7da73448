#pragma once

#include <QString>

#include <functional>

class QObject;

namespace framework {

// An event handler: it gets the object that raised the event.
using TNotifyEvent = std::function<void(QObject* sender)>;

// The text the default error box shows for an error message: a full stop is appended only
// when the message is not empty and its last character comes after "." in code order, so
// "List index out of bounds (3)" stays as it is.
QString errorBoxText(const QString& message);

// The default error box: the application title as caption, the stop icon, one OK button,
// modal for the whole application. Returns when the user has closed it.
void showErrorBox(const QString& message);

// Runs `handler` for an event that came from the event loop. An error that escapes it ends
// the handler and is shown in the default error box; it never reaches the event loop.
void dispatch(const TNotifyEvent& handler, QObject* sender);

} // namespace framework
