// libFuzzer target: the MIDI container checks on any bytes. Whatever they let through must
// be read by the MIDI parser safely, as it gets it: inside its tracks and its buffer, to an
// end, without an error.
#include "MidiParserModel.h"
#include "backends/gst/MidiContainer.h"
#include "backends/gst/MidiFeed.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::gst;
    const QByteArrayView file(reinterpret_cast<const char*>(data), qsizetype(size));
    const MidiContainer container = midiContainerOf(file);
    const UnwrappedMidi midi = unwrapMidi(file);
    if (midi.fault != MidiFault::None) {
        if (!midi.smf.isEmpty())
            std::abort();
        return 0;
    }
    if (container == MidiContainer::None || checkStandardMidiFile(midi.smf) != MidiFault::None)
        std::abort();

    const test::ParserWalk walk = test::walkMidiParser(bytesToFeed(midi.smf));
    if (!walk.clean()) {
        std::fprintf(stderr,
            "let through, but the parser would: read outside its buffer %d, outside a track %d, "
            "spin %d, fail %d, play for ever %d\n",
            walk.readOutsideBuffer, walk.readOutsideTrack, walk.spins, walk.fails, walk.endless);
        std::abort();
    }
    return 0;
}
