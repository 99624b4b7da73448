#pragma once

#include <gst/gst.h>

namespace platform::gst {

// A new video sink that draws into X11 windows: Xv when the display offers it, plain X
// otherwise. Without a display, one that shows nothing: probing for sinks on the way
// (as the automatic video sink does) crashes in the DirectFB sink.
GstElement* makeVideoSink();

} // namespace platform::gst
