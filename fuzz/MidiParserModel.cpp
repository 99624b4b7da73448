/*
 * Replays how a MIDI parser steps through a buffer, noting reads that leave a track or the buffer.
 * Chunks are taken in order, and each track the header allows for is measured to its end as it is
 * met; after the last chunk the tracks are played from their start. Both passes step with the same
 * event reader, which leaves a track's offset past the next delta time, ready for the event there.
 * Faults gather as flags in one shared result and are never cleared, so both passes add to the
 * same verdict.
 */
#include "MidiParserModel.h"

#include <QtGlobal>

#include <vector>

namespace test {
namespace {

// Playing stops the whole walk on Error; measuring ignores it and goes on from wherever the offset
// was left.
enum class Flow { Ok, Error };

// A track as the parser keeps it. Its offsets are 32-bit and wrap as the parser's do.
struct Track
{
    qsizetype start = 0; // where its bytes begin in the buffer
    quint32 size = 0;
    quint32 offset = 0;
    // Starting at 0xff, a track whose first event has no status byte is taken as a meta event, and
    // that first byte is skipped as if it were the status.
    quint8 runningStatus = 0xff;
    bool ended = false;
};

class Walker
{
public:
    explicit Walker(QByteArrayView buffer)
        : m_buffer(buffer)
    { }

    ParserWalk walk();

private:
    quint8 read(const Track& track, quint64 at);
    void readPassedOn(const Track& track, quint64 at);
    quint32 readVarLen(const Track& track, quint32 at, quint32 size, quint32& value);
    void moveToNextEvent(Track& track);
    void restart(Track& track);
    Flow metaEvent(Track& track);
    Flow systemExclusive(Track& track);
    Flow nextEvent(Track& track, bool playing);
    void measure(Track& track);
    void play(std::vector<Track>& tracks);
    // An event read without error moves the offset on by at least one byte, so a pass that needs
    // more steps than this is stuck. A buffer of 100 bytes allows 264 steps.
    quint64 stepLimit() const { return quint64(m_buffer.size()) * 2 + 64; }

