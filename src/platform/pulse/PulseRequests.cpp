/*
 * Turns the sound server's asynchronous calls into plain functions that return a value. Each
 * function keeps a request struct on its stack and gives PulseConnection::perform a lambda that
 * starts the operation with one of the callbacks below. The callback gets the struct back through
 * `userdata`, fills it and calls finish(). The function reads the struct only after perform()
 * returned true, so a partly filled answer is not handed out. Because the struct is a local, no
 * callback may touch it once perform() has returned.
 */
#include "PulseRequests.h"

#include <pulse/ext-stream-restore.h>
#include <pulse/introspect.h>

#include <type_traits>

namespace platform::pulse {
namespace {
struct ListRequest : PulseRequest
{
    std::vector<DeviceState> devices;
};

struct DefaultsRequest : PulseRequest
{
    ServerDefaults defaults;
};

struct StreamRequest : PulseRequest
{
    std::string id;
    // Stays empty when the server's table has no entry named `id`; that is still a successful
    // request.
    std::optional<StoredStream> found;
};

struct VersionRequest : PulseRequest
{
    bool available = false;
};

// Building a std::string from a null pointer is undefined, so a missing name becomes an empty one.
std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

void finishSucceeded(pa_context*, int success, void* userdata)
{
    static_cast<PulseRequest*>(userdata)->finish(success != 0);
}

// Called once per device, then once more with `eol` set (negative on failure).
template<typename Info> void collectDevice(pa_context*, const Info* info, int eol, void* userdata)
{
    // The cast from void* is right only because the caller passes a pointer of exactly this
    // request type; a new caller must do the same.
    auto* request = static_cast<ListRequest*>(userdata);
    // Tested before `info` is read: the closing call carries no device.
    if (eol != 0) {
        request->finish(eol > 0);
        return;
    }
    // Copies everything, since the server library's `info` lasts only for this call.
    DeviceState state { text(info->name), info->channel_map, info->volume, false };
    // Only pa_source_info has this field; `if constexpr` keeps the line out of the sink version,
    // which would not compile with it.
    if constexpr (std::is_same_v<Info, pa_source_info>)
        state.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    request->devices.push_back(std::move(state));
}

void collectDefaults(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* request = static_cast<DefaultsRequest*>(userdata);
    if (info)
        request->defaults = { text(info->default_sink_name), text(info->default_source_name) };
    request->finish(info != nullptr);
}

void collectStream(pa_context*, const pa_ext_stream_restore_info* info, int eol, void* userdata)
{
    auto* request = static_cast<StreamRequest*>(userdata);
    if (eol != 0) {
        request->finish(eol > 0);
        return;
    }
    // The read lists the entries of all streams, so the wanted one is picked out here by name.
    if (text(info->name) == request->id)
        request->found
            = StoredStream { info->channel_map, info->volume, text(info->device), info->mute != 0 };
}

void collectVersion(pa_context*, uint32_t version, void* userdata)
{
    auto* request = static_cast<VersionRequest*>(userdata);
    // An absent module is reported as an invalid version, yet the question was answered: the
    // request succeeds and `available` carries the no.
    request->available = version != PA_INVALID_INDEX;
    request->finish(true);
}

} // namespace

std::optional<ServerDefaults> serverDefaults(PulseConnection& connection)
{
    DefaultsRequest request;
    if (!connection.perform(request, [&request](pa_context* context) {
            return pa_context_get_server_info(context, &collectDefaults, &request);
        }))
        return std::nullopt;
    return request.defaults;
}

std::optional<std::vector<DeviceState>> devices(PulseConnection& connection, DeviceKind kind)
{
    ListRequest request;
    if (!connection.perform(request, [&request, kind](pa_context* context) {
            return kind == DeviceKind::Sink
                ? pa_context_get_sink_info_list(context, &collectDevice<pa_sink_info>, &request)
                : pa_context_get_source_info_list(
                    context, &collectDevice<pa_source_info>, &request);
        }))
        return std::nullopt;
    return request.devices;
}

bool setDeviceVolume(
    PulseConnection& connection, DeviceKind kind, const std::string& name, const pa_cvolume& volume)
{
    PulseRequest request;
    return connection.perform(request, [&request, kind, &name, &volume](pa_context* context) {
        if (kind == DeviceKind::Sink)
            return pa_context_set_sink_volume_by_name(
                context, name.c_str(), &volume, &finishSucceeded, &request);
        return pa_context_set_source_volume_by_name(
            context, name.c_str(), &volume, &finishSucceeded, &request);
    });
}

bool hasStreamRestore(PulseConnection& connection)
{
    // Both halves are needed, in this order: `available` means something only after the request
    // succeeded.
    VersionRequest request;
    return connection.perform(request, [&request](pa_context* context) {
        return pa_ext_stream_restore_test(context, &collectVersion, &request);
    }) && request.available;
}

std::optional<StoredStream> storedStream(PulseConnection& connection, const std::string& id)
{
    StreamRequest request;
    request.id = id;
    if (!connection.perform(request, [&request](pa_context* context) {
            return pa_ext_stream_restore_read(context, &collectStream, &request);
        }))
        return std::nullopt;
    StoredStream entry = request.found.value_or(StoredStream {});
    // A volume that does not fit its map counts as none stored. With two volume channels on a
    // one-channel map, for example, `channels` becomes 0, and PulseDeviceVolumes then reads full
    // volume and writes a stereo layout.
    if (entry.volume.channels != 0
        && !pa_cvolume_compatible_with_channel_map(&entry.volume, &entry.map))
        entry.volume.channels = 0;
    return entry;
}

bool storeStream(PulseConnection& connection, const std::string& id, const StoredStream& entry)
{
    // Borrows the strings of `id` and `entry`, which must stay alive until perform() returns.
    pa_ext_stream_restore_info info {};
    info.name = id.c_str();
    info.channel_map = entry.map;
    info.volume = entry.volume;
    // The reverse of text(): an empty name goes back as null, meaning no device is stored.
    info.device = entry.device.empty() ? nullptr : entry.device.c_str();
    info.mute = entry.muted ? 1 : 0;
    PulseRequest request;
    // For stream-restore, "replace" overwrites the entries written and keeps all others;
    // "set" would first empty the whole table of every program's stored volumes.
    return connection.perform(request, [&request, &info](pa_context* context) {
        // The first 1 is the number of entries, the second asks for them to be applied at once.
        return pa_ext_stream_restore_write(
            context, PA_UPDATE_REPLACE, &info, 1, 1, &finishSucceeded, &request);
    });
}

} // namespace platform::pulse
