#pragma once

namespace platform::gst {

// Why the media layer itself refuses a file, where GStreamer has no reason to give or would
// go on: each has a text of our own (refusalText).
enum class Refusal {
    NotLocal = 1, // it would read something else: a manifest, a playlist, a URL, another file
    TooDeep, // tags or containers nested past any real file's, without end for all we know
    NoSound, // neither sound nor a length of its own: a still picture
    TooLarge, // a MIDI file larger than any real one, to be read into memory whole
    OutOfMemory, // opening it took more memory than there is
    Unexpected, // opening it failed in a way the media layer did not foresee
};

} // namespace platform::gst
