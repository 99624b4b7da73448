#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Whether a message is one of the notices the browser engine prints as it starts: its
// advice to share OpenGL contexts (the plugin makes the share context with the first view),
// the dump of its settings, and the sandbox notice that comes with running as root. None of
// them is a fault.
bool isBrowserEngineNotice(QtMsgType type, const char* category, const QString& message);

// Keeps those notices off the user's terminal from now on; every other message goes where
// it went before, real errors to standard error.
void quietenBrowserEngineNotices();

} // namespace platform
