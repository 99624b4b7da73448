/*
 * Sends volume changes to the server, one request per call, and reports whether the server took
 * them. Each function keeps its request on the stack and gives connection.perform() a lambda that
 * starts the libpulse operation. finishWrite() receives the answer to all three kinds of write.
 */
#include "PulseWrites.h"

#include <pulse/ext-stream-restore.h>
#include <pulse/introspect.h>

namespace platform::pulse {
namespace {
struct WriteRequest : PulseRequest
{
    std::function<void()> accepted;
};

void finishWrite(pa_context*, int success, void* userdata)
{
    auto* request = static_cast<WriteRequest*>(userdata);
    // Runs before finish(), so whatever `accepted` updates is in place once the request counts as
    // finished. A refused write skips it, and an empty function must not be called.
    if (success && request->accepted)
        request->accepted();
    request->finish(success != 0);
}
} // namespace

bool setDeviceVolume(PulseConnection& connection, DeviceKind kind, uint32_t index,
    const pa_cvolume& volume, const std::function<void()>& accepted)
{
    WriteRequest request;
    request.accepted = accepted;
    return connection.perform(request, [&request, kind, index, &volume](pa_context* context) {
        // An index means something only together with its kind, so the kind picks the call.
        if (kind == DeviceKind::Sink)
            return pa_context_set_sink_volume_by_index(
                context, index, &volume, &finishWrite, &request);
        return pa_context_set_source_volume_by_index(
            context, index, &volume, &finishWrite, &request);
    });
}

bool setStreamVolume(PulseConnection& connection, uint32_t index, const pa_cvolume& volume,
    const std::function<void()>& accepted)
{
    WriteRequest request;
    request.accepted = accepted;
    return connection.perform(request, [&request, index, &volume](pa_context* context) {
        return pa_context_set_sink_input_volume(context, index, &volume, &finishWrite, &request);
    });
}

bool storeStream(PulseConnection& connection, const std::string& id, const StoredStream& entry,
    const std::function<void()>& accepted)
{
    pa_ext_stream_restore_info info {};
    // `info` borrows the strings of `id` and `entry`, which must outlive the write call.
    info.name = id.c_str();
    info.channel_map = entry.map;
    info.volume = entry.volume;
    // ServerMirror reads a null device as an empty string; this turns it back.
    info.device = entry.device.empty() ? nullptr : entry.device.c_str();
    info.mute = entry.muted ? 1 : 0;
    WriteRequest request;
    request.accepted = accepted;
    // For stream-restore, "replace" overwrites the entries written and keeps all others;
    // "set" would first empty the whole table of every program's stored volumes.
    return connection.perform(request, [&request, &info](pa_context* context) {
        return pa_ext_stream_restore_write(
            context, PA_UPDATE_REPLACE, &info, 1, 1, &finishWrite, &request);
    });
}

} // namespace platform::pulse
