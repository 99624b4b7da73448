#include "MidiContainer.h"

namespace platform::gst {
namespace {
quint8 byteAt(QByteArrayView bytes, qsizetype at)
{
    return static_cast<quint8>(bytes[at]);
}

quint32 bigEndian16(QByteArrayView bytes, qsizetype at)
{
    return quint32(byteAt(bytes, at)) << 8 | byteAt(bytes, at + 1);
}

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return bigEndian16(bytes, at) << 16 | bigEndian16(bytes, at + 2);
}

quint32 littleEndian32(QByteArrayView bytes, qsizetype at)
{
    return quint32(byteAt(bytes, at)) | quint32(byteAt(bytes, at + 1)) << 8
        | quint32(byteAt(bytes, at + 2)) << 16 | quint32(byteAt(bytes, at + 3)) << 24;
}

bool hasTag(QByteArrayView bytes, qsizetype at, const char (&tag)[5])
{
    return bytes.size() - at >= 4 && bytes.sliced(at, 4) == QByteArrayView(tag, 4);
}

// A variable-length quantity of at most four bytes that ends inside `track`.
bool readVarLen(QByteArrayView track, qsizetype& at, quint32& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= track.size())
            return false;
        const quint8 byte = byteAt(track, at++);
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

int channelDataBytes(quint8 status)
{
    return (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
}

// The parser reads every track from its first byte to its last as events, End of Track
// included, and keeps the running status across meta events but not across system
// exclusive ones; a track passes when that reading stays inside it.
bool isWellFormedTrack(QByteArrayView track)
{
    qsizetype at = 0;
    quint8 running = 0;
    while (at < track.size()) {
        quint32 delta = 0;
        if (!readVarLen(track, at, delta) || at >= track.size())
            return false;
        const quint8 status = byteAt(track, at);
        if (status < 0x80) {
            if (running == 0 || track.size() - at < channelDataBytes(running))
                return false;
            at += channelDataBytes(running);
            continue;
        }
        ++at;
        if (status < 0xf0) {
            running = status;
            if (track.size() - at < channelDataBytes(status))
                return false;
            at += channelDataBytes(status);
        } else if (status == 0xff || status == 0xf0 || status == 0xf7) {
            quint8 metaType = 0;
            if (status == 0xff) {
                if (at >= track.size())
                    return false;
                metaType = byteAt(track, at++);
            } else {
                running = 0;
            }
            quint32 length = 0;
            if (!readVarLen(track, at, length) || length > quint64(track.size() - at))
                return false;
            // The parser reads a tempo's three bytes whatever length the event gives.
            if (status == 0xff && metaType == 0x51 && length != 3)
                return false;
            at += length;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

MidiContainer midiContainerOf(QByteArrayView head)
{
    if (hasTag(head, 0, "MThd"))
        return MidiContainer::StandardMidiFile;
    if (hasTag(head, 0, "RIFF") && hasTag(head, 8, "RMID"))
        return MidiContainer::RiffMidi;
    return MidiContainer::None;
}

MidiFault checkStandardMidiFile(QByteArrayView smf)
{
    if (smf.size() < 8 || !hasTag(smf, 0, "MThd"))
        return MidiFault::BadHeader;
    const quint32 headerLength = bigEndian32(smf, 4);
    if (headerLength < 6)
        return MidiFault::BadHeader;
    if (headerLength > quint64(smf.size() - 8))
        return MidiFault::ChunkOverrun;
    const quint32 format = bigEndian16(smf, 8);
    const quint32 tracks = bigEndian16(smf, 10);
    const quint32 division = bigEndian16(smf, 12);
    if (format > 1 || (format == 0 && tracks > 1) || division == 0 || (division & 0x8000))
        return MidiFault::UnsupportedLayout;

    int trackChunks = 0;
    qsizetype at = 8 + qsizetype(headerLength);
    while (at < smf.size()) {
        if (smf.size() - at < 8)
            return MidiFault::ChunkOverrun;
        const quint32 length = bigEndian32(smf, at + 4);
        if (length > quint64(smf.size() - at - 8))
            return MidiFault::ChunkOverrun;
        // A second header would replace the first one's division unchecked.
        if (hasTag(smf, at, "MThd"))
            return MidiFault::BadHeader;
        if (hasTag(smf, at, "MTrk")) {
            ++trackChunks;
            if (!isWellFormedTrack(smf.sliced(at + 8, length)))
                return MidiFault::BadEvent;
        }
        at += 8 + qsizetype(length);
    }
    return trackChunks == 0 ? MidiFault::NoTrack : MidiFault::None;
}

UnwrappedMidi unwrapMidi(QByteArrayView file)
{
    QByteArrayView smf;
    switch (midiContainerOf(file)) {
    case MidiContainer::None:
        return { MidiFault::BadHeader, {} };
    case MidiContainer::StandardMidiFile:
        smf = file;
        break;
    case MidiContainer::RiffMidi: {
        const quint32 formLength = littleEndian32(file, 4);
        if (formLength < 4 || formLength > quint64(file.size() - 8))
            return { MidiFault::ChunkOverrun, {} };
        const qsizetype end = 8 + qsizetype(formLength);
        bool foundData = false;
        qsizetype at = 12;
        while (at < end && !foundData) {
            if (end - at < 8)
                return { MidiFault::ChunkOverrun, {} };
            const quint32 length = littleEndian32(file, at + 4);
            if (length > quint64(end - at - 8))
                return { MidiFault::ChunkOverrun, {} };
            if (hasTag(file, at, "data")) {
                smf = file.sliced(at + 8, length);
                foundData = true;
            }
            // Chunks start on even offsets.
            at += 8 + qsizetype(length) + (length & 1);
        }
        if (!foundData)
            return { MidiFault::NoDataChunk, {} };
        break;
    }
    }
    const MidiFault fault = checkStandardMidiFile(smf);
    if (fault != MidiFault::None)
        return { fault, {} };
    return { MidiFault::None, smf.toByteArray() };
}

} // namespace platform::gst
