#pragma once

#include <QByteArray>

namespace test {

// Builders for the bytes of MIDI files, written out the way the format lays them down.

// A chunk with a big-endian size, as a standard MIDI file holds them.
QByteArray smfChunk(const char* tag, const QByteArray& body);
// The "MThd" chunk.
QByteArray smfHeader(int format, int tracks, int division);
// A track of `events` (each a delta time and an event, in hex).
QByteArray smfTrack(const char* eventsHex);
// A format-0 file of `quarterNotes` notes at 120 beats per minute and 480 ticks per quarter
// note: 500 ms per note. It sets the tempo, picks a program and plays with running status.
QByteArray tuneOfQuarterNotes(int quarterNotes);

// A chunk with a little-endian size and a pad byte after an odd body, as RIFF holds them.
QByteArray riffChunk(const char* tag, const QByteArray& body);
// A RIFF MIDI form around `smf`, with an INFO list before the data chunk.
QByteArray riffMidiAround(const QByteArray& smf);

} // namespace test
