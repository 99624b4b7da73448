#pragma once

#include "PulseConnection.h"

#include <optional>
#include <string>
#include <vector>

#include <pulse/channelmap.h>
#include <pulse/volume.h>

// The few questions and commands the device levels need, each one bounded round trip.
namespace platform::pulse {

enum class DeviceKind { Sink, Source };

struct DeviceState
{
    std::string name;
    pa_channel_map map {};
    pa_cvolume volume {};
    bool isMonitor = false;
};

struct ServerDefaults
{
    std::string sink;
    std::string source;
};

// A stream-restore entry. `volume.channels` is 0 when the entry stores no volume (also for
// an entry that does not exist yet).
struct StoredStream
{
    pa_channel_map map {};
    pa_cvolume volume {};
    std::string device;
    bool muted = false;
};

// Each returns nothing (or false) when the server could not be asked or refused.
std::optional<ServerDefaults> serverDefaults(PulseConnection& connection);
// In the server's own order.
std::optional<std::vector<DeviceState>> devices(PulseConnection& connection, DeviceKind kind);
bool setDeviceVolume(PulseConnection& connection, DeviceKind kind, const std::string& name,
    const pa_cvolume& volume);

// Whether the server keeps stream volumes (module-stream-restore is loaded).
bool hasStreamRestore(PulseConnection& connection);
std::optional<StoredStream> storedStream(PulseConnection& connection, const std::string& id);
// Replaces the entry and applies it to the streams of that id that are playing now.
bool storeStream(PulseConnection& connection, const std::string& id, const StoredStream& entry);

} // namespace platform::pulse
