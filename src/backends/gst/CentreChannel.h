#pragma once

#include <gst/gst.h>

namespace platform::gst {

// Makes the audio sink `audioSink` take a single channel that a file places at the front
// centre as plain mono. The wave parser reads that place from a WAV's extensible header,
// which is how 24- and 32-bit mono WAVs are written, and the sound server would mix a
// centre channel into the left and right speakers at half level: such a file played 6 dB
// below the same tone at 16 bits. Mono goes to both speakers at its own level.
void playCentreChannelAsMono(GstElement* audioSink);

} // namespace platform::gst
