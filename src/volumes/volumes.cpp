/*
 * Keeps track bars and device volumes in step, in both directions. The constructor picks one
 * device id per class; each timer tick then runs UpdateTrackBars, which reads the levels and moves
 * the bars, while a moved bar runs TrackBarChange, which writes its level to the device. Classes,
 * FDeviceIds and FTrackBars share one index, so their order must change together.
 */
#include "volumes.h"

#include "VolumeLevel.h"
#include "framework/Timer.h"
#include "framework/TrackBar.h"
#include "platform/Platform.h"

using framework::TTrackBar;
using platform::VolumeClass;

namespace {

struct DeviceClass
{
    VolumeClass kind;
    quint32 volumeFlag;
};

// Index 0 auxiliary, 1 wave output, 2 MIDI output.
constexpr std::array<DeviceClass, 3> Classes { {
    { VolumeClass::Auxiliary, platform::AuxCapsVolume },
    { VolumeClass::WaveOut, platform::WaveCapsVolume },
    { VolumeClass::MidiOut, platform::MidiCapsVolume },
} };

constexpr int PollInterval = 500;

// Undoes the placing done in UpdateTrackBars: a vertical bar at 55 gives level 200. The cast
// relies on the 0..255 range set there.
quint8 levelOfBar(const TTrackBar& bar)
{
    const int position = bar.Position();
    return static_cast<quint8>(bar.IsVertical() ? 255 - position : position);
}

} // namespace

TVolumeControl::TVolumeControl(QObject* owner)
    : TComponent(owner)
    , FTimer(new framework::TTimer(this))
{
    FTimer->SetOnTimer([this](QObject* sender) { UpdateTrackBars(sender); });
    FTimer->SetInterval(PollInterval);
    FindDevices();
}

TVolumeControl::~TVolumeControl()
{
    // Deleted first, while the members its handler uses still exist; a child left to the base
    // destructor would outlive them.
    delete FTimer;
    FTimer = nullptr;
    for (int index = 0; index < int(FTrackBars.size()); ++index) {
        if (TTrackBar* bar = trackBar(index))
            bar->SetOnChange({});
    }
}

void TVolumeControl::Notification(QObject* component, framework::TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != framework::TOperation::opRemove)
        return;
    // Compares addresses only and goes through all slots, since one bar may be bound to several
    // classes.
    for (QPointer<QObject>& bar : FTrackBars) {
        if (bar == component)
            bar = nullptr;
    }
}

int TVolumeControl::Interval() const
{
    return FTimer->Interval();
}

void TVolumeControl::SetInterval(int milliseconds)
{
    FTimer->SetInterval(milliseconds);
}

void TVolumeControl::FindDevices()
{
    platform::DeviceVolumes* devices = platform::volumes();
    for (std::size_t index = 0; index < Classes.size(); ++index) {
        // Reset first, so a class without a usable device, or a platform without volumes, ends at
        // -1.
        FDeviceIds[index] = -1;
        if (!devices)
            continue;
        const DeviceClass& device = Classes[index];
        const int count = devices->deviceCount(device.kind);
        for (int id = 0; id < count; ++id) {
            // A device whose capabilities cannot be read counts as one without volume control.
            const std::optional<quint32> flags = devices->supportFlags(device.kind, id);
            if (flags && (*flags & device.volumeFlag) != 0) {
                FDeviceIds[index] = id;
                break;
            }
        }
    }
}

quint8 TVolumeControl::GetVolume(int index)
{
    const qint32 id = FDeviceIds[index];
    platform::DeviceVolumes* devices = platform::volumes();
    if (id == -1 || !devices)
        return 0;
    // An unreadable volume counts as silent. The level is the mean of both channels: left 65535
    // with right 0 gives 127.
    const std::optional<quint32> word = devices->volume(Classes[index].kind, id);
    return volumes::levelOfWord(word.value_or(0));
}

void TVolumeControl::SetVolume(int index, quint8 level)
{
    const qint32 id = FDeviceIds[index];
    platform::DeviceVolumes* devices = platform::volumes();
    if (id == -1 || !devices)
        return;
    // Both channels get the same value, so level 128 is written as 0x80008000 and reads back as
    // 128. The result is not checked; the next poll shows what the device reports.
    devices->setVolume(Classes[index].kind, id, volumes::wordOfLevel(level));
}

// A null `bar` unbinds the slot. The previous bar keeps its handler, but TrackBarChange no longer
// finds it in this slot.
void TVolumeControl::SetTrackBar(int index, TTrackBar* bar)
{
    if (FTrackBars[index].data() == bar)
        return;
    FTrackBars[index] = bar;
    // Gives the new bar its range, position and handler now instead of at the next tick.
    UpdateTrackBars(this);
}

TTrackBar* TVolumeControl::trackBar(int index) const
{
    // Valid because SetTrackBar, the only place that fills a slot, takes nothing but track bars;
    // null stays null.
    return static_cast<TTrackBar*>(FTrackBars[index].data());
}

void TVolumeControl::UpdateTrackBars(QObject*)
{
    // A bar unbound later keeps this handler; it must stay harmless once we are gone.
    const QPointer<TVolumeControl> self(this);
    for (int index = 0; index < int(FTrackBars.size()); ++index) {
        TTrackBar* bar = trackBar(index);
        if (!bar)
            continue;
        // The range is set before the position so that levels map one to one onto positions.
        bar->SetMin(0);
        bar->SetMax(255);
        const quint8 level = GetVolume(index);
        bar->SetPosition(bar->IsVertical() ? 255 - level : level);
        // Installed after the position, so placing a bar that has no handler yet writes nothing to
        // the device.
        bar->SetOnChange([self](QObject* sender) {
            if (self)
                self->TrackBarChange(sender);
        });
    }
}

void TVolumeControl::TrackBarChange(QObject* sender)
{
    // Does not stop at the first match, as the bar may stand in more than one slot.
    for (int index = 0; index < int(FTrackBars.size()); ++index) {
        TTrackBar* bar = trackBar(index);
        if (bar && bar == sender)
            SetVolume(index, levelOfBar(*bar));
    }
}
