#pragma once

#include "platform/DeviceVolumes.h"

#include <memory>

namespace platform {

// Device levels on the PulseAudio server that libpulse finds (PULSE_SERVER or the user's
// own); never starts a server. It starts connecting as it is made, without waiting: the
// exchange with the server runs on its own thread while the caller goes on, so made early,
// the first call finds the levels already in.
//
// Wave output: the sinks, the default sink first, then the others in the server's order.
// Auxiliary: the sources that are not monitors, the default source first when it is not a
// monitor. An identifier is a place in the current order: device 0 is always the current
// default, and a level bound to it follows the user's choice of default device.
//
// MIDI output: one device whenever the server keeps stream volumes (PulseAudio's
// module-stream-restore, or pipewire-pulse's stream-restore on WirePlumber's stored stream
// volumes), the stored volume of the synthesizer stream (platform/MidiStream.h). Before
// anything stored a volume for it, it reads full volume, which is what a new stream plays
// at; the first write creates the entry. A write also applies at once to the synthesizer
// streams that play, and a change made to one of them (by a mixer) is read as the level.
// pipewire-pulse gives a stored volume back through six decimals of its linear value; such a
// volume is read as the level bars' volume it came from (SixDecimalVolumes.h).
//
// Reads cost no round trip: they come from a copy of the server's devices, defaults and the
// synthesizer's entry that the server's change notices keep current. A change made by
// another program is read as soon as its notice has arrived (on a local server within about a
// millisecond); a read right after a notice waits for the object it names. Writes go to the
// server and wait for its answer. Nothing runs while nothing changes: no timer, no thread
// waking.
//
// No server, or one that went away: no devices, failed reads and writes. The next call after
// a pause of a second (five after a server that did not answer) connects again. A call waits
// at most a second for the connection and a second for an answer. A server that hangs is
// noticed by the first call that waits for it; until then reads give the last levels it
// told. Use from one thread at a time.
std::unique_ptr<DeviceVolumes> createPulseDeviceVolumes();

} // namespace platform
