/*
 * Table tests for the checks a MIDI file passes before it is played: midiContainerOf tells the
 * wrapper from the content, checkStandardMidiFile goes through chunks and events, and unwrapMidi
 * takes the standard file out of a RIFF form and reports faults of the same type. The inputs are
 * built in memory from hex text and chunk helpers. Sound files with unusual but legal layouts
 * stand beside broken ones, so a check that becomes too strict fails here just as one that becomes
 * too lax.
 */
#include "backends/gst/MidiContainer.h"
#include "support/MidiBytes.h"

#include <QTest>
#include <QtEndian>

using platform::gst::MidiContainer;
using platform::gst::MidiFault;

// The data columns and QFETCH handle their values as meta types, so both enums are declared as
// such, outside any namespace.
Q_DECLARE_METATYPE(MidiContainer)
Q_DECLARE_METATYPE(MidiFault)

namespace test {
namespace {
// Wraps the events in a valid format 1 file with one track and division 96, so a fault found can
// only come from the events.
QByteArray withTrack(const char* eventsHex)
{
    return smfHeader(1, 1, 96) + smfTrack(eventsHex);
}

// Standard MIDI files store chunk sizes with the high byte first: 100 becomes 00 00 00 64. Written
// separately from the data, a size can disagree with what follows it.
QByteArray bigEndianSize(quint32 size)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(size, bytes.data());
    return bytes;
}
} // namespace

