#pragma once

#include <QByteArray>
#include <QString>

#include <gst/gst.h>

namespace platform::gst {

// The bytes the MIDI parser gets for the standard MIDI file `smf`: the file, then an empty
// chunk of a kind the parser skips. The parser hands on every event in running status with
// the byte after it, so a file that ends in such an event would have that byte read from
// beyond its buffer; the chunk gives it one inside.
QByteArray bytesToFeed(const QByteArray& smf);

// Makes `playbin` play the standard MIDI file `smf` from memory: the bytes go through an
// application source (the URI to set is "appsrc://"), the synthesizer plays with
// `soundfont`, and the sound stream carries the MIDI stream's role (platform/MidiStream.h).
void feedMidi(GstElement* playbin, const QByteArray& smf, const QString& soundfont);

} // namespace platform::gst
