#pragma once

namespace platform {

// Gives the application the OpenGL context that the engine's views share, the first time
// it is called. Qt makes one at start-up only when asked before the application object
// exists, which would load the OpenGL stack into every run of the player; the engine needs
// it only once a help view is made.
void provideShareContext();

} // namespace platform
