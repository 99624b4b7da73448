#pragma once

#include "PrivateSoundServer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace test {

// A PulseAudio server of the test's own with one null sink, its monitor, one null source
// and stream-restore.
class PrivatePulse final : public PrivateSoundServer
{
public:
    PrivatePulse();
    ~PrivatePulse() override;

    Kind kind() const override { return Kind::PulseAudio; }
    bool isRunning() const override { return m_pid > 0; }
    QString failure() const override { return m_failure; }
    QString serverAddress() const override;
    qint64 pid() const override { return m_pid; }

    void kill() override;
    bool start() override;
    bool forgetStoredStreamVolumes() override;

private:
    void stop(int signal);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_daemon;
    qint64 m_pid = 0;
    QString m_failure;
};

} // namespace test
