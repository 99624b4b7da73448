#pragma once

#include <QByteArray>
#include <QString>

#include <gst/gst.h>

namespace platform::gst {

// The stream-restore id of the MIDI synthesizer stream: the sound server stores the MIDI
// volume under it, and the device volumes read and write that entry.
inline constexpr char MidiSynthStreamId[] = "ezgivar-synth";

// Makes `playbin` play the standard MIDI file `smf` from memory: the bytes go through an
// application source (the URI to set is "appsrc://"), the synthesizer plays with
// `soundfont`, and the sound stream carries the MIDI stream-restore id.
void feedMidi(GstElement* playbin, const QByteArray& smf, const QString& soundfont);

} // namespace platform::gst
