#pragma once

#include <gst/gst.h>

namespace platform::gst {

// The sound server's audio sink, in a bin whose input answers for itself whether the sink
// takes a plain PCM format of its own, and asks the sink about any other. Before its stream
// is up, the sink answers that question by making a probe stream on the server and dropping
// it again, and the converters in front of it ask a dozen times while a file's open settles
// on a format: some 1.5 ms of every open. The server takes every PCM format the sink's pads
// offer; one it refused after all would fail the stream's connection, which is reported as
// the sink's error. Null when GStreamer has no such sink.
GstElement* makeServerSink();

} // namespace platform::gst
