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
    // How long open() waits for a medium to stand ready, and again for a length scan.
    std::chrono::milliseconds openBound { 4000 };
    // How long pause(), resume(), play(), seekToStart() and close() wait for the pipeline.
    std::chrono::milliseconds changeBound { 2000 };

    static QStringList defaultSoundfonts();
};

// The media layer on GStreamer. One playbin per open medium; the decoder is chosen by the
// file's content, never by its name. Initialises GStreamer on the first open().
//
// open() refuses what is not a regular file before GStreamer sees it. MIDI files (a standard
// MIDI file or a RIFF MIDI form, told by content) are checked chunk by chunk and event by
// event and played from memory through a General MIDI synthesizer; their sound stream
// carries the stream-restore id "ezgivar-synth". Every other file plays through playbin.
// The error text of a failed open is GStreamer's own, translated as GStreamer translates.
//
// The devices follow PlaybinMedium's rules: the length is known from open on, the position
// stays below it until the end of the stream and equals it exactly from then on, a
// pipeline that hangs is left to finish in the background.
std::unique_ptr<MediaControl> createGstMediaControl(const GstMediaSettings& settings = {});

} // namespace platform
