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

// A pipeline, standing at NULL, that plays standard MIDI files from memory: an application
// source, the MIDI parser, a General MIDI synthesizer with `soundfont`, the audio sink; its
// sound stream carries the MIDI stream's role (platform/MidiStream.h). The synthesizer
// loads its sound font when the pipeline first stands at READY and keeps it until the
// pipeline goes down to NULL, so a pipeline kept at READY between media loads it once
// (PipelineKeeper). Null when an element is missing.
GstElement* makeMidiPipeline(const QString& soundfont);

// The standard MIDI file that `pipeline` (made by makeMidiPipeline) plays from its next
// start on; empty forgets the last one, so that no medium's bytes stay with a kept pipeline.
void setMidiToPlay(GstElement* pipeline, const QByteArray& smf);

// Whether the audio sink of `pipeline` (made by makeMidiPipeline) found no device when it
// last looked, from NULL, and plays into nothing: it does not look again while the pipeline
// is kept at READY, so such a pipeline would stay silent after the sound server came back.
bool playsIntoNothing(GstElement* pipeline);

} // namespace platform::gst
