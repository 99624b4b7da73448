#pragma once

#include <gst/gst.h>

namespace platform::gst {

// A new video sink that shows nothing and keeps the pictures to the clock, so that a medium
// plays at its own pace: what pictures go into until they are to be shown, and for good
// where there is no display to show them on.
GstElement* makeHiddenVideoSink();

// A new video sink that draws into X11 windows: Xv when the display offers it, plain X
// otherwise; null when neither opens on the display, or there is none. The automatic video
// sink is no choice: its probing crashes in the DirectFB sink without a display, and waits
// a second for the KMS sink with one.
GstElement* makeVideoSink();

} // namespace platform::gst
