/*
 * Assembles MIDI files from the inside out: a body is built first, then wrapped in a chunk whose
 * size is taken from it. The two chunk builders differ in byte order and padding, so they can't
 * stand in for each other.
 */
#include "MidiBytes.h"

#include <QtEndian>

namespace test {

QByteArray smfChunk(const char* tag, const QByteArray& body)
{
    QByteArray chunk(tag, 4);
    chunk.append(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), chunk.data() + 4);
    return chunk + body;
}

QByteArray smfHeader(int format, int tracks, int division)
{
    QByteArray body(6, '\0');
    qToBigEndian<quint16>(quint16(format), body.data());
    qToBigEndian<quint16>(quint16(tracks), body.data() + 2);
    qToBigEndian<quint16>(quint16(division), body.data() + 4);
    return smfChunk("MThd", body);
}

QByteArray smfTrack(const char* eventsHex)
{
    return smfChunk("MTrk", QByteArray::fromHex(eventsHex));
}

QByteArray tuneOfQuarterNotes(int quarterNotes)
{
    // Tempo 500000 us per quarter note, piano, then each note on at once and off after
    // 480 ticks; the second note on of each pair reuses the running status.
    QByteArray events = QByteArray::fromHex("00 ff 51 03 07 a1 20  00 c0 00");
    for (int note = 0; note < quarterNotes; ++note) {
        // The pitch climbs twelve semitones from 3c to 47 and starts over, so it is always two hex
        // digits.
        const QByteArray pitch = QByteArray::number(0x3c + note % 12, 16);
        // 83 60 is a variable-length delta: 3 * 128 + 96 = 480. The velocity 00 turns the second
        // note on into a note off.
        events += QByteArray::fromHex("00 90 " + pitch + " 64  83 60 " + pitch + " 00");
    }
    events += QByteArray::fromHex("00 ff 2f 00");
    return smfHeader(0, 1, 480) + smfChunk("MTrk", events);
}

QByteArray riffChunk(const char* tag, const QByteArray& body)
{
    QByteArray chunk(tag, 4);
    chunk.append(4, '\0');
    qToLittleEndian<quint32>(quint32(body.size()), chunk.data() + 4);
    chunk += body;
    // The pad byte is not counted in the size: a 5-byte body is stored with size 5 and takes 14
    // bytes in all.
    if (body.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

QByteArray riffMidiAround(const QByteArray& smf)
{
    const QByteArray info = QByteArray("INFO") + riffChunk("INAM", QByteArray("Tune", 5));
    const QByteArray form = QByteArray("RMID") + riffChunk("LIST", info) + riffChunk("data", smf);
    return riffChunk("RIFF", form);
}

} // namespace test
