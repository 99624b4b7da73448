#pragma once

#include "platform/MediaControl.h"

#include <memory>

namespace platform {

// The media layer for main() to install. It costs nothing at start-up: GStreamer and the
// libraries behind it live in the media engine plugin, which its first open() loads (from
// where platform::pluginFolders() says). When the plugin cannot be loaded, every open()
// fails with a text naming what was tried, and a warning says the same once.
std::unique_ptr<MediaControl> createMediaEngineLoader();

} // namespace platform
