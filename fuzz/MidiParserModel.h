#pragma once

#include <QByteArrayView>

namespace test {

// How GStreamer's MIDI parser (midiparse, GStreamer 1.22) reads the bytes it is given: which
// bytes it touches, and whether it comes to an end, in the pass that measures the song and
// in the pass that plays it. A model of its reading rules, bounds-checked where the parser
// is not, for checking that what our MIDI checks let through is read safely.
struct ParserWalk
{
    bool readOutsideBuffer = false; // a read the real parser makes out of bounds
    bool readOutsideTrack = false; // an event read past its track, or the header past its chunk
    bool spins = false; // the measuring pass never ends
    bool fails = false; // the parser stops with an error: the file does not play
    bool endless = false; // a division of 0: the parser plays silence for ever

    bool clean() const
    {
        return !readOutsideBuffer && !readOutsideTrack && !spins && !fails && !endless;
    }
};

// Walks the parser over `buffer`, the bytes it gets (a standard MIDI file and what follows
// it). The parser passes the byte after every event in running status on to the
// synthesizer; that read counts only when it leaves the buffer.
ParserWalk walkMidiParser(QByteArrayView buffer);

} // namespace test
