#pragma once

#include <string>

namespace platform {

// The player's MIDI synthesizer stream as the sound server knows it, shared by the media
// engine, which plays the stream and gives it this role, and the device volumes, which keep
// its level under the entry the role names.
//
// A role is the first property PulseAudio's stream-restore (for a stream without an id of
// its own) and WirePlumber's stored stream volumes (under pipewire-pulse) key a stream's
// volume by, so one of our own keeps the synthesizer's level apart from the player's other
// streams and from every other program's, on both servers.
inline constexpr char MidiStreamRole[] = "ezgivar-synth";

// The name of the synthesizer's entry in the stream-restore table, the same on PulseAudio
// and on pipewire-pulse: both derive it from the role.
inline std::string midiStreamRestoreId()
{
    return std::string("sink-input-by-media-role:") + MidiStreamRole;
}

} // namespace platform
