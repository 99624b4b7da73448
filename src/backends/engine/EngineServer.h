#pragma once

#include "platform/MediaControl.h"

namespace platform::engine {

// The engine's side of the socket: answers the player's requests one after the other with
// `media` until the player closes its end (or the stream breaks), then returns. Media still
// open then are dropped with `media`'s own rules for a device destroyed without close().
void serveMedia(int socket, MediaControl& media);

} // namespace platform::engine
