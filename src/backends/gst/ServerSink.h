#pragma once

#include <gst/gst.h>

namespace platform::gst {

// The sound server's audio sink, in a bin whose input answers for itself the converters'
// questions about plain PCM: which of its formats the sink offers, and whether it takes
// one. The sink itself asks the server for its device's formats at each such question, one
// round trip each, and an open asks a dozen while it settles on a format: some 1.5 ms of
// every open. The server's sinks take every PCM format the sink's pads offer; questions
// about coded formats (passthrough) still go to the sink, and a format refused after all
// would fail the stream's connection, which is reported as the sink's error. Null when
// GStreamer has no such sink.
GstElement* makeServerSink();

} // namespace platform::gst
