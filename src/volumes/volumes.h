#pragma once

#include "framework/Component.h"
#include "framework/TrackBar.h"

#include <QPointer>

#include <array>

namespace framework {
class TTimer;
} // namespace framework

// Ties up to three track bars to the levels of the first volume-capable auxiliary,
// wave-output and MIDI-output device. It polls the devices every Interval milliseconds and
// moves each bound bar to its device's level; a bar that moves writes its level back.
// A vertical bar has its top loudest: its level is 255 - position.
class TVolumeControl : public framework::TComponent
{
    Q_OBJECT
public:
    // Starts the poll timer, then chooses the devices.
    explicit TVolumeControl(QObject* owner);
    // Stops polling and takes the change handler off every bound bar.
    ~TVolumeControl() override;

    void Notification(QObject* component, framework::TOperation operation) override;

    int Interval() const;
    // 0 stops the polling; moving a bar still writes its level.
    void SetInterval(int milliseconds);

    quint8 CDVolume() { return GetVolume(0); }
    void SetCDVolume(quint8 level) { SetVolume(0, level); }
    framework::TTrackBar* CDTrackBar() const { return trackBar(0); }
    void SetCDTrackBar(framework::TTrackBar* bar) { SetTrackBar(0, bar); }

    quint8 WaveVolume() { return GetVolume(1); }
    void SetWaveVolume(quint8 level) { SetVolume(1, level); }
    framework::TTrackBar* WaveTrackBar() const { return trackBar(1); }
    void SetWaveTrackBar(framework::TTrackBar* bar) { SetTrackBar(1, bar); }

    quint8 MidiVolume() { return GetVolume(2); }
    void SetMidiVolume(quint8 level) { SetVolume(2, level); }
    framework::TTrackBar* MidiTrackBar() const { return trackBar(2); }
    void SetMidiTrackBar(framework::TTrackBar* bar) { SetTrackBar(2, bar); }

    // The chosen device of each class, -1 for a class without volume control.
    qint32 DeviceId(int index) const { return FDeviceIds[index]; }

    // One poll: moves every bound bar to its device's level.
    void UpdateTrackBars(QObject* sender);
    // Writes the level of `sender` to every device whose bar it is.
    void TrackBarChange(QObject* sender);

private:
    void FindDevices();
    quint8 GetVolume(int index);
    void SetVolume(int index, quint8 level);
    void SetTrackBar(int index, framework::TTrackBar* bar);
    framework::TTrackBar* trackBar(int index) const;

    std::array<qint32, 3> FDeviceIds { -1, -1, -1 };
    // A bar that goes away without its owner telling us still clears itself here. Held as
    // plain objects: a bar's removal notice comes when it is a track bar no more, and a
    // guarded track-bar pointer cannot be read then without casting to what it is not.
    std::array<QPointer<QObject>, 3> FTrackBars;
    framework::TTimer* FTimer = nullptr;
};
