#pragma once

#include "platform/MediaControl.h"

#include <QStringList>

#include <chrono>
#include <memory>

namespace platform {

// What the GStreamer media layer lets its user vary; the defaults suit the player.
struct GstMediaSettings
{
    // General MIDI sound fonts, most wanted first; MIDI files play with the first one that
    // exists. By default the system's chosen one, then those Debian's packages install.
    QStringList soundfonts = defaultSoundfonts();
    // How long open() may take in all for a medium to stand ready and its length to be
    // found; a medium refused meanwhile ends it at once. A pipeline that fails gets a
    // little more to go down, then goes down in the background.
    std::chrono::milliseconds openBound { 1500 };
    // How long pause(), resume(), play(), seekToStart() and close() wait for the pipeline.
    std::chrono::milliseconds changeBound { 2000 };
    // Whether GStreamer starts and a file pipeline is made when the media layer is, in the
    // background, and the other kept pipelines once the first medium is open, rather than
    // each by the first open of its kind: for the media engine's process.
    bool prepareAtStart = false;

    static QStringList defaultSoundfonts();
};

// The media layer on GStreamer. One pipeline per open medium (a playbin, or for MIDI a
// pipeline of its own); the decoder is chosen by the file's content, never by its name.
// Initialises GStreamer on the first open(), or at once with prepareAtStart.
//
// Kept for the life of the layer: the pipelines that media closed cleanly
// gave back, standing at READY, the MIDI one with its synthesizer's sound font loaded
// (PipelineKeeper); every open still opens the file anew and runs every check below.
//
// open() refuses what is not a regular file before GStreamer sees it. MIDI files (a standard
// MIDI file or a RIFF MIDI form, told by content) are checked chunk by chunk and event by
// event and played from memory through a General MIDI synthesizer; their sound stream
// carries the MIDI stream's role (platform/MidiStream.h). Every other file plays through playbin.
// The error text of a failed open is GStreamer's own, translated as GStreamer translates,
// but where the layer refuses a file itself: a manifest, playlist or other reference to
// something beyond the file, a chain of tags or containers without end, a still picture
// (neither sound nor a length), a MIDI file above maxMidiFileBytes; each has a Turkish text
// of its own, and so does a failure of memory.
//
// The devices follow PlaybinMedium's rules: the length is known from open on, the position
// stays below it until the end of the stream and equals it exactly from then on, a
// pipeline that hangs is left to finish in the background.
std::unique_ptr<MediaControl> createGstMediaControl(const GstMediaSettings& settings = {});

} // namespace platform
