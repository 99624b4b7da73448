#include "PulseDeviceVolumes.h"

#include "PulseConnection.h"
#include "PulseWrites.h"
#include "ServerMirror.h"
#include "VolumeWord.h"
#include "platform/MidiStream.h"

#include <string>
#include <vector>

namespace platform {
namespace {
using namespace platform::pulse;

// A stream with no stored volume plays at the server's full volume, which is what the
// synthesizer's level reads until it is first set.
constexpr quint32 FullVolumeWord = 0xFFFFFFFF;

DeviceKind deviceKind(VolumeClass kind)
{
    return kind == VolumeClass::WaveOut ? DeviceKind::Sink : DeviceKind::Source;
}

// The default device first, if it qualifies, then the others in the server's order.
// Monitors of sinks play back what a sink plays; they are no input of their own.
std::vector<DeviceState> ordered(std::vector<DeviceState> all, const std::string& defaultName)
{
    std::vector<DeviceState> result;
    for (DeviceState& state : all) {
        if (state.isMonitor)
            continue;
        if (state.name == defaultName)
            result.insert(result.begin(), std::move(state));
        else
            result.push_back(std::move(state));
    }
    return result;
}

// The server keeps channel volumes only for a layout they match.
bool isConsistent(const DeviceState& state)
{
    return pa_channel_map_valid(&state.map) && pa_cvolume_valid(&state.volume)
        && pa_cvolume_compatible_with_channel_map(&state.volume, &state.map);
}

class PulseDeviceVolumes final : public DeviceVolumes
{
public:
    PulseDeviceVolumes() { m_connection.connectAhead(); }

    int deviceCount(VolumeClass kind) override
    {
        int count = 0;
        m_connection.inspect([this, kind, &count] {
            if (kind == VolumeClass::MidiOut)
                count = m_mirror.keepsStreamVolumes() ? 1 : 0;
            else
                count = static_cast<int>(present(kind).size());
        });
        return count;
    }

    std::optional<quint32> supportFlags(VolumeClass kind, int id) override
    {
        if (kind == VolumeClass::MidiOut) {
            bool kept = false;
            m_connection.inspect([this, &kept] { kept = m_mirror.keepsStreamVolumes(); });
            if (id == 0 && kept)
                return MidiCapsVolume;
            return std::nullopt;
        }
        // Every sink and source has a volume, in hardware or in the server's mixer.
        if (!deviceAt(kind, id))
            return std::nullopt;
        return kind == VolumeClass::WaveOut ? WaveCapsVolume : AuxCapsVolume;
    }

    std::optional<quint32> volume(VolumeClass kind, int id) override
    {
        if (kind == VolumeClass::MidiOut) {
            const std::optional<StoredStream> entry = synthEntry(id);
            if (!entry)
                return std::nullopt;
            if (entry->volume.channels == 0)
                return FullVolumeWord;
            return volumeWord(entry->volume, entry->map);
        }
        const std::optional<DeviceState> state = deviceAt(kind, id);
        if (!state)
            return std::nullopt;
        return volumeWord(state->volume, state->map);
    }

    bool setVolume(VolumeClass kind, int id, quint32 word) override
    {
        if (kind == VolumeClass::MidiOut) {
            // The entry keeps the device and mute state stored with it.
            std::optional<StoredStream> entry = synthEntry(id);
            if (!entry)
                return false;
            if (entry->volume.channels == 0)
                pa_channel_map_init_stereo(&entry->map);
            entry->volume = channelVolumes(word, entry->map);
            if (!storeStream(m_connection, midiStreamRestoreId(), *entry,
                    [this, stored = *entry] { m_mirror.noteStoredStream(stored); }))
                return false;
            setPlayingSynthesizers(word);
            return true;
        }
        const std::optional<DeviceState> state = deviceAt(kind, id);
        if (!state)
            return false;
        const pa_cvolume volume = channelVolumes(word, state->map);
        return setDeviceVolume(m_connection, deviceKind(kind), state->index, volume,
            [this, kind, index = state->index, volume] {
                m_mirror.noteDeviceVolume(deviceKind(kind), index, volume);
            });
    }

private:
    // Called with the loop locked.
    std::vector<DeviceState> present(VolumeClass kind) const
    {
        const DeviceKind device = deviceKind(kind);
        return ordered(m_mirror.devices(device), m_mirror.defaultName(device));
    }

    std::optional<DeviceState> deviceAt(VolumeClass kind, int id)
    {
        std::optional<DeviceState> found;
        m_connection.inspect([this, kind, id, &found] {
            std::vector<DeviceState> all = present(kind);
            if (id < 0 || id >= static_cast<int>(all.size()))
                return;
            DeviceState& state = all[static_cast<size_t>(id)];
            if (isConsistent(state))
                found = std::move(state);
        });
        return found;
    }

    // pipewire-pulse stores the entry for the streams to come only. A stream that ends
    // before its turn is no failure: the entry holds the level.
    void setPlayingSynthesizers(quint32 word)
    {
        std::vector<PlayingStream> streams;
        m_connection.inspect([this, &streams] { streams = m_mirror.playingStreams(); });
        for (const PlayingStream& stream : streams)
            setStreamVolume(m_connection, stream.index, channelVolumes(word, stream.map), {});
    }

    std::optional<StoredStream> synthEntry(int id)
    {
        std::optional<StoredStream> entry;
        if (id == 0)
            m_connection.inspect([this, &entry] { entry = m_mirror.storedStream(); });
        return entry;
    }

    // The connection reports to the mirror until its last moment, so the mirror outlives it.
    ServerMirror m_mirror { midiStreamRestoreId(), MidiStreamRole };
    PulseConnection m_connection { m_mirror };
};
} // namespace

std::unique_ptr<DeviceVolumes> createPulseDeviceVolumes()
{
    return std::make_unique<PulseDeviceVolumes>();
}

} // namespace platform
