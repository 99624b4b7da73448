#include "ServerMirror.h"

#include "SixDecimalVolumes.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace platform::pulse {
namespace {
// Modules come and go with devices; one of them may be the one that keeps stream volumes.
constexpr auto FollowedFacilities = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK
    | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER
    | PA_SUBSCRIPTION_MASK_MODULE);

std::string text(const char* value)
{
    return value ? std::string(value) : std::string();
}

ServerMirror& mirrorOf(void* userdata)
{
    return *static_cast<ServerMirror*>(userdata);
}
} // namespace

ServerMirror::ServerMirror(std::string storedStreamId, std::string streamRole)
    : m_storedStreamId(std::move(storedStreamId))
    , m_streamRole(std::move(streamRole))
{ }

void ServerMirror::follow(pa_context* context, pa_threaded_mainloop* loop)
{
    forget();
    m_context = context;
    m_loop = loop;
    // Subscribing first: a change made while the lists are on their way is noticed, and the
    // answer to the notice comes after the list, so the newer state wins.
    pa_context_set_subscribe_callback(context, &ServerMirror::takeNotice, this);
    ask(pa_context_subscribe(context, FollowedFacilities, &ServerMirror::takeSubscription, this));
    ask(pa_context_get_server_info(context, &ServerMirror::takeServerInfo, this));
    ask(pa_context_get_sink_info_list(
        context, &ServerMirror::takeDevice<pa_sink_info, true>, this));
    ask(pa_context_get_source_info_list(
        context, &ServerMirror::takeDevice<pa_source_info, true>, this));
    ask(pa_context_get_sink_input_info_list(
        context, &ServerMirror::takeStream<StreamNews::Listed>, this));
    askWhetherStreamVolumesAreKept();
}

void ServerMirror::forget()
{
    m_context = nullptr;
    m_awaited = 0;
    m_unreliable = false;
    m_storesSixDecimals = false;
    m_defaultSink.clear();
    m_defaultSource.clear();
    m_sinks.clear();
    m_sources.clear();
    m_keepsStreamVolumes = false;
    m_stored.reset();
    m_storedSeen.reset();
    m_streams.clear();
}

ContextWatcher::Sync ServerMirror::sync() const
{
    if (m_unreliable)
        return Sync::Failed;
    return m_awaited > 0 ? Sync::Waiting : Sync::Current;
}

std::vector<DeviceState> ServerMirror::devices(DeviceKind kind) const
{
    const std::map<uint32_t, DeviceState>& all = kind == DeviceKind::Sink ? m_sinks : m_sources;
    std::vector<DeviceState> result;
    result.reserve(all.size());
    for (const auto& entry : all)
        result.push_back(entry.second);
    return result;
}

std::vector<PlayingStream> ServerMirror::playingStreams() const
{
    std::vector<PlayingStream> result;
    result.reserve(m_streams.size());
    for (const auto& entry : m_streams)
        result.push_back(entry.second);
    return result;
}

const std::string& ServerMirror::defaultName(DeviceKind kind) const
{
    return kind == DeviceKind::Sink ? m_defaultSink : m_defaultSource;
}

void ServerMirror::noteDeviceVolume(DeviceKind kind, uint32_t index, const pa_cvolume& volume)
{
    std::map<uint32_t, DeviceState>& all = devicesOf(kind);
    if (const auto found = all.find(index); found != all.end())
        found->second.volume = volume;
}

void ServerMirror::noteStoredStream(const StoredStream& entry)
{
    if (m_keepsStreamVolumes)
        m_stored = entry;
}

