#pragma once

#include "PulseConnection.h"
#include "ServerMirror.h"

#include <functional>
#include <string>

#include <pulse/volume.h>

// The commands the device levels send, each one bounded round trip. `accepted` runs on the
// loop's thread, with the loop locked, when the server took the command, before any later
// answer or notice is seen.
namespace platform::pulse {

// False when the server could not be asked or refused.
bool setDeviceVolume(PulseConnection& connection, DeviceKind kind, uint32_t index,
    const pa_cvolume& volume, const std::function<void()>& accepted);

// Replaces the stream-restore entry `id` and asks the server to apply it to the streams of
// that id that are playing now (PulseAudio does, pipewire-pulse does not).
bool storeStream(PulseConnection& connection, const std::string& id, const StoredStream& entry,
    const std::function<void()>& accepted);

// Sets the volume of the playing stream (sink input) `index`.
bool setStreamVolume(PulseConnection& connection, uint32_t index, const pa_cvolume& volume,
    const std::function<void()>& accepted);

} // namespace platform::pulse
