#pragma once

#include "PrivateSoundServer.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace test {

// PipeWire as desktops run it, of the test's own: the pipewire daemon, WirePlumber as its
// session manager and pipewire-pulse as the PulseAudio server, in a private runtime folder
// with a session bus of their own (a private dbus-daemon; WirePlumber would otherwise look
// for the desktop's, or start one). The sink is pipewire-pulse's module-null-sink; the
// source is one too, made a virtual source by its media class (Audio/Source/Virtual), since
// pipewire-pulse has no module-null-source. Both belong to pipewire-pulse and end with it;
// start() makes them again. Stream volumes are kept by WirePlumber and reach the
// stream-restore extension through pipewire-pulse.
class PrivatePipeWire final : public PrivateSoundServer
{
public:
    PrivatePipeWire();
    ~PrivatePipeWire() override;

    Kind kind() const override { return Kind::PipeWire; }
    bool isRunning() const override;
    QString failure() const override { return m_failure; }
    QString serverAddress() const override;
    qint64 pid() const override;

    // Ends pipewire-pulse; PipeWire and WirePlumber go on.
    void kill() override;
    bool start() override;
    // WirePlumber is started anew without its stored stream volumes: pipewire-pulse deletes
    // nothing through the stream-restore extension.
    bool forgetStoredStreamVolumes() override;

private:
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& arguments);
    bool startSessionManager();
    bool makeDevices();
    bool fail(const QString& why);

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_pipewire;
    std::unique_ptr<QProcess> m_sessionManager;
    std::unique_ptr<QProcess> m_pulse;
    QString m_failure;
};

} // namespace test