// The checks that stand between a MIDI file and the MIDI parser, which trusts every size
// and every event it reads.
class MidiContainerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void containerIsToldByContent_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<MidiContainer>("container");
        QTest::newRow("standard MIDI file")
            << tuneOfQuarterNotes(1) << MidiContainer::StandardMidiFile;
        QTest::newRow("RIFF MIDI")
            << riffMidiAround(tuneOfQuarterNotes(1)) << MidiContainer::RiffMidi;
        // The length is passed because the bytes contain zeros; without it the array would end at
        // the first one.
        QTest::newRow("RIFF wave")
            << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << MidiContainer::None;
        QTest::newRow("MP3 frame") << QByteArray::fromHex("fffb9064") << MidiContainer::None;
        QTest::newRow("RIFF cut before its form")
            << QByteArray("RIFF\x04\0\0", 7) << MidiContainer::None;
        QTest::newRow("nothing") << QByteArray() << MidiContainer::None;
    }
    void containerIsToldByContent()
    {
        QFETCH(QByteArray, head);
        QFETCH(MidiContainer, container);
        QCOMPARE(platform::gst::midiContainerOf(head), container);
    }

    void standardMidiFileIsChecked_data()
    {
        QTest::addColumn<QByteArray>("smf");
        QTest::addColumn<MidiFault>("fault");

        QTest::newRow("tune with tempo, program and running status")
            << tuneOfQuarterNotes(4) << MidiFault::None;
        // The third event, 60 3c 00, has no status byte and reuses the 90 from before the meta
        // event. System exclusive differs: further down, the same reuse after an f0 event is a
        // fault.
        QTest::newRow("running status across a meta event")
            << withTrack("00 90 3c 64  00 ff 01 02 68 69  60 3c 00  00 ff 2f 00")
            << MidiFault::None;
        QTest::newRow("empty track") << withTrack("") << MidiFault::None;
        QTest::newRow("track without End of Track")
            << withTrack("00 90 3c 64  60 80 3c 00") << MidiFault::None;
        QTest::newRow("system exclusive")
            << withTrack("00 f0 05 7e 7f 09 01 f7  00 ff 2f 00") << MidiFault::None;
        // ff ff ff 7f is the largest delta time the format allows: four groups of seven bits, all
        // set, make 268,435,455.
        QTest::newRow("four-byte delta time")
            << withTrack("ff ff ff 7f 90 3c 64") << MidiFault::None;
        QTest::newRow("unknown chunk between tracks") << smfHeader(1, 2, 96)
                + smfTrack("00 ff 2f 00") + smfChunk("XFIH", "abc")
                + smfTrack("00 ff 2f 00") << MidiFault::None;
        // The header holds 8 bytes instead of 6; the surplus has to be skipped by the declared
        // size for the track to be found.
        QTest::newRow("longer header")
            << smfChunk("MThd", QByteArray::fromHex("0000 0001 0060 00 00"))
                + smfTrack("00 ff 2f 00")
            << MidiFault::None;

        // Added to a 32-bit offset, this size would wrap round to one less than the offset, so it
        // has to be caught without such a sum.
        QTest::newRow("track length 0xFFFFFFFF") << smfHeader(0, 1, 96) + QByteArray("MTrk")
                + bigEndianSize(0xffffffff) + QByteArray::fromHex("00 90 3c 64")
                                                 << MidiFault::ChunkOverrun;
        // Declares 5 bytes where 4 follow, the smallest possible overrun.
        QTest::newRow("track one byte longer than the file") << smfHeader(0, 1, 96)
                + QByteArray("MTrk") + bigEndianSize(5)
                + QByteArray::fromHex("00 ff 2f 00") << MidiFault::ChunkOverrun;
        // Three bytes cannot hold the 8-byte header of another chunk. After a RIFF form, by
        // contrast, trailing bytes are accepted.
        QTest::newRow("bytes after the last chunk")
            << tuneOfQuarterNotes(1) + QByteArray::fromHex("00 00 00") << MidiFault::ChunkOverrun;
        QTest::newRow("header past the end")
            << QByteArray("MThd") + bigEndianSize(100) + QByteArray::fromHex("0000 0001 0060")
            << MidiFault::ChunkOverrun;
        QTest::newRow("header of 5 bytes") << smfChunk("MThd", QByteArray::fromHex("0000 0001 00"))
                + smfTrack("00 ff 2f 00") << MidiFault::BadHeader;
        QTest::newRow("cut inside the header tag")
            << QByteArray("MThd\0\0", 6) << MidiFault::BadHeader;
        // The second header also has a zero division, yet the fault expected is the repeated
        // header, not the layout.
        QTest::newRow("second header")
            << smfHeader(0, 1, 96) + smfHeader(0, 1, 0) + smfTrack("00 ff 2f 00")
            << MidiFault::BadHeader;
        QTest::newRow("format 2") << smfHeader(2, 1, 96) + smfTrack("00 ff 2f 00")
                                  << MidiFault::UnsupportedLayout;
        QTest::newRow("two tracks in format 0") << smfHeader(0, 2, 96) + smfTrack("00 ff 2f 00")
                + smfTrack("00 ff 2f 00") << MidiFault::UnsupportedLayout;
        // The top bit of 0xe728 marks a time-code division: e7 is -25, for 25 frames a second, and
        // 28 is 40 ticks a frame.
        QTest::newRow("time-code division")
            << smfHeader(1, 1, 0xe728) + smfTrack("00 ff 2f 00") << MidiFault::UnsupportedLayout;
        QTest::newRow("zero division")
            << smfHeader(1, 1, 0) + smfTrack("00 ff 2f 00") << MidiFault::UnsupportedLayout;
        QTest::newRow("no track") << smfHeader(1, 0, 96) << MidiFault::NoTrack;

        QTest::newRow("five-byte delta time")
            << withTrack("ff ff ff ff 7f 90 3c 64") << MidiFault::BadEvent;
        // 83 has its top bit set and so announces another byte, but the track ends there.
        QTest::newRow("delta time cut by the track end")
            << withTrack("00 90 3c 64  83") << MidiFault::BadEvent;
        QTest::newRow("delta time without an event")
            << withTrack("00 90 3c 64  00") << MidiFault::BadEvent;
        QTest::newRow("note on cut short") << withTrack("00 90 3c") << MidiFault::BadEvent;
        QTest::newRow("program change cut short") << withTrack("00 c0") << MidiFault::BadEvent;
        QTest::newRow("running status with none before")
            << withTrack("00 3c 64") << MidiFault::BadEvent;
        // A system exclusive event cancels running status, so the 3c after it has no status to
        // fall back on.
        QTest::newRow("running status after system exclusive")
            << withTrack("00 90 3c 64  00 f0 01 f7  00 3c 00") << MidiFault::BadEvent;
        // 8f ff ff all have the continuation bit set, so the track ends before the length itself
        // is complete.
        QTest::newRow("system exclusive longer than its track")
            << withTrack("00 f0 8f ff ff") << MidiFault::BadEvent;
        // The length byte 7f claims 127 bytes of text where none follow.
        QTest::newRow("meta event longer than its track")
            << withTrack("00 ff 01 7f") << MidiFault::BadEvent;
        QTest::newRow("meta event without its type") << withTrack("00 ff") << MidiFault::BadEvent;
        // A tempo is three bytes long. The two bytes here do lie inside the track, so a check of
        // bounds alone would accept them.
        QTest::newRow("tempo of two bytes")
            << withTrack("00 ff 51 02 07 a1  00 ff 2f 00") << MidiFault::BadEvent;
        QTest::newRow("undefined status") << withTrack("00 f4 00") << MidiFault::BadEvent;
        // The first track is sound, so this fails unless the tracks after it are checked too.
        QTest::newRow("bad event in a later track") << smfHeader(1, 2, 96) + smfTrack("00 ff 2f 00")
                + smfTrack("00 90 3c") << MidiFault::BadEvent;
    }
    void standardMidiFileIsChecked()
    {
        QFETCH(QByteArray, smf);
        QFETCH(MidiFault, fault);
        QCOMPARE(platform::gst::checkStandardMidiFile(smf), fault);
    }

    void riffMidiIsUnwrapped_data()
    {
        const QByteArray tune = tuneOfQuarterNotes(2);
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<MidiFault>("fault");
        QTest::addColumn<QByteArray>("smf");

        QTest::newRow("standard MIDI file as it is") << tune << MidiFault::None << tune;
        QTest::newRow("info list before the data")
            << riffMidiAround(tune) << MidiFault::None << tune;
        // The content "odd" is 3 bytes long, and RIFF pads chunks to an even length. Skipping only
        // the 3 would start the search for the data chunk one byte early.
        QTest::newRow("odd chunk with its pad byte before the data")
            << riffChunk("RIFF", "RMID" + riffChunk("DISP", "odd") + riffChunk("data", tune))
            << MidiFault::None << tune;
        QTest::newRow("bytes after the form")
            << riffMidiAround(tune) + "junk" << MidiFault::None << tune;

        QByteArray truncated = riffMidiAround(tune);
        // The size in the RIFF header stays as it was and now promises more than the file holds.
        truncated.chop(10);
        QTest::newRow("form cut short") << truncated << MidiFault::ChunkOverrun << QByteArray();
        QByteArray overlong = riffChunk("RIFF", "RMID" + riffChunk("data", tune));
        // Offset 16 is the low byte of the data chunk's size, which RIFF stores low byte first:
        // RIFF, its size, RMID and the data tag take four bytes each before it.
        overlong[16] = char(0xff);
        QTest::newRow("data chunk longer than the form")
            << overlong << MidiFault::ChunkOverrun << QByteArray();
        // "dat" is 3 bytes of an 8-byte chunk header, so this counts as an overrun and not as a
        // missing data chunk.
        QTest::newRow("chunk header cut by the form's end")
            << riffChunk("RIFF", "RMID" + riffChunk("LIST", "INFO") + "dat")
            << MidiFault::ChunkOverrun << QByteArray();
        QTest::newRow("no data chunk") << riffChunk("RIFF", "RMID" + riffChunk("LIST", "INFO"))
                                       << MidiFault::NoDataChunk << QByteArray();
        // The fault of the inner file comes through unchanged, and its bytes are withheld.
        QTest::newRow("broken file inside")
            << riffMidiAround(smfHeader(0, 1, 96) + smfTrack("00 90 3c")) << MidiFault::BadEvent
            << QByteArray();
        QTest::newRow("not MIDI") << QByteArray("RIFF\x04\0\0\0WAVE", 12) << MidiFault::BadHeader
                                  << QByteArray();
    }
    void riffMidiIsUnwrapped()
    {
        QFETCH(QByteArray, file);
        QFETCH(MidiFault, fault);
        QFETCH(QByteArray, smf);
        const platform::gst::UnwrappedMidi unwrapped = platform::gst::unwrapMidi(file);
        QCOMPARE(unwrapped.fault, fault);
        // Compared for faulty files too, where the expected bytes are empty: a refused file must
        // leave nothing to play.
        QCOMPARE(unwrapped.smf, smf);
    }
};

} // namespace test

QTEST_GUILESS_MAIN(test::MidiContainerTest)
#include "MidiContainerTest.moc"
