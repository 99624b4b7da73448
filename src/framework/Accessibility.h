#pragma once

namespace framework {

// Tells screen readers what our own widgets are: a window of ours is a frame, a window with
// a dialog's border a dialog, both read by their caption; a picture with a click handler
// offers the press action, which runs the handler as a click does. Installed once.
void installAccessibility();

} // namespace framework