    QByteArrayView m_buffer;
    ParserWalk m_walk;
};

// `at` counts from the track's start. A byte past the track but inside the buffer is still
// returned, so the walk carries on with whatever follows the track; past the buffer the result is
// 0, and the flag ends the loop of either pass.
quint8 Walker::read(const Track& track, quint64 at)
{
    const quint64 absolute = quint64(track.start) + at;
    if (absolute >= quint64(m_buffer.size())) {
        m_walk.readOutsideBuffer = true;
        return 0;
    }
    if (at >= track.size)
        m_walk.readOutsideTrack = true;
    return quint8(m_buffer[qsizetype(absolute)]);
}

void Walker::readPassedOn(const Track& track, quint64 at)
{
    if (quint64(track.start) + at >= quint64(m_buffer.size()))
        m_walk.readOutsideBuffer = true;
}

// The parser's variable-length quantity: up to four bytes, read whether or not they lie
// inside `size`, which it only tests for zero. Returns how many it took, 0 for none.
quint32 Walker::readVarLen(const Track& track, quint32 at, quint32 size, quint32& value)
{
    value = 0;
    // Seven bits a byte, highest first: 0x81 0x48 gives 1 * 128 + 72 = 200 and takes two bytes.
    // Four bytes that all have the top bit set count as none taken.
    for (quint32 i = 0; i < 4; ++i) {
        if (size == 0)
            return 0;
        const quint8 byte = read(track, quint64(at) + i);
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return i + 1;
    }
    return 0;
}

void Walker::moveToNextEvent(Track& track)
{
    // Tested only before the delta time: if that takes the track's last bytes, the track is not
    // ended and the next status is read just past it.
    if (track.offset >= track.size) {
        track.ended = true;
        return;
    }
    quint32 delta = 0;
    const quint32 taken = readVarLen(track, track.offset, track.size - track.offset, delta);
    if (taken == 0) {
        // A delta time that cannot be read ends the track quietly; it is not an error in either
        // pass.
        track.ended = true;
        return;
    }
    track.offset += taken;
}

void Walker::restart(Track& track)
{
    track.offset = 0;
    track.runningStatus = 0xff;
    track.ended = false;
    moveToNextEvent(track);
}

Flow Walker::metaEvent(Track& track)
{
    track.offset += 1;
    const quint32 size = track.size - track.offset;
    if (size < 1)
        return Flow::Error;
    const quint8 type = read(track, track.offset);
    quint32 length = 0;
    const quint32 taken = readVarLen(track, track.offset + 1, size - 1, length);
    if (taken == 0)
        return Flow::Error;
    // The subtraction may wrap, as the length can be read past the track. With size 2 and a length
    // of 0x81 0x00, taken is 2 and 2 - 3 becomes 4294967295, so the length of 128 passes and the
    // offset leaves the track.
    if (size - (taken + 1) < length)
        return Flow::Error;
    // A tempo is read as three bytes whatever its length says.
    if (type == 0x51) {
        for (quint32 i = 0; i < 3; ++i)
            read(track, quint64(track.offset) + 1 + taken + i);
    }
    track.offset += taken + length + 1;
    return Flow::Ok;
}

Flow Walker::systemExclusive(Track& track)
{
    track.offset += 1;
    const quint32 size = track.size - track.offset;
    quint32 length = 0;
    const quint32 taken = readVarLen(track, track.offset, size, length);
    if (taken == 0 || size - taken < length)
        return Flow::Error;
    track.offset += taken + length;
    return Flow::Ok;
}

// One event and the delta time after it. Only playing hands channel events' data on, so
// only then are their data bytes read.
Flow Walker::nextEvent(Track& track, bool playing)
{
    const quint8 status = read(track, track.offset);
    quint8 event = status;
    if ((status & 0x80) == 0)
        event = (track.runningStatus & 0x80) != 0 ? track.runningStatus : 0;

    Flow flow = Flow::Ok;
    quint32 dataBytes = 0;
    switch (event & 0xf0) {
    case 0xf0:
        if (event == 0xff)
            flow = metaEvent(track);
        else if (event == 0xf0 || event == 0xf7)
            flow = systemExclusive(track);
        else
            return Flow::Error;
        break;
    case 0xc0:
    case 0xd0:
        dataBytes = 1;
        break;
    case 0x80:
    case 0x90:
    case 0xa0:
    case 0xb0:
    case 0xe0:
        dataBytes = 2;
        break;
    default:
        return Flow::Error;
    }
    // When measuring, a channel event cut short by the track's end merely moves the offset beyond
    // it and the track ends. Playing reads the data bytes, so it flags the same event.
    if (dataBytes > 0) {
        if ((status & 0x80) != 0) {
            if (playing) {
                for (quint32 i = 1; i <= dataBytes; ++i)
                    read(track, quint64(track.offset) + i);
            }
            track.offset += dataBytes + 1;
        } else {
            if (playing) {
                for (quint32 i = 0; i < dataBytes; ++i)
                    read(track, quint64(track.offset) + i);
                // Without a status byte the data begins at the offset itself: for a two-byte event
                // at 10, bytes 10 and 11 are its data and 12 is the one passed on.
                readPassedOn(track, quint64(track.offset) + dataBytes);
            }
            track.offset += dataBytes;
        }
    }
    if (flow == Flow::Ok) {
        // System exclusive events (0xf0, 0xf7) become the running status too, while a meta event
        // leaves the earlier one in place.
        if (event < 0xf8)
            track.runningStatus = event;
        moveToNextEvent(track);
    }
    return flow;
}

// The measuring pass runs until the track ends and takes no notice of errors: an event it
// cannot read, it reads again.
void Walker::measure(Track& track)
{
    restart(track);
    quint64 steps = 0;
    while (!track.ended && !m_walk.readOutsideBuffer) {
        if (++steps > stepLimit()) {
            m_walk.spins = true;
            return;
        }
        nextEvent(track, false);
    }
}

void Walker::play(std::vector<Track>& tracks)
{
    // Tracks share no state, so playing them one after another finds the same reads as
    // interleaving them by time would. Each needs the restart, since measuring left it at its end.
    for (Track& track : tracks) {
        restart(track);
        quint64 steps = 0;
        while (!track.ended && !m_walk.readOutsideBuffer) {
            if (++steps > stepLimit()) {
                m_walk.spins = true;
                return;
            }
            if (nextEvent(track, true) == Flow::Error) {
                m_walk.fails = true;
                return;
            }
        }
    }
}

ParserWalk Walker::walk()
{
    const auto byteAt = [this](quint64 at) { return quint8(m_buffer[qsizetype(at)]); };
    const auto bigEndian32 = [&byteAt](quint64 at) {
        return quint32(byteAt(at)) << 24 | quint32(byteAt(at + 1)) << 16
            | quint32(byteAt(at + 2)) << 8 | byteAt(at + 3);
    };

    std::vector<Track> tracks;
    // Stays 0 until a header is read, so a track chunk before it is skipped like an unknown one,
    // as are tracks beyond the count.
    quint32 trackCount = 0;
    quint32 division = 0;
    quint32 offset = 0;
    quint32 left = quint32(m_buffer.size());
    while (left > 0) {
        if (left < 8) {
            m_walk.fails = true;
            return m_walk;
        }
        // `offset` and `left` add up to the buffer's size, so with at least 8 left the tag and
        // length lie inside it.
        const quint32 length = bigEndian32(quint64(offset) + 4);
        if (left < length + 8) {
            m_walk.fails = true;
            return m_walk;
        }
        const QByteArrayView tag = m_buffer.sliced(offset, 4);
        Track chunk { qsizetype(offset) + 8, length };
        // The fields are read through the chunk, so a header shorter than six bytes is flagged as
        // read outside its track.
        if (tag == "MThd") {
            const quint32 format = quint32(read(chunk, 0)) << 8 | read(chunk, 1);
            trackCount = quint32(read(chunk, 2)) << 8 | read(chunk, 3);
            division = quint32(read(chunk, 4)) << 8 | read(chunk, 5);
            if (format > 1 || (format == 0 && trackCount > 1) || (division & 0x8000) != 0) {
                m_walk.fails = true;
                return m_walk;
            }
        } else if (tag == "MTrk" && tracks.size() < trackCount) {
            measure(chunk);
            tracks.push_back(chunk);
            if (m_walk.readOutsideBuffer || m_walk.spins)
                return m_walk;
        }
        const quint32 taken = length + 8;
        // A length of 0xfffffff8 plus 8 wraps to 0 and passes the size test above; without this
        // stop the loop would stay on the same chunk for ever.
        if (taken == 0) {
            m_walk.fails = true;
            return m_walk;
        }
        offset += taken;
        left -= taken;
    }
    // Positions are scaled by the division.
    if (division == 0 && !tracks.empty())
        m_walk.endless = true;
    play(tracks);
    return m_walk;
}

} // namespace

ParserWalk walkMidiParser(QByteArrayView buffer)
{
    return Walker(buffer).walk();
}

} // namespace test
