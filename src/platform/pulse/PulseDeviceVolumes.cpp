#include "PulseDeviceVolumes.h"

#include "PulseConnection.h"
#include "PulseRequests.h"
#include "VolumeWord.h"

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
    int deviceCount(VolumeClass kind) override
    {
        if (kind == VolumeClass::MidiOut)
            return hasStreamRestore(m_connection) ? 1 : 0;
        const std::optional<std::vector<DeviceState>> all = currentDevices(kind);
        return all ? static_cast<int>(all->size()) : 0;
    }

    std::optional<quint32> supportFlags(VolumeClass kind, int id) override
    {
        if (kind == VolumeClass::MidiOut) {
            if (id == 0 && hasStreamRestore(m_connection))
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
            // Read first so that the entry keeps the device and mute state stored with it.
            std::optional<StoredStream> entry = synthEntry(id);
            if (!entry)
                return false;
            if (entry->volume.channels == 0)
                pa_channel_map_init_stereo(&entry->map);
            entry->volume = channelVolumes(word, entry->map);
            return storeStream(m_connection, MidiSynthStreamId, *entry);
        }
        // The layout is read afresh: a device may change it while we run.
        const std::optional<DeviceState> state = deviceAt(kind, id);
        return state
            && setDeviceVolume(
                m_connection, deviceKind(kind), state->name, channelVolumes(word, state->map));
    }

private:
    std::optional<std::vector<DeviceState>> currentDevices(VolumeClass kind)
    {
        const std::optional<ServerDefaults> defaults = serverDefaults(m_connection);
        if (!defaults)
            return std::nullopt;
        std::optional<std::vector<DeviceState>> all = devices(m_connection, deviceKind(kind));
        if (!all)
            return std::nullopt;
        return ordered(
            std::move(*all), kind == VolumeClass::WaveOut ? defaults->sink : defaults->source);
    }

    std::optional<DeviceState> deviceAt(VolumeClass kind, int id)
    {
        std::optional<std::vector<DeviceState>> all = currentDevices(kind);
        if (!all || id < 0 || id >= static_cast<int>(all->size()))
            return std::nullopt;
        DeviceState& state = (*all)[static_cast<size_t>(id)];
        if (!isConsistent(state))
            return std::nullopt;
        return std::move(state);
    }

    std::optional<StoredStream> synthEntry(int id)
    {
        if (id != 0)
            return std::nullopt;
        return storedStream(m_connection, MidiSynthStreamId);
    }

    PulseConnection m_connection;
};
} // namespace

std::unique_ptr<DeviceVolumes> createPulseDeviceVolumes()
{
    return std::make_unique<PulseDeviceVolumes>();
}

} // namespace platform
