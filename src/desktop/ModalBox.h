#pragma once

namespace desktop {

// Whether one of the player's modal boxes is up (a message, an error box, the open dialog,
// the About box). Commands from outside wait or are refused while it is: the box's loop
// is running, and what the user sees in it must not change under them.
bool aModalBoxIsUp();

} // namespace desktop
