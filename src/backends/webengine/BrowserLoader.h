#pragma once

#include "platform/Browser.h"

#include <memory>

namespace platform {

// Sets up what a browser engine loaded later in the run can no longer set up itself. main()
// calls it before it constructs the QApplication: only when the program runs as root, it
// turns off the engine's sandbox, which refuses to start as root. A
// QTWEBENGINE_DISABLE_SANDBOX the user set is left alone. It loads nothing and starts nothing.
void prepareBrowserEngine();

// The help browser for main() to install. It costs nothing at start-up: its first
// createView() loads the browser engine plugin, and the first view starts the engine. When
// the plugin cannot be loaded (missing, or not a plugin of this build), a warning names what
// was tried and every view is a simple stand-in that shows our own Turkish page saying that
// the help browser could not be started, with the address it was asked for.
// The plugin is looked for where platform::pluginFolders() says.
std::unique_ptr<BrowserFactory> createBrowserFactory();

} // namespace platform