void ServerMirror::takeNotice(
    pa_context*, pa_subscription_event_type_t event, uint32_t index, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    const unsigned facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const unsigned type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    const bool removed = type == PA_SUBSCRIPTION_EVENT_REMOVE;
    switch (facility) {
    case PA_SUBSCRIPTION_EVENT_SINK:
        if (removed)
            mirror.m_sinks.erase(index);
        else
            mirror.askForSink(index);
        break;
    case PA_SUBSCRIPTION_EVENT_SOURCE:
        if (removed)
            mirror.m_sources.erase(index);
        else
            mirror.askForSource(index);
        break;
    case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
        if (removed)
            mirror.m_streams.erase(index);
        else
            mirror.askForStream(index, static_cast<pa_subscription_event_type_t>(type));
        break;
    case PA_SUBSCRIPTION_EVENT_SERVER:
        mirror.ask(
            pa_context_get_server_info(mirror.m_context, &ServerMirror::takeServerInfo, &mirror));
        break;
    case PA_SUBSCRIPTION_EVENT_MODULE:
        if (type != PA_SUBSCRIPTION_EVENT_CHANGE)
            mirror.askWhetherStreamVolumesAreKept();
        break;
    default:
        break;
    }
}

void ServerMirror::takeSubscription(pa_context*, int success, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    // Without notices the copy would silently grow old.
    if (!success)
        mirror.m_unreliable = true;
    mirror.answered();
}

void ServerMirror::takeServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    if (info) {
        // It names itself "PulseAudio (on PipeWire 0.3.65)".
        mirror.m_storesSixDecimals
            = info->server_name && std::strstr(info->server_name, "PipeWire") != nullptr;
        mirror.m_defaultSink = text(info->default_sink_name);
        mirror.m_defaultSource = text(info->default_source_name);
    } else {
        mirror.m_unreliable = true;
    }
    mirror.answered();
}

// Called once per device, then once more with `eol` set (negative on failure). A device
// asked for by index fails when it is gone by then; its removal notice follows.
template<typename Info, bool WholeList>
void ServerMirror::takeDevice(pa_context*, const Info* info, int eol, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    constexpr bool isSource = std::is_same_v<Info, pa_source_info>;
    if (eol != 0) {
        if (WholeList && eol < 0)
            mirror.m_unreliable = true;
        mirror.answered();
        return;
    }
    DeviceState state { info->index, text(info->name), info->channel_map, info->volume, false };
    if constexpr (isSource)
        state.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    mirror.devicesOf(isSource ? DeviceKind::Source : DeviceKind::Sink)[info->index]
        = std::move(state);
}

// Called once per stream, then once more with `eol` set. The level of a stream that starts
// at full volume is taken only from its first change on: pipewire-pulse shows a new stream at
// full volume until the session manager has restored the stored level into it.
template<ServerMirror::StreamNews News>
void ServerMirror::takeStream(pa_context*, const pa_sink_input_info* info, int eol, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    if (eol != 0) {
        if (News == StreamNews::Listed && eol < 0)
            mirror.m_unreliable = true;
        mirror.answered();
        return;
    }
    const char* role = pa_proplist_gets(info->proplist, PA_PROP_MEDIA_ROLE);
    if (!role || role != mirror.m_streamRole || !info->has_volume) {
        mirror.m_streams.erase(info->index);
        return;
    }
    const pa_cvolume volume
        = mirror.m_storesSixDecimals ? beforeSixDecimals(info->volume) : info->volume;
    const bool levelKnown
        = News != StreamNews::Appeared || !pa_cvolume_channels_equal_to(&volume, PA_VOLUME_NORM);
    const PlayingStream stream { info->index, info->channel_map, volume, levelKnown };
    mirror.m_streams[info->index] = stream;
    mirror.takeLevelOf(stream);
}

void ServerMirror::takeLevelOf(const PlayingStream& stream)
{
    if (!m_stored || !stream.levelKnown)
        return;
    m_stored->map = stream.map;
    m_stored->volume = stream.volume;
}

