#pragma once

#include <QtGlobal>

#include <optional>

namespace platform {

// The three kinds of audio device whose level the player follows.
enum class VolumeClass { Auxiliary, WaveOut, MidiOut };

// Support flags of a device's capability record that announce volume control.
inline constexpr quint32 AuxCapsVolume = 0x1;
inline constexpr quint32 WaveCapsVolume = 0x4;
inline constexpr quint32 MidiCapsVolume = 0x1;

// Device levels of the sound system. A volume word holds the left channel in its low 16
// bits and the right channel in its high 16 bits, each 0 (silent) to 65535 (full).
// Every call returns within a bound, also when the sound system is gone.
class DeviceVolumes
{
public:
    virtual ~DeviceVolumes() = default;

    // Number of devices of the class; their identifiers are 0..count-1.
    virtual int deviceCount(VolumeClass kind) = 0;
    // The support flags of device `id`, or nothing when the query failed.
    virtual std::optional<quint32> supportFlags(VolumeClass kind, int id) = 0;
    // The current volume word of device `id`, or nothing when the read failed.
    virtual std::optional<quint32> volume(VolumeClass kind, int id) = 0;
    // Sets the volume word of device `id`. False when the write failed.
    virtual bool setVolume(VolumeClass kind, int id, quint32 word) = 0;
};

} // namespace platform
