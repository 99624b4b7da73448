#pragma once

#include "PulseConnection.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <pulse/channelmap.h>
#include <pulse/ext-stream-restore.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/volume.h>

namespace platform::pulse {

enum class DeviceKind { Sink, Source };

struct DeviceState
{
    uint32_t index = PA_INVALID_INDEX;
    std::string name;
    pa_channel_map map {};
    pa_cvolume volume {};
    bool isMonitor = false;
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

// A playing stream of the kind whose stored volume is followed: a synthesizer stream.
struct PlayingStream
{
    uint32_t index = PA_INVALID_INDEX;
    pa_channel_map map {};
    pa_cvolume volume {};
    // Whether its volume is the level: not yet for a stream that has just started.
    bool levelKnown = false;
};

// What the device levels need to know of the server, kept current by its change notices so
// that reading it costs no round trip: the default sink and source, every sink and source,
// whether stream volumes are kept, and the stored entry of one stream with the streams of
// that kind that play.
//
// The stored entry follows a change made to one of those streams (by a mixer, or by the
// server restoring the entry into a stream that starts): PulseAudio stores such a change in
// the entry and tells, pipewire-pulse stores it with its session manager and tells nothing,
// so the playing stream is the newest word on the level.
//
// The connection calls the watcher's part; everything else is called with the loop locked
// while sync() is Current. The notices' own callbacks run on the loop's thread, also with the
// loop locked: a notice asks the server for the object it names, and until every such answer
// is in, sync() is Waiting, so a read never sees a copy older than a notice that arrived.
class ServerMirror final : public ContextWatcher
{
public:
    // `storedStreamId` names the entry; its streams are the sink inputs of role `streamRole`.
    ServerMirror(std::string storedStreamId, std::string streamRole);

    void follow(pa_context* context, pa_threaded_mainloop* loop) override;
    void forget() override;
    Sync sync() const override;

    // In the server's order (by index, which the server never reuses).
    std::vector<DeviceState> devices(DeviceKind kind) const;
    const std::string& defaultName(DeviceKind kind) const;
    bool keepsStreamVolumes() const { return m_keepsStreamVolumes; }
    // Nothing when stream volumes are not kept or the entry could not be read.
    const std::optional<StoredStream>& storedStream() const { return m_stored; }
    std::vector<PlayingStream> playingStreams() const;

    // A write the server accepted, taken in as its answer arrives (on the loop's thread): the
    // server's own notice of it may come only after the next read.
    void noteDeviceVolume(DeviceKind kind, uint32_t index, const pa_cvolume& volume);
    void noteStoredStream(const StoredStream& entry);

private:
    static void takeNotice(
        pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* mirror);
    static void takeSubscription(pa_context* context, int success, void* mirror);
    static void takeServerInfo(pa_context* context, const pa_server_info* info, void* mirror);
    template<typename Info, bool WholeList>
    static void takeDevice(pa_context* context, const Info* info, int eol, void* mirror);
    enum class StreamNews { Listed, Appeared, Changed };
    template<StreamNews News>
    static void takeStream(
        pa_context* context, const pa_sink_input_info* info, int eol, void* mirror);
    static void takeStreamRestoreVersion(pa_context* context, uint32_t version, void* mirror);
    static void takeStreamRestoreSubscription(pa_context* context, int success, void* mirror);
    static void takeStreamRestoreNotice(pa_context* context, void* mirror);
    static void takeStoredStream(
        pa_context* context, const pa_ext_stream_restore_info* info, int eol, void* mirror);

    void askForSink(uint32_t index);
    void askForSource(uint32_t index);
    void askForStream(uint32_t index, pa_subscription_event_type_t type);
    // The newest word on the level: the last stream whose level is known.
    void takeLevelOf(const PlayingStream& stream);
    void askWhetherStreamVolumesAreKept();
    void askForStoredStreams();
    // Counts the request as awaited; one that could not be sent leaves the copy unreliable.
    void ask(pa_operation* operation);
    void answered();
    std::map<uint32_t, DeviceState>& devicesOf(DeviceKind kind);

    const std::string m_storedStreamId;
    const std::string m_streamRole;
    pa_context* m_context = nullptr;
    pa_threaded_mainloop* m_loop = nullptr;
    int m_awaited = 0;
    bool m_unreliable = false;

    // pipewire-pulse gives back stored stream volumes through six decimals.
    bool m_storesSixDecimals = false;
    std::string m_defaultSink;
    std::string m_defaultSource;
    std::map<uint32_t, DeviceState> m_sinks;
    std::map<uint32_t, DeviceState> m_sources;
    bool m_keepsStreamVolumes = false;
    std::optional<StoredStream> m_stored;
    std::map<uint32_t, PlayingStream> m_streams;
    // The entry met so far while the stream-restore table is being read.
    std::optional<StoredStream> m_storedSeen;
};

} // namespace platform::pulse
