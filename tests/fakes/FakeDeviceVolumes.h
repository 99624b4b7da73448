#pragma once

#include "platform/DeviceVolumes.h"

#include <QStringList>

#include <map>
#include <vector>

namespace test {

// One scripted audio device.
struct FakeDevice
{
    std::optional<quint32> flags; // nothing: the capability query fails
    quint32 word = 0;
    bool readFails = false;
    bool writeFails = false;
};

// Device levels held in memory; every write is logged as "<class> <id> <word in hex>".
class FakeDeviceVolumes final : public platform::DeviceVolumes
{
public:
    std::map<platform::VolumeClass, std::vector<FakeDevice>> devices;
    QStringList writes;

    FakeDevice& device(platform::VolumeClass kind, int id) { return devices[kind].at(id); }

    int deviceCount(platform::VolumeClass kind) override;
    std::optional<quint32> supportFlags(platform::VolumeClass kind, int id) override;
    std::optional<quint32> volume(platform::VolumeClass kind, int id) override;
    bool setVolume(platform::VolumeClass kind, int id, quint32 word) override;
};

} // namespace test
