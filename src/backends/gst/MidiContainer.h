#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace platform::gst {

// How a file carries MIDI, told by its first bytes.
enum class MidiContainer {
    None, // not a MIDI file
    StandardMidiFile, // "MThd" chunk first
    RiffMidi, // a RIFF "RMID" form whose "data" chunk holds a standard MIDI file
};

MidiContainer midiContainerOf(QByteArrayView head);

// The largest MIDI file the layer reads: real ones stay below a megabyte, the largest
// collections' files below a few. Anything above is refused before it is read.
inline constexpr qint64 maxMidiFileBytes = qint64(64) << 20;

// What keeps a MIDI file from being handed to the MIDI parser. The parser trusts every
// size and every event of a file: one that runs past its end makes it spin or read out of
// bounds, so nothing but a file without a fault may reach it.
enum class MidiFault {
    None,
    ChunkOverrun, // a chunk, or the RIFF form, claims more bytes than there are
    BadHeader, // no "MThd" chunk of at least 6 bytes first
    UnsupportedLayout, // format 2, time-code division, zero division, or several tracks in format 0
    NoTrack, // no "MTrk" chunk at all
    BadEvent, // an event or delta time runs past its track, or its status byte is not one
    NoDataChunk, // a RIFF MIDI form without a "data" chunk
};

// Checks a standard MIDI file: the header, that its chunks fill it exactly, and that every
// track is a sequence of complete events.
MidiFault checkStandardMidiFile(QByteArrayView smf);

struct UnwrappedMidi
{
    MidiFault fault = MidiFault::None;
    QByteArray smf; // the standard MIDI file to play; empty when there is a fault
};

// The standard MIDI file inside `file`, checked. A RIFF MIDI form gives its "data" chunk
// whatever chunks stand before it; a standard MIDI file gives itself.
UnwrappedMidi unwrapMidi(QByteArrayView file);

} // namespace platform::gst