void ServerMirror::takeStreamRestoreVersion(pa_context* context, uint32_t version, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    const bool kept = version != PA_INVALID_INDEX;
    // Subscribing again each time: the module may have been loaded anew since the last
    // answer, and a new one knows nothing of an earlier subscription.
    if (kept) {
        pa_ext_stream_restore_set_subscribe_cb(
            context, &ServerMirror::takeStreamRestoreNotice, &mirror);
        mirror.ask(pa_ext_stream_restore_subscribe(
            context, 1, &ServerMirror::takeStreamRestoreSubscription, &mirror));
        mirror.askForStoredStreams();
    }
    mirror.m_keepsStreamVolumes = kept;
    if (!kept)
        mirror.m_stored.reset();
    mirror.answered();
}

void ServerMirror::takeStreamRestoreSubscription(pa_context*, int success, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    // Stored volumes that cannot be followed are left alone like ones that are not kept.
    if (!success) {
        mirror.m_keepsStreamVolumes = false;
        mirror.m_stored.reset();
    }
    mirror.answered();
}

void ServerMirror::takeStreamRestoreNotice(pa_context*, void* userdata)
{
    mirrorOf(userdata).askForStoredStreams();
}

// Called once per entry of the whole table, then once more with `eol` set.
void ServerMirror::takeStoredStream(
    pa_context*, const pa_ext_stream_restore_info* info, int eol, void* userdata)
{
    ServerMirror& mirror = mirrorOf(userdata);
    if (eol == 0) {
        if (text(info->name) == mirror.m_storedStreamId)
            mirror.m_storedSeen = StoredStream { info->channel_map,
                mirror.m_storesSixDecimals ? beforeSixDecimals(info->volume) : info->volume,
                text(info->device), info->mute != 0 };
        return;
    }
    if (eol > 0 && mirror.m_keepsStreamVolumes) {
        StoredStream entry = mirror.m_storedSeen.value_or(StoredStream {});
        // The server keeps channel volumes only for a layout they match.
        if (entry.volume.channels != 0
            && !pa_cvolume_compatible_with_channel_map(&entry.volume, &entry.map))
            entry.volume.channels = 0;
        mirror.m_stored = entry;
        // Streams are kept by index, which the server never reuses: the last is the newest.
        for (auto stream = mirror.m_streams.rbegin(); stream != mirror.m_streams.rend(); ++stream) {
            if (stream->second.levelKnown) {
                mirror.takeLevelOf(stream->second);
                break;
            }
        }
    } else {
        mirror.m_stored.reset();
    }
    mirror.m_storedSeen.reset();
    mirror.answered();
}

void ServerMirror::askForSink(uint32_t index)
{
    ask(pa_context_get_sink_info_by_index(
        m_context, index, &ServerMirror::takeDevice<pa_sink_info, false>, this));
}

void ServerMirror::askForSource(uint32_t index)
{
    ask(pa_context_get_source_info_by_index(
        m_context, index, &ServerMirror::takeDevice<pa_source_info, false>, this));
}

void ServerMirror::askForStream(uint32_t index, pa_subscription_event_type_t type)
{
    ask(pa_context_get_sink_input_info(m_context, index,
        type == PA_SUBSCRIPTION_EVENT_NEW ? &ServerMirror::takeStream<StreamNews::Appeared>
                                          : &ServerMirror::takeStream<StreamNews::Changed>,
        this));
}

void ServerMirror::askWhetherStreamVolumesAreKept()
{
    ask(pa_ext_stream_restore_test(m_context, &ServerMirror::takeStreamRestoreVersion, this));
}

void ServerMirror::askForStoredStreams()
{
    ask(pa_ext_stream_restore_read(m_context, &ServerMirror::takeStoredStream, this));
}

void ServerMirror::ask(pa_operation* operation)
{
    if (!operation) {
        m_unreliable = true;
        return;
    }
    ++m_awaited;
    // The connection holds the request until its answer; only the answer matters here.
    pa_operation_unref(operation);
}

void ServerMirror::answered()
{
    --m_awaited;
    pa_threaded_mainloop_signal(m_loop, 0);
}

std::map<uint32_t, DeviceState>& ServerMirror::devicesOf(DeviceKind kind)
{
    return kind == DeviceKind::Sink ? m_sinks : m_sources;
}

} // namespace platform::pulse
