#pragma once

#include "support/PrivateSoundServer.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace test {

enum class PulseDevice { Sink, Source };

// What another program sees and does on the private server, through pactl. Modules it
// loads are unloaded, and the defaults put back, by restore().
class PactlProbe
{
public:
    explicit PactlProbe(const PrivateSoundServer& pulse)
        : m_pulse(pulse)
    { }

    // Loads a module ("module-null-sink sink_name=x"); false when the server refused it.
    bool load(const QString& moduleLine);
    // Loads a null sink `name` with `options` ("channels=1 channel_map=mono").
    bool loadSink(const QString& name, const QString& options = {});
    // Loads a source `name` of its own, no monitor: a null source on PulseAudio, a null sink
    // made a virtual source on pipewire-pulse, which has no null source.
    bool loadSource(const QString& name);
    bool makeDefault(PulseDevice kind, const QString& name);
    bool setVolume(PulseDevice kind, const QString& name, const QStringList& channels);
    // The channel volumes in the device's channel order; empty when unknown.
    QList<quint32> volume(PulseDevice kind, const QString& name) const;
    // The channel volumes of the playing stream whose property `key` has `value`.
    QList<quint32> streamVolume(const QString& key, const QString& value) const;
    // Those of every such stream, the oldest first.
    QList<QList<quint32>> streamVolumes(const QString& key, const QString& value) const;
    bool setStreamVolume(const QString& key, const QString& value, const QStringList& channels);
    void restore();

private:
    // The "pactl list sink-inputs" text of that stream; empty when none plays.
    QString streamSection(const QString& key, const QString& value) const;
    QStringList streamSections(const QString& key, const QString& value) const;

    const PrivateSoundServer& m_pulse;
    QStringList m_modules;
};

} // namespace test
