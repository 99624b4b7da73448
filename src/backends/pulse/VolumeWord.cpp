/*
 * Packs libpulse's channel volumes into one 32-bit word of two 16-bit levels and unpacks them
 * again. The way back is not exact: volumeWord() reads the front pair where the layout has it,
 * while channelVolumes() gives all channels of a side the same level.
 */
#include "VolumeWord.h"

#include <algorithm>

namespace platform::pulse {
namespace {
constexpr quint32 ChannelMax = 0xFFFF;

quint32 capped(pa_volume_t volume)
{
    // Full volume, PA_VOLUME_NORM, is 65536 and needs a 17th bit: uncapped, its low 16 bits would
    // be 0, which is silence. It becomes 65535 here.
    return std::min<quint32>(volume, ChannelMax);
}

quint32 channelWord(
    const pa_cvolume& volume, const pa_channel_map& map, pa_channel_position_t position)
{
    // libpulse answers 0 for a position the map lacks, so without this test a mono stream would
    // read as silent.
    if (pa_channel_map_has_position(&map, position))
        return capped(pa_cvolume_get_position(&volume, &map, position));
    return capped(pa_cvolume_avg(&volume));
}

bool isLeft(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return true;
    default:
        return false;
    }
}

bool isRight(pa_channel_position_t position)
{
    switch (position) {
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return true;
    default:
        return false;
    }
}
} // namespace

quint32 volumeWord(const pa_cvolume& volume, const pa_channel_map& map)
{
    const quint32 left = channelWord(volume, map, PA_CHANNEL_POSITION_FRONT_LEFT);
    const quint32 right = channelWord(volume, map, PA_CHANNEL_POSITION_FRONT_RIGHT);
    return left | (right << 16);
}

pa_cvolume channelVolumes(quint32 word, const pa_channel_map& map)
{
    const pa_volume_t left = word & ChannelMax;
    const pa_volume_t right = word >> 16;
    // Both halves are at most 65535, so the sum cannot overflow. Left 65535 and right 32768 give
    // 49151.
    const pa_volume_t middle = (left + right) / 2;
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    // pa_cvolume_init() leaves the channel count at 0, so it is set from the map.
    volume.channels = map.channels;
    for (unsigned channel = 0; channel < map.channels; ++channel) {
        const pa_channel_position_t position = map.map[channel];
        volume.values[channel] = isLeft(position) ? left : isRight(position) ? right : middle;
    }
    return volume;
}

} // namespace platform::pulse
