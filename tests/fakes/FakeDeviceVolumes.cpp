/*
 * Answers volume queries from scripted devices held in memory, so a word that setVolume() stores
 * is what volume() reads back.
 */
#include "FakeDeviceVolumes.h"

namespace test {

int FakeDeviceVolumes::deviceCount(platform::VolumeClass kind)
{
    return int(devices[kind].size());
}

std::optional<quint32> FakeDeviceVolumes::supportFlags(platform::VolumeClass kind, int id)
{
    return device(kind, id).flags;
}

std::optional<quint32> FakeDeviceVolumes::volume(platform::VolumeClass kind, int id)
{
    const FakeDevice& chosen = device(kind, id);
    if (chosen.readFails)
        return std::nullopt;
    return chosen.word;
}

bool FakeDeviceVolumes::setVolume(platform::VolumeClass kind, int id, quint32 word)
{
    // Logged before writeFails is checked, so refused writes show too: class 1, id 0, word 0xffff
    // gives "1 0 0000ffff".
    writes << QStringLiteral("%1 %2 %3").arg(int(kind)).arg(id).arg(word, 8, 16, QChar(u'0'));
    FakeDevice& chosen = device(kind, id);
    if (chosen.writeFails)
        return false;
    chosen.word = word;
    return true;
}

} // namespace test
